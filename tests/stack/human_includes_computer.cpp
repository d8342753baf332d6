// A room including one beside it: must not compile (the human's dialogues and the computer
// powers sit on one level and see neither each other).
#include "computer/survey.hpp"
