/*
 * Runs a match in two halves: the text becomes a pattern through the run's cache, and x is
 * simplified so that both sides have the same normal form before the matcher fills a fresh set of
 * bindings. match copies the leading bindings out, and matchSign builds on it to accept only
 * signs. The cache and its parser are created together on the first lookup, so a later lookup can
 * rely on both.
 */
#include "ng/special_values/pattern.h"

#include <array>
#include <memory>

#include "ng/simplify/simplify.h"
#include "ng/special_values/pattern_parser.h"
#include "util/panic.h"

namespace ng {

Expr createPattern(MemoryContext& ctx, std::string_view text, const util::Parser<Expr>& parser) {
  const util::Result<Expr> r = parser.ParseToEOF(text);
  if (r.err) util::Panic(r.err->Error());
  return Simplify(ctx, r.value);
}

Expr getPattern(MemoryContext& ctx, std::string_view text) {
  if (!ctx.patternCache) {
    ctx.patternCache = std::make_shared<PatternCache>();
    ctx.patternCache->parser = createPatternStringParser(ctx);
  }
  PatternCache& cache = *ctx.patternCache;
  if (const auto it = cache.mapping.find(text); it != cache.mapping.end()) return it->second;
  const Expr pattern = createPattern(ctx, text, cache.parser);
  // Entered only once the pattern is complete, under an owned copy of the text, which itself is
  // just a view.
  cache.mapping.emplace(std::string(text), pattern);
  return pattern;
}

bool match(MemoryContext& ctx, std::string_view text, Expr x, const PatternVariable& variable,
           std::span<Expr> outputs) {
  x = Simplify(ctx, x);
  PatternBindings bindings;
  if (!matchPattern(ctx, getPattern(ctx, text), x, variable, bindings)) return false;
  // Counts from a up to the first unbound constant, so a pattern that binds a and b needs exactly
  // two outputs.
  std::size_t bound = 0;
  while (bound < bindings.Bound.size() && bindings.Bound[bound]) ++bound;
  if (bound != outputs.size()) util::Panic("incorrect number of constants");
  for (std::size_t k = 0; k < bound; ++k) outputs[k] = bindings.Value[k];
  return true;
}

bool matchSign(MemoryContext& ctx, std::string_view text, Expr x, std::span<int> signs) {
  std::array<Expr, 10> values;
  util::Assert(signs.size() <= values.size(), "invalid argument");
  if (!match(ctx, text, x, {}, std::span<Expr>(values.data(), signs.size()))) return false;
  for (std::size_t k = 0; k < signs.size(); ++k) {
    const Expr v = values[k];
    if (v.Type != ExprType::Integer || (v.Value != 1 && v.Value != -1)) return false;
    signs[k] = v.Value;
  }
  return true;
}

}  // namespace ng
