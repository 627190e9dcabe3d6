#include "ng/analysis/dependencies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "ng/store/optimize.h"
#include "ng/text/debug_string.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

// y depends on x and on z with one subscript; w depends on y (so on x and z
// through it); a with one subscript depends on b.
constexpr const char* kPresets = R"(
    (Depends y x z_0)
    (Depends w y)
    (Depends a_0 b))";

class DependencySets : public testing::EngineTest {
 protected:
  DependencySets() : EngineTest(Declared(kPresets)) {}

  // The symbols by name and the keys as name/arity, each sorted.
  struct Named {
    std::vector<std::string> symbols, keys;
  };
  Named Of(const DepSet& d) {
    Named out;
    for (const std::int32_t c : d.Symbols) out.symbols.push_back(Show(Expr::Symbol(c)));
    for (const SymbolKey32 k : d.Keys) {
      const DecodedSymbol s = SymbolDecode(k);
      out.keys.push_back(tmp.NameString(s.Name) + "/" + std::to_string(s.Subscripts.Count));
    }
    std::sort(out.symbols.begin(), out.symbols.end());
    std::sort(out.keys.begin(), out.keys.end());
    return out;
  }
  Named Deps(std::string_view text) { return Of(Dependencies(X(text), m, symbols)); }
};

using Names = std::vector<std::string>;

