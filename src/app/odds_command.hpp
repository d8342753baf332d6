#pragma once

#include <string>

#include "app/options.hpp"

namespace conquest {

// The odds of conquest --odds as one line of JSON, e.g. {"attackers": 9, "defenders": 4, "win":
// 0.8084039929, "attackersLeftIfWon": 4.7856519616, "defendersLeftIfLost": 1.7475019488}, each
// value rounded to 10 decimal places; an average of an end that cannot come is null.
std::string oddsJson(const OddsRequest& request);

// Prints oddsJson and a line end on standard output; 0, or 1 with a message when it cannot.
int printOdds(const OddsRequest& request);

}  // namespace conquest
