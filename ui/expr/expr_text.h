#pragma once
// The text form of editor trees: a parenthesised prefix form with one operator
// word per compound node, ‹(+ (# x : 2) 1)› for x² + 1. It is how documents,
// the clipboard and crash records store trees, and how trees are deep-copied.
//
// Atoms: ":" (an absent child), a run of ASCII letters (symbol), a run of
// digits (number), a quantity text, "?" (blank), "'inf", "'zero", "'unit".
// Compound nodes: "(", the operator word, the children, ")".

#include <string>
#include <string_view>

#include "ui/expr/expr.h"
#include "util/error.h"
#include "util/parser.h"

namespace ui {

// The failure of an operator word that names nothing; its text is
// "unknown operator: '<word>'". Document reading looks for it.
class UnknownOperatorError final : public util::Failure {
 public:
  explicit UnknownOperatorError(std::string name) : Name(std::move(name)) {}
  std::string Error() const override { return "unknown operator: '" + Name + "'"; }

  const std::string Name;
};

// The canonical text. A stand-in for a stored text this program cannot
// read (Expr::storedText) prints that text as it stands. A tree that breaks
// the node invariants so badly that it has no name is a programming error.
std::string exprS(const ExprP& e);

// The whole text, blanks around it allowed; the failure is a ParserError.
// Nesting deeper than kMaxExprDepth is refused ("nesting deeper than 1000").
// ‹:› alone gives an absent tree without failure.
util::Result<ExprP> ParseExpr(std::string_view text);

// A deep copy made of new nodes (the text form printed and parsed back;
// node by node where the tree holds a stand-in, whose text does not read
// back).
ExprP CloneExpr(const ExprP& e);

// "?" as a new blank node.
const util::Parser<ExprP>& blankP();

}  // namespace ui
