// Random definite integrals with symbolic (p > 0, m < 0), infinite and
// descending bounds, against a truth worked out from the mathematics at
// points of the declared ranges: c (x − z)^k with its pole z, c e^(a x),
// c (x − z)^(±1/2) and c ln(x − z) on their domain x ≥ z, over an interval
// that may hold z, touch it or miss it. A value must be the integral's value
// at every point, a divergence a divergence (of that sign when it names one)
// at every point; an integral may stay unevaluated. Each case is also
// integrated with the numbers of each point for p and m, where numeric
// bounds that give the integral a value must have it given.
//
// ZENTRIVO_IMPROPER_CASES sets the number of cases (default 1000),
// ZENTRIVO_IMPROPER_SEED the seed.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "integral_fixture.h"
#include "lcg.h"
#include "quantity_values.h"

namespace ng::testing {
namespace {

int improperSetting(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// The points (p, m) of the check.
const std::array<std::array<Rational, 2>, 4> kPoints = {{{Rational(1, 2), Rational(-1, 2)},
                                                         {Rational(1), Rational(-1)},
                                                         {Rational(3), Rational(-3)},
                                                         {Rational(2, 3), Rational(-7, 3)}}};

// alpha + beta p + gamma m, alpha written as a decimal when asked.
struct Affine {
  Rational Alpha;
  int Beta = 0, Gamma = 0;
  bool Decimal = false;

  Rational At(const std::array<Rational, 2>& point) const {
    return Alpha + Beta * point[0] + Gamma * point[1];
  }
};

std::string rationalText(const Rational& r) {
  const BigInt n = boost::multiprecision::numerator(r), d = boost::multiprecision::denominator(r);
  if (d == 1) return n.str();
  return "(Div " + n.str() + " " + d.str() + ")";
}

// The text of the form; with a point, its number there.
std::string affineText(const Affine& a, const std::array<Rational, 2>* point) {
  if (point != nullptr) return rationalText(a.At(*point));
  std::vector<std::string> terms;
  if (a.Alpha != 0 || (a.Beta == 0 && a.Gamma == 0)) {
    // Only halves are written as decimals.
    terms.push_back(
        a.Decimal
            ? (a.Alpha < 0 ? "-" : "") +
                  std::to_string(static_cast<int>(boost::multiprecision::abs(a.Alpha) * 2) / 2) +
                  (boost::multiprecision::denominator(a.Alpha) == 2 ? ".5" : ".0")
            : rationalText(a.Alpha));
  }
  const auto scaled = [&terms](int k, const char* s) {
    if (k == 0) return;
    terms.push_back(k == 1 ? std::string(s) : "(Mul " + std::to_string(k) + " " + s + ")");
  };
  scaled(a.Beta, "p");
  scaled(a.Gamma, "m");
  if (terms.size() == 1) return terms[0];
  std::string out = "(Add";
  for (const std::string& t : terms) out += " " + t;
  return out + ")";
}

enum class Family { Power, Exponential, Root, Logarithm };

struct Case {
  Family family = Family::Power;
  Rational C = 1;
  int K = 1;                     // Power: the exponent; Root: the sign of the exponent ±1/2
  Affine Z;                      // the pole or the domain's end; Exponential: the rate
  std::optional<Affine> Lo, Hi;  // none: infinite
};

std::string integrandText(const Case& c, const std::array<Rational, 2>* point) {
  const std::string coeff = rationalText(c.C);
  const std::string z = affineText(c.Z, point);
  const std::string shifted = "(Add x (Mul -1 " + z + "))";
  switch (c.family) {
    case Family::Power:
      if (c.K == -1) return "(Div " + coeff + " " + shifted + ")";
      return "(Mul " + coeff + " (Pow " + shifted + " " + std::to_string(c.K) + "))";
    case Family::Exponential:
      return "(Mul " + coeff + " (Pow e (Mul " + z + " x)))";
    case Family::Root:
      return "(Mul " + coeff + " (Pow " + shifted + " (Div " + std::to_string(c.K) + " 2)))";
    case Family::Logarithm:
      return "(Mul " + coeff + " (Log e " + shifted + "))";
  }
  return "";
}

std::string integralText(const Case& c, const std::array<Rational, 2>* point) {
  const std::string f = integrandText(c, point);
  if (c.Lo && c.Hi) {
    return "(Int4 x " + affineText(*c.Lo, point) + " " + affineText(*c.Hi, point) + " " + f + ")";
  }
  if (c.Lo) return "(Int3l x " + affineText(*c.Lo, point) + " " + f + ")";
  if (c.Hi) return "(Int3r x " + affineText(*c.Hi, point) + " " + f + ")";
  return "(Int2 x " + f + ")";
}

// An extended real: a finite value, ±∞, no value (∞ − ∞), or undefined
// (off the integrand's real domain).
struct Val {
  enum Kind { Finite, Plus, Minus, Diverges, Undefined } kind = Finite;
  long double v = 0;
  // Over an empty interval: its ends meet.
  bool Empty = false;
};

Val infinity(int sign) {
  return {sign > 0 ? Val::Plus : Val::Minus, 0};
}

Val add(const Val& a, const Val& b) {
  if (a.kind == Val::Undefined || b.kind == Val::Undefined) return {Val::Undefined};
  if (a.kind == Val::Diverges || b.kind == Val::Diverges) return {Val::Diverges};
  if (a.kind == Val::Finite && b.kind == Val::Finite) return {Val::Finite, a.v + b.v};
  if (a.kind == Val::Finite) return b;
  if (b.kind == Val::Finite || a.kind == b.kind) return a;
  return {Val::Diverges};
}

Val negated(const Val& a) {
  if (a.kind == Val::Plus) return {Val::Minus};
  if (a.kind == Val::Minus) return {Val::Plus};
  return {a.kind, -a.v};
}

long double approxOf(const Rational& r) {
  return static_cast<long double>(r);
}

int sgn(const Rational& r) {
  return r > 0 ? 1 : r < 0 ? -1 : 0;
}

// An end of an interval: a number, or the infinity of the sign.
struct End {
  int Infinite = 0;
  Rational At;
};

// The limit of the primitive F at the end t, approached from the side
// (+1 from above).
Val primitiveAt(const Case& c, const Rational& z, const End& t, int side) {
  const int cs = sgn(c.C);
  const long double cv = approxOf(c.C);
  switch (c.family) {
    case Family::Power: {
      const int e = c.K + 1;  // F = c (t − z)^e / e, or c ln|t − z| for e = 0
      if (e == 0) {
        if (t.Infinite != 0) return infinity(cs);
        if (t.At == z) return infinity(-cs);
        return {Val::Finite, cv * std::log(std::fabs(approxOf(t.At - z)))};
      }
      const int direction = t.Infinite != 0 ? t.Infinite : t.At == z && e < 0 ? side : 0;
      if (direction != 0) {
        if (t.Infinite != 0 && e < 0) return {Val::Finite, 0};
        const int powerSign = (direction < 0 && e % 2 != 0) ? -1 : 1;
        return infinity(cs * (e > 0 ? 1 : -1) * powerSign);
      }
      return {Val::Finite, cv * std::pow(approxOf(t.At - z), static_cast<long double>(e)) / e};
    }
    case Family::Exponential: {
      const int as = sgn(z);
      const long double a = approxOf(z);
      if (t.Infinite != 0) {
        if (t.Infinite == as) return infinity(cs * as);
        return {Val::Finite, 0};
      }
      return {Val::Finite, cv / a * std::exp(a * approxOf(t.At))};
    }
    case Family::Root:
    case Family::Logarithm: {
      if (t.Infinite < 0 || (t.Infinite == 0 && t.At < z)) return {Val::Undefined};
      if (t.Infinite > 0) return infinity(cs);
      const long double u = approxOf(t.At - z);
      if (c.family == Family::Logarithm) {
        return {Val::Finite, u == 0 ? 0.0L : cv * (u * std::log(u) - u)};
      }
      const long double h = c.K / 2.0L + 1;
      return {Val::Finite, cv * std::pow(u, h) / h};
    }
  }
  return {Val::Undefined};
}

// The integral at the point, from the mathematics.
Val truthAt(const Case& c, const std::array<Rational, 2>& point) {
  const Rational z = c.Z.At(point);
  End lo{c.Lo ? 0 : -1, c.Lo ? c.Lo->At(point) : Rational(0)};
  End hi{c.Hi ? 0 : 1, c.Hi ? c.Hi->At(point) : Rational(0)};
  bool descending = false;
  if (lo.Infinite == 0 && hi.Infinite == 0) {
    if (lo.At == hi.At) return {Val::Finite, 0, true};
    if (hi.At < lo.At) {
      std::swap(lo, hi);
      descending = true;
    }
  }
  const auto before = [](const End& a, const Rational& v) {
    return a.Infinite < 0 || (a.Infinite == 0 && a.At < v);
  };
  std::vector<End> ends{lo};
  const bool pole = c.family == Family::Power && c.K < 0;
  if (pole && before(lo, z) && before(End{0, z}, hi.Infinite == 0 ? hi.At : z + 1) &&
      (hi.Infinite > 0 || z < hi.At)) {
    ends.push_back(End{0, z});
  }
  ends.push_back(hi);
  Val total{Val::Finite, 0};
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
    const Val up = primitiveAt(c, z, ends[k + 1], -1);
    const Val down = primitiveAt(c, z, ends[k], 1);
    total = add(total, add(up, negated(down)));
  }
  return descending ? negated(total) : total;
}

class ImproperIntegralProperty : public IntegralTest {
 protected:
  ImproperIntegralProperty() : IntegralTest(Document("(Range p real+) (Range m real-)")) {}

