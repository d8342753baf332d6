#include "midend/mid_end.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/composed_game.hpp"
#include "midend/description_json.hpp"
#include "midend/key_names.hpp"
#include "midend/text_calls.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"
#include "support/won_game.hpp"

namespace conquest {
namespace {

const Key enter = Key::character(static_cast<char>(keys::enter));

// The game after `keys`, waiting for the next (or ended), followed as both front ends follow it.
struct Situation {
  explicit Situation(std::vector<Key> keys)
      : composed(platform, std::move(keys), Listeners::panel) {
    composed.run(defaultMaxCycles);
  }
  explicit Situation(std::size_t count) : Situation(keysUpTo(count)) {}
  explicit Situation(const char* script) : Situation(parseKeyScript(script)) {}
  // The first `count` keys of the won game.
  static std::vector<Key> keysUpTo(std::size_t count) {
    std::vector<Key> keys = test::wonGame();
    keys.resize(std::min(count, keys.size()));
    return keys;
  }
  // A country of `side`, or of no side for none; 0 when there is none.
  int countryOf(std::optional<Side> side) const {
    const WorldTable& world = composed.follower()->game().world;
    for (int country = 1; country <= countryCount; ++country) {
      if (composed.follower()->dealt() && sideOf(world.owner(country)) == side) return country;
    }
    return 0;
  }

