/*
 * Reads pattern texts with small parsers that build nodes as they go, from atoms through powers,
 * products and quotients up to sums. The inner rules refer back to the top rule, so groups and
 * function arguments can nest. Some rules set a commit flag once their input has only one possible
 * reading, and the product loop relies on the resulting vital errors to tell the end of a product
 * from a broken factor. Pattern constants are symbols with consecutive codes, converted in both
 * directions by patternConstant and patternConstantIndex.
 */
#include "ng/special_values/pattern_parser.h"

#include <charconv>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "ng/store/builtin_symbols.h"
#include "util/parser_combinators.h"
#include "util/parser_error.h"
#include "util/parser_primitives.h"

namespace ng {

Expr patternConstant(char letter) {
  util::Assert(letter >= 'a' && letter <= 'j', "invalid argument");
  // The codes descend: a is kSymPatternA and c is kSymPatternA - 2.
  return Expr::Symbol(kSymPatternA - (letter - 'a'));
}

int patternConstantIndex(Expr x) {
  if (x.Type != ExprType::Symbol) return -1;
  // Undoes patternConstant: kSymPatternA - 2 gives 2, and a symbol outside the ten codes falls out
  // of the range tested below.
  const int k = kSymPatternA - x.Value;
  return k >= 0 && k < 10 ? k : -1;
}

namespace {

using util::ParserInput;
using PatternResult = util::Result<Expr>;

PatternResult ok(Expr x) {
  return {x, nullptr};
}
PatternResult fail(util::Err err) {
  return {Expr{}, std::move(err)};
}

// A null error or one of another type gives false, because the cast then yields null.
bool vital(const util::Err& err) {
  const auto e = std::dynamic_pointer_cast<const util::ParserError>(err);
  return e != nullptr && e->Vital;
}

// The function names in the order they are tried: the first that begins the
// input wins, so no name may be a prefix of a later one.
const std::vector<std::string>& functionNames() {
  static const std::vector<std::string> names{"sqrt", "sin", "log", "exp", "cos"};
  return names;
}

// The name must come from functionNames. Whatever the four tests do not recognise is built as a
// cosine, so a name added to that list needs its own test here.
Expr applyFunction(Memory& m, std::string_view name, Expr x) {
  if (name == "sqrt") return m.Sqrt(x);
  if (name == "sin") return m.Sin(x);
  if (name == "log") return m.LogE(x);
  if (name == "exp") return m.Exp(x);
  return m.Cos(x);
}

// The value must fit in 32 bits: 2147483647 is the largest literal, and 2147483648 ends at the
// assertion.
PatternResult integerLiteral(std::string_view digits) {
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // The grammar only hands over digits; what is left is an overflow.
  util::Assert(ec == std::errc{} && end == digits.data() + digits.size(), "invalid argument");
  return ok(Expr::Integer(v));
}

// The expression rule, set once the rules that refer to it exist.
struct Grammar {
  util::Parser<Expr> expression;
};

}  // namespace

util::Parser<Expr> createPatternStringParser(MemoryContext& ctx) {
  auto grammar = std::make_shared<Grammar>();
  // The inner rules reach the expression through the grammar, which the
  // returned parser owns: no reference cycle.
  const Grammar* g = grammar.get();
  // A pointer, because capturing the reference ctx with [=] would copy the run into each rule.
  MemoryContext* c = &ctx;
  // Looks up g->expression when it runs, since that field is still empty here and is filled last.
  const util::Parser<Expr> expression(
      [g](ParserInput& in) -> PatternResult { return g->expression.Parse(in); });
  const auto open = util::StrP("(");
  const auto close = util::StrP(")");
  const auto names = util::KeysP(functionNames());

  // Never committed: without a well-formed argument the name is read again
  // by the other alternatives.
  const auto call = util::ComposeP([=](ParserInput& in, bool&) -> PatternResult {
    const auto name = names.Parse(in);
    if (name.err) return fail(name.err);
    if (auto r = open.Parse(in); r.err) return fail(r.err);
    const PatternResult arg = expression.Parse(in);
    if (arg.err) return arg;
    if (auto r = close.Parse(in); r.err) return fail(r.err);
    return ok(applyFunction(c->Mem(), name.value, arg.value));
  });
  const auto placeholder = util::MapStrP("x", [] { return Expr::Symbol(kSymPlaceholder); });
  const auto constant = util::MapRegexP(
      "[a-j]", [](std::string_view letter) { return ok(patternConstant(letter[0])); });
  const auto number = util::MapRegexP("[1-9][0-9]*", integerLiteral);
  const auto group = util::ComposeP([=](ParserInput& in, bool& commit) -> PatternResult {
    if (auto r = open.Parse(in); r.err) return fail(r.err);
    // No other atom begins with a bracket, so trying the remaining alternatives could not help.
    commit = true;
    const PatternResult inner = expression.Parse(in);
    if (inner.err) return inner;
    if (auto r = close.Parse(in); r.err) return fail(r.err);
    return inner;
  });
  // The order matters: with constant ahead of call, exp(2) would be read as the constant e and the
  // placeholder x, and the p would fit no factor.
  const auto atom = util::ChoiceP(call, placeholder, constant, number, group);

  const auto factor = util::ComposeP([=](ParserInput& in, bool& commit) -> PatternResult {
    const PatternResult base = atom.Parse(in);
    if (base.err || !in.MatchString("^")) return base;
    commit = true;
    // The exponent is a single atom, so x^2 a means (x^2) a, and a tower such as a^b^c needs
    // brackets.
    const PatternResult exponent = atom.Parse(in);
    if (exponent.err) return exponent;
    return ok(c->Mem().Pow(base.value, exponent.value));
  });
  const auto product = util::ComposeP([=](ParserInput& in, bool&) -> PatternResult {
    std::vector<Expr> factors;
    // Multiplication has no sign of its own, so factors are collected until one fails. In a
    // sqrt(3)/2 the loop takes a and sqrt(3) and stops at the slash.
    for (;;) {
      PatternResult f = factor.Parse(in);
      if (f.err) {
        // A construct that had settled fails the product; anything else
        // only ends it.
        if (vital(f.err)) return f;
        break;
      }
      factors.push_back(f.value);
    }
    // Reached when nothing here starts a factor, as with an empty text or a slash at the end.
    if (factors.empty()) return fail(util::MakeError(kPatternEmptyProduct));
    return ok(c->MulL(factors));
  });
  const auto term = util::ComposeP([=](ParserInput& in, bool& commit) -> PatternResult {
    const PatternResult numerator = product.Parse(in);
    if (numerator.err || !in.MatchString("/")) return numerator;
    commit = true;
    // The denominator is a whole product: 1/2 a means 1/(2 a), which is why a half with a sign is
    // written a 1/2. A second slash is not taken by this rule.
    const PatternResult denominator = product.Parse(in);
    if (denominator.err) return denominator;
    return ok(c->Div(numerator.value, denominator.value));
  });
  grammar->expression = util::ComposeP([=](ParserInput& in, bool& commit) -> PatternResult {
    PatternResult first = term.Parse(in);
    if (first.err) return first;
    std::vector<Expr> terms{first.value};
    while (in.MatchString("+")) {
      commit = true;
      const PatternResult next = term.Parse(in);
      if (next.err) return next;
      terms.push_back(next.value);
    }
    // A single term is returned as it is, without a sum around it.
    return ok(terms.size() == 1 ? terms[0] : c->AddL(terms));
  });
  return util::Parser<Expr>(
      [grammar](ParserInput& in) -> PatternResult { return grammar->expression.Parse(in); });
}

}  // namespace ng
