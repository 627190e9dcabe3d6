#pragma once
// The editor's expression tree: immutable nodes of 29 kinds, shared by
// pointer. A node is never changed once built; an edit builds new nodes along
// the path from the change to the root and reuses every other subtree.
//
// Identity (the address) is what the rest of the system keys on: the data
// map, the node map, the line cache and the evaluator's cache. A map keyed by
// identity must hold its key's ExprP, as a freed node's address is reused and
// would give stale hits. Nodes hold no mutable state, so the evaluation worker
// reads them without locks.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The node kinds; the numbers are part of the text form's contract.
enum class ExprType : std::int32_t {
  Blank = 0,           // a place still to be filled
  Sheet = 1,           // the worksheet: the lines, at least 2; only ever the root
  Number = 2,          // content: ASCII digits
  Quantity = 3,        // content: the quantity text ("$1.5$m,1,1")
  Symbol = 4,          // content: ASCII letters (Greek letters by name)
  Fraction = 5,        // numerator, denominator
  Scripts = 6,         // base, subscript, superscript (one of the two may be absent)
  Radical = 7,         // index (absent: square root), radicand
  Negation = 8,        // operand
  Sum = 9,             // terms, at least 2
  Product = 10,        // factors, at least 2
  List = 11,           // items, at least 2
  Matrix = 12,         // elements row by row; rowSize is the number of columns
  Equation = 13,       // content "="; left, right
  VectorProduct = 14,  // content "⋅" or "×"; left, right
  Substitution = 15,   // the substitution, the expression it applies to
  Function = 16,       // content: the name; see FunctionArgument
  BigOperator = 17,    // "∑"/"∏": lower, upper, body; "lim": variable, target,
                       // body; "∫": lower, upper, variable, integrand
  Derivative = 18,     // "d" or "∂": variable, order (absent: first), operand
  Del = 19,            // "∇", "∇⋅", "∇×", "∇²": operand; "⋅∇": a, b of (a⋅∇)b
  Conjugate = 20,
  ConjugateTranspose = 21,
  Abs = 22,
  Norm = 23,
  Infinity = 24,
  ZeroMatrix = 25,
  UnitMatrix = 26,
  SuperPlus = 27,   // x⁺
  SuperMinus = 28,  // x⁻
};

inline constexpr int kExprTypeCount = 29;

// Sheets, sums, products, lists and matrices: their child count is not fixed.
bool variadic(ExprType t);

class Expr;
// A node, or absent (null) where the kind allows an absent child.
using ExprP = std::shared_ptr<const Expr>;

class Expr {
 public:
  // Only the constructors below make nodes.
  class Token {
    Token() = default;
    friend ExprP makeExpr(ExprType, std::string, std::int32_t, std::vector<ExprP>);
    friend ExprP makeStoredTextExpr(const Expr&, std::string);
  };
  Expr(Token, ExprType type, std::string content, std::int32_t rowSize, std::vector<ExprP> children,
       std::shared_ptr<const std::string> storedText = nullptr)
      : type(type),
        content(std::move(content)),
        rowSize(rowSize),
        children(std::move(children)),
        storedText(std::move(storedText)) {}

  const ExprType type;
  const std::string content;
  // The number of columns of a matrix; 0 for every other kind.
  const std::int32_t rowSize;
  // Operands in the kind's order; an entry is null where the kind allows it.
  const std::vector<ExprP> children;
  // Null except on the stand-in for a stored text this program cannot read (one
  // written by a newer program): that text, which the text form prints as it
  // stands, so that saving, copying and undoing keep it. An edit of the node
  // builds a new node without it: the user has replaced what it held.
  const std::shared_ptr<const std::string> storedText;
};

// The one maker of nodes: a node of exactly these fields.
ExprP makeExpr(ExprType type, std::string content, std::int32_t rowSize,
               std::vector<ExprP> children);
// A node of shape's fields that prints as text (see storedText).
ExprP makeStoredTextExpr(const Expr& shape, std::string text);

ExprP ExprBlank();
ExprP Expr0(ExprType type, std::string content);
ExprP Expr1(ExprType type, ExprP a);
ExprP Expr2(ExprType type, ExprP a, ExprP b);
ExprP Expr3(ExprType type, ExprP a, ExprP b, ExprP c);
// A node over the list; a list of one returns that element itself (so a sum
// of one term never exists) and an empty list is "invalid argument".
ExprP ExprL(ExprType type, std::vector<ExprP> children);
template <class... C>
ExprP ExprN(ExprType type, C... children) {
  return ExprL(type, std::vector<ExprP>{std::move(children)...});
}
// A matrix of rowSize columns over the elements, row by row.
ExprP ExprMatrix(std::int32_t rowSize, std::vector<ExprP> elements);
// Function applications: the argument alone, or a slot (may be absent) and
// the argument.
ExprP ExprF1(std::string name, ExprP argument);
ExprP ExprF2(std::string name, ExprP a, ExprP b);
// A relation: kind 13 with the sign ("=") as content.
ExprP ExprR(std::string sign, ExprP left, ExprP right);

// The deepest nesting of compound nodes a line may have. The text form reads
// no deeper and no edit builds deeper, so every walk of a tree (layout,
// painting, spoken text, printing, compiling) stays well inside the stack.
inline constexpr int kMaxExprDepth = 1000;

// The nesting of compound nodes in e, without recursion: 0 for a leaf or an
// absent node, one more than the deepest child for a compound node. A sheet
// adds no level: each line keeps to the limit by itself.
int exprDepth(const ExprP& e);

using ExprPredicate = std::function<bool(const ExprP&)>;

// Pre-order searches (a node before its children, children in order, absent
// children skipped); the root must be present.
bool ExistsInExpr(const ExprP& root, const ExprPredicate& pred);
ExprP FindInExpr(const ExprP& root, const ExprPredicate& pred);
// The only matching node, or null when there is none or several. The subtree
// of a match is not searched, so a match inside a match does not count.
ExprP FindExactlyOneInExpr(const ExprP& root, const ExprPredicate& pred);

// The text form (exprS); an absent node is ":".
std::string String(const ExprP& e);
std::ostream& operator<<(std::ostream& out, const ExprP& e);

}  // namespace ui
