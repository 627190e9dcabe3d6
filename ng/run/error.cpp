/*
 * Raises the arena's exhaustion as an engine failure that quotes no expression.
 */
#include "ng/run/error.h"

#include "ng/store/memory.h"

namespace ng {

void ThrowArenaExhausted() {
  throw Error(ErrorType::ArenaExhausted);
}

}  // namespace ng
