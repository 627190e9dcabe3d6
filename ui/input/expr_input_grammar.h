#pragma once
// The rules of the typed-input grammar, one reading at a time. Every rule
// takes the input position, and on success advances it (past the blanks after
// its last token) and returns a node; on failure it returns null and leaves
// the position where it was. Alternatives are tried in order and the first
// success wins. Failures carry no text: only positions reach the popup.
//
// Within one reading, the outcome of the factor-level rules, of the sum and
// quotient level and of whole expressions is remembered by position, so
// readings that retry the same text (a derivative attempt read again as a
// product, bars read as norm, absolute value and substitution) cost no more
// than one. Groups (parentheses, bars, function arguments, derivative and
// del operands) nest at most kMaxGroupDepth deep, and no node deeper than
// the text form's bound is built: the rule that would do either fails.
//
// The rules of each level live in a file of their own: expr_input.cpp (roots
// and lists), expr_input_levels.cpp (operators), expr_input_factors.cpp
// (factors, scripts, functions), expr_input_diff.cpp (derivatives, del
// operators), expr_input_particles.cpp (numbers, quantities, angles, units),
// expr_input_symbols.cpp (symbols).

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/expr/expr.h"
#include "ui/expr/expr_lang.h"
#include "ui/expr/expr_quantity.h"
#include "ui/expr/expr_text.h"
#include "ui/input/expr_input.h"
#include "util/parser_input.h"

namespace ui {

inline constexpr int kMaxGroupDepth = 100;

// A small factor with its decorations, and whether the factor at its base was
// parenthesised (which stays so after decorations).
struct decoratedSmallFactor {
  ExprP expr;  // null: no factor
  bool enclosed = false;
};

// What a factor names when it can be applied as a function or radical.
struct largeFactor {
  enum class builder : std::uint8_t { none, function, radical };
  bool named = false;  // a (possibly scripted) symbol outside parentheses
  std::string name;
  ExprP sub, super;
  builder kind = builder::none;
  builtinFunction flags;
  radicalHeader header;
};

class inputGrammar {
 public:
  using Input = util::ParserInput;

  explicit inputGrammar(const inputContext& ctx) : ctx_(ctx) {}

  // Roots and lists.
  ExprP genericRoot(Input& in);
  ExprP fixedVarRoot(Input& in);
  ExprP varNameRoot(Input& in);
  ExprP unitRoot(Input& in);
  template <class Item>
  ExprP listOf(Input& in, Item item);

  // Operator levels.
  ExprP inputExprP(Input& in);
  ExprP relationP(Input& in);
  ExprP sideP(Input& in);
  ExprP substOperandP(Input& in);
  ExprP blockP(Input& in);
  ExprP mulP(Input& in);
  using operandRule = ExprP (inputGrammar::*)(Input&);
  ExprP addP(Input& in, operandRule operand);
  ExprP divP(Input& in, operandRule operand);
  // The sum and quotient levels over blocks, as each nests in the other.
  ExprP addOfBlocks(Input& in);
  ExprP divOfBlocks(Input& in);

  // Factors, scripts and function application.
  ExprP factorP(Input& in);
  decoratedSmallFactor decoratedSmallFactor2P(Input& in, bool variableMode);
  ExprP decoratedSmallFactorP(Input& in, bool variableMode);
  decoratedSmallFactor smallFactor1P(Input& in);
  ExprP smallFactorP(Input& in);
  ExprP enclosureP(Input& in);
  ExprP decorateByNextP(Input& in, const ExprP& e, bool enclosed, bool variableMode);
  largeFactor checkLargeFactor(const ExprP& e, bool enclosed) const;
  // The builder of a named factor applied to the argument, or null when the
  // scripts do not suit it.
  ExprP applyLargeFactor(const largeFactor& f, ExprP argument);
  ExprP largeFactorArgP(Input& in);

  // Derivatives and del operators.
  ExprP decoratedDiffP(Input& in);
  ExprP diffP(Input& in);

