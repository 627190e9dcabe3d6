/*
 * Builds plain text errors, a distinct object per call even for equal texts.
 */
#include "rx/error.h"

namespace rx {

ErrorRef MakeError(std::string text) {
  return std::make_shared<TextError>(std::move(text));
}

}  // namespace rx
