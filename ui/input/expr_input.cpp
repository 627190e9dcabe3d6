// The entry point, the root rules of the four input methods, lists, and the
// grammar's bookkeeping: built nodes with their depths, and the remembered
// outcomes of rules.

#include "ui/input/expr_input.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ui/input/expr_input_grammar.h"
#include "util/panic.h"

namespace ui {

// --- Bookkeeping -----------------------------------------------------------------------

ExprP inputGrammar::node(ExprType type, std::string content, std::vector<ExprP> children) {
  // Null children are empty slots and add no depth. A leaf counts 0, so a node over leaves has
  // depth 1.
  int deepest = 0;
  for (const ExprP& c : children) {
    if (c) deepest = std::max(deepest, depthOf(c));
  }
  // Null here means "too deep". Callers have to treat it as a failed reading and either rewind or
  // fall back to a smaller result.
  if (deepest + 1 > kMaxExprDepth) return nullptr;
  ExprP e = makeExpr(type, std::move(content), 0, std::move(children));
  // The entry holds the node beside its depth, so the address used as key cannot pass to another
  // node while the map lives.
  depths_.emplace(e.get(), std::make_pair(e, deepest + 1));
  return e;
}

int inputGrammar::depthOf(const ExprP& e) {
  if (!e || e->children.empty()) return 0;
  // Without this lookup each new node would walk its whole subtree again.
  if (auto it = depths_.find(e.get()); it != depths_.end()) return it->second.second;
  // A node not built here: a copy of the reference expression.
  int deepest = 0;
  for (const ExprP& c : e->children) deepest = std::max(deepest, depthOf(c));
  depths_.emplace(e.get(), std::make_pair(e, deepest + 1));
  return deepest + 1;
}

// --- Roots -----------------------------------------------------------------------------

ExprP inputGrammar::genericRoot(Input& in) {
  if (ExprP e = inputExprP(in)) return e;
  const Input start = in;
  // Tried only after a full expression has failed, and only when the "-" is all there is: it gives
  // a negated blank that can still be filled in.
  if (in.MatchString("-") && in.Eof()) {
    if (ExprP e = node(ExprType::Negation, {ExprBlank()})) return e;
  }
  in = start;
  return nullptr;
}

namespace {

// Subscript items after "_": symbols, else numbers.
ExprP subscriptList(inputGrammar& g, util::ParserInput& in, bool numbersToo) {
  if (ExprP l = g.listOf(in, [&g](util::ParserInput& at) { return g.inputSymbolP(at); })) return l;
  if (!numbersToo) return nullptr;
  return g.listOf(in, [&g](util::ParserInput& at) { return g.inputNumberP(at); });
}

}  // namespace

ExprP inputGrammar::fixedVarRoot(Input& in) {
  if (ExprP s = inputSymbolP(in)) {
    // Digits after a variable are always its subscript here.
    if (ExprP digits = subscriptDigitsP(in)) {
      if (ExprP e = node(ExprType::Scripts, {s, digits, nullptr})) return e;
    }
    // The "_" stays consumed when no item follows, so "x_" reads as plain x with both bytes used.
    if (in.MatchString("_")) {
      if (ExprP l = subscriptList(*this, in, true)) {
        if (ExprP e = node(ExprType::Scripts, {s, l, nullptr})) return e;
      }
    }
    return s;
  }
  if (in.MatchString("?")) return ExprBlank();
  return nullptr;
}

ExprP inputGrammar::varNameRoot(Input& in) {
  if (ExprP s = inputSymbolP(in)) {
    if (in.MatchString("_")) {
      // Passing false keeps numbers out: a digit after "_" does not become a subscript of a name.
      if (ExprP l = subscriptList(*this, in, false)) {
        if (ExprP e = node(ExprType::Scripts, {s, l, nullptr})) return e;
      }
    }
    return s;
  }
  if (in.MatchString("?")) return ExprBlank();
  return nullptr;
}

ExprP inputGrammar::unitRoot(Input& in) {
  // The unit without parts. It ends the reading at once, so in "1 km" the "km" is left over.
  if (in.MatchString("1")) return Expr0(ExprType::Quantity, encodeQuantity("1.0", {}));
  std::vector<unitPartQ> parts = unitP(in);
  if (parts.empty()) return nullptr;
  return Expr0(ExprType::Quantity, encodeQuantity("1.0", parts));
}

namespace {

using grammarRoot = ExprP (inputGrammar::*)(util::ParserInput&);

// A parser that runs one reading of the grammar from the root.
util::Parser<ExprP> rootParser(const inputContext& ctx, grammarRoot root, const char* expected) {
  return util::Parser<ExprP>([ctx, root, expected](util::ParserInput& in) -> util::Result<ExprP> {
    // A new grammar for each run, since its depths and remembered outcomes belong to one text
    // only.
    inputGrammar g(ctx);
    if (ExprP e = (g.*root)(in)) return {std::move(e), nullptr};
    return {nullptr, expected ? in.Expect(expected) : in.Stuck()};
  });
}

}  // namespace

util::Parser<ExprP> inputGenericRootP(const inputContext& ctx) {
  return rootParser(ctx, &inputGrammar::genericRoot, nullptr);
}

util::Parser<ExprP> inputFixedVarRootP(const inputContext& ctx) {
  return rootParser(ctx, &inputGrammar::fixedVarRoot, nullptr);
}

util::Parser<ExprP> inputVarNameRootP(const inputContext& ctx) {
  return rootParser(ctx, &inputGrammar::varNameRoot, nullptr);
}

util::Parser<ExprP> inputStandaloneUnitRootP(const inputContext&) {
  // Units read the same whatever the options.
  return rootParser(inputContext{}, &inputGrammar::unitRoot, "unit");
}

util::Parser<ExprP> listP(util::Parser<ExprP> item) {
  return util::Parser<ExprP>(
      [item = std::move(item)](util::ParserInput& in) -> util::Result<ExprP> {
        // The grammar only lends its listOf here, so an empty context will do: the item parser
        // brings its own rules.
        const inputContext none;
        inputGrammar g(none);
        util::Err failure;
        ExprP e = g.listOf(in, [&](util::ParserInput& at) -> ExprP {
          const util::ParserInput start = at;
          util::Result<ExprP> r = item.Parse(at);
          if (r.err || !r.value) {
            // Only the first failure is kept. It is reported when no list comes out at all, and
            // dropped when one does.
            if (!failure) failure = r.err;
            at = start;
            return nullptr;
          }
          return r.value;
        });
        if (!e) return {nullptr, failure ? failure : in.Stuck()};
        return {std::move(e), nullptr};
      });
}

// --- Entry point -----------------------------------------------------------------------

bool isOpen(std::string_view text, std::size_t from) {
  // substr throws when the start lies past the end, so such a position is taken as an empty rest.
  std::string_view rest = from < text.size() ? text.substr(from) : std::string_view();
  // At most one of these is dropped. "((-" loses its "-" and then both brackets, and is open; "-,"
  // loses only the ",", and is not.
  for (char last : {',', '-', '|', '"', '#'}) {
    if (!rest.empty() && rest.back() == last) {
      rest.remove_suffix(1);
      break;
    }
  }
  while (!rest.empty() && rest.back() == '(') rest.remove_suffix(1);
  return rest.empty();
}

namespace {

// Every ")" that leaves the depth at zero, one closing the outermost "("
// included: «(a)» counts 1, «a)» 1, «(a))» 2.
std::size_t unpairedRightParentheses(std::string_view text) {
  std::size_t depth = 0, count = 0;
  for (char c : text) {
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth > 0) --depth;
      // A ")" met at depth zero leaves the depth there and is counted too, so the depth never goes
      // below zero.
      if (depth == 0) ++count;
    }
  }
  return count;
}

}  // namespace

