#pragma once

#include <optional>
#include <string>

namespace conquest {

// seed=N in the page's address opens the game of seed N: its keys are N and Enter, a link's game
// like keys= (page.js). Why the seed given is no seed ("seed=abc: ..."), none when it is one or
// none is given. A seed is a whole number of at most 9 digits, a minus before it allowed: what
// the seed question reads back exactly as typed.
std::optional<std::string> pageSeedProblem();
std::optional<std::string> seedLinkProblem(const std::string& seed);

}  // namespace conquest
