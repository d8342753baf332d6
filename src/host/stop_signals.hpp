#pragma once

#include <string>

namespace conquest {

// An interrupt (SIGINT) or terminate signal (SIGTERM) ends the program with exit status 128 + the
// signal number, in a window and headless alike. Both also ignore SIGPIPE and SIGXFSZ: a write to a
// pipe or FIFO whose reader has gone (EPIPE), or past the file-size limit (EFBIG), fails and is
// reported as any failed write.

// Headless: the program exits at once with that status, writing nothing more.
void exitOnStopSignals();

// In a window: the signal is noted, and the window stops the game at its next look round (within
// 100 ms) so the program ends in order.
void noteStopSignals();

// The signal noted since noteStopSignals(), or 0.
int stopSignal();

// A file that a stop signal removes before the program exits at once (exitOnStopSignals): an
// output's temporary file while it is written as the run goes. One at a time; an empty path, or
// one too long to keep, removes none.
void removeAtStop(const std::string& path);

}  // namespace conquest