inputResult inputExpr(std::string_view text, inputRootRule root, ExprP ref, bool bigDiv,
                      bool preferSubscript, bool matrixLock, bool funcApplyByEnclosure) {
  const inputContext ctx{std::move(ref),
                         inputOptions{bigDiv, preferSubscript, matrixLock, funcApplyByEnclosure}};
  // For "a+b)/c" one "(" is added and "(a+b)/c" is read whole; without it the reading would stop
  // at the ")". A formula also takes one "(" more than it needs, as enclosureP accepts a missing
  // ")".
  const std::size_t c = unpairedRightParentheses(text);
  std::string prefixed(c, '(');
  prefixed += text;
  util::PartialResult<ExprP> r = root(ctx).ParsePartial(prefixed);
  if (r.err) return {nullptr, 0, false, isOpen(text, 0)};
  // The end counts the added brackets, which the caller knows nothing of: "a+b)" is read as
  // "(a+b)", ends at 5 and gives 4.
  const std::int64_t n = std::int64_t{r.end} - static_cast<std::int64_t>(c);
  // A rule that succeeds must have read past the added brackets and built an expression; anything
  // else is an error in the grammar, and going on would hand out a position before the text.
  if (n <= 0 || !r.value) util::Panic("");
  const bool open = isOpen(text, static_cast<std::size_t>(n));
  // An empty rest is open as well, so `open` is also true after a complete reading; `ok` alone
  // does not tell the two apart.
  return {std::move(r.value), static_cast<std::int32_t>(n),
          open || static_cast<std::size_t>(n) == text.size(), open};
}

}  // namespace ui
