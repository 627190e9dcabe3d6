#pragma once
// Runs the typed-input grammar as the popup does and prints the outcome.

#include <ostream>
#include <string>
#include <string_view>

#include "ui/expr/expr_text.h"
#include "ui/input/expr_input.h"

namespace input_testing {

inline ui::inputRootRule rootOf(int method) {
  switch (method) {
    case 1:
      return ui::inputFixedVarRootP;
    case 2:
      return ui::inputVarNameRootP;
    case 3:
      return ui::inputStandaloneUnitRootP;
    default:
      return ui::inputGenericRootP;
  }
}

struct outcome {
  std::string tree;  // the text form, or "none"
  int n;
  bool ok;
  bool open;
  friend bool operator==(const outcome&, const outcome&) = default;
};

inline outcome read(int method, std::string_view text, ui::inputOptions opts = {},
                    ui::ExprP ref = nullptr) {
  const ui::inputResult r = ui::inputExpr(text, rootOf(method), std::move(ref), opts);
  return {r.expr ? ui::exprS(r.expr) : "none", r.n, r.ok, r.open};
}

// One case of a table: the options, the typed text and what it gives.
struct row {
  const char* name;
  ui::inputOptions opts;
  const char* text;
  outcome expected;
};

inline constexpr ui::inputOptions plain{};
inline constexpr ui::inputOptions bigDiv{true, false, false, false};
inline constexpr ui::inputOptions subscripts{false, true, false, false};
inline constexpr ui::inputOptions locked{false, false, true, false};
inline constexpr ui::inputOptions byEnclosure{false, false, false, true};

inline std::ostream& operator<<(std::ostream& out, const outcome& o) {
  return out << "{" << o.tree << ", n " << o.n << ", ok " << o.ok << ", open " << o.open << "}";
}

}  // namespace input_testing
