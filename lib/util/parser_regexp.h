#pragma once
// Compiled patterns for the parsers. Each distinct pattern is compiled once
// per process, anchored at the current position, and kept in a process-wide
// cache until exit; a compiled pattern is immutable and matched by any number
// of threads at once without a lock.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace re2 {
class RE2;
}

namespace util {

class ParserRegexp {
 public:
  explicit ParserRegexp(const re2::RE2* re) : re_(re) {}

  // The length in bytes of the leftmost-first match at the start of rest, as
  // if rest were the whole text, or -1 when there is none.
  std::ptrdiff_t MatchLength(std::string_view rest) const;

  friend bool operator==(ParserRegexp, ParserRegexp) = default;

 private:
  const re2::RE2* re_;
};

// The compiled form of "^(" + pattern + ")", from the cache or compiled and
// entered there. The cache lock is held for the lookup, the compilation and
// the insertion, never while matching. A pattern that does not compile is a
// programming error naming the anchored pattern and the reason.
ParserRegexp CreateParserRegexp(std::string_view pattern);

namespace detail {
// How many patterns the cache has compiled so far.
std::uint64_t patternCompilations();
}  // namespace detail

}  // namespace util
