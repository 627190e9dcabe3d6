/*
 * Computes the range of an expression, that is its number class (integer, real or complex), its
 * known sign and its matrix shape, packed into one small value. rangeInferrer walks the tree:
 * infer consults the caches and byKind picks the rule, which infers the operands and combines
 * their ranges. The rules for products, sums, powers and quotients are free functions, so that
 * mulR, addR, powerR and quotientR can apply them to ranges already known. A broken rule records
 * its error, if none is recorded yet, and in nearly all cases gives kRangeInvalid.
 */
#include "ng/analysis/range_inference.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>

#include "ng/store/builtin_symbols.h"
#include "ng/store/num_quotient.h"
#include "ng/store/symbol_code.h"
#include "util/panic.h"

namespace ng {

namespace {

using E = RangeErrorType;

constexpr std::uint16_t kSignBits = 0xF0;
constexpr std::uint16_t kIntegerBit = 0x4;
// The real 3-vector.
constexpr Range kRangeRealVector3{0x310A};

// A real scalar: the real bit alone is also set in real matrix ranges.
bool realScalar(Range r) {
  return r.Scalar() && r.Real();
}

// Drops what is known of the sign and keeps the rest, so a negative integer range becomes the
// plain integer one.
Range withoutSign(Range r) {
  return Range(static_cast<std::uint16_t>(r.V & ~kSignBits));
}

// The real class of an integer range, keeping its sign.
Range realClass(Range r) {
  return Range(static_cast<std::uint16_t>(r.V & ~kIntegerBit));
}

// The larger of two element classes; lifted classes always compare.
Range maxElement(Range a, Range b) {
  // An integer range and a positive real one contain neither the other and would fail the
  // assertion, which is why matrixLiteral lifts its elements before comparing them.
  if (a.Subset(b)) return b;
  util::Assert(b.Subset(a), "");
  return a;
}

// The side of 1 on which a positive quotient of integer literals lies: -1,
// 0 (exactly 1) or +1; none for anything else.
std::optional<int> quotientSideOfOne(const Memory& m, Expr x) {
  // Works on the mixed number: 3/4 has whole part 0 and gives -1, 4/4 is 1 with remainder 0 and
  // gives 0, 5/4 is 1 with remainder 1 and gives +1.
  const MixedNumber q = unDivNum3(m, x);
  if (!q.Ok) return std::nullopt;
  if (q.Whole == 0) return -1;
  return q.Whole == 1 && q.Remainder == 0 ? 0 : 1;
}

// +1 for a base known to exceed 1, -1 for one known to lie in (0, 1), else 0.
int logBaseSide(const Memory& m, Expr b) {
  switch (b.Type) {
    case ExprType::Integer:
      // An integer base of 1 or less gives 0, so the logarithm claims no sign for it.
      return b.Value > 1 ? 1 : 0;
    case ExprType::Symbol:
      return b.Value == kSymE || b.Value == kSymPi ? 1 : 0;
    default:
      break;
  }
  return quotientSideOfOne(m, b).value_or(0);
}

void record(RangeError* err, RangeErrorType code, std::initializer_list<RangeErrorSource> sources) {
  // The first error wins, and a null record drops them all. Nothing is returned, so a caller has
  // to produce the invalid range itself.
  if (err == nullptr || err->Failed()) return;
  err->Type = code;
  err->SrcList.assign(sources);
}

// The range of an integer literal.
Range integerRange(std::int32_t v) {
  return v > 0 ? kRangePositiveInteger : v < 0 ? kRangeNegativeInteger : kRangeZero;
}

// The folds of products and sums, inlined into the inference.
inline Range mulRange(Range a, Range b, RangeError* err) {
  if (!a.Scalar() || !b.Scalar()) {
    record(err, E::MatrixForScalar, {});
    return kRangeInvalid;
  }
  // Zero is settled before signs and classes, so zero times a complex range is still exactly zero.
  // The shape test comes earlier, so zero times a matrix remains an error.
  if (a.Zero() || b.Zero()) return kRangeZero;
  const auto [sa, hasA] = a.Sign();
  const auto [sb, hasB] = b.Sign();
  // The sign of a product is known only when both signs are. A negative integer times a positive
  // real gives sa * sb = -1 and so a negative real.
  const bool signs = hasA && hasB;
  if (a.Integer() && b.Integer()) {
    if (!signs) return kRangeInteger;
    return sa * sb > 0 ? kRangePositiveInteger : kRangeNegativeInteger;
  }
  if (!a.Real() || !b.Real()) return kRangeComplex;
  if (!signs) return kRangeReal;
  return sa * sb > 0 ? kRangePositiveReal : kRangeNegativeReal;
}

inline Range addRange(Range a, Range b, RangeError* err) {
  if (!a.Scalar() || !b.Scalar()) {
    record(err, E::MatrixForScalar, {});
    return kRangeInvalid;
  }
  // Zero is neutral and hands back the other range whole, with its sign and integrality; this lets
  // fold start a sum from it.
  if (a.Zero()) return b;
  if (b.Zero()) return a;
  const auto [sa, hasA] = a.Sign();
  const auto [sb, hasB] = b.Sign();
  const bool signs = hasA && hasB;
  // Only equal signs survive a sum: a positive and a negative integer may add up to either sign,
  // as 3 - 2 and 2 - 3 do, so the result is a plain integer.
  const bool positive = signs && sa > 0 && sb > 0, negative = signs && sa < 0 && sb < 0;
  if (a.Integer() && b.Integer()) {
    return positive ? kRangePositiveInteger : negative ? kRangeNegativeInteger : kRangeInteger;
  }
  if (!a.Real() || !b.Real()) return kRangeComplex;
  return positive ? kRangePositiveReal : negative ? kRangeNegativeReal : kRangeReal;
}

// The range of b^e from the ranges of its operands; e itself is read for an
// integer literal (its parity) or a quotient of integer literals.
inline Range powerRange(Range rb, Range re, const Memory& m, Expr e, RangeError* err) {
  if (!rb.Scalar() || !re.Scalar()) {
    record(err, E::MatrixForScalar, {});
    return kRangeInvalid;
  }
  if (!re.Real()) {
    record(err, E::ComplexExponent, {});
    return kRangeInvalid;
  }
  // A complex base is allowed integer exponents alone. The later steps can therefore take both
  // operands as real.
  if (!rb.Real()) {
    if (re.Integer()) return kRangeComplex;
    record(err, E::ComplexBaseRealExponent, {});
    return kRangeInvalid;
  }
  // A positive base stays positive under any real exponent. It stays an integer only when both
  // ranges are exactly the positive integers, since 2^-1 is 1/2.
  if (rb.Plus()) {
    return rb == kRangePositiveInteger && re == kRangePositiveInteger ? kRangePositiveInteger
                                                                      : kRangePositiveReal;
  }
  if (re.Integer()) {
    // A positive integer power of an integer is an integer.
    const bool integer = re == kRangePositiveInteger && rb.Integer();
    // An even literal makes the sign of the base irrelevant: (-3)^2 is positive. The exponent 0
    // also comes here, but its range is not the positive integers, so the result is positive real
    // and not integer.
    if (e.Type == ExprType::Integer && e.Value % 2 == 0) {
      return integer ? kRangePositiveInteger : kRangePositiveReal;
    }
    // An odd power keeps the sign of a negative base: q^3 < 0 for q < 0.
    if (e.Type == ExprType::Integer && rb.Minus()) {
      return integer ? kRangeNegativeInteger : kRangeNegativeReal;
    }
    // Reached with an exponent of unknown parity, such as an integer symbol n, or with a base of
    // unknown sign. Either way the sign of the result stays open.
    return integer ? kRangeInteger : kRangeReal;
  }
  // From here on the exponent is real but not known to be an integer. A base not known to be
  // negative gives a real without an error.
  if (!rb.Minus()) return kRangeReal;
  const NumQuotient q = unDivNum(m, e);
  if (!q.Ok) {
    record(err, E::NonIntegerPowerOfNegative, {});
    return kRangeInvalid;
  }
  // A negative base needs an exponent that is a quotient of literals with an odd denominator.
  // (-8)^(1/3) passes and is real, (-8)^(2/3) has an even numerator and is positive, (-8)^(1/2) is
  // refused.
  if (q.Q % 2 == 0) {
    record(err, E::EvenRootOfNegative, {});
    return kRangeInvalid;
  }
  return q.P % 2 != 0 ? kRangeReal : kRangePositiveReal;
}

// The range of n/d from the ranges of its operands.
inline Range quotientRange(Range rn, Range rd, RangeError* err) {
  if (rd.Integer()) {
    if (rd.Zero()) {
      record(err, E::DivisionByZero, {});
      return kRangeInvalid;
    }
    // Without the integer bit mulRange cannot return an integer class for a nonzero numerator, as
    // 1/2 is not one. The sign stays: a negative integer over a positive one gives a negative
    // real.
    rd = realClass(rd);
  }
  return mulRange(rn, rd, err);
}

// Serves one call of InferRange. Its small symbol table holds ranges read from info_, so an
// instance must not outlive a change there.
class rangeInferrer {
 public:
  rangeInferrer(const Memory& m, const RangeInfo& info, const Cache<Range>* read,
                Cache<Range>* write, RangeError* err)
      : m_(m), info_(info), read_(read), write_(write), err_(err) {}

