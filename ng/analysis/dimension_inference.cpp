/*
 * Computes the dimension of an expression by recursive descent. infer looks in the read cache and
 * otherwise hands the node to byKind, whose rules call infer on the operands and combine the
 * results with the dimension arithmetic. A broken rule goes through fail, which keeps the first
 * error and yields an absent dimension, so the parents carry on with it. Trouble inside the
 * arithmetic takes a separate path, the flag inv_, which the whole walk shares. The determinant
 * also needs range inference, to learn the size of its operand.
 */
#include "ng/analysis/dimension_inference.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "ng/analysis/range_inference.h"
#include "ng/store/frac64.h"
#include "ng/store/num_quotient.h"
#include "ng/store/symbol_code.h"
#include "ng/units/unit.h"
#include "util/panic.h"

namespace ng {

namespace {

using Dim = std::optional<Dimension>;
using D = DimensionErrorType;

// Borrows the dimension: d must live until fail returns, and fail copies it into the record.
struct source {
  Expr x;
  const Dim& d;
};

class inferrer {
 public:
  inferrer(const Memory& m, const NumericContext& nc, const DimensionCache* read,
           DimensionCache* write, const RangeInfo& ri, Cache<Range>* rangeCache, bool& invalid,
           DimensionError& err)
      : m_(m),
        nc_(nc),
        read_(read),
        write_(write),
        ri_(ri),
        rangeCache_(rangeCache),
        inv_(invalid),
        err_(err) {}

  Dim infer(Expr x) {
    if (read_ != nullptr) {
      // The pointer tells whether the node is stored, the optional inside whether it has a
      // dimension. A stored absent result is therefore a hit and is not worked out again.
      if (const Dim* hit = read_->Read(x)) return *hit;
    }
    // Created after the lookup, so a hit in the read cache is not copied to the write cache.
    CacheWriteGuard<Dim> result(write_, x, std::nullopt);
    result.Value = byKind(x);
    return result.Value;
  }

 private:
  Dim fail(DimensionErrorType code, std::initializer_list<source> sources = {}) {
    // Operands are inferred before their parent's checks, so the error kept is the one met first,
    // usually deep in the tree; what its parents then report is dropped.
    if (!err_.Failed()) {
      err_.Type = code;
      err_.SrcList.clear();
      for (const source& s : sources) err_.SrcList.push_back({s.x, V(s.d)});
    }
    return std::nullopt;
  }

  // The rule of the functions whose operand must be dimensionless.
  Dim dimensionlessOperand(Expr x, DimensionErrorType code) {
    const Expr o = m_.Take1(x);
    const Dim d = infer(o);
    if (NotOne(d)) return fail(code, {{o, d}});
    return Dimension();
  }

