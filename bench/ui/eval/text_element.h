#pragma once
// An element of a request, from the text form of its expression.

#include <memory>
#include <string>

#include "ui/eval/response.h"
#include "ui/expr/expr_text.h"

namespace bench_ui {

inline ui::ElementP TextElement(const std::string& text) {
  auto e = std::make_shared<ui::Element>();
  e->Expr = ui::ParseExpr(text).value;
  return e;
}

}  // namespace bench_ui
