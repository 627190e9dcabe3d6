/*
 * Turns a cancellation's type into fixed text; Data never shows in it.
 */
#include "rx/cancel.h"

#include "util/panic.h"

namespace rx {

std::string Cancel::Error() const {
  switch (Type) {
    case CancelPlain:
      return "cancelled";
    case CancelTimeout:
      return "cancelled[timeout]";
    case CancelUser:
      return "cancelled[by-user]";
  }
  // Reached only when Type matches no case, since each case returns.
  util::Panic("");
}

}  // namespace rx
