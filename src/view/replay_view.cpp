/*
 * Puts the state of a replay into words and into JSON, so that front ends can show it without
 * working it out themselves. describeReplay gathers the position, the last key taken, the sides,
 * the log and the list of controls from the controller into a ReplayView. replayViewJson then
 * turns that view into JSON without going back to the controller, so it shows the moment at which
 * the view was made and must be given a new one after the replay moves.
 */
#include "view/replay_view.hpp"

#include <algorithm>

#include "game/game.hpp"
#include "report/dump.hpp"
#include "view/game_view_json.hpp"
#include "view/key_words.hpp"
#include "world/side_names.hpp"

namespace conquest {

namespace {

const char* groupName(ReplayControl::Group group) {
  switch (group) {
    case ReplayControl::Group::step:
      return "step";
    case ReplayControl::Group::speed:
      return "speed";
    case ReplayControl::Group::leave:
      return "leave";
  }
  return "";
}

}  // namespace

// Cycle 0 stands for the start-up; later frames name the cycle and, if a side is at its turn, that
// side's heading.
std::string replayWhereText(const ReplayController& replay) {
  const ReplayFrame& frame = replay.current();
  if (frame.cycle == 0) return "the start-up";
  std::string words = "cycle " + std::to_string(frame.cycle);
  if (frame.turn) words += ", " + std::string(namesOf(*frame.turn).heading);
  return words;
}

// The checks run from the special to the general: a frame that is no position is called a pause
// even if it is the last, and a frame before the last gets the bare count. The outcome is
// therefore told only at the end and not given away earlier.
std::string replayKeyText(const ReplayController& replay) {
  const ReplayFrame& frame = replay.current();
  const ReplayFrames& frames = replay.frames();
  std::string words =
      "key " + std::to_string(frame.keys) + " of " + std::to_string(frames.keysTaken());
  if (!frame.isPosition()) return words + " (a pause)";
  if (replay.frame() != frames.last()) return words;
  const Outcome outcome = frames.outcome();
  if (outcome.ending == Ending::victory && outcome.winner) {
    return words + ": " + winnerText(*outcome.winner);
  }
  if (outcome.ending == Ending::cycleLimit) return words + ": the cycle limit";
  return words + ": the end";
}

// The frame's count of keys is one more than the index of the last key taken: with 5 keys taken
// the words describe keys()[4], while keyIgnored is asked about 5. At 0 there is no such key and
// the text is empty, as it is for a count beyond the recorded keys.
std::string replayStepText(const ReplayController& replay) {
  const std::size_t taken = replay.current().keys;
  if (taken == 0 || taken > replay.keys().size()) return {};
  std::string words = "key " + std::to_string(taken) + " was " + keyWords(replay.keys()[taken - 1]);
  return words +
         (replay.frames().keyIgnored(taken) ? ", ignored by the game: nothing changed" : ", taken");
}

std::string replaySpeedText(ReplaySpeed speed) {
  switch (speed) {
    case ReplaySpeed::asPlayed:
      return "as played";
    case ReplaySpeed::times4:
      return "4x";
    case ReplaySpeed::times16:
      return "16x";
    case ReplaySpeed::atOnce:
      return "at once";
  }
  return {};
}

ReplayView describeReplay(const ReplayController& replay) {
  ReplayView view;
  view.playing = replay.playing();
  view.state =
      std::string(view.playing ? "playing" : "paused") + ", " + replaySpeedText(replay.speed());
  view.where = replayWhereText(replay);
  view.key = replayKeyText(replay);
  view.step = replayStepText(replay);
  view.frame = replay.frame();
  view.lastFrame = replay.frames().last();

  const ReplayFrame& frame = replay.current();
  view.sides = describeLegend(replay.game().world, frame.cycle >= 1, frame.turn);
  view.log = replay.log().lines();

  using Group = ReplayControl::Group;
  const auto character = [](char c) { return Key::character(c); };
  const auto scan = [](std::uint8_t code) { return Key::scanCode(code); };
  // view.playing must be set by now, as the words for Space depend on it. The stepping keys run
  // from the furthest back to the furthest on, with Space in the middle.
  view.controls = {
      {"Home", scan(scancode::home), "the start", Group::step, std::nullopt},
      {"Up", scan(scancode::up), "a cycle back", Group::step, std::nullopt},
      {"Left", scan(scancode::left), "a turn back", Group::step, std::nullopt},
      {",", character(','), "a key back", Group::step, std::nullopt},
      {"Space", character(' '), view.playing ? "pause" : "play", Group::step, std::nullopt},
      {".", character('.'), "a key on", Group::step, std::nullopt},
      {"Right", scan(scancode::right), "a turn on", Group::step, std::nullopt},
      {"Down", scan(scancode::down), "a cycle on", Group::step, std::nullopt},
      {"End", scan(scancode::end), "the end", Group::step, std::nullopt},
  };
  const char speedKeys[] = {'1', '2', '3', '4'};
  // The cast ties keys 1 to 4 to the speeds numbered 0 to 3, so the order of ReplaySpeed's values
  // decides what each key is said to do. Only these controls carry a pressed state, true for the
  // current speed; the others leave it unset.
  for (int s = 0; s < 4; ++s) {
    const ReplaySpeed speed = static_cast<ReplaySpeed>(s);
    view.controls.push_back({std::string(1, speedKeys[s]), character(speedKeys[s]),
                             replaySpeedText(speed), Group::speed, replay.speed() == speed});
  }
  // Past the game's last key by whole cycles, a continued game would replay them at play speed
  // from that key: the control says so and does nothing.
  view.controls.push_back(
      {"C", character('C'),
       replay.canContinueHere()
           ? std::string("continue from here")
           : "continue from here: not past cycle " + std::to_string(replay.lastKeyCycle() + 1) +
                 ", the game asks for no key after cycle " + std::to_string(replay.lastKeyCycle()),
       Group::leave, std::nullopt});
  view.controls.push_back({"Q", character('Q'), "leave", Group::leave, std::nullopt});
  return view;
}

nlohmann::json replayViewJson(const ReplayView& view, std::size_t logLines) {
  using nlohmann::json;
  json sides = json::array();
  for (const LegendLine& line : view.sides) {
    sides.push_back({{"side", sideName(line.side)},
                     {"marker", line.marker},
                     {"title", line.title},
                     {"countries", line.countriesText},
                     {"plays", line.plays}});
  }
  json log = json::array();
  // The limit counts log entries, and it applies before the empty ones are skipped: of 120 entries
  // with a limit of 100 the first 20 are left out, and fewer than 100 may remain. A `first` above
  // 0 is also what sets "logCut".
  const std::size_t first = view.log.size() > logLines ? view.log.size() - logLines : 0;
  for (std::size_t n = first; n < view.log.size(); ++n) {
    // An open entry erased to nothing for a moment is not shown.
    if (!view.log[n].text.empty() || view.log[n].kind != LogLine::Kind::message) {
      log.push_back(logLineJson(view.log[n]));
    }
  }
  json controls = json::array();
  for (const ReplayControl& control : view.controls) {
    // A sign's key by its name, for a screen reader that may skip the sign.
    const std::string name = control.label == ","   ? "comma"
                             : control.label == "." ? "full stop"
                                                    : control.label;
    // "pressed" is null for a control that is no switch, which tells it apart from a speed that is
    // merely not chosen.
    controls.push_back({{"label", control.label},
                        {"spoken", name + " " + control.words},
                        {"code", control.key.code},
                        {"scan", control.key.scan},
                        {"words", control.words},
                        {"group", groupName(control.group)},
                        {"pressed", control.pressed ? json(*control.pressed) : json(nullptr)}});
  }
  // "position" joins the place, the key count and the last step into one line; the step and its
  // separator are left out when no key has been taken.
  return {{"playing", view.playing},
          {"state", view.state},
          {"where", view.where},
          {"key", view.key},
          {"step", view.step},
          {"position", view.where + "; " + view.key + (view.step.empty() ? "" : "; " + view.step)},
          {"frame", view.frame},
          {"lastFrame", view.lastFrame},
          {"sides", sides},
          {"log", log},
          {"logCut", first > 0},
          {"controls", controls}};
}

}  // namespace conquest
