#include "ui/expr/expr_json.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "ui/expr/expr_text.h"
#include "util/json_string.h"

namespace ui {

void MarshalJSONTo(const ExprP& e, nlohmann::json& out) {
  out = exprS(e);
}

util::Err UnmarshalJSONFrom(const nlohmann::json& in, ExprP* target, ExprReadContext* context) {
  util::Result<std::string> text = util::JsonString(in);
  if (text.err) return text.err;
  util::Result<ExprP> parsed = ParseExpr(text.value);
  if (parsed.err) {
    auto unknown = util::FindCause<UnknownOperatorError>(parsed.err);
    if (!unknown) return parsed.err;
    std::cerr << "warning: " << unknown->Error() << '\n';
    if (context) context->replacedFields.push_back(unknown->Name);
    *target = ExprBlank();
    return nullptr;
  }
  *target = parsed.value ? std::move(parsed.value) : ExprBlank();
  return nullptr;
}

}  // namespace ui
