/*
 * Copies the page's seed text into a C++ string and checks it character by character, without
 * converting it to a number.
 */
#include "web/seed_link.hpp"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
// seed='s value as given, or null for none; the caller frees it.
EM_JS(char*, conquest_page_seed, (), {
  const text = Module.page.seedText;
  if (text === null || text === undefined) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const block = _malloc(size);
  stringToUTF8(text, block, size);
  return block;
});
// clang-format on

namespace conquest {

std::optional<std::string> seedLinkProblem(const std::string& seed) {
  // "-12" gives 2 digits, checked from index 1; "-" alone and empty text give 0 and are refused.
  const std::size_t digits = seed.size() - (!seed.empty() && seed[0] == '-' ? 1 : 0);
  bool whole = digits >= 1 && digits <= 9;
  for (std::size_t i = seed.size() - digits; i < seed.size() && whole; ++i) {
    whole = seed[i] >= '0' && seed[i] <= '9';
  }
  if (whole) return std::nullopt;
  return "seed=" + seed + ": a seed is a whole number of at most 9 digits";
}

std::optional<std::string> pageSeedProblem() {
  char* given = conquest_page_seed();
  // Null means no seed was given; an empty one still arrives as a block and is refused.
  if (given == nullptr) return std::nullopt;
  const std::string seed(given);
  // The string has its own copy by now.
  std::free(given);
  return seedLinkProblem(seed);
}

}  // namespace conquest
