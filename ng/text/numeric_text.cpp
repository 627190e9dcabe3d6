/*
 * Turns numeric results into text in layers: NumericText formats elements through ComplexText,
 * which joins the RealText of two parts, and then appends the UnitText of the value's unit. No
 * state is shared, so each function can be called alone.
 */
#include "ng/text/numeric_text.h"

#include "ng/store/frac64.h"

namespace ng {

namespace {

// Exponents of the first digit written positionally.
constexpr int kLowestPositional = -7;
constexpr int kHighestPositional = 33;

}  // namespace

std::string RealText(df::Real x) {
  if (x.NaN()) return "NaN";
  if (x.Inf()) return x.Sign() < 0 ? "-Infinity" : "Infinity";
  if (x.ExactlyZero()) return "0";
  const df::Unpacked u = x.Unpack();
  std::string out = u.Sign < 0 ? "-" : "";
  const std::string& d = u.Digits;
  // The exponent is the power of ten of the first digit: digits 15 give 0.015 for exponent -2 and
  // 1500 for exponent 3.
  const int e = u.Exponent;
  if (e < kLowestPositional || e > kHighestPositional) {
    out += d[0];
    if (d.size() > 1) out.append(1, '.').append(d, 1);
    return out + "e" + std::to_string(e);
  }
  if (e < 0) return out + "0." + std::string(-e - 1, '0') + d;
  const auto whole = static_cast<std::size_t>(e) + 1;
  if (d.size() <= whole) return out + d + std::string(whole - d.size(), '0');
  return out + d.substr(0, whole) + "." + d.substr(whole);
}

std::string ComplexText(const df::Complex& z) {
  if (z.Y.ExactlyZero()) return RealText(z.X);
  const std::string im = RealText(z.Y) + "i";
  if (z.X.ExactlyZero()) return im;
  // A negative imaginary part brings its own sign, so only the other case needs a plus.
  const bool sign = im[0] == '-';
  return RealText(z.X) + (sign ? "" : "+") + im;
}

std::string UnitText(const ng::Unit& unit) {
  if (!unit) return "";
  std::string out;
  ng::UnitNormalOrderForEach(unit, [&out](const ng::NamedUnit* u, ng::Frac64 exponent) {
    const auto [num, den] = ng::Unpack(exponent);
    if (!out.empty()) out += ' ';
    out += u->Name;
    // A numerator of 1 is still written when a denominator follows, so one half becomes ^1/2.
    if (num != 1 || den != 1) out += '^' + std::to_string(num);
    if (den != 1) out += '/' + std::to_string(den);
    return true;
  });
  return out;
}

std::string NumericText(const ng::Numeric& v) {
  if (!v.Value || v.Value.size() == 0) return "no value";
  std::string out;
  const int group = v.Group();
  if (v.RowSize > 0 && group > 1) {
    for (int i = 0; i < group && i < v.Value.size(); ++i) {
      // With a row size of 2, four elements come out as [a b] [c d].
      if (i % v.RowSize == 0) out += i == 0 ? "[" : "] [";
      if (i % v.RowSize != 0) out += ' ';
      out += ComplexText(v.Value[i]);
    }
    out += ']';
  } else {
    out = ComplexText(v.Value[0]);
  }
  const std::string unit = UnitText(v.Unit);
  if (!unit.empty()) out += ' ' + unit;
  return out;
}

}  // namespace ng
