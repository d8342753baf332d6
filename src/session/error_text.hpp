#pragma once

#include <string>

namespace conquest {

// The text of an errno value, as the program says it in its messages. The node runner's C library
// words some failures otherwise than the native one ("Filename too long"); there they are given
// the native wording, so that both editions say the same.
std::string errorText(int error);

}  // namespace conquest
