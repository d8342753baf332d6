// A room including one above it: must not compile (the rules see only the rooms below them).
#include "view/picture_paint.hpp"