  Dim byKind(Expr x) {
    switch (x.Type) {
      case ExprType::Integer:
        // Zero fits beside a term of any dimension: in 0 + L, with L a length, sum skips the
        // absent entry and returns the length.
        return x.Value == 0 ? Dim() : Dim(Dimension());
      case ExprType::Symbol:
        return symbol(x.Value);
      case ExprType::FuncName:
        util::Panic("");
      case ExprType::SymN1:
      case ExprType::SymN2:
      case ExprType::SymN3:
      case ExprType::SymN4: {
        const auto [name, args] = m_.TakeSymN(x);
        // The key is made of the name and the number of subscripts. The subscripts themselves are
        // not inferred, so an error inside one goes unreported here.
        return keyDimension(SymbolNameToKey(name, args.size()));
      }
      case ExprType::Pow:
      case ExprType::MatPow:
        return power(x);
      case ExprType::Mul:
      case ExprType::MatMul: {
        const ExprList factors = m_.List(x);
        util::Assert(!factors.empty(), "");
        Dim acc = infer(factors[0]);
        // Once acc is absent it stays absent, but the remaining factors are still inferred, so
        // that their errors are recorded and their results cached.
        for (const Expr f : factors.From(1)) {
          const Dim d = infer(f);
          if (acc) acc = DimensionMultiply(acc, d, inv_);
        }
        return acc;
      }
      case ExprType::Add:
      case ExprType::MatAdd:
        return sum(x);
      case ExprType::Div: {
        const auto [n, d] = m_.Take2(x);
        const Dim dn = infer(n), dd = infer(d);
        // A quotient is the product with the reciprocal. An undetermined denominator, such as the
        // literal 0, sets the invalid flag on the way.
        return DimensionMultiply(dn, DimensionReciprocal(dd, inv_), inv_);
      }
      case ExprType::Log: {
        const auto [b, a] = m_.Take2(x);
        // Both operands are inferred before either is tested, so an error inside the argument is
        // recorded ahead of a base that has a dimension.
        const Dim db = infer(b), da = infer(a);
        if (NotOne(db)) return fail(D::LogBaseNotDimensionless, {{b, db}});
        if (NotOne(da)) return fail(D::LogArgumentNotDimensionless, {{a, da}});
        return Dimension();
      }
      case ExprType::Sin:
      case ExprType::Cos:
      case ExprType::Tan:
        return dimensionlessOperand(x, D::TrigArgumentNotDimensionless);
      case ExprType::Asin:
      case ExprType::Acos:
      case ExprType::Atan:
        return dimensionlessOperand(x, D::InverseTrigArgumentNotDimensionless);
      case ExprType::Subst:
      case ExprType::Lim3:
      case ExprType::Lim3l:
      case ExprType::Lim3r: {
        const auto [v, value, body] = m_.Take3(x);
        const Dim dv = infer(v), dvalue = infer(value);
        // The value takes the place of the variable, or is the point it tends to, so the two must
        // agree. On a mismatch the body is not visited; otherwise the body alone gives the result.
        if (!DimensionCompatible2(dv, dvalue)) {
          const D code = x.Type == ExprType::Subst ? D::SubstValueDiffers : D::LimitPointDiffers;
          return fail(code, {{v, dv}, {value, dvalue}});
        }
        return infer(body);
      }
      case ExprType::Lim2:
      case ExprType::Lim2l:
      case ExprType::Lim2r:
        // Without a limit point there is nothing to compare the variable with, so it is not
        // inferred and the body decides.
        return infer(m_.Take2(x)[1]);
      case ExprType::Sum:
      case ExprType::Prod:
        return sumOrProduct(x);
      case ExprType::Diff:
      case ExprType::Pdiff:
      case ExprType::Patom:
        return derivative(x);
      case ExprType::Int4:
      case ExprType::Int3r:
      case ExprType::Int3l:
      case ExprType::Int2:
        return integral(x);
      case ExprType::Abs:
      case ExprType::Real:
      case ExprType::Imag:
      case ExprType::Conj:
      case ExprType::Tr:
      case ExprType::Hrm:
      case ExprType::Norm:
        return infer(m_.Take1(x));
      case ExprType::Arg:
        // An angle is dimensionless whatever its operand is. The operand is inferred for its
        // errors and cache entries, and its dimension is dropped.
        infer(m_.Take1(x));
        return Dimension();
      case ExprType::Cexp:
        return dimensionlessOperand(x, D::ExponentNotDimensionless);
      case ExprType::Clog:
        return dimensionlessOperand(x, D::LogArgumentNotDimensionless);
      case ExprType::Mat:
        return matrixLiteral(x);
      case ExprType::SclMul:
      case ExprType::Dot:
      case ExprType::Crs: {
        const auto [a, b] = m_.Take2(x);
        const Dim da = infer(a), db = infer(b);
        return DimensionMultiply(da, db, inv_);
      }
      case ExprType::Det: {
        const Expr o = m_.Take1(x);
        // The shape is settled before the operand's dimension is inferred. The null record keeps
        // range errors out of this inference; a bad shape shows up as InvalidDeterminant.
        // Expanding an n by n determinant gives products of n elements, hence the power n: a 3 by
        // 3 matrix of lengths gives a volume.
        const Range r = InferRange(o, m_, ri_, rangeCache_, rangeCache_, nullptr);
        if (!r.IsMatrix() || r.Rows() != r.Cols()) return fail(D::InvalidDeterminant);
        return DimensionPower(infer(o), IntF(r.Rows()), inv_);
      }
      case ExprType::Vxl:
      case ExprType::VxlDot:
      case ExprType::VxlCrs:
      case ExprType::Vxl2Scl:
      case ExprType::Vxl2Vec:
        return del(x);
      case ExprType::DotVxl: {
        const auto [cx, cy, cz, a, f] = m_.Take5(x);
        const Dim da = infer(a), df = infer(f);
        const auto [ok, dx] = coordinates(cx, cy, cz);
        if (!ok) return fail(D::CoordinatesDiffer);
        // The field a times one derivative of f by the coordinates: two velocities over lengths
        // give (L/T)(L/T)/L = L/T², an acceleration.
        return DimensionMultiply(da, DimensionMultiply(df, DimensionReciprocal(dx, inv_), inv_),
                                 inv_);
      }
      case ExprType::Ai:
      case ExprType::Bi:
      case ExprType::AiDiff:
      case ExprType::BiDiff:
        return dimensionlessOperand(x, D::SpecialFunctionArgumentNotDimensionless);
    }
    util::Panic("");
  }

