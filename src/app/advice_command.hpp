#pragma once

#include <string>

#include "app/options.hpp"

namespace conquest {

// conquest --advise FILE: the question the key script stops at and each candidate answer's chance
// of winning as one line of JSON. 0; 2 with one line when the file cannot be read or the script
// stops at no question of your turn; 1 when the output cannot be written.
int printAdvice(const AdviceRequest& request);

// conquest --rate-seed N: the default policy's chance of winning a fast game from seed N's
// opening as one line of JSON.
int printSeedRating(const AdviceRequest& request);

}  // namespace conquest
