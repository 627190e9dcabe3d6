// The kelvo stand-in's C interface: nearest double-double of a text, the
// text of a double-double, the special values and the range of the Airy
// functions. Expected double-doubles from mpmath at 120 digits.

#include "kelvo/kelvo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Both parts are compared exactly, without a tolerance. The low part is a signed remainder: the
// double nearest 0.1 lies above it, so its low part is negative.
TEST(KelvoText, ReadsTheNearestDoubleDouble) {
  const struct {
    const char* text;
    double hi, lo;
  } cases[] = {
      {"0.1", 0x1.999999999999ap-4, -0x1.999999999999ap-58},
      {"+1E+0", 1.0, 0.0},
      {"-25E-1", -2.5, 0.0},
      {"+3141592653589793238462643383279503E-33", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
      {"1.000000000000000000000000000000001", 1.0, 0x1.4c4e977ba1f5cp-110},
      {"+602214076E+15", 0x1.fe185ca57c517p+78, 0x1.8c00000000000p+23},
      {"123456789012345678901234567890.1234", 0x1.8ee90ff6c373ep+96, 0x1.dc9c7e15a43f3p+39},
      {"1E-320", 0x0.00000000007e8p-1022, 0.0},
      {"-1E-400", -0.0, 0.0},
  };
  for (const auto& c : cases) {
    const dd_t d = dd_from_string(c.text);
    EXPECT_EQ(d.hi, c.hi) << c.text;
    EXPECT_EQ(d.lo, c.lo) << c.text;
  }
  // Text beyond the range becomes an infinity whose sign comes back as 1 or -1. Text without a
  // digit is NaN, and so is a number followed by a second exponent: a valid beginning is not
  // enough.
  EXPECT_EQ(dd_is_infinity(dd_from_string("1E+400")), 1);
  EXPECT_EQ(dd_is_infinity(dd_from_string("-1E+400")), -1);
  EXPECT_NE(dd_is_NaN(dd_from_string("abc")), 0);
  EXPECT_NE(dd_is_NaN(dd_from_string("")), 0);
  EXPECT_NE(dd_is_NaN(dd_from_string("+.")), 0);
  EXPECT_NE(dd_is_NaN(dd_from_string("1E5E5")), 0);
}

TEST(KelvoText, WritesThirtyFourDigits) {
  char out[128];
  dd_to_string(dd_from_string("+3141592653589793238462643383279503E-33"), out, sizeof out);
  // The double-double nearest that text is 3.14159265358979323846264338327950(6).
  EXPECT_STREQ(out, "3.141592653589793238462643383279506E+00");
  // The form is fixed: one digit, the point, 33 decimals and a signed exponent, with trailing
  // zeros kept.
  dd_to_string(dd_t{-2.5, 0.0}, out, sizeof out);
  EXPECT_STREQ(out, "-2.500000000000000000000000000000000E+00");
  // Only the value read back is checked for zero, which leaves its written form open.
  dd_to_string(dd_t{0.0, 0.0}, out, sizeof out);
  EXPECT_EQ(std::strtod(out, nullptr), 0.0);
  dd_to_string(dd_infinity(-1), out, sizeof out);
  EXPECT_STREQ(out, "-Inf");
  dd_to_string(dd_t{NAN, 0.0}, out, sizeof out);
  EXPECT_STREQ(out, "NaN");
  // Too small a buffer gives an empty text, never an overrun.
  char small[8] = "xxxxxxx";
  // The full text of 1 takes 39 characters and a terminator, far more than 8 bytes. The x's put
  // there beforehand show that the call itself empties the buffer.
  dd_to_string(dd_t{1.0, 0.0}, small, sizeof small);
  EXPECT_STREQ(small, "");
}

TEST(KelvoText, RoundTripsThroughText) {
  // The written digits must identify both parts again. At -7.25E-300 a low part is at most about
  // 8E-316, so it lies among the subnormals, where digits are easily lost.
  for (const char* t : {"0.1", "-7.25E-300", "1.000000000000000000000000000000001", "1E+300"}) {
    const dd_t d = dd_from_string(t);
    char out[128];
    dd_to_string(d, out, sizeof out);
    const dd_t e = dd_from_string(out);
    EXPECT_EQ(d.hi, e.hi) << t;
    EXPECT_EQ(d.lo, e.lo) << t;
  }
}

TEST(KelvoSpecialValues, InfinityAndNaNTests) {
  EXPECT_EQ(dd_is_infinity(dd_infinity(1)), 1);
  // Only the sign of the argument counts: -3 gives the same answer as -1 would.
  EXPECT_EQ(dd_is_infinity(dd_infinity(-3)), -1);
  EXPECT_EQ(dd_is_infinity(dd_t{1.0, 0.0}), 0);
  EXPECT_EQ(dd_is_NaN(dd_infinity(1)), 0);
  EXPECT_NE(dd_is_NaN(dd_t{NAN, 0.0}), 0);
  EXPECT_EQ(dd_is_NaN(dd_t{1.0, 0.0}), 0);
}

// Bi passes the largest binary64 at x ≈ 104.4362, Bi′ at x ≈ 104.2087.
TEST(KelvoAiry, RangeEnds) {
  // Each pair of arguments brackets its limit, 104.43 and 104.44 for Bi, 104.2 and 104.21 for Bi′,
  // so a cutoff set too early fails as surely as one set too late.
  EXPECT_EQ(dd_is_infinity(airy_bi(dd_t{104.43, 0.0})), 0);
  EXPECT_EQ(dd_is_infinity(airy_bi(dd_t{104.44, 0.0})), 1);
  EXPECT_EQ(dd_is_infinity(airy_bi_prime(dd_t{104.2, 0.0})), 0);
  EXPECT_EQ(dd_is_infinity(airy_bi_prime(dd_t{104.21, 0.0})), 1);
  EXPECT_EQ(dd_is_infinity(airy_bi(dd_t{1e300, 0.0})), 1);
  // Ai falls like exp(-2/3·x^1.5), at 200 about 1E-819, so zero is the correctly rounded result
  // and not a failure.
  EXPECT_EQ(airy_ai(dd_t{200.0, 0.0}).hi, 0.0);
  EXPECT_EQ(airy_ai_prime(dd_t{1e300, 0.0}).hi, 0.0);
  EXPECT_GT(airy_ai(dd_t{104.0, 0.0}).hi, 0.0);  // subnormal, not yet zero

  const dd_t minusInf = dd_infinity(-1), plusInf = dd_infinity(1);
  // Towards minus infinity Ai and Bi oscillate with an amplitude that shrinks like |x|^(-1/4), so
  // their limit is 0. The derivatives swing ever wider, like |x|^(1/4), and have no limit, hence
  // NaN.
  EXPECT_EQ(airy_ai(minusInf).hi, 0.0);
  EXPECT_EQ(airy_bi(minusInf).hi, 0.0);
  EXPECT_NE(dd_is_NaN(airy_ai_prime(minusInf)), 0);
  EXPECT_NE(dd_is_NaN(airy_bi_prime(minusInf)), 0);
  EXPECT_EQ(airy_ai(plusInf).hi, 0.0);
  EXPECT_EQ(dd_is_infinity(airy_bi_prime(plusInf)), 1);
  EXPECT_NE(dd_is_NaN(airy_ai(dd_t{NAN, 0.0})), 0);
}

TEST(KelvoAiry, KeepsTheLowPart) {
  // Ai(0) = 0.35502805388781723926006318600418317639...
  const dd_t a = airy_ai(dd_t{0.0, 0.0});
  EXPECT_EQ(a.hi, 0x1.6b8c7962715b8p-2);
  // Half a unit in the last place of the high part is 2^-55, about 7.8E-17 of it, so a properly
  // normalized low part stays within the bound.
  EXPECT_NEAR(a.lo / a.hi, 0.0, 1e-16);
  char out[128];
  dd_to_string(a, out, sizeof out);
  // The 32 characters hold 31 digits. A double alone is right to about 17, so the comparison fails
  // if the low part is lost.
  EXPECT_EQ(std::string(out).substr(0, 32), "3.550280538878172392600631860041");
}

}  // namespace