  Dim keyDimension(SymbolKey32 key) const {
    const auto it = nc_.keyDimension.find(key);
    // A key without an entry counts as dimensionless, not as undetermined, so adding such a symbol
    // to a length is an error.
    return it != nc_.keyDimension.end() ? it->second : Dimension();
  }

  Dim symbol(std::int32_t code) {
    if (code == 0) return std::nullopt;
    if (IsEncodedSymbol(code)) return keyDimension(SymbolToKey(code));
    if (!IsQuantitySymbol(code)) return Dimension();
    const auto it = nc_.quantitySymbolValue.find(code);
    // A quantity symbol has to be in the table; one that is missing stops the program instead of
    // passing as dimensionless.
    util::Assert(it != nc_.quantitySymbolValue.end(), "");
    // An invalid unit is an undetermined dimension.
    if (!it->second.Unit) return std::nullopt;
    return UnitReduce(it->second.Unit, &inv_).second;
  }

  Dim power(Expr x) {
    const auto [b, e] = m_.Take2(x);
    const Dim db = infer(b);
    // The result depends on the value of the exponent, so literals and quotients of literals are
    // read directly and not inferred. For a base in L² and the exponent 1/2 the result is L.
    if (e.Type == ExprType::Integer) return DimensionPower(db, IntF(e.Value), inv_);
    if (const NumQuotient q = unDivNum(m_, e); q.Ok) {
      return DimensionPower(db, ReduceF(q.P, q.Q), inv_);
    }
    // A symbolic exponent of a base with a dimension: the exponent is not
    // visited.
    if (NotOne(db)) return fail(D::Undetermined);
    const Dim de = infer(e);
    if (NotOne(de)) return fail(D::ExponentNotDimensionless, {{e, de}});
    return Dimension();
  }

  Dim sum(Expr x) {
    const ExprList terms = m_.List(x);
    std::vector<Dim> dims;
    dims.reserve(terms.size());
    for (const Expr t : terms) dims.push_back(infer(t));
    int first = -1;
    for (int i = 0; i < terms.size(); ++i) {
      if (!dims[i]) continue;
      if (first < 0) {
        first = i;
      } else if (*dims[i] != *dims[first]) {
        // Finds the nearest determined term before i, to name in the error. For a length, 0 and a
        // time, i is 2, term 1 is absent and before stops at 0. The loop ends at first at the
        // latest, and the determined terms in between equal dims[first], so that dimension is
        // right for the one found.
        int before = i - 1;
        while (!dims[before]) --before;
        return fail(D::SumOfDifferent, {{terms[before], dims[first]}, {terms[i], dims[i]}});
      }
    }
    return first < 0 ? Dim() : dims[first];
  }

  Dim sumOrProduct(Expr x) {
    const auto [k, a, b, body] = m_.Take4(x);
    const Dim dk = infer(k), da = infer(a), db = infer(b);
    if (NotOne(dk)) return fail(D::IndexNotDimensionless, {{k, dk}});
    if (NotOne(da)) return fail(D::BoundNotDimensionless, {{a, da}});
    if (NotOne(db)) return fail(D::BoundNotDimensionless, {{b, db}});
    const Dim df = infer(body);
    if (x.Type == ExprType::Sum) return df;
    // The number of factors follows from the bounds, so a body with a dimension would give the
    // product no fixed one. A sum has no such trouble and keeps its body's dimension.
    if (NotOne(df)) return fail(D::ProductBodyNotDimensionless, {{body, df}});
    return Dimension();
  }

