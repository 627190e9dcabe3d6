#include "ui/compile/compile_rules.h"

namespace ui {

ng::Expr translateOperator(const ExprP&, compileContext& c) {
  c.throw_(compileErrorType::Unsupported);
  return ng::Expr::Integer(0);
}

}  // namespace ui
