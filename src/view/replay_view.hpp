#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replay/replay_controller.hpp"
#include "view/game_view.hpp"

namespace conquest {

// Everything a replay viewer shows beside the picture, described once from the controller: how
// it plays, where it stands, the sides' countries, the log up to the frame shown and the viewer's
// keys with what they do. The window lays the words out in its panel (replay_panel); the page
// receives them as JSON and turns them into DOM.

// One of the viewer's keys as a control: pressed, or its button clicked, it is handed to
// replayCommandFor like a key typed.
struct ReplayControl {
  enum class Group { step, speed, leave };
  std::string label;  // "Space", "Left", "1"
  Key key;
  std::string words;  // "play", "a turn back", "4x"
  Group group = Group::step;
  std::optional<bool> pressed;  // for a speed: whether it is the one chosen
};

struct ReplayView {
  bool playing = false;
  std::string state;  // "paused, as played"
  std::string where;  // "cycle 3, YOUR TURN", "the start-up"
  std::string key;    // "key 40 of 149", with a pause or the end said
  std::string step;   // the last key taken and what became of it: "\"a\", ignored by the game"
  std::size_t frame = 0;
  std::size_t lastFrame = 0;
  std::vector<LegendLine> sides;        // in the order of play, with their countries at the frame
  std::span<const LogLine> log;         // the log up to the frame shown
  std::vector<ReplayControl> controls;  // in the order a row of buttons shows them
};

ReplayView describeReplay(const ReplayController& replay);

// Where a replay stands, in words: "cycle 3, YOUR TURN" ("the start-up" before the first
// cycle), and "key 40 of 220" with what the game does there.
std::string replayWhereText(const ReplayController& replay);
std::string replayKeyText(const ReplayController& replay);
// The key the frame shown follows, named, and whether the game took it ("Enter, taken"; "\"a\",
// ignored by the game: nothing changed"); empty before the first key.
std::string replayStepText(const ReplayController& replay);

// "as played", "4x", "16x", "at once".
std::string replaySpeedText(ReplaySpeed speed);

// The description as JSON for the page, the log cut to its newest `logLines` lines (each as
// logLineJson writes it).
nlohmann::json replayViewJson(const ReplayView& view, std::size_t logLines);

}  // namespace conquest
