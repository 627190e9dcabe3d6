/*
 * Rewrites a del operator node in raw first derivatives by its three coordinates; nothing is
 * differentiated here. expandDel makes a delBuilder for one node, whose constructor reads the
 * coordinates and whose expand picks the form by node type. The result is marked by component as
 * still to be evaluated, or by kept as the operator rebuilt over its evaluated operands because a
 * needed matrix literal is absent.
 */
#include "ng/del_eval.h"

#include <vector>

#include "util/panic.h"

namespace ng {

namespace {

// The curl's rows: d_{c1} F_{i1} - d_{c2} F_{i2}.
struct curlRow {
  int c1, i1, c2, i2;
};
// Row 0 reads d_y F_z - d_z F_y; the other two follow by cyclic shift of the indices.
constexpr curlRow kCurl[3] = {{1, 2, 2, 1}, {2, 0, 0, 2}, {0, 1, 1, 0}};

class delBuilder {
 public:
  delBuilder(MemoryContext& ctx, Expr node) : ctx_(ctx), node_(node) {
    const auto c = delCoordinates(ctx, node);
    for (int i = 0; i < 3; ++i) x_[i] = Expr::Symbol(c[i]);
  }

  DelExpansion expand(Expr a, Expr f) {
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
          // Named so that this node is built before the second one: C++ leaves the order of
          // evaluating call arguments open.
          const Expr first = d(q.c1, F[q.i1]);
          rows[r] = ctx_->Sub(first, d(q.c2, F[q.i2]));
        }
        return component(ctx_.Vec(rows));
      }
      case ExprType::DotVxl: {
        if (a.Type != ExprType::Mat) return kept(ctx_->DotVxl(x_[0], x_[1], x_[2], a, f));
        const ExprList A = vector(a);
        Expr terms[3];
        for (int i = 0; i < 3; ++i) terms[i] = ctx_->SclMul(A[i], d(i, f));
        // The derivative is taken of f as a whole, so only a has to be a matrix literal here.
        return component(ctx_.MatAddL(terms));
      }
      case ExprType::Vxl2Scl:
        return component(laplacian(f));
      case ExprType::Vxl2Vec: {
        if (f.Type != ExprType::Mat) return kept(ctx_->Vxl2Vec(x_[0], x_[1], x_[2], f));
        // List and not vector(): this Laplacian goes element by element, so a literal of fewer
        // than three elements is accepted too.
        const ExprList F = ctx_->List(f);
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
  Expr laplacian(Expr g) {
    const Expr dxx = d(0, d(0, g));
    const Expr dyy = d(1, d(1, g));
    return ctx_.Add({dxx, dyy, d(2, d(2, g))});
  }
  // The elements of a vector literal, which needs the three components.
  ExprList vector(Expr m) {
    const ExprList elements = ctx_->List(m);
    // Elements past the third pass this check, and the callers do not read them.
    if (elements.size() < 3) ctx_.Error1(ErrorType::NotDifferentiable, node_);
    return elements;
  }
  static DelExpansion component(Expr x) { return {x, true}; }
  static DelExpansion kept(Expr x) { return {x, false}; }

  MemoryContext& ctx_;
  Expr node_;
  Expr x_[3];
};

}  // namespace

std::array<std::int32_t, 3> delCoordinates(const MemoryContext& ctx, Expr node) {
  const Memory& m = ctx.Mem();
  std::array<std::int32_t, 3> out;
  for (int i = 0; i < 3; ++i) {
    const Expr c = m.Child(node, i);
    util::Assert(c.Type == ExprType::Symbol, "");
    out[i] = c.Value;
  }
  return out;
}

DelExpansion expandDel(MemoryContext& ctx, Expr node, Expr a, Expr f) {
  return delBuilder(ctx, node).expand(a, f);
}

}  // namespace ng
