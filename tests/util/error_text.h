#pragma once
// The text of an error, or "(none)", for assertions on results.

#include <string>

#include "util/error.h"

namespace utiltest {

inline std::string message(const util::Err& err) {
  return err ? err->Error() : "(none)";
}

}  // namespace utiltest
