/*
 * Tests expression nodes for fixed shapes and hands back the parts a rewrite needs. The node kind
 * is compared first and operands are read only once it fits, since taking the operands of a leaf
 * panics. Angles are compared by structure, so separately built copies of one angle still match.
 * Matching is otherwise literal: MatchSqrt rejects x^(2/4), for example.
 */
#include "ng/store/matchers.h"

#include "ng/store/builtin_symbols.h"
#include "ng/store/coeff_split.h"
#include "ng/store/structural_order.h"

namespace ng {

SymNMatch MatchSymN(const Memory& m, Expr x) {
  if (!IsSymN(x)) return {};
  const auto [name, arguments] = m.TakeSymN(x);
  return {name, arguments, true};
}

std::pair<Expr, bool> MatchSqrt(const Memory& m, Expr x) {
  if (x.Type != ExprType::Pow) return {Expr{}, false};
  const auto [base, exponent] = m.Take2(x);
  if (exponent.Type != ExprType::Div) return {Expr{}, false};
  const auto [p, q] = m.Take2(exponent);
  if (!IsOne(p) || q.Type != ExprType::Integer || q.Value != 2) return {Expr{}, false};
  return {base, true};
}

namespace {

std::pair<Expr, bool> matchTrigFrac(const Memory& m, Expr numerator, Expr denominator, ExprType top,
                                    ExprType bottom) {
  if (numerator.Type != top || denominator.Type != bottom) return {Expr{}, false};
  const Expr a = m.Take1(numerator);
  if (NotEqual(m, a, m.Take1(denominator))) return {Expr{}, false};
  return {a, true};
}

}  // namespace

std::pair<Expr, bool> MatchTanFrac(const Memory& m, Expr numerator, Expr denominator) {
  return matchTrigFrac(m, numerator, denominator, ExprType::Sin, ExprType::Cos);
}

std::pair<Expr, bool> MatchCotFrac(const Memory& m, Expr numerator, Expr denominator) {
  return matchTrigFrac(m, numerator, denominator, ExprType::Cos, ExprType::Sin);
}

CISMatch MatchCIS(Memory& m, Expr x) {
  if (x.Type != ExprType::Add || x.Size != 2) return {};
  struct Record {
    Expr Angle;
    int Sign = 0;
    bool CarriesI = false;
    bool Found = false;
  };
  Record cos, sin;
  for (const Expr t : m.List(x)) {
    const auto [c, r] = shiftCoeff(m, t);
    if (!c.Is(1) && !c.Is(-1)) return {};
    Expr core = r;
    bool carriesI = false;
    // The factor i is seen only as the first of exactly two factors.
    if (r.Type == ExprType::Mul && r.Size == 2) {
      const auto factors = m.List(r);
      if (factors[0].Type == ExprType::Symbol && factors[0].Value == kSymI) {
        core = factors[1];
        carriesI = true;
      }
    }
    if (core.Type == ExprType::Cos) {
      cos = {m.Take1(core), c.V, carriesI, true};
    } else if (core.Type == ExprType::Sin) {
      sin = {m.Take1(core), c.V, carriesI, true};
    }
  }
  // Two cosines or two sines also end here: the second overwrites the first and the other record
  // stays unfound.
  if (!cos.Found || !sin.Found || cos.CarriesI == sin.CarriesI) return {};
  if (NotEqual(m, cos.Angle, sin.Angle)) return {};
  // Taking i out of the sum turns a plain sin a into -i sin a, hence the flipped sign. So i cos a
  // + sin a = i (cos a - i sin a), which gives angle -a, Sign 1 and Swap true.
  const int s = cos.CarriesI ? -sin.Sign : sin.Sign;
  // Opposite signs mean a negated angle: -cos a + i sin a = -(cos(-a) + i sin(-a)).
  const Expr angle = cos.Sign * s > 0 ? cos.Angle : m.Minus(cos.Angle);
  return {angle, cos.Sign < 0 ? -1 : 1, cos.CarriesI, true};
}

bool IsMatZero(const Memory& m, Expr x) {
  if (x.Type != ExprType::Mat) return false;
  for (const Expr e : m.List(x)) {
    if (!IsZero(e)) return false;
  }
  return true;
}

std::pair<Expr, bool> CheckMatZero(const Memory& m, std::span<const Expr> list) {
  for (const Expr x : list) {
    if (IsMatZero(m, x)) return {x, true};
  }
  return {Expr{}, false};
}

bool IsMatOne(const Memory& m, Expr x) {
  if (x.Type != ExprType::Mat) return false;
  // A matrix literal packs its shape into a negative Size, so 3 by 3 is -(3 * 128 + 3) = -387.
  util::Assert(x.Size < 0, "invalid argument");
  const MatrixRows rows = m.List2(x);
  if (rows.Rows() != rows.Cols()) return false;
  for (int r = 0; r < rows.Rows(); ++r) {
    const ExprList row = rows[r];
    for (int c = 0; c < rows.Cols(); ++c) {
      const Expr e = row[c];
      if (e.Type != ExprType::Integer || e.Value != (r == c ? 1 : 0)) return false;
    }
  }
  return true;
}

}  // namespace ng
