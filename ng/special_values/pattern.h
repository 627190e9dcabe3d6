#pragma once
// Matching simplified expressions against the simplifier's pattern texts
// ("a sqrt(3)/2"; grammar in ng/special_values/pattern_parser.h, matcher in
// ng/special_values/pattern_match.h). Each text is parsed and simplified once per run: the
// run keeps the parser and the pattern expressions (cells of its own arena)
// in its patternCache, made on first use and dropped with the run. Nothing
// is shared between runs, so runs on different threads need no lock.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ng/run/memory_context.h"
#include "ng/special_values/pattern_match.h"
#include "ng/store/expr.h"
#include "util/parser.h"

namespace ng {

struct PatternCache {
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };

  util::Parser<Expr> parser;
  // Pattern text to its simplified pattern expression.
  std::unordered_map<std::string, Expr, TextHash, std::equal_to<>> mapping;
};

// The simplified pattern of the text: from the run's cache, or parsed,
// simplified and entered there. A text that does not parse is a programming
// error (the parser's message).
Expr getPattern(MemoryContext& ctx, std::string_view text);
// The text parsed with the parser and simplified, not cached.
Expr createPattern(MemoryContext& ctx, std::string_view text, const util::Parser<Expr>& parser);

// Simplifies x and matches it against the pattern of the text. On success
// the bindings of constants a, b, ... are written to the outputs, one per
// output; a match that binds another number of leading constants is a
// programming error ("incorrect number of constants"). On failure nothing is
// written.
bool match(MemoryContext& ctx, std::string_view text, Expr x, const PatternVariable& variable,
           std::span<Expr> outputs);

// match without a variable, succeeding only when every constant is bound to
// the integer 1 or -1; the signs are written constant by constant (those
// written before a constant that fails stay written).
bool matchSign(MemoryContext& ctx, std::string_view text, Expr x, std::span<int> signs);

}  // namespace ng
