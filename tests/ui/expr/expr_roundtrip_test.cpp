// Seeded random trees of every kind: printing and parsing back, and deep
// copies, give equal trees made of new nodes.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "ui/expr/expr.h"
#include "ui/expr/expr_lang.h"
#include "ui/expr/expr_quantity.h"
#include "ui/expr/expr_text.h"

namespace {

using ui::ExprP;
using ui::ExprType;

// Builds random trees that the parser must accept, so each case below keeps to the operand counts
// and absent operands the text form allows. The seed fixes the random numbers but not the trees on
// every compiler: the order in which call arguments such as node(d), node(d) are evaluated is
// unspecified.
class treeMaker {
 public:
  explicit treeMaker(unsigned seed) : rng_(seed) {}

  // Three times in four a single expression, otherwise a sheet of 2 to 4 lines. The lines start
  // one level lower, and there are at least two because the parser refuses a shorter sheet.
  ExprP root() {
    if (pick(4) > 0) return node(4);
    std::vector<ExprP> lines;
    for (int i = 0, n = 2 + pick(3); i < n; ++i) lines.push_back(node(3));
    return ui::ExprL(ExprType::Sheet, std::move(lines));
  }

  // Holds one entry per call of node(), parents before children. A sheet is not among them, as
  // root() builds it directly.
  std::vector<int> kindsMade() const { return kinds_; }

  // A quantity text of random number form and unit parts.
  std::string quantity() {
    std::string number = digits(1 + pick(3));
    if (pick(2)) number += "." + digits(1 + pick(3));
    // One number in three gets an exponent of two digits, giving texts such as "$4.07e-12".
    if (pick(3) == 0) number += std::string(pick(2) ? "e" : "E") + (pick(2) ? "-" : "") + digits(2);
    std::vector<ui::unitPartQ> parts;
    const char* names[] = {"m", "s", "kg", "AS", "sRA", "eV", "a_b"};
    for (int i = 0, n = pick(3); i < n; ++i) {
      // Only the second field may have a sign; encodeQuantity panics on a signed third one.
      parts.push_back({names[pick(7)], (pick(3) == 0 ? "-" : "") + digits(1), digits(1)});
    }
    return ui::encodeQuantity(number, parts);
  }

 private:
  // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(10));
    return s;
  }

  std::string letters(int n) {
    static const std::string alphabet = "abcxyzABCXYZ";
    std::string s;
    for (int i = 0; i < n; ++i) s += alphabet[pick(static_cast<int>(alphabet.size()))];
    return s;
  }

  // A null child stands for an absent operand, printed as ":". Use it only in slots where the
  // parser takes one.
  ExprP maybe(int depth) { return pick(3) == 0 ? nullptr : node(depth); }

  std::vector<ExprP> several(int depth, int least, int extra) {
    std::vector<ExprP> out;
    for (int i = 0, n = least + pick(extra + 1); i < n; ++i) out.push_back(node(depth));
    return out;
  }

  // Ends because every level passes on a smaller depth and, from zero down, only kinds without
  // operands are drawn.
  ExprP node(int depth) {
    // Leaves only at the bottom; the sheet (kind 1) only at the root.
    int k;
    do {
      // The listed numbers are the ExprType values of the cases below that make no children. If
      // the enum is renumbered they must follow, or the recursion may run on below depth zero. The
      // bound 29 goes with kExprTypeCount: set too low, a kind stays unseen and the last check
      // fails; set too high, the test indexes past its `seen` vector.
      k = depth <= 0 ? std::vector<int>{0, 2, 3, 4, 24, 25, 26}[pick(7)] : pick(29);
    } while (k == 1);
    kinds_.push_back(k);
    const auto t = static_cast<ExprType>(k);
    const int d = depth - 1;
    switch (t) {
      case ExprType::Blank:
        return ui::ExprBlank();
      case ExprType::Number:
        return ui::Expr0(t, digits(1 + pick(4)));
      case ExprType::Quantity:
        return ui::Expr0(t, quantity());
      case ExprType::Symbol:
        return ui::Expr0(t, letters(1 + pick(3)));
      case ExprType::Infinity:
      case ExprType::ZeroMatrix:
      case ExprType::UnitMatrix:
        return ui::Expr0(t, "");
      case ExprType::Fraction:
      case ExprType::Substitution:
        return ui::Expr2(t, node(d), node(d));
      case ExprType::Scripts: {
        // 0 gives the subscript alone, 1 the superscript alone and 2 both. The parser refuses a
        // node with neither.
        const int which = pick(3);  // subscript, superscript or both
        return ui::Expr3(t, node(d), which != 1 ? node(d) : nullptr,
                         which != 0 ? node(d) : nullptr);
      }
      case ExprType::Radical:
        return ui::Expr2(t, maybe(d), node(d));
      case ExprType::Sum:
      case ExprType::Product:
      case ExprType::List:
        return ui::ExprL(t, several(d, 2, 2));
      case ExprType::Matrix: {
        // One column gets 2 or 3 rows, more columns get 1 or 2, so the 1x1 matrix that the parser
        // refuses never comes up.
        const int columns = 1 + pick(3), rows = (columns == 1 ? 2 : 1) + pick(2);
        std::vector<ExprP> cells;
        for (int i = 0; i < rows * columns; ++i) cells.push_back(node(d));
        return ui::ExprMatrix(columns, std::move(cells));
      }
      case ExprType::Equation:
        return ui::ExprR("=", node(d), node(d));
      case ExprType::VectorProduct:
        return ui::makeExpr(t, pick(2) ? "⋅" : "×", 0, {node(d), node(d)});
      case ExprType::Function: {
        const auto& keys = ui::builtinFunctionKeys();
        if (pick(3) == 0) {
          // Must not be the name of a builtin, which the parser refuses after "fn!". The result is
          // "u" with up to two letters, such as "u" or "uxA".
          std::string name = "u" + letters(pick(3));
          return ui::makeExpr(t, name, 0, {maybe(d), maybe(d), node(d)});
        }
        const std::string& name = keys[pick(static_cast<int>(keys.size()))];
        const ui::builtinFunction f = ui::builtinFunctions().at(name);
        // A builtin with a script slot takes that operand first, and it may be absent; the others
        // take the argument alone.
        if (f.sub || f.super) return ui::ExprF2(name, maybe(d), node(d));
        return ui::ExprF1(name, node(d));
      }
      case ExprType::BigOperator:
        switch (pick(4)) {
          case 0:
            return ui::makeExpr(t, "∑", 0, {node(d), node(d), node(d)});
          case 1:
            return ui::makeExpr(t, "∏", 0, {node(d), node(d), node(d)});
          case 2:
            return ui::makeExpr(t, "lim", 0, {node(d), node(d), node(d)});
          default:
            return ui::makeExpr(t, "∫", 0, {node(d), node(d), node(d), node(d)});
        }
      case ExprType::Derivative:
        return ui::makeExpr(t, pick(2) ? "d" : "∂", 0, {node(d), maybe(d), node(d)});
      case ExprType::Del: {
        const char* unary[] = {"∇", "∇⋅", "∇×", "∇²"};
        // This sign takes two operands, the four in `unary` one each.
        if (pick(5) == 0) return ui::makeExpr(t, "⋅∇", 0, {node(d), node(d)});
        return ui::makeExpr(t, unary[pick(4)], 0, {node(d)});
      }
      default:  // the one-operand kinds
        return ui::Expr1(t, node(d));
    }
  }

