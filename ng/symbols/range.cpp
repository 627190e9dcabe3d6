/*
 * Tests, combines and describes number domains by working on the bits of their 16-bit value.
 * Matrix packs a shape with a lifted element, Vector and Subset unpack it again through Rows, Cols
 * and Element, and MaxR rests on Subset alone. The functions share no state, so a result depends
 * only on the arguments.
 */
#include "ng/symbols/range.h"

#include <optional>

#include "ng/store/builtin_symbols.h"
#include "util/panic.h"

namespace ng {

namespace {

constexpr std::uint16_t kSignMask = 0xF0;
constexpr std::uint16_t kSignZero = 0x30;

}  // namespace

std::tuple<Range, int, bool> Range::Vector() const {
  if (!IsMatrix() || Cols() != 1) return {kRangeInvalid, 0, false};
  return {Element(), Rows(), true};
}

bool Range::Subset(Range b) const {
  if (IsMatrix()) {
    return b.IsMatrix() && Rows() == b.Rows() && Cols() == b.Cols() &&
           Element().Subset(b.Element());
  }
  if (b.IsMatrix()) return false;
  // A larger low nibble means a narrower range: integer 7 passes against real 3, complex 1 does
  // not. The invalid range 0 takes in every scalar range, so MaxR of it and a scalar gives
  // invalid.
  if ((V & 0xF) < (b.V & 0xF)) return false;
  const std::uint16_t sa = V & kSignMask, sb = b.V & kSignMask;
  // Positive integer 0x17 fits real 0x03, which has no sign, but real 0x03 does not fit positive
  // real 0x13.
  return sa == sb || sa == kSignZero || sb == 0;
}

bool Range::Contains(df::Complex value) const {
  if (!Scalar()) return false;
  if (!Real()) return true;
  const std::optional<df::Real> x = value.ExactlyReal();
  if (!x) return false;
  const auto [sign, hasSign] = Sign();
  // For a positive range -2 gives -1 * 1 = -1 and is rejected; zero gives 0 and passes with either
  // sign.
  return !hasSign || x->Sign() * sign >= 0;
}

Range Matrix(Range element, int rows, int cols) {
  util::Assert(element.Scalar() && rows >= 1 && rows <= 15 && cols >= 1 && cols <= 15,
               "invalid argument");
  const Range lifted = element.LiftedToRealComplex();
  if (rows == 1 && cols == 1) return lifted;
  // The mask clears bit 0, so a matrix does not count as a scalar: 3 x 1 real is 0x3000 | 0x0100 |
  // 0x02 | 0x08 = 0x310A. Each size has four bits, hence the limit of 15.
  return Range(static_cast<std::uint16_t>(rows << 12 | cols << 8 | (lifted.V & 0xF6) | 0x8));
}

Range MaxR(Range a, Range b) {
  if (a.Subset(b)) return b;
  if (b.Subset(a)) return a;
  util::Panic("invalid arguments");
}

std::string RangeDesc(Range r) {
  switch (r.V) {
    case kRangeInvalid.V:
      return "INVALID";
    case kRangeComplex.V:
      return "複素数";
    case kRangeReal.V:
      return "実数";
    case kRangeInteger.V:
      return "整数";
    case kRangePositiveReal.V:
      return "実数（＋）";
    case kRangePositiveInteger.V:
      return "整数（＋）";
    case kRangeNegativeReal.V:
      return "実数（－）";
    case kRangeNegativeInteger.V:
      return "整数（－）";
    case kRangeZero.V:
      return "ゼロ";
    default:
      break;
  }
  // Matrices: complex (0x8) or real (0xA) elements without sign, and a shape.
  const std::uint16_t kind = r.V & 0xFF;
  if ((kind != 0x08 && kind != 0x0A) || r.Rows() == 0 || r.Cols() == 0) return "???";
  const bool real = kind == 0x0A;
  if (r.Cols() == 1) {
    return std::to_string(r.Rows()) + (real ? " 次元 実ベクトル" : " 次元 複素ベクトル");
  }
  return std::to_string(r.Rows()) + "×" + std::to_string(r.Cols()) +
         (real ? " 実行列" : " 複素行列");
}

// e, i, pi and the auxiliary symbols of limits: real, positive, negative and
// complex small quantities. A switch: range inference asks it for every
// built-in symbol it meets.
Range BuiltinRange(std::int32_t code) {
  switch (code) {
    case kSymE:
    case kSymPi:
    case kSymAuxPositive:
      return kRangePositiveReal;
    case kSymI:
    case kSymAuxComplex:
      return kRangeComplex;
    case kSymAuxNegative:
      return kRangeNegativeReal;
    default:
      return kRangeReal;
  }
}

}  // namespace ng