  Range infer(Expr x) {
    // Without caches the commonest kinds are answered at once, past the
    // dispatch over all kinds: the rules ask about small trees of leaves,
    // powers, sums and products.
    if (read_ == nullptr && write_ == nullptr) {
      switch (x.Type) {
        case ExprType::Integer:
          return integerRange(x.Value);
        case ExprType::Symbol:
          return symbol(x.Value);
        case ExprType::Pow:
          return power(x);
        case ExprType::Add:
        case ExprType::Mul:
          return fold(x);
        default:
          return byKind(x);
      }
    }
    if (read_ != nullptr) {
      // A stored invalid range comes back like any other and records nothing, so its error is
      // known only to the inference that first met it.
      if (const Range* hit = read_->Read(x)) return *hit;
    }
    // Stored on leaving the function, and as invalid if byKind throws. write_ may be null here,
    // when the caller gave a read cache alone.
    CacheWriteGuard<Range> result(write_, x, kRangeInvalid);
    result.Value = byKind(x);
    return result.Value;
  }

 private:
  Range fail(RangeErrorType code, std::initializer_list<RangeErrorSource> sources = {}) {
    record(err_, code, sources);
    return kRangeInvalid;
  }

  Range byKind(Expr x) {
    switch (x.Type) {
      case ExprType::Integer:
        return integerRange(x.Value);
      case ExprType::Symbol:
        return symbol(x.Value);
      case ExprType::FuncName:
        util::Panic("");
      case ExprType::SymN1:
      case ExprType::SymN2:
      case ExprType::SymN3:
      case ExprType::SymN4:
        return indexedSymbol(x);
      case ExprType::Pow:
        return power(x);
      case ExprType::Mul:
      case ExprType::Add:
        return fold(x);
      case ExprType::Div:
        return quotient(x);
      case ExprType::Log:
        return logarithm(x);
      case ExprType::Sin:
      case ExprType::Cos:
      case ExprType::Tan: {
        const Range r = infer(m_.Take1(x));
        if (!r.Scalar()) return fail(E::MatrixForScalar);
        if (!r.Real()) return fail(E::TrigOfComplex);
        return kRangeReal;
      }
      case ExprType::Asin:
      case ExprType::Atan:
      case ExprType::Acos: {
        const Range r = infer(m_.Take1(x));
        if (!r.Scalar()) return fail(E::MatrixForScalar);
        if (!r.Real()) record(err_, E::InverseTrigOfComplex, {});
        // Arc cosine has no negative values. Arc sine and arc tangent are odd and increasing, so
        // they take the sign of their operand.
        if (x.Type == ExprType::Acos) return kRangePositiveReal;
        return r.Plus() ? kRangePositiveReal : r.Minus() ? kRangeNegativeReal : kRangeReal;
      }
      case ExprType::Subst: {
        const auto [v, value, body] = m_.Take3(x);
        const Range rv = infer(v), rvalue = infer(value);
        // An integer may replace a real variable, but a real may not replace an integer one. The
        // body is then inferred with the variable's own range, not with the narrower one of the
        // value.
        if (!rvalue.Subset(rv)) return fail(E::SubstOutsideRange, {{v, rv}, {value, rvalue}});
        return infer(body);
      }
      case ExprType::Lim3:
      case ExprType::Lim3l:
      case ExprType::Lim3r:
      case ExprType::Lim2:
      case ExprType::Lim2l:
      case ExprType::Lim2r:
        return limit(x);
      case ExprType::Sum:
      case ExprType::Prod:
        return sumOrProduct(x);
      case ExprType::Diff:
      case ExprType::Pdiff:
      case ExprType::Patom: {
        // The order may be any expression of integer range, such as a symbol n. The variable of
        // differentiation is neither inferred nor checked here.
        const DiffAParts d = m_.TakeDiffA(x);
        if (!infer(d.Order).Integer()) return fail(E::DiffOrderNotInteger);
        // A derivative keeps neither the sign nor the integrality of its
        // function (d/dx of -x^2 is not negative).
        return infer(d.Function).LiftedToRealComplex();
      }
      case ExprType::Int4:
      case ExprType::Int3r:
      case ExprType::Int3l:
      case ExprType::Int2:
        return integral(x);
      case ExprType::Abs: {
        // |q| of an integer is an integer, so (-2)^|q| is an integer power.
        const Range r = infer(m_.Take1(x));
        if (!r.Scalar()) return fail(E::MatrixForScalar);
        return r.Integer() ? kRangePositiveInteger : kRangePositiveReal;
      }
      case ExprType::Arg:
      case ExprType::Real:
      case ExprType::Imag: {
        const Range r = infer(m_.Take1(x));
        return r.Scalar() ? kRangeReal : fail(E::MatrixForScalar);
      }
      case ExprType::Conj: {
        const Range r = infer(m_.Take1(x));
        if (!r.Scalar()) return fail(E::MatrixForScalar);
        // Conjugation leaves a real value alone, so its sign and integrality are kept.
        return r.Real() ? r : kRangeComplex;
      }
      case ExprType::Cexp:
      case ExprType::Clog: {
        const Range r = infer(m_.Take1(x));
        return r.Scalar() ? kRangeComplex : fail(E::MatrixForScalar);
      }
      case ExprType::Mat:
        return matrixLiteral(x);
      case ExprType::SclMul: {
        const auto [s, mat] = m_.Take2(x);
        // The scalar is lifted first, so that its sign or integrality cannot stand in the way of
        // the comparison with the element class. A real scalar leaves a complex matrix as it is; a
        // complex scalar turns a real matrix into a complex one of the same size.
        const Range rs = infer(s).LiftedToRealComplex(), rm = infer(mat);
        if (!rs.Scalar()) return fail(E::MatrixForScalar);
        if (!rm.IsMatrix()) return fail(E::ScalarForMatrix);
        if (rs.Subset(rm.Element())) return rm;
        return Matrix(maxElement(rs, rm.Element()), rm.Rows(), rm.Cols());
      }
      case ExprType::MatMul:
        return matrixProduct(x);
      case ExprType::MatAdd:
        return matrixSum(x);
      case ExprType::MatPow: {
        const auto [b, e] = m_.Take2(x);
        const Range rb = infer(b), re = infer(e);
        if (!rb.IsMatrix()) return fail(E::ScalarForMatrix);
        // A matrix can be multiplied by itself only when square, and the power then has the shape
        // of its base.
        if (rb.Rows() != rb.Cols()) return fail(E::NotSquare);
        if (!re.Integer()) return fail(E::MatPowNotInteger);
        return rb;
      }
      case ExprType::Det:
      case ExprType::Tr: {
        const Range r = infer(m_.Take1(x));
        if (!r.IsMatrix()) return fail(E::ScalarForMatrix);
        if (r.Rows() != r.Cols()) return fail(E::NotSquare);
        return r.Element();
      }
      case ExprType::Hrm: {
        const Range r = infer(m_.Take1(x));
        if (!r.IsMatrix()) return fail(E::ScalarForMatrix);
        // Rows and columns change places, so a 2 by 3 matrix gives a 3 by 2 one.
        return Matrix(r.Element(), r.Cols(), r.Rows());
      }
      case ExprType::Norm: {
        const bool vector = std::get<2>(infer(m_.Take1(x)).Vector());
        return vector ? kRangePositiveReal : fail(E::NotVector);
      }
      case ExprType::Dot:
      case ExprType::Crs:
        return vectorProduct(x);
      case ExprType::Vxl: {
        // In this and the other del kinds taken apart by Take4, part 3 is the field. The parts
        // before it, the coordinates, are not inferred for ranges.
        const Range f = infer(m_.Take4(x)[3]);
        if (!f.Scalar()) return fail(E::MatrixForScalar);
        return Matrix(f, 3, 1);
      }
      case ExprType::VxlDot:
      case ExprType::VxlCrs: {
        const Range f = infer(m_.Take4(x)[3]);
        const auto [element, length, ok] = f.Vector();
        if (!ok) return fail(E::NotVector);
        if (length != 3) return fail(E::NotThreeVector);
        // The divergence adds up derivatives of the components and is a scalar of their class; the
        // curl is again a vector of three.
        return x.Type == ExprType::VxlDot ? element : f;
      }
      case ExprType::DotVxl: {
        const auto parts = m_.Take5(x);
        const Range ra = infer(parts[3]), rf = infer(parts[4]);
        const auto [ea, la, okA] = ra.Vector();
        const auto [ef, lf, okF] = rf.Vector();
        if (!okA || !okF) return fail(E::NotVector);
        // Only a has to match the three coordinates. f may have any length, and the result keeps
        // it, becoming complex when a is complex and f real.
        if (la != 3) return fail(E::NotThreeVector);
        if (ea.Subset(ef)) return rf;
        return Matrix(maxElement(ea, ef), lf, 1);
      }
      case ExprType::Vxl2Scl: {
        const Range f = infer(m_.Take4(x)[3]);
        // A second derivative: no sign, no integrality.
        return f.Scalar() ? f.LiftedToRealComplex() : fail(E::MatrixForScalar);
      }
      case ExprType::Vxl2Vec: {
        const Range f = infer(m_.Take4(x)[3]);
        return std::get<2>(f.Vector()) ? f : fail(E::NotVector);
      }
      case ExprType::Ai:
      case ExprType::Bi:
      case ExprType::AiDiff:
      case ExprType::BiDiff:
        // realScalar is needed because Real alone also holds for a real matrix.
        return realScalar(infer(m_.Take1(x))) ? kRangeReal : fail(E::AiryOfComplex);
    }
    util::Panic("");
  }

