#pragma once
// Editor symbols as engine symbols. A symbol node, or scripts of a symbol
// with a subscript, becomes one of:
//   - a named symbol: a name id with up to four one-digit subscripts in one
//     code; a subscript of symbols that are not integer-valued is part of
//     the name ("a_x", "a_x,y" for a with subscripts x, y);
//   - an indexed symbol a(n, ...) of 1 to 4 expression subscripts;
//   - the built-ins pi (-6) and the imaginary unit (-4, its letter from the
//     configuration).
// A subscript is read in that order: a multi-part name, digits, then
// expressions. Names are registered in the Element's scope as they are met.
//
// Symbol values: 0 is no symbol (after a recorded failure, or when the node
// is not of the form asked for, so that a caller can try another reading).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ng/store/expr.h"
#include "ng/symbols/symbol_config.h"
#include "ui/compile/compile_error.h"
#include "ui/compile/compile_tools.h"
#include "ui/expr/expr.h"

namespace ui {

// A symbol node, or scripts without superscript; 0 without failure for
// anything else.
std::int32_t compileSymbol(const ExprP& e, compileContext& c);
// When the base is a symbol: its name with the subscript as digits or as
// part of a multi-part name; else 0.
std::int32_t compileSymbol1(const ExprP& base, const ExprP& subscript, const ExprP& whole,
                            compileContext& c);
std::int32_t compileSymbol2(std::string_view name, const ExprP& nameNode, const ExprP& subscript,
                            const ExprP& whole, compileContext& c);

// Scripts without superscript as an indexed symbol (or a multi-part name);
// (0, false) for anything else.
std::pair<ng::Expr, bool> compileParamSymbol(const ExprP& e, compileContext& c);
// When the base is a symbol and a subscript is present: the indexed symbol
// and true, also when that recorded a failure (the expression is then 0).
std::pair<ng::Expr, bool> compileParamSymbol1(const ExprP& base, const ExprP& subscript,
                                              const ExprP& whole, compileContext& c);
ng::Expr compileParamSymbol2(std::string_view name, const ExprP& nameNode, const ExprP& subscript,
                             const ExprP& whole, compileContext& c);

// The multi-part name of the name and subscript, or 0 when the subscript is
// not one of names.
std::int32_t compileMultiSymbol(std::string_view name, const ExprP& subscript, const ExprP& whole,
                                compileContext& c);
// name + "_" + the subscript names joined by ",".
std::string multiSymbolName(std::string_view name, const std::vector<std::string>& names);
// The stored name "a_x,y" as scripts of a over the list x, y (over x alone
// for "a_x"); null for a name without "_".
ExprP decompileMultiSymbol(std::string_view text);

// (name id, built-in code): (0, -6) for pi and (0, -4) for the imaginary
// unit without subscript; else the id of the registered name; (0, 0) after
// recording a failure.
std::pair<ng::SymbolName32, std::int32_t> compileSymbolName(std::string_view name,
                                                            const ExprP& node, bool hasSubscript,
                                                            compileContext& c);
// Builtin function names and the radical words are no variable names.
bool checkSymbolName(std::string_view name);
// Whether some symbol of the tree has a name that checkSymbolName refuses.
// For the input popup, on the GUI thread.
bool hasInvalidSymbolName(const ExprP& e);

// The names of a multi-part subscript (one symbol, or a list of symbols none
// of them integer-valued), or empty. The variable options read their keys
// with it, without a configuration or an error record.
std::vector<std::string> checkMultiSymbolSubscript(const ExprP& subscript,
                                                   const ng::SymbolConfig* config,
                                                   compileError* error);
// One item's name, or empty: not a symbol, or integer-valued (then it is an
// index), or a reserved letter (recording ReservedSubscript when a record is
// given).
std::string checkMultiSymbolSubscriptItem(const ExprP& item, const ng::SymbolConfig* config,
                                          compileError* error);

}  // namespace ui