  // What an answer is against the truths at the points: "" when it fits
  // them, else the fault.
  std::string Judge(const Answer& a, const std::vector<Val>& truths,
                    const std::vector<std::array<Rational, 2>>& points, bool mustAnswer) {
    bool finite = true, divergent = true, someDivergent = false, undefined = false;
    for (const Val& t : truths) {
      const bool d = t.kind == Val::Plus || t.kind == Val::Minus || t.kind == Val::Diverges;
      finite = finite && t.kind == Val::Finite;
      divergent = divergent && d;
      someDivergent = someDivergent || d;
      undefined = undefined || t.kind == Val::Undefined;
    }
    if (a.Kept) return mustAnswer && finite ? "refused" : "";
    switch (a.Code) {
      case 0:
        break;
      case 24:
      case 25:
      case 26: {
        if (!divergent) {
          return undefined && !someDivergent ? "divergence where it has no value"
                                             : "divergence where it has a value";
        }
        const Val::Kind named = a.Code == 25 ? Val::Plus : Val::Minus;
        for (const Val& t : truths) {
          if (a.Code != 24 && t.kind != named) return "divergence of the wrong sign";
        }
        return "";
      }
      default:
        if (undefined) return "";
        return finite && mustAnswer ? "refused" : finite ? "" : "error for a divergence";
    }
    if (!finite) return someDivergent ? "value where it diverges" : "value where it has no value";
    const std::int32_t p = Code("p"), mm = Code("m");
    for (std::size_t k = 0; k < truths.size(); ++k) {
      Point point;
      point[p] = Gauss{points[k][0], 0};
      point[mm] = Gauss{points[k][1], 0};
      std::optional<std::complex<long double>> v;
      try {
        v = EvalApprox(m, a.Value, WithQuantities(m, symbols, a.Value, point));
      } catch (const Undefined&) {
      }
      if (!v) return "value not evaluable";
      const long double want = truths[k].v, scale = std::max(1.0L, std::fabs(want));
      if (std::fabs(v->imag()) > 1e-12L * scale || std::fabs(v->real() - want) > 1e-12L * scale) {
        return "wrong value";
      }
    }
    return "";
  }
};

class caseGen {
 public:
  explicit caseGen(std::uint64_t seed) : r_(seed) {}

