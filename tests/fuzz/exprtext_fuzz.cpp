// The editor's text form on any text, as documents, the clipboard and crash
// records hand it over: reading never stops the program, and a tree that
// reads prints to a text that reads back as the same tree, printed the same.

#include <string>
#include <string_view>

#include "editor_text_check.h"
#include "fuzz_target.h"
#include "ui/expr/expr_text.h"
#include "util/panic.h"

namespace fuzz {

void CheckTextForm(const ui::ExprP& tree, std::string_view from) {
  const std::string printed = ui::exprS(tree);
  const util::Result<ui::ExprP> back = ui::ParseExpr(printed);
  if (back.err) {
    Fail("the text form of a tree from " + std::string(from) +
         " does not read back: " + printed + " (" + back.err->Error() + ")");
  }
  const std::string again = ui::exprS(back.value);
  if (again != printed) Fail("the text form " + printed + " reads back as " + again);
  // The deep copy of "@" and of the clipboard goes the same way.
  if (tree && ui::exprS(ui::CloneExpr(tree)) != printed) Fail("a copy of " + printed + " differs");
}

int EditorText(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const util::Result<ui::ExprP> read = ui::ParseExpr(text);
    if (!read.err) CheckTextForm(read.value, "the text form");
  } catch (const util::ProgrammingError& e) {
    Fail(std::string("programming error: ") + e.what());
  }
  return 0;
}

}  // namespace fuzz
