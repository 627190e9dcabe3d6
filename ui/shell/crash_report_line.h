#pragma once
// One line of a fatal-error report, built in place and written with a single
// write to the crash log and a single one to standard error, so that lines
// written at the same time by other threads never land inside it. Only
// async-signal-safe calls: it is used in signal handlers.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

class CrashReportLine {
 public:
  // log: the crash log's descriptor, or -1 for standard error only.
  explicit CrashReportLine(int log) : log_(log) {}
  CrashReportLine(const CrashReportLine&) = delete;
  CrashReportLine& operator=(const CrashReportLine&) = delete;

  CrashReportLine& operator<<(std::string_view text);
  // "0x" and lower-case hexadecimal digits.
  CrashReportLine& Hex(std::uintptr_t n);
  // At least `width` digits, padded with zeros.
  CrashReportLine& Decimal(unsigned long n, std::size_t width = 1);

  // What is in the line so far goes to the crash log only.
  void LogOnlySoFar() { logOnly_ = size_; }
  // The whole line goes to the crash log only.
  void InLogOnly() { logOnlyLine_ = true; }
  // Adds the line end and writes the line.
  void End();

 private:
  void flush();

  int log_;
  std::size_t size_ = 0;
  std::size_t logOnly_ = 0;
  bool logOnlyLine_ = false;
  // Longer lines (a very long path or message) go out in pieces.
  char text_[2048];
};

}  // namespace ui