  Case Next() {
    Case c;
    static const Rational kCoefficients[] = {1, 2, -1, -3, Rational(1, 2)};
    c.C = kCoefficients[r_.Below(5)];
    switch (r_.Below(6)) {
      case 0:
        c.family = Family::Exponential;
        c.Z = rate();
        break;
      case 1:
        c.family = Family::Root;
        c.K = r_.Below(2) ? 1 : -1;
        c.Z = point();
        break;
      case 2:
        c.family = Family::Logarithm;
        c.Z = point();
        break;
      default: {
        static const int kPowers[] = {-3, -2, -2, -1, -1, 1, 2};
        c.family = Family::Power;
        c.K = kPowers[r_.Below(7)];
        c.Z = point();
      }
    }
    c.Z.Decimal = c.family == Family::Exponential && c.Z.Decimal;
    // An infinite end now and then. A decimal end is not the exact pole
    // written otherwise: exact arithmetic does not equate 0.5 and 1/2.
    if (r_.Below(4) != 0) c.Lo = end(c.Z);
    if (r_.Below(4) != 0) c.Hi = end(c.Z);
    return c;
  }

 private:
  Affine point() {
    Affine a;
    switch (r_.Below(4)) {
      case 0:
        a.Alpha = r_.Between(-3, 3);
        break;
      case 1:
        a.Alpha = Rational(r_.Between(-5, 5), 2);
        a.Decimal = r_.Below(3) == 0;
        break;
      case 2:
        a.Beta = r_.Between(-2, 2);
        a.Alpha = r_.Below(2) ? 0 : r_.Between(-2, 2);
        break;
      default:
        a.Gamma = r_.Between(-2, 2);
        a.Beta = r_.Below(3) == 0 ? 1 : 0;
        a.Alpha = r_.Below(2) ? 0 : r_.Between(-2, 2);
        break;
    }
    return a;
  }
  Affine end(const Affine& z) {
    Affine a = point();
    if (a.Decimal) {
      for (const auto& pt : kPoints) a.Decimal = a.Decimal && a.At(pt) != z.At(pt);
    }
    return a;
  }
  // A rate that is never 0: a non-zero number, -0.5 written as a decimal,
  // or ±p, ±m.
  Affine rate() {
    Affine a;
    switch (r_.Below(4)) {
      case 0:
        a.Alpha = r_.Below(2) ? Rational(-1, 2) : Rational(r_.Below(2) ? 2 : -2);
        a.Decimal = a.Alpha == Rational(-1, 2) && r_.Below(2) == 0;
        break;
      case 1:
        a.Beta = r_.Below(2) ? 1 : -1;
        break;
      case 2:
        a.Gamma = r_.Below(2) ? 1 : -1;
        break;
      default:
        a.Alpha = r_.Below(2) ? 1 : -1;
    }
    return a;
  }

