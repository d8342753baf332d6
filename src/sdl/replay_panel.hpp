#pragma once

#include <string>

#include "replay/replay_controller.hpp"
#include "sdl/panel_content.hpp"
#include "view/replay_view.hpp"

namespace conquest {

// The viewer's panel: where the replay stands and how it plays, the sides' countries, the message
// log up to the frame shown (its newest rows), and the viewer's keys, which a click types. In the
// cells of `view` (its scroll and hover are not used).
PanelPage composeReplayPanel(const ReplayController& replay, const PanelView& view);

}  // namespace conquest
