#pragma once
// Engine failures: a code and the expressions its message quotes. They are
// thrown as exceptions and caught by the evaluation service, which maps the
// codes to messages; they are unrelated to programming errors
// (util::ProgrammingError), which end the program.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "ng/store/expr.h"

namespace ng {

enum class ErrorType : std::int32_t {
  TimeLimit = 0,  // made by the evaluation service, never by the engine
  TooManyOperands = 1,
  IntegerOverflow = 2,
  DivisionByZero = 3,
  ZeroOverZero = 4,
  ZeroToZero = 5,
  TangentUndefined = 6,
  EvenRootOfNegative = 7,
  NonIntegerPowerOfNegative = 8,
  LogBaseZero = 9,
  LogBaseOne = 10,
  LogOfZero = 11,
  LogOfNonPositive = 12,
  ArgOfZero = 13,
  NotDifferentiable = 14,
  LimitDirectionContradicts = 15,
  LimitNotFound = 16,
  LimitDiverges = 17,
  LimitDivergesPlus = 18,
  LimitDivergesMinus = 19,
  NegativeDiffOrder = 20,
  PartialWithoutDependencies = 21,
  PartialNotConcrete = 22,
  IntegralEndLimitNotFound = 23,
  IntegralDiverges = 24,
  IntegralDivergesPlus = 25,
  IntegralDivergesMinus = 26,
  MatrixNotInvertible = 27,
  NotNumeric = 28,
  NumericIntegrationFailed = 29,
  UnitInvalid = 30,
  InvalidSubscript = 31,
  AlreadyDefined = 32,
  UnknownFunctionOfVariable = 33,
  NoSeries = 34,
  SeriesHasPoles = 35,
  // The arena reached its cell limit or could not be enlarged: the one
  // evaluation fails, the program and the arena's earlier cells stay intact.
  ArenaExhausted = 36,
  // The ranges of a result contradict each other, which contradictory
  // variable presets can bring about: the one evaluation fails. Quotes the
  // result.
  RangeInconsistent = 37,
  // The simplifier's rules went deeper into one another than any expression
  // needs (rules that keep re-entering each other, or an input nested beyond
  // the limit), or an expression with the definitions it uses nests deeper
  // than the engine's recursions may go (ng/run/nesting_budget.h): the one
  // evaluation fails instead of the stack.
  RecursionTooDeep = 38,
};

// How many expressions a failure of the code quotes: the variable and the
// function for PartialNotConcrete, one for the codes whose message names an
// expression, none for the rest.
constexpr int QuotedCount(ErrorType type) {
  switch (type) {
    case ErrorType::PartialNotConcrete:
      return 2;
    case ErrorType::DivisionByZero:
    case ErrorType::TangentUndefined:
    case ErrorType::EvenRootOfNegative:
    case ErrorType::NonIntegerPowerOfNegative:
    case ErrorType::LogOfNonPositive:
    case ErrorType::NotDifferentiable:
    case ErrorType::LimitDirectionContradicts:
    case ErrorType::LimitNotFound:
    case ErrorType::LimitDiverges:
    case ErrorType::LimitDivergesPlus:
    case ErrorType::LimitDivergesMinus:
    case ErrorType::NegativeDiffOrder:
    case ErrorType::PartialWithoutDependencies:
    case ErrorType::IntegralEndLimitNotFound:
    case ErrorType::IntegralDiverges:
    case ErrorType::IntegralDivergesPlus:
    case ErrorType::IntegralDivergesMinus:
    case ErrorType::MatrixNotInvertible:
    case ErrorType::NotNumeric:
    case ErrorType::InvalidSubscript:
    case ErrorType::AlreadyDefined:
    case ErrorType::UnknownFunctionOfVariable:
    case ErrorType::RangeInconsistent:
      return 1;
    default:
      return 0;
  }
}

class Error : public std::exception {
 public:
  explicit Error(ErrorType type) : Type(type), text_(MakeText(type)) {}
  Error(ErrorType type, ng::Expr x) : Type(type), Expr{x}, text_(MakeText(type)) {}
  Error(ErrorType type, ng::Expr x, ng::Expr y) : Type(type), Expr{x, y}, text_(MakeText(type)) {}

  // "error " and the code in decimal.
  const char* what() const noexcept override { return text_.c_str(); }

  ErrorType Type;
  // The subexpressions that the message quotes, in placeholder order.
  std::vector<ng::Expr> Expr;

 private:
  static std::string MakeText(ErrorType type) {
    return "error " + std::to_string(static_cast<std::int32_t>(type));
  }
  std::string text_;
};

}  // namespace ng
