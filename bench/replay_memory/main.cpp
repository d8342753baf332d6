// The replay viewer's memory on a key script, for bench/memory_figures.sh: the viewer's controller
// made on the script (one headless pass noting every frame), then taken to the end as End does
// (the game replayed to its last frame with the messages up to there). Prints the frames and the
// bytes they take; the peak resident memory is measured from outside.
//
//   replay_memory SCRIPT

#include <cstdio>
#include <string>
#include <vector>

#include "replay/replay_controller.hpp"
#include "session/key_script.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: replay_memory SCRIPT\n");
    return 2;
  }
  std::vector<conquest::Key> keys;
  std::string error;
  if (!conquest::loadKeyScript(argv[1], keys, error)) {
    std::fprintf(stderr, "replay_memory: %s\n", error.c_str());
    return 2;
  }
  conquest::ReplayController replay(std::move(keys));
  replay.apply(conquest::ReplayCommand::end, 0);
  std::printf("%zu frames, %zu bytes of frames, %zu log lines\n", replay.frames().size(),
              replay.frames().bytes(), replay.log().lines().size());
  return 0;
}