  // A product or a sum, folded from the neutral range, which leaves every
  // valid scalar as it is and still checks a lone operand.
  Range fold(Expr x) {
    const bool product = x.Type == ExprType::Mul;
    Range acc = product ? kRangePositiveInteger : kRangeZero;
    // For 2 and a negative real, acc goes from positive integer to positive integer and then to
    // negative real. The loop does not stop at an error, so later operands are inferred too.
    for (const Expr o : m_.List(x)) {
      const Range r = infer(o);
      acc = product ? mulRange(acc, r, err_) : addRange(acc, r, err_);
    }
    return acc;
  }

  // A symbol's range, through a few recently met codes: an expression
  // names the same few variables over and over, and each lookup goes
  // through the symbol table's maps.
  Range symbol(std::int32_t code) {
    for (const knownSymbol& k : known_) {
      // Unused entries hold code 0, so without the second test code 0 would match one of them and
      // get its default range.
      if (k.Code == code && code != 0) return k.Range;
    }
    const Range r = SymbolRange(code, info_);
    known_[next_] = {code, r};
    // Entries are replaced in turn: the fifth distinct code overwrites the first, whether or not
    // that one was used again since.
    next_ = (next_ + 1) % known_.size();
    return r;
  }

  Range indexedSymbol(Expr x) {
    const auto [name, args] = m_.TakeSymN(x);
    bool integers = true;
    // infer stands to the left of && so that every subscript is inferred, even after one has
    // turned out not to be an integer.
    for (const Expr a : args) integers = infer(a).Integer() && integers;
    if (!integers) return fail(E::SubscriptNotInteger);
    const auto it = info_.keyRange.find(SymbolNameToKey(name, args.size()));
    return it != info_.keyRange.end() ? it->second : info_.defaultRange;
  }

