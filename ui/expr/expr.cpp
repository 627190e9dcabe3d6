/*
 * Builds the immutable nodes of the tree and walks them. The small constructors all go through
 * makeExpr, which together with makeStoredTextExpr is alone in being able to make the Token that
 * Expr's constructor asks for. The predicate searches recurse and so rely on trees staying within
 * kMaxExprDepth, while exprDepth keeps its own stack and can measure a tree beyond that limit.
 */
#include "ui/expr/expr.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "ui/expr/expr_text.h"
#include "util/panic.h"

namespace ui {

bool variadic(ExprType t) {
  switch (t) {
    case ExprType::Sheet:
    case ExprType::Sum:
    case ExprType::Product:
    case ExprType::List:
    case ExprType::Matrix:
      return true;
    default:
      return false;
  }
}

// Takes the fields as given: the number of children, which of them may be null and a fitting
// rowSize are for the caller to get right.
ExprP makeExpr(ExprType type, std::string content, std::int32_t rowSize,
               std::vector<ExprP> children) {
  return std::make_shared<const Expr>(Expr::Token(), type, std::move(content), rowSize,
                                      std::move(children));
}

// The new node shares shape's children but has its own address, so nothing keyed on shape applies
// to it.
ExprP makeStoredTextExpr(const Expr& shape, std::string text) {
  return std::make_shared<const Expr>(Expr::Token(), shape.type, shape.content, shape.rowSize,
                                      shape.children,
                                      std::make_shared<const std::string>(std::move(text)));
}

// Each call gives a new node: with one shared blank, two blanks of a tree would be the same key in
// every map keyed by identity.
ExprP ExprBlank() {
  return makeExpr(ExprType::Blank, {}, 0, {});
}

ExprP Expr0(ExprType type, std::string content) {
  return makeExpr(type, std::move(content), 0, {});
}

ExprP Expr1(ExprType type, ExprP a) {
  return makeExpr(type, {}, 0, {std::move(a)});
}

ExprP Expr2(ExprType type, ExprP a, ExprP b) {
  return makeExpr(type, {}, 0, {std::move(a), std::move(b)});
}

ExprP Expr3(ExprType type, ExprP a, ExprP b, ExprP c) {
  return makeExpr(type, {}, 0, {std::move(a), std::move(b), std::move(c)});
}

ExprP ExprL(ExprType type, std::vector<ExprP> children) {
  if (children.empty()) util::Panic("invalid argument");
  if (children.size() == 1) return std::move(children.front());
  return makeExpr(type, {}, 0, std::move(children));
}

ExprP ExprMatrix(std::int32_t rowSize, std::vector<ExprP> elements) {
  return makeExpr(ExprType::Matrix, {}, rowSize, std::move(elements));
}

ExprP ExprF1(std::string name, ExprP argument) {
  return makeExpr(ExprType::Function, std::move(name), 0, {std::move(argument)});
}

ExprP ExprF2(std::string name, ExprP a, ExprP b) {
  return makeExpr(ExprType::Function, std::move(name), 0, {std::move(a), std::move(b)});
}

ExprP ExprR(std::string sign, ExprP left, ExprP right) {
  return makeExpr(ExprType::Equation, std::move(sign), 0, {std::move(left), std::move(right)});
}

// Each stack entry pairs a node with the number of compound levels around it. For a sheet holding
// Sum(1, Negation(x)), the sheet passes on 0, the sum becomes 1, the negation 2, and x is skipped
// as a leaf, so the result is 2. Raw pointers are enough because e keeps the tree alive.
int exprDepth(const ExprP& e) {
  int deepest = 0;
  std::vector<std::pair<const Expr*, int>> stack;
  if (e) stack.emplace_back(e.get(), 0);
  while (!stack.empty()) {
    const auto [n, above] = stack.back();
    stack.pop_back();
    if (n->children.empty()) continue;
    const int depth = n->type == ExprType::Sheet ? above : above + 1;
    deepest = std::max(deepest, depth);
    for (const ExprP& c : n->children) {
      if (c) stack.emplace_back(c.get(), depth);
    }
  }
  return deepest;
}

namespace {

// The first node in pre-order for which pred holds, or null.
ExprP findFirst(const ExprP& e, const ExprPredicate& pred) {
  if (pred(e)) return e;
  for (const ExprP& c : e->children) {
    if (!c) continue;
    if (ExprP hit = findFirst(c, pred)) return hit;
  }
  return nullptr;
}

// Keeps the first match in found and clears unique at a second one. Matches are counted by place,
// so one node shared at two places counts twice.
struct exactlyOne {
  const ExprPredicate& pred;
  ExprP found;
  bool unique = true;

  void visit(const ExprP& e) {
    if (pred(e)) {
      if (found) {
        unique = false;
      } else {
        found = e;
      }
      return;
    }
    for (const ExprP& c : e->children) {
      // Testing unique here ends the walk early once a second match has settled the answer.
      if (c && unique) visit(c);
    }
  }
};

}  // namespace

bool ExistsInExpr(const ExprP& root, const ExprPredicate& pred) {
  util::Assert(root != nullptr, "invalid argument");
  return findFirst(root, pred) != nullptr;
}

ExprP FindInExpr(const ExprP& root, const ExprPredicate& pred) {
  util::Assert(root != nullptr, "invalid argument");
  return findFirst(root, pred);
}

ExprP FindExactlyOneInExpr(const ExprP& root, const ExprPredicate& pred) {
  util::Assert(root != nullptr, "invalid argument");
  exactlyOne search{pred, nullptr};
  search.visit(root);
  return search.unique ? search.found : nullptr;
}

std::string String(const ExprP& e) {
  return exprS(e);
}

std::ostream& operator<<(std::ostream& out, const ExprP& e) {
  return out << exprS(e);
}

}  // namespace ui
