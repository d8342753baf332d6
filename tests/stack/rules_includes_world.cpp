// A room including one below it: compiles (the probe itself works).
#include "world/world.hpp"
