/*
 * Writes the error line for an Args read whose position is missing or holds another type.
 */
#include "engine/core/Args.h"

#include "engine/core/Log.h"

namespace engine {

void LogArgsMismatch(std::size_t index, const char* wanted, bool missing) {
    Debug::LogError(std::string("Args: position ") + std::to_string(index) + (missing ? " is missing" : " is not of type ") +
                    (missing ? "" : wanted));
}

}  // namespace engine
