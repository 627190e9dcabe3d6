// Strings and byte arrays of the C interface.

#include "bridge/strings.h"

#include <cstring>

using namespace varnel;

_QtString* QtNewStringUTF8(const char* bytes, int length) noexcept {
  // Null bytes still give a handle, to an empty string, which the caller must delete.
  if (!bytes) return newString(QString());
  // A negative length means the bytes end at a zero.
  if (length < 0) length = static_cast<int>(std::strlen(bytes));
  return newString(QString::fromUtf8(bytes, length));
}

_QtByteArray* QtStringToUTF8(_QtString* string) noexcept {
  return newByteArray(textOf(string).toUtf8());
}

void QtDeleteString(_QtString* string) noexcept {
  delete qString(string);
}

// The pointer leads into the array itself, so it must not outlive the handle.
const char* QtByteArrayGetData(_QtByteArray* array) noexcept {
  return array ? qByteArray(array)->constData() : nullptr;
}

int QtByteArrayGetSize(_QtByteArray* array) noexcept {
  return array ? qByteArray(array)->size() : 0;
}

void QtDeleteByteArray(_QtByteArray* array) noexcept {
  delete qByteArray(array);
}
