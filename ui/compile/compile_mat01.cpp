#include "ui/compile/compile_mat01.h"

#include <string>

#include "ng/store/matchers.h"
#include "util/panic.h"

namespace ui {

namespace {

bool isNumber(const ExprP& e) {
  return e->type == ExprType::Number;
}

ExprP numberNode(int n) {
  return Expr0(ExprType::Number, std::to_string(n));
}

// The literal of a size the engine may refuse (more than 10 rows or columns).
std::pair<ng::Expr, bool> built(std::pair<ng::Expr, bool> literal, compileContext& c) {
  if (literal.second) return literal;
  c.throw_(compileErrorType::MatrixTooLarge);
  return {ng::Expr::Integer(0), false};
}

}  // namespace

std::pair<ng::Expr, bool> compileSpecialMatrix(const ExprP& leaf, const ExprP& subscript,
                                               compileContext& c) {
  const std::pair<ng::Expr, bool> none{ng::Expr::Integer(0), false};
  if (leaf->type == ExprType::ZeroMatrix) {
    std::int32_t rows = 3, cols = 1;
    // A lone 4 is taken by the first reader and leaves cols at 1, giving 4 × 1. A list fails there
    // without touching rows and goes to the second, so 2, 5 gives 2 × 5.
    if (!getSpecialMatrixSize1(subscript, rows, c) &&
        !getSpecialMatrixSize2(subscript, rows, cols, c)) {
      c.error.throw1(compileErrorType::InvalidMatrixSize, subscript);
      return none;
    }
    // A list such as 0, 5 passes the size test but is no matrix.
    if (rows == 0 || cols == 0) {
      c.error.throw1(compileErrorType::InvalidMatrixSize, subscript);
      return none;
    }
    return built(c.memory.MatZero(rows, cols), c);
  }
  if (leaf->type == ExprType::UnitMatrix) {
    std::int32_t rows = 3, cols = 3;
    if (!getSpecialMatrixSize2(subscript, rows, cols, c)) {
      c.error.throw1(compileErrorType::InvalidMatrixSize, subscript);
      return none;
    }
    // No zero test is needed in this branch: the size reader refuses two numbers both below 2, so
    // equal ones are at least 2.
    if (rows != cols) {
      c.error.throw1(compileErrorType::InvalidSquareMatrixSize, subscript);
      return none;
    }
    return built(c.memory.MatOne(rows), c);
  }
  return none;
}

bool getSpecialMatrixSize1(const ExprP& subscript, std::int32_t& rows, compileContext& c) {
  if (subscript == nullptr) return true;
  if (!isNumber(subscript)) return false;
  std::int32_t n = 0;
  if (!compileNumber2(subscript->content, n, c) || n <= 1) return false;
  rows = n;
  return true;
}

bool getSpecialMatrixSize2(const ExprP& subscript, std::int32_t& rows, std::int32_t& cols,
                           compileContext& c) {
  if (subscript == nullptr) return true;
  if (subscript->type != ExprType::List || subscript->children.size() != 2 ||
      !isNumber(subscript->children[0]) || !isNumber(subscript->children[1])) {
    return false;
  }
  // Both numbers are read into locals first, so a failure in the second leaves the caller's
  // defaults whole.
  std::int32_t r = 0, k = 0;
  if (!compileNumber2(subscript->children[0]->content, r, c) ||
      !compileNumber2(subscript->children[1]->content, k, c)) {
    return false;
  }
  // 1, 4 is a row and 4, 1 a column, so both pass; 1, 1 does not.
  if (r < 2 && k < 2) return false;
  rows = r;
  cols = k;
  return true;
}

ExprP decompileSpecialMatrix(ng::Expr m, const decompileContext& c) {
  const bool zero = ng::IsMatZero(c.memory, m);
  if (!zero && !ng::IsMatOne(c.memory, m)) return nullptr;
  if (m.Size >= 0) util::Panic("invalid argument");
  const auto [rows, cols] = ng::Memory::Size2(m);
  ExprP leaf = Expr0(zero ? ExprType::ZeroMatrix : ExprType::UnitMatrix, {});
  const int defaultCols = zero ? 1 : 3;
  if (rows == 3 && cols == defaultCols) return leaf;
  // A 4 × 1 zero matrix gets the single number 4. A 3 × 3 zero matrix needs the list 3, 3, because
  // its bare leaf means 3 × 1.
  ExprP size = zero && cols == 1 ? numberNode(rows)
                                 : Expr2(ExprType::List, numberNode(rows), numberNode(cols));
  return Expr3(ExprType::Scripts, std::move(leaf), std::move(size), nullptr);
}

}  // namespace ui
