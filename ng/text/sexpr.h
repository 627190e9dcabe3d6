#pragma once
// A text form of engine expressions as S-expressions, read and written for
// engine tables and the engine's command-line driver:
//
//   (Add x (Mul 2 y))      (Pow x (Div 1 2))      (Mat [a b] [c d])
//
// Grammar (blanks separate tokens; ";" starts a comment to the end of line):
//
//   form    := atom | '(' head form* ')'
//   head    := kind ['!']           the names of ExprType ("Add", "Sin",
//                                   "Int4", ...), exactly as spelled there
//   atom    := leaf ['!']
//   leaf    := integer              -2147483647 to 2147483647: an integer node
//            | decimal              a dimensionless quantity symbol of that
//                                   exact value (with a point or an exponent:
//                                   1.5, 2e3, -0.25)
//            | 'e' | 'i' | 'pi'     the built-in constants
//            | '#' integer          a symbol of that raw code (#-50, #7)
//            | name ['_' digits]    a named symbol; 1 to 4 digits after the
//                                   last "_" are its subscripts, first first
//                                   (x_12 is x with subscripts 1, 2)
//   name    := bytes other than blanks ( ) [ ] " ; !, not starting with a
//              digit, "#", "+", "-" or "." | '"' text '"' (\" and \\ escaped)
//
// A "!" marks the node as simplified (flag 0x80). Kinds take their operands
// in cell order, with these forms:
//   (Mat [a b c] [d e f])   a matrix literal, one bracketed row per row
//   (SymN f x y)            a function symbol; SymN1 to SymN4 also accepted,
//                           the count checked; f is a name (or #id)
//   (FuncName f)            a bare function-name leaf
//   (Qty 9.8 m s^-2)        a quantity symbol of that value and unit: named
//                           units (ng/units/unit_table.h) with optional exponents
//                           n or n/d; (Qty 5) is dimensionless
// Add, Mul, MatAdd and MatMul need at least two operands. Expressions are
// built with the raw constructors, exactly as written: nothing is sorted or
// dropped.
//
// Declarations, read into a SymbolConfig before the symbol table is made:
//   (MatrixPrefix "M")
//   (Dimension v L T^-1)    bases L M T I Θ (or Th) N J, exponents n or n/d
//   (Depends x y z_0)       x depends on y and on z with one subscript place
//   (Range x real+)         x's range: invalid complex real integer real+
//                           integer+ real- integer- zero, (Matrix real 2 3),
//                           or the 16-bit code in hexadecimal (0x13)
//   (DefaultRange complex)  (DefaultMatrixRange (Matrix complex 3 3))
// In declarations the number of digits after "_" is the arity of the key;
// the digits themselves are not looked at.
//
// Text from outside the program (a user's line, a file) is read as Input,
// which also refuses what no compiled line holds and the engine never checks
// again: a variable operand (bound, differentiated or coordinate) that is
// not a name or an indexed name, an atom partial of anything but such an
// atom, a bare FuncName, and a "#" code that names no existing symbol (only
// e, i and pi among the built-in ones).
//
// Unreadable input gives an error value with the byte offset of the fault;
// nothing is appended to the arena for a form that fails to parse, and a
// form that fails to build may leave cells behind as garbage. Engine
// failures of the arena (its cell limit) are thrown as usual.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "ng/symbols/symbol_config.h"
#include "ng/symbols/symbol_context.h"
#include "ng/units/unit.h"

namespace ng {

struct SexprError {
  std::int32_t Offset = 0;  // byte offset in the text
  std::string Message;

  // "at <offset>: <message>"
  std::string Text() const;
};

// One form as written: an atom or a parenthesised or bracketed list.
struct Sexpr {
  enum class Shape : std::uint8_t { Atom, List, Row };
  Shape Form = Shape::Atom;
  // An atom's text without its quotes and escapes.
  std::string Text;
  bool Quoted = false;
  // A quoted atom's suffix ("_12", "!"), kept apart from its text.
  std::string Suffix;
  std::vector<Sexpr> Items;
  std::int32_t Offset = 0;
};

template <class T>
struct SexprResult {
  std::optional<T> Value;
  SexprError Error;

  bool Ok() const { return Value.has_value(); }
  static SexprResult Fail(std::int32_t offset, std::string message) {
    return SexprResult{std::nullopt, SexprError{offset, std::move(message)}};
  }
};

// The forms of a text, in order.
SexprResult<std::vector<Sexpr>> ParseSexprs(std::string_view text);

// The kind with that name (as spelled in ExprType), or none.
std::optional<ExprType> KindFromName(std::string_view name);
// The name of a kind; "?" for a value without a kind.
std::string_view KindName(ExprType type);

// Whether the form is a declaration (a list headed MatrixPrefix, Dimension,
// Depends, Range, DefaultRange or DefaultMatrixRange).
bool IsDeclaration(const Sexpr& form);
// Adds one declaration to the configuration.
std::optional<SexprError> ApplyDeclaration(const Sexpr& form, SymbolConfig& config);
// Parses a text of declarations only into the configuration.
std::optional<SexprError> ReadDeclarations(std::string_view text, SymbolConfig& config);

// Builds expressions in an arena, registering their names in a scope (New
// for unknown names, Lookup for known ones) and their quantities as the
// scope's quantity symbols.
enum class SexprSource : std::uint8_t { Table, Input };

class SexprReader {
 public:
  SexprReader(Memory& m, Scope& scope, SexprSource source = SexprSource::Table)
      : m_(m), scope_(scope), input_(source == SexprSource::Input) {}

  // Exactly one form.
  SexprResult<Expr> Read(std::string_view text);
  SexprResult<Expr> Build(const Sexpr& form);

 private:
  SexprResult<Expr> build(const Sexpr& form);
  SexprResult<Expr> buildAtom(const Sexpr& form);
  SexprResult<Expr> buildList(const Sexpr& form);
  SexprResult<std::int32_t> symbolCode(const Sexpr& form, std::string_view name,
                                       std::string_view subscripts);
  SexprResult<SymbolName32> nameId(const Sexpr& form);
  SexprResult<Quantity> quantity(const Sexpr& form);
  // The refusals of Input for a raw code and for the operands of a node.
  bool namesSymbol(std::int32_t code) const;
  std::optional<SexprError> checkOperands(ExprType type, std::span<const Sexpr> items,
                                          std::span<const Expr> operands) const;

  Memory& m_;
  Scope& scope_;
  bool input_;
};

struct PrintOptions {
  // Write "!" after simplified nodes.
  bool Flags = false;
};

// The text of an expression in the grammar above. Names come from the symbol
// table when one is given (else named symbols are written as #code), and so
// do the values of quantity symbols (written as #code when the table has no
// real finite value with a unit for them; units are written in the unit
// list's order). Reading the text back gives an
// equal expression, quantities becoming new quantity symbols of equal value.
std::string PrintExpr(const Memory& m, const SymbolContext* symbols, Expr x,
                      PrintOptions options = {});

}  // namespace ng