  Range power(Expr x) {
    const auto [b, e] = m_.Take2(x);
    const Range rb = infer(b), re = infer(e);
    return powerRange(rb, re, m_, e, err_);
  }

  Range quotient(Expr x) {
    const auto [n, d] = m_.Take2(x);
    const Range rn = infer(n);
    const Range rd = infer(d);
    return quotientRange(rn, rd, err_);
  }

  Range logarithm(Expr x) {
    const auto [b, a] = m_.Take2(x);
    const Range rb = infer(b), ra = infer(a);
    // The base is tested before the argument, so when both are bad the error names the base. Past
    // these tests neither is known to be zero or negative.
    if (!rb.Scalar() || !ra.Scalar()) return fail(E::MatrixForScalar);
    if (!rb.Real()) return fail(E::LogBaseComplex);
    if (rb.Zero()) return fail(E::LogBaseZero);
    if (rb.Minus()) return fail(E::LogBaseNegative);
    if (!ra.Real()) return fail(E::LogOfComplex);
    if (ra.Zero()) return fail(E::LogOfZero);
    if (ra.Minus()) return fail(E::LogOfNegative);
    // The sign for a base above 1; log of 1 is 0 for every base.
    int sign = 0;
    if (a.Type == ExprType::Integer) {
      if (a.Value == 1) return kRangeZero;
      sign = a.Value > 1 ? 1 : 0;
    } else if (const auto side = quotientSideOfOne(m_, a)) {
      if (*side == 0) return kRangeZero;
      sign = *side;
    }
    // A base below 1 turns the sign round. For base 1/2 and argument 3 the argument gives +1 and
    // the base -1, so the result is a negative real. An unknown side on either part makes the
    // product 0 and the result a plain real.
    sign *= logBaseSide(m_, b);
    return sign > 0 ? kRangePositiveReal : sign < 0 ? kRangeNegativeReal : kRangeReal;
  }

