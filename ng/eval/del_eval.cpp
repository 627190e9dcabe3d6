/*
 * Rewrites del operators as raw derivatives by three coordinate symbols and has them evaluated.
 * evalDel first evaluates the field with the coordinates' definitions removed, then delBuilder
 * expands it by node kind. A component form goes through evaluation again under the full
 * definitions, while an operator kept for lack of a matrix literal is returned as it stands.
 */
#include "ng/eval/del_eval.h"

#include <vector>

#include "util/panic.h"

namespace ng {

namespace {

// The curl's rows: d_{c1} F_{i1} - d_{c2} F_{i2}.
struct curlRow {
  int c1, i1, c2, i2;
};
// Row r gives component r of the result. Row 0 reads as the derivative of F[2] by coordinate 1
// minus that of F[1] by coordinate 2; the others follow by cyclic shift.
constexpr curlRow kCurl[3] = {{1, 2, 2, 1}, {2, 0, 0, 2}, {0, 1, 1, 0}};

// The component form of a del operator, or the kept operator node
// (unsimplified) when its operand is no matrix literal.
struct delExpansion {
  Expr Result;
  // Whether Result is the component form, to be evaluated; a kept node is
  // final.
  bool Evaluate = false;
};

class delBuilder {
 public:
  // The first three children of the node are its coordinates. They must be symbols, because
  // evalDel uses their values as codes to delete definitions.
  delBuilder(MemoryContext& ctx, Expr node) : ctx_(ctx), node_(node) {
    const Memory& m = ctx.Mem();
    for (int i = 0; i < 3; ++i) {
      x_[i] = m.Child(node, i);
      util::Assert(x_[i].Type == ExprType::Symbol, "");
    }
  }

  Expr coordinate(int i) const { return x_[i]; }

  // a is the left operand of DotVxl and is an empty expression for the other kinds, which do not
  // read it.
  delExpansion expand(Expr a, Expr f) {
    switch (node_.Type) {
      case ExprType::Vxl: {
        const Expr g[] = {d(0, f), d(1, f), d(2, f)};
        return component(ctx_.Vec(g));
      }
      case ExprType::VxlDot: {
        if (f.Type != ExprType::Mat) return kept(ctx_->VxlDot(x_[0], x_[1], x_[2], f));
        const ExprList F = vector(f);
        return component(ctx_.Add({d(0, F[0]), d(1, F[1]), d(2, F[2])}));
      }
      case ExprType::VxlCrs: {
        if (f.Type != ExprType::Mat) return kept(ctx_->VxlCrs(x_[0], x_[1], x_[2], f));
        const ExprList F = vector(f);
        Expr rows[3];
        for (int r = 0; r < 3; ++r) {
          const curlRow& q = kCurl[r];
          const Expr first = d(q.c1, F[q.i1]);
          rows[r] = ctx_->Sub(first, d(q.c2, F[q.i2]));
        }
        return component(ctx_.Vec(rows));
      }
      case ExprType::DotVxl: {
        if (a.Type != ExprType::Mat) return kept(ctx_->DotVxl(x_[0], x_[1], x_[2], a, f));
        const ExprList A = vector(a);
        Expr terms[3];
        // f is differentiated whole, not element by element, so it needs no literal check here;
        // only A is read by component.
        for (int i = 0; i < 3; ++i) terms[i] = ctx_->SclMul(A[i], d(i, f));
        return component(ctx_.MatAddL(terms));
      }
      case ExprType::Vxl2Scl:
        return component(laplacian(f));
      case ExprType::Vxl2Vec: {
        if (f.Type != ExprType::Mat) return kept(ctx_->Vxl2Vec(x_[0], x_[1], x_[2], f));
        const ExprList F = ctx_->List(f);
        // The result is a column with one entry per element of f, so the length is checked before
        // the sums are built.
        if (F.size() > kMaxMatrixSide) ctx_.Error1(ErrorType::NotDifferentiable, node_);
        std::vector<Expr> sums;
        sums.reserve(F.size());
        for (const Expr e : F) sums.push_back(laplacian(e));
        return component(ctx_.Vec(sums));
      }
      default:
        util::Panic("invalid argument");
    }
  }

 private:
  // d g / d x_i as a raw first derivative.
  Expr d(int i, Expr g) { return ctx_->Diff2(x_[i], g); }
  // Second derivatives are nested first derivatives, left for the later evaluation to carry out.
  Expr laplacian(Expr g) {
    const Expr dxx = d(0, d(0, g));
    const Expr dyy = d(1, d(1, g));
    return ctx_.Add({dxx, dyy, d(2, d(2, g))});
  }
  // The elements of a vector literal, which needs the three components.
  ExprList vector(Expr m) {
    const ExprList elements = ctx_->List(m);
    // Callers index elements 0 to 2 without a check of their own. A longer literal passes, and its
    // further elements are not read.
    if (elements.size() < 3) ctx_.Error1(ErrorType::NotDifferentiable, node_);
    return elements;
  }
  static delExpansion component(Expr x) { return {x, true}; }
  static delExpansion kept(Expr x) { return {x, false}; }

  MemoryContext& ctx_;
  Expr node_;
  Expr x_[3];
};

}  // namespace

Expr evalDel(MemoryContext& ctx, Expr x, const Definitions& defs) {
  delBuilder builder(ctx, x);
  Definitions reduced = defs;
  // Deleted yields a new map, so defs keeps the coordinates' definitions for the final evaluation.
  for (int i = 0; i < 3; ++i) reduced = reduced.Deleted(builder.coordinate(i).Value);
  const ExprList operands = ctx->Operands(x);
  // A is not differentiated, so coordinates inside it may take their defined values straight away,
  // unlike those in the field.
  const Expr a = x.Type == ExprType::DotVxl ? eval1(ctx, operands[3], defs) : Expr{};
  const Expr f = eval1(ctx, operands.back(), reduced);
  const delExpansion out = builder.expand(a, f);
  // With x := 3 and the field x², the field stays x² above, and its derivative by x becomes 6
  // here. Substituting 3 earlier would have left a constant with derivative 0.
  return out.Evaluate ? eval1(ctx, out.Result, defs) : out.Result;
}

}  // namespace ng
