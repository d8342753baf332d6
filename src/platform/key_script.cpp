#include "platform/key_script.hpp"

namespace conquest {

KeyScriptError::KeyScriptError(std::size_t position, const std::string& message)
    : std::runtime_error(message), position_(position) {}

}  // namespace conquest