  HeadlessTerminal platform{{}};
  ComposedGame composed;
};

// One input of a front end, as the window's loop makes it (the mid-end's calls) and as the page's
// script makes it (the text calls across the bridge).
struct Input {
  enum Kind { typed, pressed, point, click, tap, tints, ended } kind;
  Key key{};
  int country = 0;
  int nearest = 0;
  int queued = 0;
};

// The window's part: the calls of MidEnd, its actions as the page would receive them.
std::string asWindow(MidEnd& midEnd, const Input& input) {
  switch (input.kind) {
    case Input::typed:
      midEnd.keysQueued(static_cast<std::size_t>(input.queued));
      return actionsJson(midEnd.keyTyped(input.key)).dump();
    case Input::pressed:
      midEnd.keysQueued(static_cast<std::size_t>(input.queued));
      return actionsJson(midEnd.pressed(input.key)).dump();
    case Input::point:
      midEnd.pointAt(input.country > 0 ? std::optional<int>(input.country) : std::nullopt);
      return pointerJson(midEnd.describe()).dump();
    case Input::click:
    case Input::tap: {
      midEnd.keysQueued(static_cast<std::size_t>(input.queued));
      const auto none = [](int c) { return c > 0 ? std::optional<int>(c) : std::nullopt; };
      return actionsJson(
                 midEnd.clicked({none(input.country), none(input.nearest)},
                                input.kind == Input::tap ? Pointing::touch : Pointing::mouse))
          .dump();
    }
    case Input::tints:
      midEnd.stepTints();
      return tintsJson(midEnd.describe()).dump();
    case Input::ended:
      midEnd.gameEnded(true);
      return "[]";
  }
  return "";
}

// The page's part: the text calls.
std::string asPage(MidEnd& midEnd, const Input& input) {
  switch (input.kind) {
    case Input::typed:
      return typedCall(midEnd, input.key.code, input.key.scan, input.queued);
    case Input::pressed:
      return pressedCall(midEnd, input.key.code, input.key.scan, input.queued);
    case Input::point:
      return pointCall(midEnd, input.country);
    case Input::click:
      return clickCall(midEnd, input.country, input.nearest, 0, input.queued);
    case Input::tap:
      return clickCall(midEnd, input.country, input.nearest, 1, input.queued);
    case Input::tints:
      return tintsStepCall(midEnd);
    case Input::ended:
      midEnd.gameEnded(true);
      return "[]";
  }
  return "";
}

// The keys an answer's actions type, as text ("" for none or for another action).
std::string typedText(const std::string& answer) {
  std::string text;
  for (const auto& action : nlohmann::json::parse(answer)) {
    if (action["kind"] != "typeKeys") return action["kind"].get<std::string>();
    for (const auto& key : action["keys"]) text += static_cast<char>(key[0].get<int>());
  }
  return text;
}

// Every situation of a whole game (each question as it first comes, the start-up, the end) and
// every kind of input (a key, a key pressed on the panel, the pointer on the player's, an
// enemy's and no country, a click and a tap on each, a click while keys wait, the tints, the end's
// keys): the window's calls and the page's give the same answers and the same description.
TEST(MidEnd, TheWindowsAndThePagesCallsGiveTheSameDescriptionAndActions) {
  const struct {
    const char* script;
    std::optional<Question> asked;  // what the game waits on
  } situations[] = {
      {"", Question::seed},
      {"0\n", Question::speed},
      {"0\nF", Question::anyKey},
      {"0\nF ", Question::placement},
      {"0\nF 30,", Question::placement},  // half typed
      {"0\nF 30,4\n", Question::actionMenu},
      {"0\nF 30,4\nA", Question::attackTarget},
      {"0\nF 30,4\nA29\n", Question::attackSource},
      {"0\nF 30,4\nA29\n30\n", Question::goAgain},
      {"0\nF 30,4\nM", Question::moveOrigin},
      {"0\nF 30,4\nM30\n", Question::moveDestination},
      {"0\nF 30,4\nM30\n33\n", Question::moveCount},
      {nullptr, std::nullopt},  // the won game's end
  };
  for (const auto& c : situations) {
    SCOPED_TRACE(c.script == nullptr ? "the end" : c.script);
    const Situation situation =
        c.script == nullptr ? Situation(test::wonGame().size()) : Situation(c.script);
    EXPECT_EQ(situation.composed.follower()->question(), c.asked);
    const int own = situation.countryOf(Side::human);
    const int enemy = situation.countryOf(Side::sovietBlock);
    const std::vector<Input> inputs{
        {Input::point, {}, own},
        {Input::click, {}, own, own},
        {Input::point, {}, enemy},
        {Input::click, {}, enemy, enemy},
        {Input::tap, {}, 0, enemy},
        {Input::click, {}, 0, 0},  // the sea
        {Input::click, {}, own, own, 2},
        {Input::point, {}, 0},
        {Input::tints},
        {Input::typed, Key::character('A')},
        {Input::pressed, enter},
        {Input::ended},
        {Input::typed, Key::character('n')},
        {Input::pressed, Key::character('W')},
        {Input::typed, Key::character('Q')},
        {Input::typed, Key::character('x')},
        {Input::click, {}, own, own},
    };
    MidEnd window(*situation.composed.follower(), situation.composed.log());
    MidEnd page(*situation.composed.follower(), situation.composed.log());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      SCOPED_TRACE("input " + std::to_string(i));
      EXPECT_EQ(asWindow(window, inputs[i]), asPage(page, inputs[i]));
      EXPECT_EQ(descriptionJson(window.describe()), descriptionJson(page.describe()));
    }
  }
}

// What the calls answer in the situations that decide something: a click types a country's
// number where the question takes one (with the placement's comma), an attack at the menu on an
// enemy country, nothing on the sea, before the deal or while keys wait; a tap takes the country
// nearest the finger; the end's keys make its offers, and nothing else.
TEST(MidEnd, EachSituationAnswersWhatThePlayerMeant) {
  const Situation startUp("");
  ASSERT_EQ(startUp.composed.follower()->question(), Question::seed);
  MidEnd atStart(*startUp.composed.follower(), startUp.composed.log());
  EXPECT_EQ(typedText(typedCall(atStart, '0', 0, 0)), "0");
  EXPECT_EQ(typedText(clickCall(atStart, 30, 30, 0, 0)), "");  // no map before the deal

  const Situation placing("0\nF ");
  MidEnd place(*placing.composed.follower(), placing.composed.log());
  const int own = placing.countryOf(Side::human);
  const std::string ownTyped = std::to_string(own) + ",";
  EXPECT_EQ(typedText(clickCall(place, own, own, 0, 0)), ownTyped);
  EXPECT_EQ(typedText(clickCall(place, 0, own, 1, 0)), ownTyped);  // a tap beside it
  EXPECT_EQ(typedText(clickCall(place, 0, own, 0, 0)), "");        // a click on the sea
  EXPECT_EQ(typedText(clickCall(place, own, own, 0, 1)), "");      // a key still waits

  const Situation atMenu("0\nF 30,4\n");
  MidEnd choose(*atMenu.composed.follower(), atMenu.composed.log());
  const GameView& view = choose.describe().game;
  std::string attack;
  int attacked = 0;
  for (int country = 1; country <= countryCount && attack.empty(); ++country) {
    if (!view.clicks[static_cast<std::size_t>(country - 1)].empty()) {
      attack = typedText(clickCall(choose, country, country, 0, 0));
      EXPECT_EQ(attack, "A" + std::to_string(country) + "\r");
      attacked = country;
    }
  }
  EXPECT_FALSE(attack.empty()) << "no enemy country to attack at the menu";
  // The words under the pointer: the country's line, then what a click on it would do.
  const std::string pointed =
      nlohmann::json::parse(pointCall(choose, attacked))["pointed"].get<std::string>();
  const std::string number = std::to_string(attacked);
  EXPECT_EQ(pointed.rfind("Country " + number + ": ", 0), 0u) << pointed;
  EXPECT_NE(pointed.find(". A click attacks " + number + ": it types A, " + number + " and Enter"),
            std::string::npos)
      << pointed;
  pointCall(choose, 0);
  EXPECT_EQ(typedText(clickCall(choose, atMenu.countryOf(Side::human),
                                atMenu.countryOf(Side::human), 0, 0)),
            "");

  // The end of a won game: its offers by their letters, small or capital, and Escape; the page
  // offers no leaving (its tab is closed instead).
  choose.gameEnded(true);
  EXPECT_EQ(typedText(typedCall(choose, 'N', 0, 0)), "newGame");
  EXPECT_EQ(typedText(typedCall(choose, 'w', 0, 0)), "openViewer");
  EXPECT_EQ(nlohmann::json::parse(pressedCall(choose, 'W', 0, 0))[0]["atEnd"], true);
  EXPECT_EQ(typedText(typedCall(choose, 'q', 0, 0)), "leave");
  EXPECT_EQ(typedText(typedCall(choose, keys::escape, 0, 0)), "leave");
  EXPECT_EQ(typedText(typedCall(choose, 'A', 0, 0)), "");
  EXPECT_EQ(typedText(clickCall(choose, atMenu.countryOf(Side::sovietBlock), 0, 0, 0)), "");
  ASSERT_EQ(choose.describe().offers.size(), 3u);
  // Each offer says what it does, so that a control of the front end's that does it is the offer.
  EXPECT_EQ(choose.describe().offers[0].action, ActionKind::newGame);
  EXPECT_EQ(choose.describe().offers[1].action, ActionKind::openViewer);
  EXPECT_EQ(choose.describe().offers[2].action, ActionKind::leave);
  MidEndOptions page;
  page.offersLeave = false;
  MidEnd pageEnd(*atMenu.composed.follower(), atMenu.composed.log(), page);
  pageEnd.gameEnded(true);
  EXPECT_EQ(typedText(typedCall(pageEnd, 'Q', 0, 0)), "");
  EXPECT_EQ(pageEnd.describe().offers.size(), 2u);
}

// The viewer's keys, as the window's viewer and the page's make them: the same commands, and
// "continue from here" gives the keys up to the point shown, which start the same game again.
TEST(MidEnd, TheViewersKeysAnswerTheSameInBothFrontEnds) {
  ReplayController window(test::wonGame());
  ReplayController page(test::wonGame());
  const std::vector<Key> keys{Key::scanCode(scancode::right), Key::scanCode(scancode::right),
                              Key::character('.'), Key::character(' '), Key::character('x')};
  for (const Key key : keys) {
    EXPECT_EQ(actionsJson(MidEnd::viewerKey(window, key, 0)).dump(),
              viewerKeyCall(page, key.code, key.scan, 0));
  }
  EXPECT_EQ(window.frame(), page.frame());
  const Actions continued = MidEnd::viewerKey(window, Key::character('C'), 0);
  ASSERT_EQ(continued.size(), 1u);
  EXPECT_EQ(continued[0].kind, ActionKind::continueWith);
  EXPECT_EQ(continued[0].keys, window.keysToContinueWith());
  EXPECT_EQ(actionsJson(continued).dump(), viewerKeyCall(page, 'C', 0, 0));
  const Actions left =
      MidEnd::viewerKey(window, Key::character(static_cast<char>(keys::escape)), 0);
  EXPECT_EQ(left, (Actions{Action{ActionKind::closeViewer}}));
  // Continued, the game stands where the viewer showed it.
  const Situation there(continued[0].keys.size());
  HeadlessTerminal none({});
  ComposedGame again(none, continued[0].keys, Listeners::panel);
  again.run(defaultMaxCycles);
  MidEnd fromViewer(*again.follower(), again.log());
  MidEnd fromStart(*there.composed.follower(), there.composed.log());
  EXPECT_EQ(descriptionJson(fromViewer.describe()), descriptionJson(fromStart.describe()));
}

// The keys by the names a browser gives them, as the page's keyboard hands them over.
TEST(KeyNames, EachNameTheGameHasAUseFor) {
  const struct {
    const char* name;
    std::optional<Key> key;
  } cases[] = {
      {"a", Key::character('a')},
      {"~", Key::character('~')},
      {" ", Key::character(' ')},
      {"Enter", enter},
      {"Backspace", Key::character(8)},
      {"Escape", Key::character(27)},
      {"ArrowUp", Key::scanCode(72)},
      {"ArrowLeft", Key::scanCode(75)},
      {"End", Key::scanCode(79)},
      {"Delete", Key::scanCode(83)},
      {"F1", Key::scanCode(59)},
      {"F10", Key::scanCode(68)},
      {"F11", std::nullopt},
      {"F0", std::nullopt},
      {"F01", std::nullopt},
      {"Tab", std::nullopt},
      {"Shift", std::nullopt},
      {"\xc3\xa9", std::nullopt},
      {"", std::nullopt},
      {"\x7f", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keyNamed(c.name), c.key) << c.name;
    EXPECT_EQ(keyNamedCall(c.name), c.key ? c.key->code + 256 * c.key->scan : -1) << c.name;
  }
}

}  // namespace
}  // namespace conquest
