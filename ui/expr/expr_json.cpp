#include "ui/expr/expr_json.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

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

namespace {

constexpr std::string_view kClipboardBlanks = " \t\r\n";

// The end of the form that starts at `at`: an atom, or a parenthesised form
// whose parentheses match; npos when it is not closed. No atom of the text
// form holds a parenthesis, so a form is found without reading its words.
std::size_t clipboardFormEnd(std::string_view t, std::size_t at) {
  if (t[at] != '(') {
    const std::size_t end = t.find_first_of(" \t\r\n()", at);
    return end == std::string_view::npos ? t.size() : end;
  }
  int depth = 0;
  for (std::size_t i = at; i < t.size(); ++i) {
    if (t[i] == '(') ++depth;
    if (t[i] == ')' && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

// Whether the text, blanks around it allowed, is exactly one form.
bool isOneClipboardForm(std::string_view t) {
  const std::size_t first = t.find_first_not_of(kClipboardBlanks);
  if (first == std::string_view::npos || t[first] == ')') return false;
  const std::size_t end = clipboardFormEnd(t, first);
  return end != std::string_view::npos &&
         t.find_first_not_of(kClipboardBlanks, end) == std::string_view::npos;
}

// Where the lines of a sheet text start: just after "(sheet", when the text
// begins with that word.
std::optional<std::size_t> sheetBody(std::string_view t) {
  constexpr std::string_view open = "(sheet";
  const std::size_t first = t.find_first_not_of(kClipboardBlanks);
  if (first == std::string_view::npos || t.substr(first, open.size()) != open) return std::nullopt;
  const std::size_t body = first + open.size();
  if (body < t.size() && t.find_first_of(" \t\r\n()", body) != body) return std::nullopt;
  return body;
}

// The text of each line of a sheet text as it stands; none when the sheet
// is not closed or is followed by more than blanks.
std::optional<std::vector<std::string_view>> sheetLineTexts(std::string_view t, std::size_t body) {
  std::vector<std::string_view> lines;
  std::size_t i = body;
  for (;;) {
    i = t.find_first_not_of(kClipboardBlanks, i);
    if (i == std::string_view::npos) return std::nullopt;
    if (t[i] == ')') break;
    const std::size_t end = clipboardFormEnd(t, i);
    if (end == std::string_view::npos) return std::nullopt;
    lines.push_back(t.substr(i, end - i));
    i = end;
  }
  if (t.find_first_not_of(kClipboardBlanks, i + 1) != std::string_view::npos) return std::nullopt;
  return lines;
}

util::Err notAClipboardForm() {
  return util::MakeError("the text is not one expression");
}

}  // namespace

util::Result<ExprP> ReadClipboardExpr(std::string_view text) {
  std::string unknown;
  util::Result<ExprP> whole = ReadStoredExpr(text, &unknown);
  if (whole.err || unknown.empty()) return whole;
  const std::optional<std::size_t> body = sheetBody(text);
  if (!body) {
    if (!isOneClipboardForm(text)) return {nullptr, notAClipboardForm()};
    return whole;
  }
  const std::optional<std::vector<std::string_view>> texts = sheetLineTexts(text, *body);
  if (!texts) return {nullptr, notAClipboardForm()};
  std::vector<ExprP> lines;
  for (const std::string_view line : *texts) {
    util::Result<ExprP> read = ReadStoredExpr(line, nullptr);
    if (read.err) return read;
    // What the whole text's reading refuses in a sheet.
    if (!read.value || read.value->type == ExprType::Sheet) {
      return {nullptr, util::MakeError("a line of a sheet is absent or a sheet")};
    }
    lines.push_back(std::move(read.value));
  }
  if (lines.size() < 2) return {nullptr, util::MakeError("a sheet of fewer than 2 lines")};
  return {makeExpr(ExprType::Sheet, {}, 0, std::move(lines)), nullptr};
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
