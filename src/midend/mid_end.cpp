/*
 * Turns a front end's inputs and the game's two reports into actions to carry out and a
 * description to draw. An input that changes what is drawn stores its value and calls
 * inputChanged, which raises a counter. The description is built again only when that counter or a
 * report's version differs from the last build, so a new input that skips the call would leave the
 * old description standing. Once gameEnded is called, keys go to the offers of the end instead of
 * the game.
 */
#include "midend/mid_end.hpp"

#include <algorithm>

#include "midend/end_offers.hpp"
#include "world/world.hpp"

namespace conquest {

namespace {

bool isCountry(const std::optional<int>& country) {
  return country && *country >= 1 && *country <= countryCount;
}

std::vector<PadKey> padKeys(const QuestionLine& question) {
  std::vector<PadKey> pad;
  for (KeyWord& key : keypadKeys(question)) {
    // A sign is a single character that is neither a digit nor a capital: "," is named by its
    // words, while "7" and "Enter" keep their label.
    const bool sign = key.label.size() == 1 && !(key.label[0] >= '0' && key.label[0] <= '9') &&
                      !(key.label[0] >= 'A' && key.label[0] <= 'Z');
    const bool wide = key.label.size() > 1;
    // Copied while the key still holds its strings; the push below moves them away.
    std::string name = sign ? key.words : key.label;
    pad.push_back({std::move(key), std::move(name), wide});
  }
  return pad;
}

}  // namespace

MidEnd::MidEnd(const GameFollower& follower, const MessageLog& log, MidEndOptions options)
    : follower_(follower),
      log_(log),
      offersLeave_(options.offersLeave),
      size_(options.size),
      tints_(options.tints),
      advice_(options.adviceModifier),
      statistics_(options.adviceModifier) {
  inputs_.resumed = options.resumed;
}

std::uint64_t MidEnd::version() const {
  // Each part counts up on its own; their sum changes whenever one of them does.
  return inputsVersion_ + follower_.version() + log_.version();
}

Actions MidEnd::typing(const std::string& text) const {
  Action typed;
  for (const char c : text) typed.keys.push_back(Key::character(c));
  // No text gives an empty list, not an action with no keys, so a front end has nothing to do for
  // a click that means nothing.
  if (typed.keys.empty()) return {};
  return {typed};
}

std::optional<Action> MidEnd::offerFor(Key key) const {
  if (!ended_ || !won_) return std::nullopt;
  const std::optional<EndChoice> choice = endChoiceFor(key);
  if (!choice) return std::nullopt;
  switch (*choice) {
    case EndChoice::newGame:
      return Action{ActionKind::newGame};
    case EndChoice::watch:
      return Action{ActionKind::openViewer, {}, true};
    case EndChoice::leave:
      // Where leaving is not offered, its letter and Escape do nothing, in step with describe,
      // which leaves that offer out.
      if (offersLeave_) return Action{ActionKind::leave};
      return std::nullopt;
  }
  return std::nullopt;
}

Actions MidEnd::keyTyped(Key key) {
  if (ended_) {
    if (const std::optional<Action> offer = offerFor(key)) return {*offer};
    return {};
  }
  // The notes of the front end's own last until the next key.
  if (inputs_.resumed || !inputs_.screenshot.empty()) {
    // Cleared only when a note is showing, so ordinary typing does not by itself cause a rebuild.
    inputs_.resumed = false;
    inputs_.screenshot.clear();
    inputChanged();
  }
  return {Action{ActionKind::typeKeys, {key}}};
}

Actions MidEnd::pressed(Key key) {
  return keyTyped(key);
}

void MidEnd::keysQueued(std::size_t count) {
  queued_ = count;
}

void MidEnd::pointAt(std::optional<int> country) {
  // What is stored is empty or within 1..countryCount, and empty until the deal; describe relies
  // on this when it indexes the board.
  if (!isCountry(country) || !follower_.dealt()) country.reset();
  // Moves of the pointer within one country end here and cost no new description.
  if (country == inputs_.hover) return;
  inputs_.hover = country;
  inputChanged();
}

Actions MidEnd::clicked(MapPoint at, Pointing pointing) {
  // A touch beside a country may choose it where a question asks for a country (what it types
  // there can be taken back), but at the menu it would type an attack, which only an attack
  // leaves: there only a touch inside the country counts.
  const GameView& game = describe().game;
  const bool menu = game.question && game.question->question == Question::actionMenu;
  const std::optional<int> country = pointing == Pointing::touch && !menu ? at.nearest : at.country;
  // Keys still queued make the answer not empty: a second click before the game took the first
  // types nothing, and a country's number goes in whole or not at all.
  if (ended_ || queued_ > 0 || !isCountry(country)) return {};
  // Countries count from 1 and the click texts from 0: country 5 types clicks[4]. The check above
  // keeps the index in range.
  return typing(game.clicks[static_cast<std::size_t>(*country - 1)]);
}

void MidEnd::setSizeClass(SizeClass size) {
  if (size == size_) return;
  size_ = size;
  inputChanged();
}

void MidEnd::stepTints() {
  tints_ = nextTintMode(tints_);
  inputChanged();
}

Actions MidEnd::savePicture() {
  // Nothing is noted yet: the description changes only when the front end reports the file through
  // pictureSaved.
  return {Action{ActionKind::savePicture}};
}

void MidEnd::pictureSaved(const std::string& file) {
  inputs_.screenshot = file;
  inputChanged();
}

void MidEnd::stopped(const std::string& why) {
  inputs_.stopped = why;
  inputChanged();
}

void MidEnd::statisticsKnown(StatisticsShown statistics) {
  inputs_.statistics = std::move(statistics);
  // Drops what the player last asked for, so that the new figures show or hide by the moment's
  // default.
  statistics_.known();
  inputChanged();
}

void MidEnd::statisticsKey() {
  const GameView& game = describe().game;
  // The toggle reverses what is shown now, so it needs the present state. With games kept and no
  // deal yet they show by default, and the first press hides them.
  statistics_.toggle(!inputs_.statistics.lines.empty(), game.dealt, game.end.has_value());
  inputChanged();
}

void MidEnd::gameEnded(bool won) {
  // Repeating the same end changes nothing, but a different result is still taken.
  if (ended_ && won_ == won) return;
  ended_ = true;
  won_ = won;
  inputChanged();
}

void MidEnd::adviceKey() {
  advice_.toggle();
  inputChanged();
}

void MidEnd::adviceKnown(std::vector<advisor::Estimate> estimates, bool finished) {
  advice_.known(std::move(estimates), finished);
  inputChanged();
}

void MidEnd::seedRated(const advisor::Chance& chance, std::string link) {
  advice_.seedRated(chance, std::move(link));
  inputChanged();
}

Actions MidEnd::viewerKey(ReplayController& replay, Key key, double now) {
  // Keys the viewer has no command for leave the replay as it was. The others act on the replay
  // itself, and only its two exits give the front end something to do.
  const std::optional<ReplayCommand> command = replayCommandFor(key);
  if (!command) return {};
  switch (replay.apply(*command, now)) {
    case ReplayController::Exit::none:
      return {};
    case ReplayController::Exit::continueHere:
      return {Action{ActionKind::continueWith, replay.keysToContinueWith()}};
    case ReplayController::Exit::leave:
      return {Action{ActionKind::closeViewer}};
  }
  return {};
}

const Description& MidEnd::describe() {
  // inputsVersion_ starts at 1 and describedInputs_ at 0, so the first call finds a difference and
  // builds.
  if (describedInputs_ == inputsVersion_ && describedFollower_ == follower_.version() &&
      describedLog_ == log_.version()) {
    return description_;
  }
  Description& d = description_;
  // Built first, because the marks, keypad, pointer words and statistics below are all taken from
  // this view.
  d.game = describeGame(follower_, log_, inputs_);
  const GameView& view = d.game;

  // The description is reused from one build to the next, so marks of an earlier hover or attack
  // must be wiped before new ones are set.
  d.highlights = {};
  if (view.hover) {
    d.highlights.hovered = view.hover;
    d.highlights.neighbours = view.board[static_cast<std::size_t>(*view.hover - 1)].neighbours;
  }
  if (const std::optional<ShownAttack> attack = follower_.attack()) {
    d.highlights.attacker = attack->from;
    d.highlights.defender = attack->to;
    d.highlights.attackUnderWay = attack->underWay;
  }

  d.keypad = view.question ? padKeys(*view.question) : std::vector<PadKey>{};
  d.keypadOpen = size_ == SizeClass::narrow;
  d.tints = tints_;
  d.tintWords = std::string(tintModeWords(tints_));
  d.tintsShown = tints_ != TintMode::off && view.dealt;

  d.offers.clear();
  if (ended_ && won_) {
    for (const EndOffer& offer : endOffers) {
      if (offer.choice == EndChoice::leave && !offersLeave_) continue;
      const Key key = Key::character(offer.key);
      // The action comes from offerFor, the same function keyTyped asks, so the offer shown and
      // the key pressed cannot disagree.
      d.offers.push_back({key, std::string(1, offer.key), std::string(offer.words),
                          offerFor(key).value_or(Action{}).kind});
    }
  }

  d.pointed = view.hover ? view.board[static_cast<std::size_t>(*view.hover - 1)].words : "";
  // The two parts join as one line: "words. what a click does". The odds are kept apart in
  // pointedOdds.
  if (!view.hoverClick.empty()) d.pointed.append(". ").append(view.hoverClick);
  d.pointedOdds = view.odds ? view.odds->words : "";

  d.advice = advice_.view(follower_, ended_);
  // At the end the end's summary holds the statistics, this game included; hidden, it holds none.
  d.statistics = statistics_.view(inputs_.statistics, view.dealt, view.end.has_value());
  // Only this build's copy is emptied; inputs_ keeps the figures, so showing them again needs no
  // new report.
  if (d.game.end && !d.statistics.on) d.game.end->statistics = {};

  // Noted together at the end, these are the versions the next call compares with before it reuses
  // this description.
  describedInputs_ = inputsVersion_;
  describedFollower_ = follower_.version();
  describedLog_ = log_.version();
  return d;
}

}  // namespace conquest
