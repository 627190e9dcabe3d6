#include "ui/expr/expr_json.h"

#include <nlohmann/json.hpp>

#include "ui/expr/expr_lang.h"
#include "ui/expr/expr_text.h"
#include "util/json_string.h"
#include "util/trace_line.h"

namespace ui {

ExprP UnreadableExpr(const std::string& operatorWord) {
  if (operatorWord.empty() || builtinFunctions().contains(operatorWord)) return ExprBlank();
  return ExprF1(operatorWord, ExprBlank());
}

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
    util::WriteTraceLine("warning: " + unknown->Error());
    if (context) context->replacedFields.push_back(unknown->Name);
    *target = UnreadableExpr(unknown->Name);
    return nullptr;
  }
  *target = parsed.value ? std::move(parsed.value) : ExprBlank();
  return nullptr;
}

}  // namespace ui
