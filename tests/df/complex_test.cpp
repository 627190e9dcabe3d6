// Complex arithmetic: the real shortcuts, the undefined flag per part, the
// powers and the logarithm, and quotients and moduli of parts near the ends
// of the exponent range.

#include "df/complex.h"

#include <gtest/gtest.h>

#include <limits>

#include "decimal_testing.h"
#include "df/elementary.h"
#include "support/expect_panic.h"

namespace {

using df::Complex;
using df::Real;
using df_testing::R;
using df_testing::Show;
using df_testing::UlpsApart;

// Both parts go through R and so through df::MustLoad, which keeps the digits and exponent as
// written: C("1.50", "2") prints as +150E-2|+2E+0. Parts that are infinite or NaN are built with
// braces from df::Inf and df::NaN instead.
Complex C(const char* x, const char* y) {
  return Complex{R(x), R(y)};
}

// Overloads the Show for Real, which does the work for each part. Comparing the joined text is
// stricter than comparing values, since it also tells −0 from +0 and 20E-1 from 2E+0.
std::string Show(Complex z) {
  return Show(z.X) + "|" + Show(z.Y);
}

TEST(Complex, NamedValuesAndClassification) {
  EXPECT_EQ(Show(df::ZeroC), "+0E+0|+0E+0");
  EXPECT_EQ(Show(df::OneC), "+1E+0|+0E+0");
  EXPECT_EQ(Show(df::I), "+0E+0|+1E+0");
  EXPECT_EQ(Show(df::NaN_C), "NaN|NaN");
  EXPECT_EQ(Show(R("2.5").Complex()), "+25E-1|+0E+0");
  EXPECT_EQ(Show(df::ComplexXY(R("1"), R("-2"))), "+1E+0|-2E+0");
  EXPECT_EQ(df::Re(C("1", "2")).String(), "+1E+0");
  EXPECT_EQ(df::Im(C("1", "2")).String(), "+2E+0");
  EXPECT_EQ(Show(df::Conj(C("1", "2"))), "+1E+0|-2E+0");
  // Negation flips the sign bit of a zero part too, so a negated real carries the imaginary part
  // −0. The tests of the principal side below depend on this form being possible.
  EXPECT_EQ(Show(df::NegateC(C("1", "0"))), "-1E+0|-0E+0");

  EXPECT_TRUE(C("1", "2").Good());
  // One part that is not finite is enough to classify the whole number, whatever the other part
  // holds.
  EXPECT_TRUE((Complex{df::One(), df::Inf(1)}).Inf());
  EXPECT_TRUE((Complex{df::NaN(), df::One()}).NaN());
  EXPECT_TRUE((Complex{df::NaN(), df::One()}).Bad());
  // A zero counts whatever its sign or exponent, in either part.
  EXPECT_TRUE(C("-0", "0E+9").ExactlyZero());
  // ExactlyReal yields the real part only if the imaginary part is a zero of either sign. NaN
  // fails that test, and so does 1E-40: there is no tolerance for small values.
  EXPECT_EQ(C("5", "-0").ExactlyReal()->String(), "+5E+0");
  EXPECT_FALSE((Complex{R("5"), df::NaN()}).ExactlyReal().has_value());
  EXPECT_FALSE(C("5", "1E-40").ExactlyReal().has_value());
}

TEST(ComplexArithmetic, EdgeCases) {
  struct Case {
    const char* name;
    Complex got;
    const char* expected;
    bool flag;
  };
  // The flags must exist before the table, because the operations run while the table is being
  // initialised. Entry i has to write to f[i], as the loop below pairs the two by index; a new
  // case needs a larger array as well.
  bool f[9] = {};
  const Case cases[] = {
      {"I*I", df::MulC(df::I, df::I, &f[0]), "-1E+0|+0E+0", false},
      {"real shortcut", df::MulC(C("2", "0"), C("3", "4"), &f[1]), "+6E+0|+8E+0", false},
      {"inf*I", df::MulC(Complex{df::Inf(1), df::Zero}, df::I, &f[2]), "NaN|+Inf", true},
      {"1/I", df::DivC(df::OneC, df::I, &f[3]), "+0E+0|-1E+0", false},
      {"(1+i)/0", df::DivC(C("1", "1"), df::ZeroC, &f[4]), "+Inf|+Inf", false},
      {"0/0", df::DivC(df::ZeroC, df::ZeroC, &f[5]), "NaN|+0E+0", true},
      {"add", df::AddC(C("1.5", "-2"), C("0.5", "2"), &f[6]), "+20E-1|+0E+0", false},
      {"sub", df::SubC(C("1.5", "-2"), C("0.5", "2"), &f[7]), "+10E-1|-4E+0", false},
      {"(1+2i)(3-4i)", df::MulC(C("1", "2"), C("3", "-4"), &f[8]), "+11E+0|+2E+0", false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Show(cases[i].got), cases[i].expected) << cases[i].name;
    EXPECT_EQ(f[i], cases[i].flag) << cases[i].name;
  }
}

TEST(ComplexArithmetic, DividesByTheTextbookFormula) {
  bool flag = false;
  // Multiplying by the conjugate gives (11+2i)(3+4i) = 25+50i, and |3−4i|² = 25, hence 1+2i.
  EXPECT_EQ(Show(df::DivC(C("11", "2"), C("3", "-4"), &flag)), "+1E+0|+2E+0");
  // With a real divisor the parts are 3/2 and 4/2. The text +2E+0 also fixes the exponent of the
  // second quotient.
  EXPECT_EQ(Show(df::DivC(C("3", "4"), C("2", "0"), &flag)), "+15E-1|+2E+0");
  EXPECT_EQ(Show(df::DivC(C("3", "0"), C("2", "0"), &flag)), "+15E-1|+0E+0");
  EXPECT_FALSE(flag);
}

TEST(ComplexModulus, ShortcutsAndPythagoras) {
  bool flag = false;
  EXPECT_EQ(df::AbsC(C("3", "4"), &flag).String(), "+5E+0");
  EXPECT_EQ(df::AbsC(C("0", "-2"), &flag).String(), "+2E+0");
  EXPECT_EQ(df::AbsC(C("-2.50", "0"), &flag).String(), "+250E-2");
  // An infinite part makes the modulus +Inf whatever its sign, and this is not an invalid
  // operation.
  EXPECT_EQ(Show(df::AbsC(Complex{df::Inf(-1), df::One()}, &flag)), "+Inf");
  EXPECT_FALSE(flag);
}

// Parts near 1E+3072 and above overflowed |b|² (and parts below 1E-3088
// underflowed it) although the answer is finite; such operands are scaled.
TEST(ComplexArithmetic, QuotientsOfHugeAndTinyPartsStayFinite) {
  struct Case {
    Complex a, b;
    Complex expected;
  };
  // In the second case |b|² would be 25E+6200, beyond the largest exponent 6144, though the
  // quotient (3−4i)/25E+3100 = 1.2E-3101 − 1.6E-3101i is well inside the range. In the third,
  // dividing by 1E+10·i turns 3+4i into 4−3i and lowers the exponent by 10.
  const Case cases[] = {
      {C("1E+4000", "1E+4000"), C("1E+4000", "1E+4000"), C("1", "0")},
      {C("1", "0"), C("3E+3100", "4E+3100"), C("1.2E-3101", "-1.6E-3101")},
      {C("3E+6000", "4E+6000"), C("0", "1E+10"), C("4E+5990", "-3E+5990")},
      {C("1", "1"), C("1E-3100", "1E-3100"), C("1E+3100", "0")},
      {C("2E-6000", "0"), C("0", "1E-3000"), C("0", "-2E-3000")},
      {C("6E+6100", "8E+6100"), C("3E+6100", "4E+6100"), C("2", "0")},
  };
  for (const auto& c : cases) {
    bool flag = false;
    const Complex q = df::DivC(c.a, c.b, &flag);
    SCOPED_TRACE(Show(c.a) + " / " + Show(c.b) + " = " + Show(q));
    EXPECT_FALSE(flag);
    // Two units leave room for the roundings of the formula. UlpsApart returns infinity for a NaN
    // or infinite part, so an overflow fails here even though it sets no flag.
    EXPECT_LE(UlpsApart(q.X, c.expected.X), 2);
    // Against an expected zero UlpsApart would count in steps of 1E-6176, so a zero part is
    // required to be exactly zero instead.
    if (c.expected.Y.ExactlyZero()) {
      EXPECT_TRUE(q.Y.ExactlyZero());
    } else {
      EXPECT_LE(UlpsApart(q.Y, c.expected.Y), 2);
    }
  }
  // A quotient beyond the range still overflows.
  EXPECT_EQ(Show(df::DivC(C("1E+6000", "1E+6000"), C("1E-1000", "1E-1000"), nullptr).X), "+Inf");
}

TEST(ComplexModulus, HugeAndTinyPartsStayFinite) {
  // The second case ends at 5E+6144, just inside the range, although both squares are far outside
  // it. In the last one the small part lies 10000 decades below the large one and can't reach the
  // 34 digits of the result.
  const std::pair<Complex, const char*> cases[] = {
      {C("3E+4000", "4E+4000"), "5E+4000"},
      {C("3E+6144", "4E+6144"), "5E+6144"},
      {C("-3E-5000", "4E-5000"), "5E-5000"},
      {C("1E+5000", "1E-5000"), "1E+5000"},
  };
  for (const auto& [z, expected] : cases) {
    bool flag = false;
    EXPECT_LE(UlpsApart(df::AbsC(z, &flag), R(expected)), 1) << Show(z);
    EXPECT_FALSE(flag);
  }
  // The modulus is 9E+6144·√2, about 1.27E+6145, so here the infinity is the right answer and not
  // a product of the squaring.
  EXPECT_EQ(Show(df::AbsC(C("9E+6144", "9E+6144"), nullptr)), "+Inf");  // |z| beyond the range
}

// Ordinary operands take the textbook formula, digit for digit.
TEST(ComplexArithmetic, OrdinaryQuotientsAreUnscaled) {
  const Complex a = C("1.234567890123456789012345678901234", "-9.87654321"),
                b = C("3.3333333333333333333333333333333", "7.1E-3");
  // The formula is rebuilt here operation by operation: d = |b|², n = a·conj(b), then one division
  // per part. The order matters, since each step rounds to 34 digits.
  const Real d = df::Add(df::Mul(b.X, b.X, nullptr), df::Mul(b.Y, b.Y, nullptr), nullptr);
  const Complex n = df::MulC(a, df::Conj(b), nullptr);
  const Complex q = df::DivC(a, b, nullptr);
  // Comparing the stored words makes any additional rounding visible, such as that of a scaling
  // step applied to operands that don't need it.
  EXPECT_EQ(q.X.V, df::Div(n.X, d, nullptr).V);
  EXPECT_EQ(q.Y.V, df::Div(n.Y, d, nullptr).V);
  EXPECT_EQ(
      df::AbsC(a, nullptr).V,
      df::Sqrt(df::Add(df::Mul(a.X, a.X, nullptr), df::Mul(a.Y, a.Y, nullptr), nullptr), nullptr)
          .V);
}

TEST(ComplexFunctions, LogExpAndPolar) {
  bool flag = false;
  const Complex l = df::LogC(C("-1", "0"), &flag);
  EXPECT_TRUE(l.X.ExactlyZero());
  EXPECT_LE(UlpsApart(l.Y, df::PI), 1);
  // df::PI is π rounded to 34 digits, so the sine of it is the rounding error, about 1E-34, and
  // not zero. That is why the imaginary part has an absolute bound, while the real part is
  // measured in units.
  const Complex e = df::ExpC(Complex{df::Zero, df::PI}, &flag);
  EXPECT_LE(UlpsApart(e.X, R("-1")), 1);
  EXPECT_LE(df::Abs(e.Y).Float64(), 1e-33);
  EXPECT_LE(UlpsApart(df::Arg(C("0", "2"), &flag), df::Div(df::PI, df::Two(), nullptr)), 1);
  const Complex p = df::ComplexPolar(R("2"), df::Zero, &flag);
  EXPECT_TRUE(df::ExactlyEqual(p.X, df::Two()));
  EXPECT_TRUE(p.Y.ExactlyZero());
  EXPECT_FALSE(flag);
  // Only the flag matters here. The complex logarithm of zero is undefined, whereas the real
  // df::Log gives −Inf at zero without setting the flag.
  df::LogC(df::ZeroC, &flag);
  EXPECT_TRUE(flag);
}

// A real in complex form may carry the imaginary part −0 (a negation makes
// one). The argument, the logarithm and the powers read it as +0, as the
// exact engine, which has no signed zero, does: arg(−1) is π, never −π.
// Expected values from mpmath.
TEST(ComplexFunctions, ZeroImaginaryPartsOfEitherSignAreOnThePrincipalSide) {
  struct Case {
    const char* x;
    const char* arg;     // also the logarithm's imaginary part
    const char* logRe;
    // x^i is e^(i·log x), which is e^(−arg)·(cos logRe + i·sin logRe). For −1 that is e^(−π) ≈
    // 0.0432 with imaginary part 0; for 3 the argument is 0 and the parts are the cosine and sine
    // of log 3.
    const char* powIRe;  // x^i
    const char* powIIm;
  };
  const Case cases[] = {
      {"-1", "3.141592653589793238462643383279503", "0", "0.04321391826377224977441773717172801",
       "0"},
      {"-2.5", "3.141592653589793238462643383279503", "0.9162907318741550651835272117680111",
       "0.02630721092198289788086904598654701", "0.03428371895250415423426991153562587"},
      {"3", "0", "1.098612288668109691395245236922526", "0.4548324228266097550275651435950425",
       "0.8905770416677470590749273065651781"},
  };
  // The error is relative when the expected value is 1 or more in size and absolute below that.
  // This lets one bound serve for the expected zeros too, where a relative error has no meaning.
  const auto near = [](Real got, const char* expected) {
    const Real e = R(expected);
    const Real scale = df::Less(df::Abs(e), df::One()) ? df::One() : df::Abs(e);
    return df::Div(df::Abs(df::Sub(got, e, nullptr)), scale, nullptr).Float64() < 1e-32;
  };
  for (const Case& c : cases) {
    // Each row runs with +0 and with −0 and must meet the same expected values, which is the point
    // of the test.
    for (const Real zero : {df::Zero, df::Negate(df::Zero)}) {
      const Complex z{R(c.x), zero};
      bool flag = false;
      EXPECT_TRUE(near(df::Arg(z, &flag), c.arg)) << c.x << " " << Show(zero);
      const Complex l = df::LogC(z, &flag);
      EXPECT_TRUE(near(l.X, c.logRe) && near(l.Y, c.arg)) << c.x << " " << Show(l);
      const Complex p = df::PowC(z, df::I, &flag);
      EXPECT_TRUE(near(p.X, c.powIRe) && near(p.Y, c.powIIm)) << c.x << " " << Show(p);
      EXPECT_FALSE(flag);
    }
  }
  // The conjugate of a real is that real, imaginary part +0.
  EXPECT_EQ(Show(df::Conj(C("-1", "0"))), "-1E+0|+0E+0");
  EXPECT_EQ(Show(df::Conj(C("-1", "-0"))), "-1E+0|+0E+0");
  // The result is the plain +0E+0: the exponent of a zero imaginary part is dropped along with its
  // sign.
  EXPECT_EQ(Show(df::Conj(C("-1", "0E+5"))), "-1E+0|+0E+0");
}

TEST(ComplexPowers, IntegerPowers) {
  bool flag = false;
  EXPECT_EQ(Show(df::PowNC(df::I, 2, &flag)), "-1E+0|+0E+0");
  // (1+i)² = 2i and (2i)² = −4. In the next case (1+2i)² = −3+4i, and times 1+2i that gives
  // −11−2i.
  EXPECT_EQ(Show(df::PowNC(C("1", "1"), 4, &flag)), "-4E+0|+0E+0");
  EXPECT_EQ(Show(df::PowNC(C("1", "2"), 3, &flag)), "-11E+0|-2E+0");
  EXPECT_EQ(Show(df::PowNC(C("2", "0"), -2, &flag)), "+25E-2|+0E+0");
  EXPECT_EQ(Show(df::PowNC(df::I, -1, &flag)), "+0E+0|-1E+0");
  EXPECT_EQ(Show(df::PowNC(C("1.50", "2"), 1, &flag)), "+150E-2|+2E+0");  // unchanged
  // The zeroth power is 1 even for NaN, without the flag. Zero and numbers with an infinite part
  // are the exceptions and give NaN in both parts with the flag set.
  EXPECT_EQ(Show(df::PowNC(df::NaN_C, 0, &flag)), "+1E+0|+0E+0");
  EXPECT_FALSE(flag);

  EXPECT_EQ(Show(df::PowNC(df::ZeroC, 0, &flag)), "NaN|NaN");
  EXPECT_TRUE(flag);
  bool f2 = false;
  EXPECT_EQ(Show(df::PowNC(Complex{df::One(), df::Inf(1)}, 0, &f2)), "NaN|NaN");
  EXPECT_TRUE(f2);
  // The smallest int32 has no positive counterpart, so a negative exponent of that size can't be
  // turned into a reciprocal of a positive power. It is refused with a panic, not with the flag.
  EXPECT_PANIC(df::RepeatMulC(df::I, std::numeric_limits<std::int32_t>::min(), nullptr),
               "invalid argument");
}

TEST(ComplexPowers, RealOperandsTakeTheRealPower) {
  bool flag = false;
  // Both operands are exactly real, so the real power decides: a negative base with a fractional
  // exponent is undefined, and the imaginary part stays zero.
  const Complex r = df::PowC(C("-8", "0"), C("0.5", "0"), &flag);
  EXPECT_TRUE(r.X.NaN());
  EXPECT_TRUE(r.Y.ExactlyZero());
  EXPECT_TRUE(flag);

  flag = false;
  // An imaginary part of 1E-40 is enough to leave the real power. The result is then the principal
  // root √8·i, with a real part that is only rounding noise.
  const Complex c = df::PowC(C("-8", "0"), C("0.5", "1E-40"), &flag);  // complex path
  EXPECT_FALSE(flag);
  EXPECT_LE(df::Abs(c.X).Float64(), 1e-30);
  EXPECT_LE(UlpsApart(c.Y, R("2.828427124746190097603377448419396")), 4);

  EXPECT_EQ(Show(df::PowC(C("2", "0"), C("10", "0"), &flag)), "+1024E+0|+0E+0");
  // log i = iπ/2, and times i this is −π/2, so the result is real up to rounding.
  const Complex ii = df::PowC(df::I, df::I, &flag);  // e^(−π/2)
  EXPECT_LE(UlpsApart(ii.X, R("0.2078795763507619085469556198349788")), 4);
  EXPECT_LE(df::Abs(ii.Y).Float64(), 1e-33);
  EXPECT_FALSE(flag);
}

}  // namespace