  // Particles.
  ExprP particleP(Input& in);
  ExprP absP(Input& in);
  ExprP normP(Input& in);
  std::optional<std::string> inputNumStrP(Input& in);
  ExprP inputNumberP(Input& in);
  ExprP subscriptDigitsP(Input& in);
  ExprP inputNumberQuantityP(Input& in);
  ExprP angle60P(Input& in, const std::string& integer);
  std::vector<unitPartQ> unitP(Input& in);
  std::optional<unitPartQ> unitPartP(Input& in);

  // Symbols.
  ExprP inputSymbolP(Input& in);
  ExprP builtinFunctionP(Input& in);
  ExprP radicalHeaderP(Input& in);
  ExprP letterP(Input& in);
  ExprP quotedP(Input& in);

  // A node over the children, or null when it would nest deeper than the
  // text form allows.
  ExprP node(ExprType type, std::string content, std::vector<ExprP> children);
  ExprP node(ExprType type, std::vector<ExprP> children) {
    return node(type, {}, std::move(children));
  }
  // The nesting depth of a node: 0 for a leaf, else one more than its
  // deepest child.
  int depthOf(const ExprP& e);

 private:
  // The remembered rules.
  enum class rule : std::uint8_t {
    inputExpr,
    substOperand,
    block,
    factor,
    decorated,
    smallFactor1,
    particle,
    largeFactorArg,
  };
  struct memoEntry {
    decoratedSmallFactor value;
    Input end;
  };
  // The outcome of compute() at this position, computed once per reading.
  template <class Compute>
  decoratedSmallFactor remembered(rule r, bool mode, Input& in, Compute compute);
  // The same for a rule that gives only a node.
  template <class Compute>
  ExprP rememberedExpr(rule r, Input& in, Compute compute) {
    return remembered(r, false, in,
                      [&compute](Input& at) { return decoratedSmallFactor{compute(at)}; })
        .expr;
  }

  // One more level of groups for the scope's life; not ok beyond the bound.
  class groupScope {
   public:
    explicit groupScope(inputGrammar& g) : g_(g) { ok = ++g_.groupDepth_ <= kMaxGroupDepth; }
    ~groupScope() { --g_.groupDepth_; }
    groupScope(const groupScope&) = delete;
    groupScope& operator=(const groupScope&) = delete;
    bool ok;

   private:
    inputGrammar& g_;
  };

  const inputContext& ctx_;
  int groupDepth_ = 0;
  std::unordered_map<std::uint64_t, memoEntry> memo_;
  // Depths of the nodes built so far; holding them keeps their addresses
  // from being reused within the reading.
  std::unordered_map<const Expr*, std::pair<ExprP, int>> depths_;
};

template <class Item>
ExprP inputGrammar::listOf(Input& in, Item item) {
  ExprP first = item(in);
  if (!first) return nullptr;
  int deepest = depthOf(first);
  std::vector<ExprP> items{std::move(first)};
  while (in.MatchString(",")) {
    const Input before = in;
    ExprP next = item(in);
    if (!next) break;
    const int d = std::max(deepest, depthOf(next));
    if (d + 1 > kMaxExprDepth) {  // the list would nest too deep: it ends here
      in = before;
      break;
    }
    deepest = d;
    items.push_back(std::move(next));
  }
  if (items.size() == 1) return std::move(items.front());
  return node(ExprType::List, std::move(items));
}

template <class Compute>
decoratedSmallFactor inputGrammar::remembered(rule r, bool mode, Input& in, Compute compute) {
  const std::uint64_t key = (std::uint64_t{static_cast<std::uint8_t>(r)} << 33) |
                            (std::uint64_t{mode} << 32) | static_cast<std::uint32_t>(in.Pos());
  if (auto it = memo_.find(key); it != memo_.end()) {
    if (it->second.value.expr) in = it->second.end;
    return it->second.value;
  }
  decoratedSmallFactor value = compute(in);
  memo_.emplace(key, memoEntry{value, in});
  return value;
}

}  // namespace ui
