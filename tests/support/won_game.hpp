#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/key.hpp"
#include "session/key_script.hpp"

namespace conquest::test {

// The keys of a whole game played to a winner (seed 0, the Common Market wins in cycle 16).
inline std::vector<Key> wonGame() {
  std::vector<Key> keys;
  std::string error;
  EXPECT_TRUE(loadKeyScript(CONQUEST_TEST_DATA "/seed0_market_wins.keys", keys, error)) << error;
  return keys;
}

}  // namespace conquest::test
