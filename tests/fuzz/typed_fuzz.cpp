// Typed input as the input popup reads it, with every input method and
// option: the first byte picks them (and whether "@" has a reference to
// copy), the rest is the typed text. What is read is an editor tree whose
// text form reads back, and the bytes used and the flags agree with the text.

#include <array>
#include <string>
#include <string_view>

#include "editor_text_check.h"
#include "fuzz_target.h"
#include "ui/expr/expr_text.h"
#include "ui/input/expr_input.h"
#include "util/panic.h"

namespace fuzz {

namespace {

constexpr std::array<ui::inputRootRule, 4> kMethods = {
    ui::inputGenericRootP, ui::inputFixedVarRootP, ui::inputVarNameRootP,
    ui::inputStandaloneUnitRootP};

// A selection of the editor: scripts, a fraction, a quantity.
ui::ExprP reference() {
  return ui::ParseExpr("(+ (# x 1 2) (/ a $9.8$m,1,1))").value;
}

std::string shown(std::string_view text, const ui::inputResult& r) {
  return "\"" + std::string(text) + "\" (n " + std::to_string(r.n) + ", ok " +
         std::to_string(r.ok) + ", open " + std::to_string(r.open) + ")";
}

}  // namespace

int TypedInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const ui::inputOptions opts{.bigDiv = (pick & 0x04) != 0,
                              .preferSubscript = (pick & 0x08) != 0,
                              .matrixLock = (pick & 0x10) != 0,
                              .funcApplyByEnclosure = (pick & 0x20) != 0};
  try {
    const ui::ExprP ref = (pick & 0x40) != 0 ? reference() : nullptr;
    const ui::inputResult r = ui::inputExpr(text, kMethods[pick & 3], ref, opts);
    if (!r.expr) {
      if (r.n != 0 || r.ok || r.open != ui::isOpen(text, 0))
        Fail("nothing read, yet " + shown(text, r));
      return 0;
    }
    if (r.n <= 0 || static_cast<std::size_t>(r.n) > text.size())
      Fail("bytes used out of the text: " + shown(text, r));
    if (r.open != ui::isOpen(text, static_cast<std::size_t>(r.n)) || r.ok != r.open)
      Fail("flags disagree with the rest: " + shown(text, r));
    CheckTextForm(r.expr, "typed input " + shown(text, r));
  } catch (const util::ProgrammingError& e) {
    Fail(std::string("programming error: ") + e.what() + " on \"" + std::string(text) + "\"");
  }
  return 0;
}

}  // namespace fuzz
