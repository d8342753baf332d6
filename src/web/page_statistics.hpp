#pragma once

#include "midend/mid_end.hpp"

namespace conquest {

// The statistics of the games the page keeps (its history, read through the bridge) handed to
// the mid-end at a game's start: the games before this one, shown until the deal as the window
// shows them, and on request after it.
void statisticsBeforeTheGame(MidEnd& midEnd);

}  // namespace conquest
