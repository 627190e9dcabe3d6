/*
 * Keeps one failure per compilation: the first recorded code stays, and later calls to the guarded
 * recorders do nothing. The recorders pass their work down to throwL, or to the quantity record's
 * throw1, where code and nodes are stored. The two blank recorders bypass that guard by resetting
 * the record first, so they win over whatever came before.
 */
#include "ui/compile/compile_error.h"

#include <utility>

namespace ui {

void quantityCompileError::throw1(quantityCompileErrorType code, std::string key) {
  if (failed()) return;
  type = code;
  unitKey = std::move(key);
}

void quantityCompileError::throw_(quantityCompileErrorType code) {
  throw1(code, {});
}

void compileError::throwL(compileErrorType code, std::vector<ExprP> nodes) {
  if (failed()) return;
  type = code;
  expr = std::move(nodes);
}

void compileError::throw1(compileErrorType code, ExprP node) {
  if (failed()) return;
  throwL(code, {std::move(node)});
}

void compileError::throw0(compileErrorType code) {
  throwL(code, {});
}

void compileError::throwQuantityError(const quantityCompileError& q, ExprP node) {
  // This test can't be left to throw1: it would keep an earlier code, yet the assignment after it
  // would still put this quantity's details beside that code.
  if (failed()) return;
  throw1(compileErrorType::Quantity, std::move(node));
  quantityError = q;
}

void compileError::throwRangeError(ng::RangeError r, ExprP node) {
  if (failed()) return;
  throw1(compileErrorType::Range, std::move(node));
  rangeError = std::move(r);
}

void compileError::throwDimensionError(ng::DimensionError d, ExprP node) {
  if (failed()) return;
  throw1(compileErrorType::Dimension, std::move(node));
  dimensionError = std::move(d);
}

// A replaced failure leaves no details behind for the message to misread.
void compileError::throwBlankError(ExprP blank) {
  *this = compileError{};
  type = compileErrorType::Blank;
  expr = {std::move(blank)};
}

void compileError::throwBlankExtraVarError(bool allBlank) {
  *this = compileError{};
  type = allBlank ? compileErrorType::AllExtraVarsBlank : compileErrorType::SomeExtraVarsBlank;
}

}  // namespace ui