  Range limit(Expr x) {
    const LimParts l = m_.TakeLim(x);
    const Range g = infer(l.Variable);
    if (!g.Scalar()) return fail(E::MatrixForScalar);
    // A variable that takes integer values alone cannot come arbitrarily close to a point.
    if (g.Integer()) return fail(E::LimitIntegerVariable);
    if (l.Sign != 0 && !g.Real()) return fail(E::OneSidedLimitComplex, {{l.Variable, g}});
    const auto [gSign, signed_] = g.Sign();
    // True when the direction contradicts the known sign of the variable, such as a positive
    // variable tending to 0 from below. With a finite point this matters at zero alone: the same
    // variable may approach 2 from below.
    const bool against = signed_ && l.Sign != 0 && l.Sign != gSign;
    if (l.Point) {
      const Range p = infer(*l.Point);
      if (!p.Subset(g)) return fail(E::LimitPointOutsideRange, {{l.Variable, g}, {*l.Point, p}});
      if (p.Zero() && against) return fail(E::OneSidedZeroAgainstSign, {{l.Variable, g}});
    } else if (against) {
      return fail(E::LimitInfinityAgainstSign, {{l.Variable, g}});
    }
    const Range body = infer(l.Body);
    return body.Scalar() ? body : fail(E::MatrixForScalar);
  }

