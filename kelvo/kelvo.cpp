#include "kelvo/kelvo.h"

#include <boost/math/special_functions/airy.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/float128.hpp>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

namespace mp = boost::multiprecision;
namespace policies = boost::math::policies;

// The working precision of the functions: 113 bits, above the 106 of the
// double-double values handed over.
using Quad = mp::float128;
// Exact enough for the text conversions: the nearest double-double of a
// decimal text is found from its value at 256 bits.
using Wide = mp::number<mp::cpp_bin_float<256, mp::digit_base_2>, mp::et_off>;

// Errors become values (NaN, infinities, zeros), never exceptions.
using Policy = policies::policy<policies::domain_error<policies::ignore_error>,
                                policies::pole_error<policies::ignore_error>,
                                policies::overflow_error<policies::ignore_error>,
                                policies::underflow_error<policies::ignore_error>,
                                policies::evaluation_error<policies::ignore_error>,
                                policies::rounding_error<policies::ignore_error>,
                                policies::indeterminate_result_error<policies::ignore_error>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Beyond this, Ai and Ai′ are below the smallest binary64 and Bi and Bi′
// above the largest (Bi(x) ~ exp(2/3 x^1.5) passes 1.8E+308 near x = 104.4).
constexpr double kOutOfRange = 110;

template <class T>
dd_t split(const T& v) {
  const double hi = static_cast<double>(v);
  if (!std::isfinite(hi) || hi == 0) return dd_t{hi, 0.0};
  return dd_t{hi, static_cast<double>(v - T(hi))};
}

Quad quad(dd_t x) {
  return Quad(x.hi) + Quad(x.lo);
}

// One Airy function: f on the finite range; the values at the ends given.
template <class F>
dd_t airy(dd_t x, F f, double atMinusInfinity, double large) noexcept {
  if (std::isnan(x.hi)) return dd_t{kNaN, kNaN};
  if (x.hi == -kInf) return dd_t{atMinusInfinity, 0.0};
  if (x.hi >= kOutOfRange) return dd_t{large, 0.0};
  try {
    return split(f(quad(x)));
  } catch (...) {
    return dd_t{kNaN, kNaN};
  }
}

}  // namespace

extern "C" {

dd_t dd_from_string(const char* text) {
  if (text == nullptr) return dd_t{kNaN, kNaN};
  try {
    const dd_t d = split(Wide(text));
    // The parser reads "" and "+." as zero: a number needs a digit.
    if (std::isfinite(d.hi) && std::strpbrk(text, "0123456789") == nullptr) return dd_t{kNaN, kNaN};
    return d;
  } catch (...) {
    return dd_t{kNaN, kNaN};
  }
}

void dd_to_string(dd_t x, char* out, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  std::string s;
  if (std::isnan(x.hi)) {
    s = "NaN";
  } else if (std::isinf(x.hi)) {
    s = x.hi > 0 ? "Inf" : "-Inf";
  } else {
    try {
      s = (Wide(x.hi) + Wide(x.lo)).str(33, std::ios_base::scientific);  // 1 + 33 digits
    } catch (...) {
      return;
    }
    for (char& c : s)
      if (c == 'e') c = 'E';
  }
  if (s.size() < size) std::memcpy(out, s.c_str(), s.size() + 1);
}

dd_t dd_infinity(int sign) {
  return dd_t{sign > 0 ? kInf : -kInf, 0.0};
}

int dd_is_NaN(dd_t x) {
  return std::isnan(x.hi) || std::isnan(x.lo);
}

int dd_is_infinity(dd_t x) {
  if (!std::isinf(x.hi)) return 0;
  return x.hi > 0 ? 1 : -1;
}

dd_t airy_ai(dd_t x) {
  return airy(
      x, [](const Quad& q) { return boost::math::airy_ai(q, Policy()); }, 0.0, 0.0);
}

dd_t airy_bi(dd_t x) {
  return airy(
      x, [](const Quad& q) { return boost::math::airy_bi(q, Policy()); }, 0.0, kInf);
}

dd_t airy_ai_prime(dd_t x) {
  return airy(
      x, [](const Quad& q) { return boost::math::airy_ai_prime(q, Policy()); }, kNaN, -0.0);
}

dd_t airy_bi_prime(dd_t x) {
  return airy(
      x, [](const Quad& q) { return boost::math::airy_bi_prime(q, Policy()); }, kNaN, kInf);
}

}  // extern "C"
