#include "util/parser_regexp.h"

#include <re2/re2.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "util/panic.h"

namespace util {

namespace {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};

struct PatternCache {
  std::mutex mu;
  // Keyed by the pattern as written: it determines the anchored text, and a
  // warm lookup then needs no text built.
  std::unordered_map<std::string, std::unique_ptr<const re2::RE2>, TextHash, std::equal_to<>> map;
  std::uint64_t compilations = 0;
};

// Never destroyed: compiled patterns live until the process ends, also for
// threads still parsing while it exits.
PatternCache& cache() {
  static PatternCache* const c = new PatternCache;
  return *c;
}

}  // namespace

std::ptrdiff_t ParserRegexp::MatchLength(std::string_view rest) const {
  re2::StringPiece match;
  if (!re_->Match(rest, 0, rest.size(), re2::RE2::ANCHOR_START, &match, 1)) return -1;
  return static_cast<std::ptrdiff_t>(match.size());
}

ParserRegexp CreateParserRegexp(std::string_view pattern) {
  PatternCache& c = cache();
  std::lock_guard lock(c.mu);
  if (auto it = c.map.find(pattern); it != c.map.end()) return ParserRegexp(it->second.get());
  // The group makes the anchor apply to every alternative.
  const std::string anchored = "^(" + std::string(pattern) + ")";
  re2::RE2::Options options;
  options.set_log_errors(false);
  auto re = std::make_unique<const re2::RE2>(anchored, options);
  if (!re->ok()) Panic("invalid pattern " + anchored + ": " + re->error());
  ++c.compilations;
  const re2::RE2* compiled = re.get();
  c.map.emplace(std::string(pattern), std::move(re));
  return ParserRegexp(compiled);
}

namespace detail {

std::uint64_t patternCompilations() {
  PatternCache& c = cache();
  std::lock_guard lock(c.mu);
  return c.compilations;
}

}  // namespace detail

}  // namespace util
