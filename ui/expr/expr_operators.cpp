/*
 * Maps each operator word to the kind, content and child count of its node, and maps (kind,
 * content) back to the word. buildTable copies the static rows into the forward table, and
 * buildReverse derives the second map from that table, so a new operator needs one new row and no
 * other edit here. The reverse map holds views into the forward table, so that table has to be
 * complete first and must outlive it.
 */
#include "ui/expr/expr_operators.h"

#include <functional>
#include <initializer_list>

#include "util/panic.h"

namespace ui {

namespace {

struct row {
  const char* word;
  ExprType type;
  const char* content;
  std::int32_t arity;
};

// Stored in arity itself, so code that reads an arity has to test for a negative value before it
// compares counts.
constexpr std::int32_t kAtLeast2 = -1;

// Function applications take 2 children when the builtin has a subscript or
// superscript slot (the slot first), else 1.
const std::initializer_list<row> kRows = {
    {"+", ExprType::Sum, "", kAtLeast2},
    {"-", ExprType::Negation, "", 1},
    {"*", ExprType::Product, "", kAtLeast2},
    {"/", ExprType::Fraction, "", 2},
    {"#", ExprType::Scripts, "", 3},
    {"~", ExprType::Radical, "", 2},
    {"&", ExprType::List, "", kAtLeast2},
    {"%", ExprType::Substitution, "", 2},
    {"^", ExprType::Conjugate, "", 1},
    {"^^", ExprType::ConjugateTranspose, "", 1},
    {"!", ExprType::Abs, "", 1},
    {"!!", ExprType::Norm, "", 1},
    {"++", ExprType::SuperPlus, "", 1},
    {"--", ExprType::SuperMinus, "", 1},
    {"=", ExprType::Equation, "=", 2},
    {"sum", ExprType::BigOperator, "∑", 3},
    {"prod", ExprType::BigOperator, "∏", 3},
    {"int", ExprType::BigOperator, "∫", 4},
    {"lim", ExprType::BigOperator, "lim", 3},
    {"dot", ExprType::VectorProduct, "⋅", 2},
    {"cross", ExprType::VectorProduct, "×", 2},
    {"diff", ExprType::Derivative, "d", 3},
    {"pdiff", ExprType::Derivative, "∂", 3},
    {"div", ExprType::Del, "∇⋅", 1},
    {"curl", ExprType::Del, "∇×", 1},
    {"grad", ExprType::Del, "∇", 1},
    {"dotvxl", ExprType::Del, "⋅∇", 2},
    {"laplace", ExprType::Del, "∇²", 1},
    {"tr", ExprType::Function, "tr", 1},
    {"det", ExprType::Function, "det", 1},
    {"exp", ExprType::Function, "exp", 1},
    {"log", ExprType::Function, "log", 2},
    {"arg", ExprType::Function, "Arg", 1},
    {"real", ExprType::Function, "Real", 1},
    {"imag", ExprType::Function, "Imag", 1},
    {"cexp", ExprType::Function, "Exp", 1},
    {"clog", ExprType::Function, "Log", 1},
    {"sin", ExprType::Function, "sin", 2},
    {"cos", ExprType::Function, "cos", 2},
    {"tan", ExprType::Function, "tan", 2},
    {"csc", ExprType::Function, "csc", 2},
    {"sec", ExprType::Function, "sec", 2},
    {"cot", ExprType::Function, "cot", 2},
    {"sinh", ExprType::Function, "sinh", 2},
    {"cosh", ExprType::Function, "cosh", 2},
    {"tanh", ExprType::Function, "tanh", 2},
    {"csch", ExprType::Function, "csch", 2},
    {"sech", ExprType::Function, "sech", 2},
    {"coth", ExprType::Function, "coth", 2},
    {"asin", ExprType::Function, "arcsin", 1},
    {"acos", ExprType::Function, "arccos", 1},
    {"atan", ExprType::Function, "arctan", 1},
    {"asinh", ExprType::Function, "arsinh", 1},
    {"acosh", ExprType::Function, "arcosh", 1},
    {"atanh", ExprType::Function, "artanh", 1},
    {"csin", ExprType::Function, "Sin", 2},
    {"ccos", ExprType::Function, "Cos", 2},
    {"ctan", ExprType::Function, "Tan", 2},
    {"ccsc", ExprType::Function, "Csc", 2},
    {"csec", ExprType::Function, "Sec", 2},
    {"ccot", ExprType::Function, "Cot", 2},
    {"csinh", ExprType::Function, "Sinh", 2},
    {"ccosh", ExprType::Function, "Cosh", 2},
    {"ctanh", ExprType::Function, "Tanh", 2},
    {"ccsch", ExprType::Function, "Csch", 2},
    {"csech", ExprType::Function, "Sech", 2},
    {"ccoth", ExprType::Function, "Coth", 2},
    {"casin", ExprType::Function, "Arcsin", 1},
    {"cacos", ExprType::Function, "Arccos", 1},
    {"catan", ExprType::Function, "Arctan", 1},
    {"casinh", ExprType::Function, "Arsinh", 1},
    {"cacosh", ExprType::Function, "Arcosh", 1},
    {"catanh", ExprType::Function, "Artanh", 1},
    {"ai", ExprType::Function, "Ai", 1},
    {"bi", ExprType::Function, "Bi", 1},
    {"aid", ExprType::Function, "Aiprime", 1},
    {"bid", ExprType::Function, "Biprime", 1},
};

TextMap<operatorRow> buildTable() {
  TextMap<operatorRow> table;
  for (const row& r : kRows) {
    // emplace leaves an existing entry untouched and reports false, so a word listed twice is
    // caught here instead of losing its second row silently.
    const bool fresh =
        table.emplace(r.word, operatorRow{r.type, 0, r.word, r.content, r.arity}).second;
    util::Assert(fresh, "");
  }
  return table;
}

ReverseOperatorMap buildReverse() {
  ReverseOperatorMap reverse;
  // Binding by reference is essential: the key and value stored below are views of r.exprContent
  // and r.rawName, and with a copied pair they would dangle after each pass.
  for (const auto& [word, r] : operatorTable()) {
    // Rows may share a kind or a content but not both. Function "sin" and Function "Sin" are
    // distinct keys; a second word for Function "sin" would leave the printer two names for one
    // node.
    const bool fresh = reverse.emplace(operatorKey{r.exprType, r.exprContent}, r.rawName).second;
    util::Assert(fresh, "");
  }
  return reverse;
}

}  // namespace

// The kind is mixed in because many rows have empty content and would otherwise share one hash.
// Collisions do no harm, since the map still compares both fields.
std::size_t operatorKeyHash::operator()(const operatorKey& k) const noexcept {
  return std::hash<std::string_view>()(k.content) * 31 + static_cast<std::size_t>(k.type);
}

const TextMap<operatorRow>& operatorTable() {
  static const auto table = buildTable();
  return table;
}

const ReverseOperatorMap& reverseOperatorMap() {
  // Building calls operatorTable(), so that static is finished first and, by the language's
  // reverse order of destruction, destroyed after the map that views it.
  static const ReverseOperatorMap reverse = buildReverse();
  return reverse;
}

// For example, (Function, "arcsin") gives "asin". Null also comes back for Matrix, Sheet and
// functions outside the table, which the printer spells itself. The pointer leads into the static
// map, so it stays valid after the call.
const std::string_view* operatorWord(ExprType type, std::string_view content) {
  const ReverseOperatorMap& reverse = reverseOperatorMap();
  const auto it = reverse.find(operatorKey{type, content});
  return it == reverse.end() ? nullptr : &it->second;
}

}  // namespace ui