  Range sumOrProduct(Expr x) {
    const auto [k, first, last, body] = m_.Take4(x);
    const Range rk = infer(k);
    if (!rk.Scalar()) return fail(E::MatrixForScalar);
    if (!rk.Integer()) return fail(E::IndexNotInteger, {{k, rk}});
    const std::pair<Expr, RangeErrorType> ends[] = {{first, E::FirstOutsideIndexRange},
                                                    {last, E::LastOutsideIndexRange}};
    for (const auto& [end, outside] : ends) {
      const Range r = infer(end);
      // Any end outside the index range fails, and the next test picks the error. For a positive
      // integer index, 1/2 is reported as not an integer and -3 as outside the range.
      if (r.Subset(rk)) continue;
      if (!r.Integer()) return fail(E::BoundNotInteger, {{end, r}});
      return fail(outside, {{k, rk}, {end, r}});
    }
    const Range rf = infer(body);
    if (!rf.Scalar()) return fail(E::MatrixForScalar);
    if (x.Type == ExprType::Sum) return rf;
    // A product of negative factors alternates in sign, and an empty product
    // is 1, so a product of zeros may be 1.
    if (rf.Zero()) return kRangePositiveInteger;
    // A positive body keeps its range; for a negative one, two factors already give a positive
    // product, so the sign is dropped.
    return rf.Minus() ? withoutSign(rf) : rf;
  }

