#include "ui/compile/compile_const.h"

namespace ui {

std::optional<constBuilder> compileConst(const ExprP&, const ExprP&, compileContext&) {
  return std::nullopt;
}

}  // namespace ui
