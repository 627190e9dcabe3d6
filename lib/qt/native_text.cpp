/*
 * Moves text and bytes between program strings and bridge objects. Outgoing copies are tied to a
 * scope through ownedBy; incoming handles are copied out and then deleted, with consumeString
 * built on consumeByteArray and that on consumeByteArray2.
 */
#include "qt/native_text.h"

#include <cstdlib>
#include <cstring>

#include "qt/bridge_objects.h"
#include "util/panic.h"

namespace qt {

const char* str(std::string_view text, const Pkg& pkg) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (!copy) throw std::bad_alloc();
  // An empty view may have a null data pointer, which memcpy must not get even for zero bytes; the
  // result is then just the terminator.
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return ownedBy(
      copy, [](char* p) { std::free(p); }, pkg);
}

const char* strbytes(std::string_view text) {
  return text.empty() ? nullptr : text.data();
}

const char* static_(std::string_view bytes) {
  return bytes.empty() ? nullptr : bytes.data();
}

_QtString* makeString(std::string_view text, const Pkg& pkg) {
  const int n = byteCount(text);
  requireLive(pkg);
  return ownedBy(
      QtNewStringUTF8(strbytes(text), n), [](_QtString* s) { QtDeleteString(s); }, pkg);
}

NativeStrings makeStrings(std::span<const std::string> texts, const Pkg& pkg) {
  NativeStrings out;
  out.handles.reserve(texts.size());
  for (const std::string& t : texts) out.handles.push_back(makeString(t, pkg));
  return out;
}

std::string consumeString(_QtString* string) {
  std::string text = consumeByteArray(QtStringToUTF8(string));
  // The UTF-8 array was a separate object, already deleted by consumeByteArray; the string still
  // needs its own deletion.
  QtDeleteString(string);
  return text;
}

ByteArrayView consumeByteArray2(_QtByteArray* array) {
  const int n = QtByteArrayGetSize(array);
  std::string_view bytes;
  if (n > 0) bytes = std::string_view(QtByteArrayGetData(array), static_cast<std::size_t>(n));
  return {bytes, [array] { QtDeleteByteArray(array); }};
}

std::string consumeByteArray(_QtByteArray* array) {
  ByteArrayView v = consumeByteArray2(array);
  // The copy must be made before release frees the bytes under the view.
  std::string copy(v.bytes);
  v.release();
  return copy;
}

}  // namespace qt
