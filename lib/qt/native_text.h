#pragma once
// Texts and bytes across the bridge. Going out, names are zero-terminated
// copies (str) and texts are bridge strings (makeString), both freed by the
// scope given; the bridge copies what it keeps. Coming back, bridge strings
// and byte arrays belong to the receiver, who turns them into program values
// with the consume functions, which free them. Program texts are UTF-8.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/varnel.h"
#include "qt/pkg.h"

namespace qt {

// A zero-terminated copy, valid until the scope is disposed; the bridge
// reads a text with a zero byte only up to it.
const char* str(std::string_view text, const Pkg& pkg);

// The text's own first byte, null for an empty text; no copy, no terminator.
const char* strbytes(std::string_view text);

// The bytes' own address, null when there are none: for data the bridge
// keeps without copying (fonts, SVG documents), which must outlive what the
// bridge makes of it.
const char* static_(std::string_view bytes);

// A bridge string of the text, deleted with the scope.
_QtString* makeString(std::string_view text, const Pkg& pkg);

// One bridge string per text, each deleted with the scope; the array is the
// caller's.
struct NativeStrings {
  std::vector<_QtString*> handles;

  _QtString** data() { return handles.empty() ? nullptr : handles.data(); }
  int count() const { return static_cast<int>(handles.size()); }
};
NativeStrings makeStrings(std::span<const std::string> texts, const Pkg& pkg);

// The string's text; the handle is deleted.
std::string consumeString(_QtString* string);

// A view of the array's bytes, valid until `release`, which the caller must
// call and which deletes the array.
struct ByteArrayView {
  std::string_view bytes;
  std::function<void()> release;
};
ByteArrayView consumeByteArray2(_QtByteArray* array);

// A copy of the array's bytes; the array is deleted.
std::string consumeByteArray(_QtByteArray* array);

}  // namespace qt