  Dim derivative(Expr x) {
    const auto [v, order, f] = m_.Take3(x);
    const Dim dv = infer(v), df = infer(f);
    // With a dimensionless or undetermined variable the order makes no difference, so a symbolic
    // order is accepted here and refused below. For a length differentiated twice by time, per is
    // T^-2 and the result L/T².
    if (!dv || dv->IsOne()) return df;
    if (order.Type != ExprType::Integer) return fail(D::Undetermined);
    const Dim per = DimensionReciprocal(DimensionPower(dv, IntF(order.Value), inv_), inv_);
    return DimensionMultiply(df, per, inv_);
  }

  Dim integral(Expr x) {
    const IntParts p = m_.TakeInt(x);
    const Dim dv = infer(p.Variable);
    // A missing end and an end of undetermined dimension both leave an absent value here, so the
    // checks below test p.Lower and p.Upper themselves.
    const Dim dl = p.Lower ? infer(*p.Lower) : Dim();
    const Dim du = p.Upper ? infer(*p.Upper) : Dim();
    if (p.Lower && !DimensionCompatible2(dv, dl)) {
      return fail(D::LowerBoundDiffers, {{p.Variable, dv}, {*p.Lower, dl}});
    }
    if (p.Upper && !DimensionCompatible2(dv, du)) {
      return fail(D::UpperBoundDiffers, {{p.Variable, dv}, {*p.Upper, du}});
    }
    const Dim df = infer(p.Integrand);
    return DimensionMultiply(df, dv, inv_);
  }

  // An element 0 beside a length fails here, although the sum of the two passes. In the error,
  // element i - 1 is shown with dims[0], which it equals because it passed the previous round.
  Dim matrixLiteral(Expr x) {
    const ExprList elements = m_.List(x);
    std::vector<Dimension> dims;
    dims.reserve(elements.size());
    // Undetermined elements count as dimensionless, unlike the terms of a sum.
    for (const Expr e : elements) dims.push_back(V(infer(e)));
    for (int i = 1; i < elements.size(); ++i) {
      if (dims[i] != dims[0]) {
        return fail(D::MatrixOfDifferent, {{elements[i - 1], dims[0]}, {elements[i], dims[i]}});
      }
    }
    return dims.empty() ? Dimension() : dims[0];
  }

  // The dimensions of the three coordinates, undetermined ones counting as
  // dimensionless: whether they agree, and the common one.
  std::pair<bool, Dim> coordinates(Expr cx, Expr cy, Expr cz) {
    const Dimension dx = V(infer(cx)), dy = V(infer(cy)), dz = V(infer(cz));
    return {dx == dy && dy == dz, dx};
  }

  Dim del(Expr x) {
    const auto [cx, cy, cz, f] = m_.Take4(x);
    const Dim df = infer(f);
    const auto [ok, dx] = coordinates(cx, cy, cz);
    if (!ok) return fail(D::CoordinatesDiffer);
    if (x.Type == ExprType::Vxl2Scl || x.Type == ExprType::Vxl2Vec) {
      // Second derivatives divide by the coordinate dimension twice; the remaining kinds, handled
      // below, divide by it once.
      return DimensionMultiply(df, DimensionPower(dx, IntF(-2), inv_), inv_);
    }
    return DimensionMultiply(df, DimensionReciprocal(dx, inv_), inv_);
  }

  const Memory& m_;
  const NumericContext& nc_;
  const DimensionCache* read_;
  DimensionCache* write_;
  const RangeInfo& ri_;
  Cache<Range>* rangeCache_;
  bool& inv_;
  DimensionError& err_;
};

}  // namespace

std::optional<Dimension> InferDimension(Expr x, const Memory& m, const NumericContext& nc,
                                        const DimensionCache* readCache, DimensionCache* writeCache,
                                        const RangeInfo& ri, Cache<Range>* rangeCache,
                                        bool* invalid, DimensionError* err) {
  // Used when the caller passes null, so that the rules can write through references without
  // testing. Both outlive the inferrer, which is a temporary of the return statement.
  bool localInvalid = false;
  DimensionError localErr;
  return inferrer(m, nc, readCache, writeCache, ri, rangeCache,
                  invalid != nullptr ? *invalid : localInvalid, err != nullptr ? *err : localErr)
      .infer(x);
}

}  // namespace ng
