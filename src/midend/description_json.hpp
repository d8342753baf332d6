#pragma once

#include <nlohmann/json.hpp>

#include "midend/actions.hpp"
#include "midend/mid_end.hpp"

namespace conquest {

// The mid-end's answers as JSON for the page (through the bridge): the description (everything
// but the log, which goes in pieces: view/game_view_json's LogChanges), the part of it that
// follows the pointer, and the actions to carry out. Keys go by code and scan code, actions by
// their kind's name.
nlohmann::json descriptionJson(const Description& description);
// {"words", "on", "shown", "mode"}: the tints (the mode's number only names it for a test).
nlohmann::json tintsJson(const Description& description);
// {"pointed", "odds", "highlights"}: what changes as the pointer moves.
nlohmann::json pointerJson(const Description& description);
// [{"kind": "typeKeys", "keys": [[code, scan], ...], "script": "...", "atEnd": false}, ...]; the
// script is the keys as key script text (the page stores a game continued from the viewer).
nlohmann::json actionsJson(const Actions& actions);

}  // namespace conquest
