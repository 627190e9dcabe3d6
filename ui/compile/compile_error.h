#pragma once
// The one failure record of a compilation. The compiler never unwinds on a
// user's error: the step that fails records its code here and returns a
// placeholder (the engine integer 0, symbol code 0, false or none), the
// translation goes on, and the caller of the compilation reads the record at
// the end. Only the first failure counts; the blank recorders are the
// exception, as a blank (or a missing extra variable) is what the user must
// see first.
//
// Readers (the evaluation service and the failure messages) take:
//   type            the code, None when the Element compiled
//   expr            the editor nodes to highlight (by identity; may be empty)
//   quantityError   the details of code Quantity
//   rangeError      the details of code Range (never with an empty expr)
//   dimensionError  the details of code Dimension (never with an empty expr)

#include <cstdint>
#include <string>
#include <vector>

#include "ng/analysis/dimension_inference.h"
#include "ng/analysis/range_inference.h"
#include "ui/expr/expr.h"

namespace ui {

// The codes of compile failures, and the node each highlights.
enum class compileErrorType : std::int32_t {
  None = 0,
  Unsupported = 1,               // a sheet, a list, a user function: the node
  InfiniteSum = 2,               // ∑ with an infinite bound: the ∑ node
  InfiniteProduct = 3,           // ∏ with an infinite bound: the ∏ node
  Blank = 4,                     // a blank in the formula: the blank
  AllExtraVarsBlank = 5,         // every extra variable blank: none
  SomeExtraVarsBlank = 6,        // some extra variables blank: none
  Quantity = 7,                  // a quantity that does not compile: the quantity
  Range = 8,                     // range inference failed: the node
  Dimension = 9,                 // dimension inference failed: the node
  TooManyOperands = 10,          // too many terms or factors: the sum or product
  IntegerTooLarge = 11,          // a literal beyond 32 bits: the number
  MatrixTooLarge = 12,           // beyond 10 rows or columns: the matrix
  InvalidMatrixSize = 13,        // a size subscript that is no size: the subscript
  InvalidSquareMatrixSize = 14,  // a unit matrix that is not square: the subscript
  InvalidName = 15,              // a builtin function or radical word: the name
  TooManyNames = 16,             // the symbol table is full: none
  ReservedSubscript = 17,        // N, n, i, j, k, l not integer in a name: the item
  SubscriptOutOfDigits = 18,     // a digit subscript outside 0 to 9: the item
  TooManySubscripts = 19,        // more than four subscripts: the subscript
  UnsupportedSubscript = 20,     // a base that takes no subscript: the base
  ConstantAsVariable = 21,       // an enabled constant as a variable: the constant
  NotVariable = 22,              // a bound variable that is none: the node
  NotPlainVariable = 23,         // an extra variable that is none: the node
  InvalidDefinition = 24,        // the left side is no variable: the left side
  DimensionOverflow = 25,        // a dimension exponent overflowed: the node
  Ambiguous = 26,                // a function name with superscript −1: the superscript
  MisplacedInfinity = 27,        // ∞ outside a bound or limit point: the ∞
  MisplacedSuperSign = 28,       // x⁺ or x⁻ outside a limit point: the node
  MisplacedEquation = 29,        // "=" inside an expression: the equation
  SubstitutionNotEquation = 30,  // an item right of the bar: the item
  SumNotEquation = 31,           // the text under ∑: that text
  ProductNotEquation = 32,       // the text under ∏: that text
  InvalidPartial = 33,           // ∂ of something that is no atom: the derivative
};

// The codes of the quantity details.
enum class quantityCompileErrorType : std::int32_t {
  None = 0,
  UnknownUnit = 1,            // unitKey holds the name
  ExponentOutOfBounds = 2,    // an exponent does not fit 32 bits (or its sum)
  ZeroDenominator = 3,        // an exponent with denominator 0
  ValueNotRepresentable = 4,  // the number needs rounding or overflows
};

struct quantityCompileError {
  quantityCompileErrorType type = quantityCompileErrorType::None;
  std::string unitKey;

  bool failed() const { return type != quantityCompileErrorType::None; }
  // Each keeps the first failure.
  void throw1(quantityCompileErrorType code, std::string key);
  void throw_(quantityCompileErrorType code);
};

struct compileError {
  compileErrorType type = compileErrorType::None;
  std::vector<ExprP> expr;
  quantityCompileError quantityError;
  ng::RangeError rangeError;
  ng::DimensionError dimensionError;

  bool failed() const { return type != compileErrorType::None; }

  // These keep the first failure: they do nothing once a code is recorded.
  void throwL(compileErrorType code, std::vector<ExprP> nodes);
  void throw1(compileErrorType code, ExprP node);
  void throw0(compileErrorType code);
  void throwQuantityError(const quantityCompileError& q, ExprP node);
  void throwRangeError(ng::RangeError r, ExprP node);
  void throwDimensionError(ng::DimensionError d, ExprP node);

  // These always record, replacing what was there.
  void throwBlankError(ExprP blank);
  void throwBlankExtraVarError(bool allBlank);
};

}  // namespace ui
