/*
 * Collects text in a fixed buffer and sends it out with plain write calls, without allocating. The
 * number formatters append through operator<<, which flushes whenever the buffer is full, and End
 * adds the newline and flushes the rest. A flush gives the log everything and standard error only
 * what follows the log-only prefix.
 */
#include "ui/shell/crash_report_line.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace ui {

namespace {

// Resumes after a short or interrupted write; another failure drops the rest, and descriptor -1
// writes nothing.
void writeWholeCrashText(int fd, const char* text, std::size_t size) {
  while (fd >= 0 && size > 0) {
    const ssize_t n = write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

CrashReportLine& CrashReportLine::operator<<(std::string_view text) {
  while (!text.empty()) {
    if (size_ == sizeof text_) flush();
    const std::size_t n = std::min(text.size(), sizeof text_ - size_);
    std::memcpy(text_ + size_, text.data(), n);
    size_ += n;
    text.remove_prefix(n);
  }
  return *this;
}

CrashReportLine& CrashReportLine::Hex(std::uintptr_t n) {
  char digits[2 + 2 * sizeof n];
  std::size_t k = sizeof digits;
  do {
    digits[--k] = "0123456789abcdef"[n & 15];
    n >>= 4;
  } while (n != 0);
  digits[--k] = 'x';
  digits[--k] = '0';
  return *this << std::string_view(digits + k, sizeof digits - k);
}

// Digits are filled in from the end: 7 with width 2 gives "07". Capping the width keeps the
// padding inside the buffer.
CrashReportLine& CrashReportLine::Decimal(unsigned long n, std::size_t width) {
  char digits[24];
  width = std::min(width, sizeof digits);
  std::size_t k = sizeof digits;
  do {
    digits[--k] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0 || sizeof digits - k < width);
  return *this << std::string_view(digits + k, sizeof digits - k);
}

void CrashReportLine::flush() {
  writeWholeCrashText(log_, text_, size_);
  if (!logOnlyLine_ && logOnly_ < size_) writeWholeCrashText(STDERR_FILENO, text_ + logOnly_, size_ - logOnly_);
  size_ = 0;
  logOnly_ = 0;
}

void CrashReportLine::End() {
  *this << "\n";
  flush();
}

}  // namespace ui
