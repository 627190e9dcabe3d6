/*
 * Raises programming errors, copying the text so the exception owns its message.
 */
#include "util/panic.h"

#include <string>

namespace util {

void Panic(std::string_view text) { throw ProgrammingError(std::string(text)); }

}  // namespace util
