/*
 * Pairs an operating system error number with readable text, fixed when the error is built, and
 * copies texts into C buffers.
 */
#include "util/system_error.h"

#include <cstring>
#include <memory>

#include "util/utf8.h"

namespace util {

std::string SystemErrorText(int code) {
  char buffer[256] = {};
  // The GNU strerror_r returns its text, which need not be in the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  if (text == nullptr || *text == '\0') return "error " + std::to_string(code);
  return text;
}

SystemError::SystemError(std::string what, int code)
    : text_(std::move(what) + ": " + SystemErrorText(code)), code_(code) {}

Err MakeSystemError(std::string what, int code) {
  return std::make_shared<SystemError>(std::move(what), code);
}

void WriteMessage(char* buffer, std::size_t size, std::string_view text) {
  if (size == 0) return;
  // One byte is kept for the terminator: a size of 10 leaves 9 for text. The check above keeps
  // size - 1 from wrapping.
  const std::string_view fits = CutUtf8(text, size - 1);
  std::memcpy(buffer, fits.data(), fits.size());
  buffer[fits.size()] = '\0';
}

}  // namespace util