  Range integral(Expr x) {
    const IntParts p = m_.TakeInt(x);
    const Range v = infer(p.Variable);
    if (!v.Scalar()) return fail(E::MatrixForScalar);
    if (!v.Real()) return fail(E::IntegrationVariableNotReal, {{p.Variable, v}});
    // Each end is inferred and tested before the next part is looked at, so after a failure the
    // upper end and the integrand are not visited.
    if (p.Lower) {
      const Range r = infer(*p.Lower);
      // A missing lower end means minus infinity, which a positive variable cannot reach; in the
      // same way a negative variable cannot run to plus infinity.
      if (!r.Subset(v)) return fail(E::LowerEndOutsideRange, {{p.Variable, v}, {*p.Lower, r}});
    } else if (v.Plus()) {
      return fail(E::InfiniteLowerEndPositive, {{p.Variable, v}});
    }
    if (p.Upper) {
      const Range r = infer(*p.Upper);
      if (!r.Subset(v)) return fail(E::UpperEndOutsideRange, {{p.Variable, v}, {*p.Upper, r}});
    } else if (v.Minus()) {
      return fail(E::InfiniteUpperEndNegative, {{p.Variable, v}});
    }
    const Range f = infer(p.Integrand);
    // The integral of a positive function over a reversed interval is
    // negative, and that of an integer one need not be an integer.
    return f.Scalar() ? f.LiftedToRealComplex() : fail(E::IntegralOfMatrix);
  }

  Range matrixLiteral(Expr x) {
    util::Assert(x.Size < 0, "invalid argument");
    const ExprList elements = m_.List(x);
    const std::vector<Range> ranges = inferAll(elements);
    Range element;
    for (int i = 0; i < elements.size(); ++i) {
      if (!ranges[i].Scalar()) return fail(E::MatrixElementNotScalar, {{elements[i], ranges[i]}});
      const Range lifted = ranges[i].LiftedToRealComplex();
      // The first element starts the class, since the default range of element stands for no
      // class. For 1, a complex symbol and -2 the class goes from real to complex and stays there.
      element = i == 0 ? lifted : maxElement(element, lifted);
    }
    // The shape comes from the node itself, not from the number of elements, which would not tell
    // 2 by 3 from 3 by 2.
    const auto [rows, cols] = Memory::Size2(x);
    return Matrix(element, rows, cols);
  }

  Range matrixProduct(Expr x) {
    const ExprList factors = m_.List(x);
    const std::vector<Range> ranges = inferAll(factors);
    for (const Range r : ranges) {
      if (!r.IsMatrix()) return fail(E::ScalarForMatrix);
    }
    // Multiplies from left to right. rows stays that of the first factor while cols moves on: 2 by
    // 3 times 3 by 4 leaves 2 by 4, so the next factor needs 4 rows.
    Range running = ranges[0];
    int rows = running.Rows(), cols = running.Cols();
    Range element = running.Element();
    for (int i = 1; i < factors.size(); ++i) {
      const Range next = ranges[i];
      if (!running.IsMatrix()) {
        // A row times a column leaves a single element, which then acts as a scalar: the next
        // factor brings its own number of rows and no inner size is compared.
        rows = next.Rows();
      } else if (next.Rows() != cols) {
        // Names the part multiplied so far in the error. The new node shares the list of x and
        // covers its first i factors, so nothing is stored for it; a single factor stands for
        // itself.
        const Expr sofar =
            i == 1 ? factors[0] : Expr{ExprType::MatMul, 0, static_cast<std::int16_t>(i), x.Value};
        return fail(E::MatMulShape, {{sofar, running}, {factors[i], next}});
      }
      cols = next.Cols();
      element = maxElement(element, next.Element());
      running = Matrix(element, rows, cols);
    }
    return running;
  }