  std::mt19937 rng_;
  std::vector<int> kinds_;
};

// Equal structure, node by node.
void expectEqualTrees(const ExprP& a, const ExprP& b, const std::string& where) {
  // Stops when just one side is null, so past the next line both can be dereferenced.
  ASSERT_EQ(a == nullptr, b == nullptr) << where;
  if (!a) return;
  ASSERT_EQ(a->type, b->type) << where;
  ASSERT_EQ(a->content, b->content) << where;
  ASSERT_EQ(a->rowSize, b->rowSize) << where;
  // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only the
  // current call, so the callers go on with the siblings.
  ASSERT_EQ(a->children.size(), b->children.size()) << where;
  for (std::size_t i = 0; i < a->children.size(); ++i) {
    expectEqualTrees(a->children[i], b->children[i], where);
  }
}

void collect(const ExprP& e, std::unordered_set<const ui::Expr*>& out) {
  if (!e) return;
  out.insert(e.get());
  for (const ExprP& c : e->children) collect(c, out);
}

// Compares addresses, not contents: equal trees pass as separate if no node object is in both.
bool sharesANode(const ExprP& a, const ExprP& b) {
  std::unordered_set<const ui::Expr*> left, right;
  collect(a, left);
  collect(b, right);
  for (const ui::Expr* n : right) {
    if (left.contains(n)) return true;
  }
  return false;
}

TEST(ExprRoundTrip, RandomTreesOfEveryKindReadBackAsNewEqualTrees) {
  treeMaker maker(20240611);
  std::vector<bool> seen(ui::kExprTypeCount);
  for (int i = 0; i < 400; ++i) {
    const ExprP tree = maker.root();
    const std::string text = ui::exprS(tree);
    auto parsed = ui::ParseExpr(text);
    // The message is evaluated only on failure, so the null error of a good parse is not
    // dereferenced.
    ASSERT_EQ(parsed.err, nullptr) << text << ": " << parsed.err->Error();
    expectEqualTrees(tree, parsed.value, text);
    EXPECT_FALSE(sharesANode(tree, parsed.value)) << text;

    const ExprP copy = ui::CloneExpr(tree);
    expectEqualTrees(tree, copy, text);
    EXPECT_FALSE(sharesANode(tree, copy)) << text;
    // Kind 1 has to be marked by hand, since kindsMade() does not report sheets.
    if (tree->type == ExprType::Sheet) seen[1] = true;
  }
  for (int k : maker.kindsMade()) seen[k] = true;
  // Shows that the run covered every kind. A failure here points at the generator or its seed, not
  // at the parser or printer.
  for (int k = 0; k < ui::kExprTypeCount; ++k) EXPECT_TRUE(seen[k]) << "kind " << k;
}

TEST(ExprRoundTrip, QuantityTextsDecodeToWhatWasEncoded) {
  treeMaker maker(7);
  for (int i = 0; i < 300; ++i) {
    const std::string text = maker.quantity();
    auto [number, parts] = ui::decodeQuantity(text);
    // Compares the texts, so any change to digits, signs or zeros on the way through the parts
    // shows up.
    EXPECT_EQ(ui::encodeQuantity(number, parts), text);
  }
}

}  // namespace
