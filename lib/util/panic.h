#pragma once
// Programming errors: a broken precondition of an operation ("invalid usage",
// "invalid argument", "assertion failed", ...), never something a user can
// cause. Panic throws ProgrammingError rather than aborting on the spot, so
// that locks held on the way are released and tests can observe the text.
// Only thread and callback boundaries catch it; they report it as a fatal
// error and end the program. User-caused failures are error values, and engine
// failures are their own exception type; neither derives from this one.

#include <stdexcept>
#include <string_view>

namespace util {

class ProgrammingError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Raises the programming error with its fixed text.
[[noreturn]] void Panic(std::string_view text);

// Panics with the text when the condition is false.
inline void Assert(bool condition, std::string_view text = "assertion failed") {
  if (!condition) [[unlikely]]
    Panic(text);
}

}  // namespace util
