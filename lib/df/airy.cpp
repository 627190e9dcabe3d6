/*
 * Each public function hands its kelvo counterpart to apply, which turns the decimal argument into
 * a dd_t through text, calls it and converts the result back the same way.
 */
#include "df/airy.h"

#include <optional>

#include "df/library.h"
#include "kelvo/kelvo.h"

namespace df {

namespace {

// The double-double nearest the value, read from its standard text.
std::optional<dd_t> dd(Real x) {
  if (x.Bad()) return std::nullopt;
  char text[64];
  detail::libraryToString(x, text);
  return dd_from_string(text);
}

Real real_(dd_t r, bool* flag) {
  if (dd_is_NaN(r) != 0) return detail::undefined(flag);
  // Infinities return here, ahead of the text conversion and its status test, so the flag stays
  // untouched.
  if (const int s = dd_is_infinity(r); s != 0) return Inf(s);
  char text[128];
  dd_to_string(r, text, sizeof text);
  std::uint32_t status = 0;
  const Real v = detail::libraryFromString(text, &status);
  // Rounding to the decimal's precision is expected, so inexact alone passes; another status bit
  // makes the result undefined.
  if ((status & ~detail::kInexact) != 0) return detail::undefined(flag);
  return v;
}

Real apply(dd_t (*f)(dd_t), Real x, bool* flag) {
  const auto d = dd(x);
  if (!d) return NaN();
  return real_(f(*d), flag);
}

}  // namespace

Real Ai(Real x, bool* flag) {
  return apply(airy_ai, x, flag);
}
Real Bi(Real x, bool* flag) {
  return apply(airy_bi, x, flag);
}
Real AiDiff(Real x, bool* flag) {
  return apply(airy_ai_prime, x, flag);
}
Real BiDiff(Real x, bool* flag) {
  return apply(airy_bi_prime, x, flag);
}

}  // namespace df
