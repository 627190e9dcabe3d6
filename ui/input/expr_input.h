#pragma once
// Typed input of the input-method popup: a line of plain text ("F = G m_1
// m_2/r^2") read into an editor expression by a backtracking grammar. The
// first successful reading wins even when a later alternative would read
// more. The popup learns only how many bytes were used and whether what is
// left is harmless: parse failures are never shown.
//
// Whatever is typed or pasted (any bytes, thousands of brackets) ends in a
// result: nesting deeper than 100 groups fails where it starts, and no tree
// deeper than the text form allows is built.

#include <cstdint>
#include <string_view>

#include "ui/expr/expr.h"
#include "util/parser.h"

namespace ui {

struct inputOptions {
  bool bigDiv = false;                // "/" binds more loosely than "+" and "-"
  bool preferSubscript = false;       // trailing digits are a subscript, not an exponent
  bool matrixLock = false;            // a single letter names a matrix unless "#" precedes it
  bool funcApplyByEnclosure = false;  // f(x) applies a plain name; nothing sets it
};

// What every rule of one reading sees: the expression "@" copies, and the
// options.
struct inputContext {
  ExprP ref;
  inputOptions opts;
};

struct inputResult {
  ExprP expr;          // none when nothing could be read
  std::int32_t n = 0;  // bytes of the text used, blanks after the last token included
  bool ok = false;     // read, and nothing but an open rest is left
  bool open = false;   // the rest (all of it on failure) is still being typed
};

// The root rule of an input method, made for one context.
using inputRootRule = util::Parser<ExprP> (*)(const inputContext&);

// Method 0, formulas: an expression, or a lone "-" as a negated blank.
util::Parser<ExprP> inputGenericRootP(const inputContext& ctx);
// Method 1, fixed variables: a symbol with an optional subscript, or "?".
util::Parser<ExprP> inputFixedVarRootP(const inputContext& ctx);
// Method 2, variable names: a symbol with an optional list of symbol
// subscripts, or "?".
util::Parser<ExprP> inputVarNameRootP(const inputContext& ctx);
// Method 3, units: "1" or unit parts, as a unit-only quantity; ignores the
// options.
util::Parser<ExprP> inputStandaloneUnitRootP(const inputContext& ctx);

// Items separated by ","; one item is itself, more a list. A "," whose item
// fails stays consumed.
util::Parser<ExprP> listP(util::Parser<ExprP> item);

// Reads the text with the root rule. Unmatched ")" are balanced by as many
// "(" put before the text; n counts bytes of the text itself.
inputResult inputExpr(std::string_view text, inputRootRule root, ExprP ref, bool bigDiv,
                      bool preferSubscript, bool matrixLock, bool funcApplyByEnclosure);
inline inputResult inputExpr(std::string_view text, inputRootRule root, ExprP ref,
                             const inputOptions& o) {
  return inputExpr(text, root, std::move(ref), o.bigDiv, o.preferSubscript, o.matrixLock,
                   o.funcApplyByEnclosure);
}

// Whether the text from byte `from` on is still being typed: empty once one
// trailing ",", "-", "|", "\"" or "#" and then all trailing "(" are dropped.
bool isOpen(std::string_view text, std::size_t from);

}  // namespace ui