TEST_F(DependencySets, BoundVariablesAreLeftOut) {
  struct Case {
    const char* text;
    Names symbols;
  };
  const Case cases[] = {
      {"(Int4 x 0 c (Mul x t))", {"c", "t"}},  // the variable operand is skipped too
      {"(Int2 x x)", {}},
      {"(Sum k 1 n (Pow k 2))", {"n"}},
      {"(Subst x t (Add x s))", {"s", "t"}},
      {"(Subst x x x)", {"x"}},  // the value is not bound
      {"(Lim3 x 0 (Div 1 x))", {}},
      {"(Diff x 1 (SymN f x))", {"x"}},  // a variable of differentiation counts
      {"(Vxl x s t (Mul x c))", {"c", "s", "t", "x"}},
      {"(Add (Mat [x 1] [2 c]) (Sin e))", {"c", "e", "x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Deps(c.text).symbols, c.symbols) << c.text;
}

TEST_F(DependencySets, PresetsAddWhatTheyReach) {
  const Named y = Deps("y");
  EXPECT_EQ(y.symbols, (Names{"x", "y"}));
  EXPECT_EQ(y.keys, (Names{"z/1"}));  // the symbol's own key is not a key
  const Named w = Deps("w");
  EXPECT_EQ(w.symbols, (Names{"w", "x", "y"}));
  EXPECT_EQ(w.keys, (Names{"z/1"}));
  // An indexed symbol brings its arguments and its own key.
  const Named a = Deps("(SymN a n)");
  EXPECT_EQ(a.symbols, (Names{"b", "n"}));
  EXPECT_EQ(a.keys, (Names{"a/1"}));
  // A subscripted symbol walks the presets of its arity: a_3 is a/1.
  EXPECT_EQ(Deps("a_3").symbols, (Names{"a_3", "b"}));
  EXPECT_TRUE(Deps("a").keys.empty());
  // A bound symbol leaves, what it was reached through stays.
  EXPECT_EQ(Deps("(Int2 x y)").symbols, (Names{"y"}));
}

TEST_F(DependencySets, MergedIsTheUnion) {
  const DepSet a = Dependencies(X("(Add y s)"), m, symbols);
  const DepSet b = Dependencies(X("(SymN a t)"), m, symbols);
  const Named u = Of(Merged(a, b));
  EXPECT_EQ(u.symbols, (Names{"b", "s", "t", "x", "y"}));
  EXPECT_EQ(u.keys, (Names{"a/1", "z/1"}));
  // A set that adds nothing leaves the other's trees as they are.
  const DepSet part = Dependencies(X("s"), m, symbols);
  EXPECT_EQ(Merged(a, part).Symbols.Root(), a.Symbols.Root());
  EXPECT_EQ(Merged(part, a).Symbols.Root(), a.Symbols.Root());
}

TEST_F(DependencySets, TheCacheHoldsCompoundNodesOnly) {
  const Expr x = X("(Add (Sin y) (Sin y) s)");
  Cache<DepSet> cache;
  const DepSet first = collectDeps(x, m, symbols, &cache);
  // The sum and its two sines (two nodes of equal structure), not the leaves.
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_EQ(cache.Read(X("s")), nullptr);
  const DepSet* sine = cache.Read(m.List(x)[0].WithFlags(kFlagSimplified));
  ASSERT_NE(sine, nullptr);
  EXPECT_EQ(Of(*sine).symbols, (Names{"x", "y"}));
  // A hit returns the stored set itself.
  EXPECT_EQ(collectDeps(x, m, symbols, &cache).Symbols.Root(), first.Symbols.Root());
}

class HashConsing : public testing::EngineTest {};

TEST_F(HashConsing, EqualSubtreesBecomeOne) {
  const Expr x = X("(Mul (Add x 1) (Add x 1))");
  std::optional<HashConsTable> slot;
  const Expr y = Optimize(m, x, slot);
  ASSERT_TRUE(slot.has_value());
  EXPECT_EQ(Show(y), Show(x));
  const ExprList factors = m.List(y);
  EXPECT_EQ(factors[0], factors[1]);
  // The first sum is kept; only the product is new.
  EXPECT_EQ(factors[0], m.List(x)[0]);
  EXPECT_NE(y, x);
  EXPECT_EQ(y.Flags, 0);
}

TEST_F(HashConsing, DeepRepeatsAndSharedTables) {
  const Expr x = X("(Mat [(Sin (Add x 1)) (Cos (Add x 1))] [(Add x 1) 2])");
  std::optional<HashConsTable> slot;
  const Expr y = Optimize(m, x, slot);
  EXPECT_EQ(Show(y), Show(x));
  const ExprList cells = m.List(y);
  EXPECT_EQ(m.Take1(cells[0]), m.Take1(cells[1]));
  EXPECT_EQ(m.Take1(cells[0]), cells[2]);
  EXPECT_EQ(y.Size, x.Size);
  // The same table serves a later expression of the same arena.
  const Expr z = Optimize(m, X("(Sin (Add x 1))"), slot);
  EXPECT_EQ(z, cells[0]);
}

TEST_F(HashConsing, NothingRepeatedComesBackAsItWas) {
  const Expr x = X("(Add! x (Mul! 2 y))");
  std::optional<HashConsTable> slot;
  const std::int32_t length = m.Length();
  EXPECT_EQ(Optimize(m, x, slot), x);
  EXPECT_EQ(m.Length(), length);
  const Expr leaf = X("x!");
  EXPECT_EQ(Optimize(m, leaf, slot), leaf);
}

TEST_F(HashConsing, AnotherArenaIsRefused) {
  std::optional<HashConsTable> slot;
  Optimize(m, X("(Sin x)"), slot);
  Memory other;
  const Expr y{ExprType::Sin, 0, 0, other.New1(Expr::Integer(1))};
  EXPECT_PANIC(Optimize(other, y, slot), "invalid argument");
}

// Without presets a walk answers whether an expression depends on a symbol,
// as the sets do: bound occurrences do not count, indexed symbols count by
// their keys, and a walk past its budget gives no answer.
class FreeOccurrence : public testing::EngineTest {};

TEST_F(FreeOccurrence, AgreesWithTheSets) {
  const char* const texts[] = {
      "x",
      "(Add 1 (Mul 2 y))",
      "(Int4 x 0 c (Mul x t))",
      "(Int4 x 0 x (Mul x t))",
      "(Sum k 1 n (Pow k 2))",
      "(Subst x t (Add x s))",
      "(Subst x x x)",
      "(Lim3 x 0 (Div 1 x))",
      "(Diff x 1 (SymN f y))",
      "(SymN a n)",
      "(Mul (SymN a t) (Sin s))",
      "(Mat [1 x] [y 2])",
      "(Vxl x y z (Mul x t))",
  };
  const std::int32_t syms[] = {Code("x"), Code("y"), Code("t"), Code("n"), Code("k"), Code("a_1"),
                               Code("a_1_2"), Code("f_0")};
  for (const char* text : texts) {
    const Expr e = X(text);
    const DepSet d = Dependencies(e, m, symbols);
    for (const std::int32_t sym : syms) {
      const bool byKey = SymbolToKey(sym) != 0 && d.Keys.Has(SymbolToKey(sym));
      EXPECT_EQ(occursFree(m, e, sym, 1000), d.Symbols.Has(sym) || byKey)
          << text << " " << Show(Expr::Symbol(sym));
    }
  }
  EXPECT_EQ(occursFree(m, X("(SymN a n)"), Code("a_1"), 100), true);  // the key a/1
  EXPECT_EQ(occursFree(m, X("(Int2 x x)"), Code("x"), 100), false);
  const Expr deep = X("(Add a (Mul b (Sin (Add c (Mul d x)))))");
  EXPECT_EQ(occursFree(m, deep, Code("x"), 3), std::nullopt);
  EXPECT_EQ(occursFree(m, deep, Code("a"), 1), true);  // found before the budget ends
  EXPECT_EQ(occursFree(m, deep, Code("x"), 10), true);
}

class DebugString : public testing::EngineTest {};

TEST_F(DebugString, KindsAndValuesInDecimal) {
  const std::int32_t c = Code("x");
  const std::string cs = std::to_string(c);
  EXPECT_EQ(debugString(m, Expr::Integer(5)), "(0 5)");
  EXPECT_EQ(debugString(m, X("(Add x 1)")), "(9 (1 " + cs + ") (0 1))");
  EXPECT_EQ(debugString(m, X("(Mat [1 -2] [e x])")), "(41 (0 1) (0 -2) (1 -2) (1 " + cs + "))");
  const Expr f = X("(SymN f x)");
  EXPECT_EQ(debugString(m, f), "(3 (2 " + std::to_string(symbols.Find("f")) + ") (1 " + cs + "))");
}

}  // namespace
}  // namespace ng
