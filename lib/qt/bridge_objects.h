#pragma once
// Helpers of the wrappers that make bridge objects for a scope.

#include <climits>
#include <string_view>

#include "qt/pkg.h"
#include "util/panic.h"

namespace qt {

// Hands the release of an object just made to the scope. A disposed scope
// refuses it with its panic; the object is then released before the panic
// goes on, so the way to the fatal error leaks nothing.
template <class H, class Release>
H* ownedBy(H* handle, Release release, const Pkg& pkg) {
  try {
    pkg.push([handle, release] { release(handle); });
  } catch (...) {
    release(handle);
    throw;
  }
  return handle;
}

// The bridge takes byte counts as int.
inline int byteCount(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) util::Panic("invalid argument");
  return static_cast<int>(bytes.size());
}

}  // namespace qt