  Lcg r_;
};

TEST_F(ImproperIntegralProperty, AnswersHoldAtEveryPointOfTheRanges) {
  const int cases = improperSetting("ZENTRIVO_IMPROPER_CASES", 1000);
  const auto seed = static_cast<std::uint64_t>(improperSetting("ZENTRIVO_IMPROPER_SEED", 99));
  const int reportedPerFault = 3;
  std::map<std::string, int> faults, shown;
  int kept = 0, values = 0, divergences = 0;
  caseGen gen(seed);
  const std::vector<std::array<Rational, 2>> points(kPoints.begin(), kPoints.end());
  for (int n = 0; n < cases; ++n) {
    const Case c = gen.Next();
    std::vector<Val> truths;
    for (const auto& pt : points) truths.push_back(truthAt(c, pt));
    const auto judge = [&](const std::string& text, const Answer& a, std::vector<Val> t,
                           std::vector<std::array<Rational, 2>> at, bool mustAnswer,
                           bool symbolicText) {
      const std::string fault = Judge(a, t, at, mustAnswer);
      kept += a.Kept ? 1 : 0;
      values += a.Code == 0 && !a.Kept ? 1 : 0;
      divergences += a.Code >= 24 && a.Code <= 26 ? 1 : 0;
      if (fault.empty()) return;
      // Which bounds: an infinite one, symbolic ones, or numbers (ascending
      // or descending).
      const bool symbolic = symbolicText && ((c.Lo && (c.Lo->Beta != 0 || c.Lo->Gamma != 0)) ||
                                             (c.Hi && (c.Hi->Beta != 0 || c.Hi->Gamma != 0)));
      const char* bounds = !c.Lo || !c.Hi                      ? "infinite"
                           : symbolic                          ? "symbolic"
                           : c.Hi->At(at[0]) < c.Lo->At(at[0]) ? "descending"
                                                               : "numeric";
      const std::string kind = fault + " (" + bounds + ")";
      ++faults[kind];
      if (shown[kind]++ < reportedPerFault) {
        ADD_FAILURE() << kind << ": " << text << " gives "
                      << (a.Code != 0 ? "error " + std::to_string(a.Code)
                          : a.Kept    ? "the integral"
                                      : Show(a.Value));
      }
    };
    // Symbolic bounds that leave the integrand's domain: the value of its
    // primitive there is not real, which no rule here is about.
    bool undefined = false;
    for (const Val& t : truths) undefined = undefined || t.kind == Val::Undefined;
    // A point where the ends meet has the value 0, which the answer for
    // the other points need not give (a pole there too is no divergence):
    // the points where they do not meet.
    std::vector<Val> apart;
    std::vector<std::array<Rational, 2>> apartAt;
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (truths[k].Empty) continue;
      apart.push_back(truths[k]);
      apartAt.push_back(points[k]);
    }
    const std::string text = integralText(c, nullptr);
    if (!undefined && !apart.empty()) judge(text, Integrate(text), apart, apartAt, false, true);
    for (std::size_t k = 0; k < points.size(); ++k) {
      const std::string numeric = integralText(c, &points[k]);
      // Numeric bounds, an integrand with a primitive: a value is found.
      judge(numeric, Integrate(numeric), {truths[k]}, {points[k]}, c.Lo && c.Hi, false);
    }
  }
  std::cout << cases << " cases from seed " << seed << ", each at " << points.size()
            << " points: " << values << " values, " << divergences << " divergences, " << kept
            << " kept;";
  for (const auto& [kind, count] : faults) std::cout << " " << kind << " " << count << ";";
  std::cout << "\n";
}

}  // namespace
}  // namespace ng::testing
