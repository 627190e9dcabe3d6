#include "ui/expr/expr_json.h"

#include <nlohmann/json.hpp>

#include "ui/expr/expr_text.h"
#include "util/json_string.h"
#include "util/trace_line.h"

namespace ui {

ExprP UnreadableExpr(const std::string& operatorWord) {
  // Made from its text form, so that it reads back as it is written: a copy
  // or a save under another name keeps it.
  util::Result<ExprP> marker = ParseExpr("(fn!" + operatorWord + " : : ?)");
  if (marker.err || !marker.value) return ExprBlank();
  return marker.value;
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
