/*
 * Turns a Description and a list of actions into the JSON a front end reads. descriptionJson
 * starts from the game view's object and adds the keypad, tints, offers, pointer, advice and
 * statistics to it. The tints and the pointer have functions of their own, so they can also be had
 * alone in the same shape.
 */
#include "midend/description_json.hpp"

#include "session/key_script.hpp"
#include "view/game_view_json.hpp"

namespace conquest {

namespace {

using nlohmann::json;

json highlightsJson(const MapHighlights& marks) {
  // A hovered of 0 stands for none, so the reader gets a number in either case.
  return {{"hovered", marks.hovered ? *marks.hovered : 0},
          {"neighbours", marks.neighbours},
          {"attacker", marks.attacker},
          {"defender", marks.defender},
          {"underWay", marks.attackUnderWay}};
}

json keyJson(const KeyWord& key) {
  return {
      {"label", key.label}, {"code", key.key.code}, {"scan", key.key.scan}, {"words", key.words}};
}

}  // namespace

// Both "on" and "mode" come from the same setting. The mode is sent as the enumerator's number, so
// reordering TintMode changes what the reader receives.
json tintsJson(const Description& description) {
  return {{"words", description.tintWords},
          {"on", description.tints != TintMode::off},
          {"shown", description.tintsShown},
          {"mode", static_cast<int>(description.tints)}};
}

json pointerJson(const Description& description) {
  return {{"pointed", description.pointed},
          {"odds", description.pointedOdds},
          {"highlights", highlightsJson(description.highlights)}};
}

json descriptionJson(const Description& description) {
  // The members added below share one object with the game's own, so a new name must not repeat
  // one of those, or it would overwrite it.
  json view = gameViewJson(description.game);
  json keypad = json::array();
  for (const PadKey& key : description.keypad) {
    // A pad key is the plain key's object with its name and width added.
    json pad = keyJson(key.key);
    pad["name"] = key.name;
    pad["wide"] = key.wide;
    keypad.push_back(std::move(pad));
  }
  view["keypad"] = keypad;
  view["keypadOpen"] = description.keypadOpen;
  view["tints"] = tintsJson(description);
  json offers = json::array();
  for (const OfferLine& offer : description.offers) {
    offers.push_back({{"letter", offer.letter},
                      {"words", offer.words},
                      {"code", offer.key.code},
                      {"scan", offer.key.scan},
                      {"action", actionName(offer.action)}});
  }
  view["offers"] = offers;
  view["pointer"] = pointerJson(description);
  view["advice"] = adviceJson(description.advice);
  view["statistics"] = statisticsViewJson(description.statistics);
  return view;
}

json actionsJson(const Actions& actions) {
  json list = json::array();
  for (const Action& action : actions) {
    json keys = json::array();
    std::string script;
    for (const Key key : action.keys) {
      // Goes in as a pair of numbers, [code, scan], because a list that does not begin with a
      // string becomes an array, not an object.
      keys.push_back({key.code, key.scan});
      // The script holds the same keys in the same order as text, and stays empty for an action
      // without keys.
      script += formatKey(key);
    }
    list.push_back({{"kind", actionName(action.kind)},
                    {"keys", keys},
                    {"script", script},
                    {"atEnd", action.atEnd}});
  }
  return list;
}

}  // namespace conquest
