#include "ui/expr/expr_json.h"

#include <nlohmann/json.hpp>

#include "ui/expr/expr_text.h"
#include "util/json_string.h"
#include "util/trace_line.h"

namespace ui {

ExprP UnreadableExpr(const std::string& operatorWord, std::string storedText) {
  util::Result<ExprP> shape = ParseExpr("(fn!" + operatorWord + " : : ?)");
  const ExprP shown = shape.err || !shape.value ? ExprBlank() : shape.value;
  return makeStoredTextExpr(*shown, std::move(storedText));
}

util::Result<ExprP> ReadStoredExpr(std::string_view text, std::string* unknownWord) {
  util::Result<ExprP> parsed = ParseExpr(text);
  if (!parsed.err) return parsed;
  auto unknown = util::FindCause<UnknownOperatorError>(parsed.err);
  if (!unknown) return parsed;
  if (unknownWord) *unknownWord = unknown->Name;
  return {UnreadableExpr(unknown->Name, std::string(text)), nullptr};
}

void MarshalJSONTo(const ExprP& e, nlohmann::json& out) {
  out = exprS(e);
}

util::Err UnmarshalJSONFrom(const nlohmann::json& in, ExprP* target, ExprReadContext* context) {
  util::Result<std::string> text = util::JsonString(in);
  if (text.err) return text.err;
  std::string unknown;
  util::Result<ExprP> read = ReadStoredExpr(text.value, &unknown);
  if (read.err) return read.err;
  if (!unknown.empty()) {
    util::WriteTraceLine("warning: " + UnknownOperatorError(unknown).Error());
    if (context) context->replacedFields.push_back(unknown);
  }
  *target = read.value ? std::move(read.value) : ExprBlank();
  return nullptr;
}

}  // namespace ui
