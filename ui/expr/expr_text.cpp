/*
 * Prints expression trees as text, parses that text back into new trees, and clones trees by
 * combining the two. print walks a tree recursively and takes operator words from operatorWord;
 * the parser sends each word through describe, which returns the node's kind, content, row size
 * and child count, then reads the children and has checkChildren verify them before makeExpr is
 * called. Printer and parser have to change together, because CloneExpr panics if printed text
 * does not parse. Trees holding a stored text are cloned node by node instead.
 */
#include "ui/expr/expr_text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ui/expr/expr_lang.h"
#include "ui/expr/expr_operators.h"
#include "ui/expr/expr_quantity.h"
#include "util/panic.h"
#include "util/parser_combinators.h"
#include "util/parser_error.h"
#include "util/parser_input.h"
#include "util/parser_regexp.h"
#include "util/quote.h"
#include "util/text.h"

namespace ui {

// --- Printer -----------------------------------------------------------------------

namespace {

void print(std::string& out, const ExprP& e);

// Also writes the ")" that closes the "(" already written by the caller; without children it
// follows the operator word directly.
void printChildren(std::string& out, const Expr& e) {
  for (const ExprP& c : e.children) {
    out += ' ';
    print(out, c);
  }
  out += ')';
}

void print(std::string& out, const ExprP& e) {
  if (!e) {
    out += ':';
    return;
  }
  // Tested before the kind, so a node with a stored text prints neither its own content nor its
  // children.
  if (e->storedText) {
    out += *e->storedText;
    return;
  }
  switch (e->type) {
    case ExprType::Blank:
      out += '?';
      return;
    case ExprType::Sheet:
      out += "(sheet";
      printChildren(out, *e);
      return;
    case ExprType::Number:
    case ExprType::Quantity:
    case ExprType::Symbol:
      out += e->content;
      return;
    case ExprType::Matrix: {
      // rowSize is the number of columns and the divisor below, so zero has to stop here. Six
      // children with rowSize 3 print as "(matrix.2x3".
      if (e->rowSize <= 0) util::Panic("");
      out += "(matrix.";
      out += std::to_string(e->children.size() / static_cast<std::size_t>(e->rowSize));
      out += 'x';
      out += std::to_string(e->rowSize);
      printChildren(out, *e);
      return;
    }
    case ExprType::Infinity:
      out += "'inf";
      return;
    case ExprType::ZeroMatrix:
      out += "'zero";
      return;
    case ExprType::UnitMatrix:
      out += "'unit";
      return;
    default:
      break;
  }
  // The table comes before "fn!", so Function "sin" prints as "(sin", while a name such as "f"
  // falls through to "(fn!f". Other kinds without a word stop at the panic.
  if (const std::string_view* word = operatorWord(e->type, e->content)) {
    out += '(';
    out += *word;
    printChildren(out, *e);
    return;
  }
  if (e->type != ExprType::Function) util::Panic("");
  out += "(fn!";
  out += e->content;
  printChildren(out, *e);
}

}  // namespace

std::string exprS(const ExprP& e) {
  std::string out;
  print(out, e);
  return out;
}

// --- Parser ------------------------------------------------------------------------

namespace {

using util::ParserError;
using util::ParserErrorRef;
using util::ParserInput;

using Result = util::Result<ExprP>;

// A final failure "error at position [pos]: <inner>": once "(" is read the
// construct is settled.
ParserErrorRef vitalAt(std::int32_t pos, util::Err inner) {
  auto e =
      std::make_shared<ParserError>(ParserError::Kind::Wrapped, nullptr, pos, std::move(inner));
  e->Vital = true;
  return e;
}

ParserErrorRef vitalAt(std::int32_t pos, std::string inner) {
  return vitalAt(pos, util::MakeError(std::move(inner)));
}

ParserErrorRef vital(ParserErrorRef e) {
  e->Vital = true;
  return e;
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool endsWord(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')';
}

// The length of the run of bytes that satisfy pred at the start of s.
template <class Pred>
std::size_t runLength(std::string_view s, Pred pred) {
  std::size_t n = 0;
  while (n < s.size() && pred(s[n])) ++n;
  return n;
}

// A matrix dimension: at most 9 decimal digits, otherwise 0 (invalid), so
// that R × C can neither overflow nor ask for an absurd node.
std::int64_t dimension(std::string_view s) {
  // The length test precedes the conversion, so n stays at or below 999999999. Leading zeros pass:
  // "012" gives 12. A plain "0" gives 0, the same as an invalid text.
  if (s.empty() || s.size() > 9 || runLength(s, isDigit) != s.size()) return 0;
  std::int64_t n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// What an operator word asks of its node.
struct operatorDesc {
  ExprType type;
  std::string content;
  std::int32_t rowSize = 0;
  std::int64_t arity;  // -1: at least 2
};

// Tries the operator table first, then "sheet", then the prefixes "matrix" and "fn". A prefix
// commits the word: "fnord" fails for its missing function name, not as an unknown operator.
// Success is a null error with the description filled in.
util::Result<operatorDesc> describe(std::string_view word) {
  const auto& table = operatorTable();
  if (auto it = table.find(word); it != table.end()) {
    const operatorRow& r = it->second;
    return {{r.exprType, r.exprContent, 0, r.arity}, nullptr};
  }
  if (word == "sheet") return {{ExprType::Sheet, {}, 0, -1}, nullptr};
  if (auto [dims, ok] = util::MatchStart(word, "matrix"); ok) {
    auto [spec, dotted] = util::MatchPrefix(dims, ".");
    if (!dotted) return {{}, util::MakeError("missing matrix dimension")};
    std::array<std::string_view, 2> rc{};
    util::SplitTo(rc, spec, "x");
    const std::int64_t rows = dimension(rc[0]), columns = dimension(rc[1]);
    if (rows < 1 || columns < 1 || rows * columns < 2) {
      return {{}, util::MakeError("invalid matrix dimension: '" + std::string(spec) + "'")};
    }
    // The column count becomes rowSize, so "matrix.2x3" gives rowSize 3 and arity 6. With at most
    // 9 digits it fits std::int32_t, and the product, below 10^18, fits std::int64_t.
    return {{ExprType::Matrix, {}, static_cast<std::int32_t>(columns), rows * columns}, nullptr};
  }
  if (auto [rest, ok] = util::MatchStart(word, "fn"); ok) {
    auto [name, named] = util::MatchPrefix(rest, "!");
    if (!named) return {{}, util::MakeError("missing function name")};
    // A builtin's name would print in the builtin's form, which reads back
    // differently: such a node could never be copied or saved.
    if (builtinFunctions().contains(name)) {
      return {{}, util::MakeError("invalid function name: '" + std::string(name) + "'")};
    }
    // Three children: two slots that may be absent, then the argument, as in "(fn!f : : x)".
    return {{ExprType::Function, std::string(name), 0, 3}, nullptr};
  }
  return {{}, std::make_shared<UnknownOperatorError>(std::string(word))};
}

// Where a kind allows an absent child.
bool absentAllowed(ExprType type, const std::vector<ExprP>& children, std::size_t i) {
  switch (type) {
    case ExprType::Scripts:
      return i > 0 && children[i == 1 ? 2 : 1] != nullptr;
    case ExprType::Radical:
      return i == 0;
    case ExprType::Function:
      return i + 1 < children.size();
    case ExprType::Derivative:
      return i == 1;
    default:
      return false;
  }
}

// Checks the count first, then absent children, then sheets; a null result accepts the children.
// Since "sheet" is itself checked this way, a sheet can stand at the root of a parsed tree but not
// below it.
util::Err checkChildren(std::string_view word, const operatorDesc& d,
                        const std::vector<ExprP>& children) {
  const auto n = static_cast<std::int64_t>(children.size());
  const std::string quoted = "operator '" + std::string(word) + "'";
  if (d.arity < 0 && n < 2) {
    return util::MakeError(quoted + " requires at least 2 arguments but got " + std::to_string(n));
  }
  if (d.arity >= 0 && n != d.arity) {
    return util::MakeError(quoted + " requires " + std::to_string(d.arity) + " arguments but got " +
                           std::to_string(n));
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!children[i] && !absentAllowed(d.type, children, i)) {
      return util::MakeError(quoted + ": unexpected nil argument");
    }
  }
  for (const ExprP& c : children) {
    if (c && c->type == ExprType::Sheet) {
      return util::MakeError(quoted + ": invalid argument: top level operator 'sheet'");
    }
  }
  return nullptr;
}

const std::shared_ptr<const std::string>& closingParenthesis() {
  static const auto text = std::make_shared<const std::string>(util::Quote(")"));
  return text;
}

class textParser {
 public:
  explicit textParser(ParserInput& in) : in_(in) {}

  // A null value with a null error is a successful read of ":", so callers must decide by err and
  // not by the value.
  Result expr(int depth) {
    const std::string_view rest = in_.Read();
    if (rest.empty()) return {nullptr, in_.Stuck()};
    const char c = rest.front();
    if (c == '(') return compound(depth);
    if (c == ':') {
      in_.Proceed(1);
      return {nullptr, nullptr};
    }
    if (std::size_t n = runLength(rest, isLetter); n > 0) return leaf(ExprType::Symbol, n);
    if (std::size_t n = runLength(rest, isDigit); n > 0) return leaf(ExprType::Number, n);
    if (c == '$') {
      static const util::ParserRegexp quantity = util::CreateParserRegexp(kQuantityPattern);
      if (auto [text, ok] = in_.MatchRegexp(quantity); ok) {
        return {Expr0(ExprType::Quantity, std::string(text)), nullptr};
      }
    }
    if (in_.MatchString("?")) return {ExprBlank(), nullptr};
    if (in_.MatchString("'inf")) return {Expr0(ExprType::Infinity, {}), nullptr};
    if (in_.MatchString("'zero")) return {Expr0(ExprType::ZeroMatrix, {}), nullptr};
    if (in_.MatchString("'unit")) return {Expr0(ExprType::UnitMatrix, {}), nullptr};
    return {nullptr, in_.Stuck()};
  }

 private:
  Result leaf(ExprType type, std::size_t n) {
    std::string content(in_.Read().substr(0, n));
    in_.Proceed(static_cast<std::int32_t>(n));
    return {Expr0(type, std::move(content)), nullptr};
  }

  Result compound(int depth) {
    const std::int32_t open = in_.Pos();
    if (depth >= kMaxExprDepth) {
      return {nullptr, vitalAt(open, "nesting deeper than " + std::to_string(kMaxExprDepth))};
    }
    in_.Proceed(1);
    const std::string_view rest = in_.Read();
    const std::size_t len = runLength(rest, [](char b) { return !endsWord(b); });
    // An empty word, as in "()", fails, and so does one that runs to the end of the input, because
    // no child or ")" can follow it.
    if (len == 0 || len == rest.size()) return {nullptr, vital(in_.Expect("span"))};
    const std::string_view word = rest.substr(0, len);
    // Kept because the position moves on: a bad word is reported here, bad children at the opening
    // parenthesis.
    const std::int32_t wordAt = in_.Pos();
    util::Result<operatorDesc> d = describe(word);
    if (d.err) return {nullptr, vitalAt(wordAt, d.err)};
    in_.Proceed(static_cast<std::int32_t>(len));
    // A sheet's lines are measured each by itself (exprDepth).
    const int below = d.value.type == ExprType::Sheet ? depth : depth + 1;

    std::vector<ExprP> children;
    for (;;) {
      if (in_.MatchString(")")) break;
      // Checked before reading a child, so that input ending inside a form names the missing ")"
      // rather than failing as a stuck atom.
      if (in_.Eof()) return {nullptr, vital(in_.Expect(closingParenthesis()))};
      Result child = expr(below);
      // A child's failure becomes final too, since the enclosing form is already settled. The cast
      // relies on expr failing with ParserError objects.
      if (child.err)
        return {nullptr, vital(std::static_pointer_cast<const ParserError>(child.err))};
      children.push_back(std::move(child.value));
    }
    if (util::Err bad = checkChildren(word, d.value, children))
      return {nullptr, vitalAt(open, bad)};
    return {
        makeExpr(d.value.type, std::move(d.value.content), d.value.rowSize, std::move(children)),
        nullptr};
  }

  ParserInput& in_;
};

}  // namespace

Result ParseExpr(std::string_view text) {
  ParserInput in = util::CreateParserInput(text);
  Result r = textParser(in).expr(0);
  if (r.err) return r;
  // A complete expression followed by more text is a failure: "x y" reads x and then stops here.
  if (!in.Eof()) return {nullptr, in.Expect("EOF")};
  return r;
}

namespace {

// Node by node: a tree holding a stored text prints a text that does not
// read back.
ExprP cloneNodes(const ExprP& e) {
  if (!e) return nullptr;
  std::vector<ExprP> children;
  children.reserve(e->children.size());
  for (const ExprP& c : e->children) children.push_back(cloneNodes(c));
  ExprP copy = makeExpr(e->type, e->content, e->rowSize, std::move(children));
  // A stored text is attached by building a further node from the copy, whose children are new
  // already.
  return e->storedText ? makeStoredTextExpr(*copy, *e->storedText) : copy;
}

}  // namespace

// An absent tree takes the text path: it prints as ":", which parses to null without an error.
// That is why r.err, not the value, decides about the panic.
ExprP CloneExpr(const ExprP& e) {
  if (e && ExistsInExpr(e, [](const ExprP& n) { return n && n->storedText; })) {
    return cloneNodes(e);
  }
  Result r = ParseExpr(exprS(e));
  if (r.err) util::Panic("");
  return std::move(r.value);
}

const util::Parser<ExprP>& blankP() {
  static const util::Parser<ExprP> p = util::MapStrP("?", [] { return ExprBlank(); });
  return p;
}

}  // namespace ui
