#pragma once
// Owning wrappers of the library's string handles for tests.

#include <memory>
#include <string>

#include "bridge/varnel.h"

namespace bridgetest {

struct StringDeleter {
  void operator()(_QtString* s) const { QtDeleteString(s); }
};
using StringHandle = std::unique_ptr<_QtString, StringDeleter>;

inline StringHandle String(const std::string& utf8) {
  return StringHandle(QtNewStringUTF8(utf8.data(), static_cast<int>(utf8.size())));
}

// The UTF-8 text of a handle; the handle stays the caller's.
inline std::string Text(_QtString* s) {
  _QtByteArray* a = QtStringToUTF8(s);
  std::string text(QtByteArrayGetData(a), QtByteArrayGetSize(a));
  QtDeleteByteArray(a);
  return text;
}

// The text of a new handle, which is freed.
inline std::string TakeText(_QtString* s) {
  StringHandle owned(s);
  return Text(s);
}

}  // namespace bridgetest
