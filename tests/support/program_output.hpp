#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace conquest::test {

// What a run of the built program left: its exit status and its two output streams.
struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

// A file's bytes, or nothing when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace conquest::test
