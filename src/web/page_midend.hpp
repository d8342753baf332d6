#pragma once

#include "midend/mid_end.hpp"

namespace conquest {

// The page's side of the mid-end: the page's game gives its MidEnd here (none before the game
// starts, and after it is gone), and the page's script calls it through the functions of
// page_midend.cpp (conquest_typed, conquest_point, conquest_click...), each answering with the
// mid-end's actions or the part of its description that changed, as JSON.
void servePage(MidEnd* midEnd);
// The mid-end served, or none.
MidEnd* servedMidEnd();

}  // namespace conquest