  Range matrixSum(Expr x) {
    const ExprList terms = m_.List(x);
    const std::vector<Range> ranges = inferAll(terms);
    Range element;
    for (int i = 0; i < terms.size(); ++i) {
      const Range r = ranges[i];
      if (!r.IsMatrix()) return fail(E::ScalarForMatrix);
      // Comparing with the first term is enough, as the terms between have already matched it. The
      // element class grows along the way, so one complex term makes the sum complex.
      if (r.Rows() != ranges[0].Rows() || r.Cols() != ranges[0].Cols()) {
        return fail(E::MatAddShape, {{terms[0], ranges[0]}, {terms[i], r}});
      }
      element = i == 0 ? r.Element() : maxElement(element, r.Element());
    }
    return Matrix(element, ranges[0].Rows(), ranges[0].Cols());
  }

  Range vectorProduct(Expr x) {
    const auto [a, b] = m_.Take2(x);
    const Range ra = infer(a), rb = infer(b);
    const auto [ea, la, okA] = ra.Vector();
    const auto [eb, lb, okB] = rb.Vector();
    if (!okA || !okB) return fail(E::NotVector);
    if (!ea.Real() || !eb.Real()) return fail(E::ComplexVector);
    if (x.Type == ExprType::Dot) {
      // The dot product asks for equal lengths of any size, the cross product for length 3 on both
      // sides. Integer or signed elements still give a plain real, since the products are added or
      // subtracted.
      return la == lb ? kRangeReal : fail(E::DotLength, {{a, ra}, {b, rb}});
    }
    return la == 3 && lb == 3 ? kRangeRealVector3 : fail(E::NotThreeVector);
  }

  // Infers the whole list before the caller tests any shape, so an error inside a late factor is
  // recorded ahead of a mismatch between the first two.
  std::vector<Range> inferAll(ExprList list) {
    std::vector<Range> out;
    out.reserve(list.size());
    for (const Expr o : list) out.push_back(infer(o));
    return out;
  }

  struct knownSymbol {
    std::int32_t Code = 0;
    ng::Range Range;
  };

  const Memory& m_;
  const RangeInfo& info_;
  const Cache<Range>* read_;
  Cache<Range>* write_;
  // None when the caller keeps no record: errors are dropped.
  RangeError* err_;
  std::array<knownSymbol, 4> known_{};
  std::size_t next_ = 0;
};

}  // namespace

// The order of the lookups is the precedence: a builtin symbol cannot be overridden, a range set
// for the symbol itself beats the one of its key, and the defaults come last. A quantity without
// an entry is taken as positive, and a symbol of no known kind as real.
Range SymbolRange(std::int32_t code, const RangeInfo& info) {
  if (code == 0) return kRangeInvalid;
  if (IsBuiltinSymbol(code)) return BuiltinRange(code);
  if (!info.symbolRange.empty()) {
    const auto own = info.symbolRange.find(code);
    if (own != info.symbolRange.end()) return own->second;
  }
  if (IsEncodedSymbol(code)) {
    const auto it = info.keyRange.find(SymbolToKey(code));
    if (it != info.keyRange.end()) return it->second;
    return SymbolIsMatrix(code) ? info.defaultMatrixRange : info.defaultRange;
  }
  if (IsQuantitySymbol(code)) {
    const auto it = info.quantityRange.find(code);
    return it != info.quantityRange.end() ? it->second : kRangePositiveReal;
  }
  return kRangeReal;
}

Range mulR(Range a, Range b, RangeError* err) {
  return mulRange(a, b, err);
}

Range addR(Range a, Range b, RangeError* err) {
  return addRange(a, b, err);
}

Range powerR(Range rb, Range re, const Memory& m, Expr e) {
  // With no record to fill, the invalid range is the only sign of a failure, here and in
  // quotientR, so callers have to test for it.
  return powerRange(rb, re, m, e, nullptr);
}

Range quotientR(Range rn, Range rd) {
  return quotientRange(rn, rd, nullptr);
}

Range InferRange(Expr x, const Memory& m, const RangeInfo& info, const Cache<Range>* readCache,
                 Cache<Range>* writeCache, RangeError* err) {
  // A new inferrer for each call starts with no known symbols; between calls, results are carried
  // by the caller's caches alone.
  return rangeInferrer(m, info, readCache, writeCache, err).infer(x);
}

}  // namespace ng
