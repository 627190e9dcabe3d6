/*
 * Exercises the registry that gives ids to names, quantities and temporaries on behalf of scopes.
 * A SymbolContext is built from presets; a Scope asks it for a name, and registering that name
 * also brings in the names its presets lead to, with their dependencies, dimensions and ranges.
 * The context records which scopes use a name, and deleting the last of them removes the name's
 * entries and frees its id for other scopes. Where both are locals, the context is declared before
 * its scopes so that the scopes are destroyed first; one test checks the opposite order.
 */
#include "ng/symbols/symbol_context.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ng/units/unit.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

SymbolKey K(std::string name, int arity = 0) {
  return SymbolKey{std::move(name), arity};
}

// A configuration whose matrix prefix no name below begins with: with the
// empty prefix every name would be a matrix name.
SymbolConfig plain() {
  SymbolConfig c;
  c.MatrixPrefix = "mat";
  return c;
}

// x depends on y; y with one subscript depends on z.
SymbolConfig chainConfig() {
  SymbolConfig c = plain();
  c.DependencyPreset[K("x")] = {K("y")};
  c.DependencyPreset[K("y", 1)] = {K("z")};
  return c;
}

TEST(SymbolContext, NewRegistersEveryNameItsPresetsReach) {
  SymbolContext cx(chainConfig());
  Scope s(cx);
  const SymbolName32 x = s.New("x");
  ASSERT_NE(x, 0);
  // Registration follows names, not keys: x asks for plain y, yet the preset of y with one
  // subscript brings in z as well.
  EXPECT_EQ(cx.valMap().size(), 3u);
  // Ids in ascending name order: x 1, y 2, z 3.
  EXPECT_EQ(x, 1);
  EXPECT_EQ(cx.Find("y"), 2);
  EXPECT_EQ(cx.Find("z"), 3);
  EXPECT_EQ(s.NameString(3), "z");
  for (const SymbolName32 n : {1, 2, 3}) EXPECT_TRUE(cx.scpMap().at(n).contains(&s)) << n;
  EXPECT_EQ(cx.keyDirectDeps(SymbolNameToKey(1, 0)),
            std::vector<SymbolKey32>{SymbolNameToKey(2, 0)});
  std::vector<SymbolKey32> all;
  cx.keyAllDeps(SymbolNameToKey(1, 0), [&](SymbolKey32 k) {
    all.push_back(k);
    return true;
  });
  // x reaches y only: y with one subscript is another key.
  EXPECT_EQ(all, std::vector<SymbolKey32>{SymbolNameToKey(2, 0)});
  EXPECT_EQ(cx.keyDirectDeps(SymbolNameToKey(2, 1)),
            std::vector<SymbolKey32>{SymbolNameToKey(3, 0)});

  s.Delete();
  EXPECT_TRUE(cx.valMap().empty());
  EXPECT_TRUE(cx.strMap().empty());
  EXPECT_TRUE(cx.scpMap().empty());
  EXPECT_TRUE(cx.keyDepNodeMap().empty());
  // A single span means that the three freed ids have merged back into the rest of the free range.
  EXPECT_EQ(cx.allocId().Spans().Size(), 1);  // every id free again
  s.Delete();                                 // harmless
  EXPECT_EQ(s.context(), nullptr);
}

TEST(SymbolContext, TheLowestIdGoesToTheNameThatSortsFirst) {
  SymbolConfig c = plain();
  c.DependencyPreset[K("m")] = {K("b"), K("q", 2)};
  SymbolContext cx(c);
  Scope s(cx);
  // The three names are registered together and sorted before ids are given out: b 1, m 2, q 3.
  EXPECT_EQ(s.New("m"), 2);
  EXPECT_EQ(cx.Find("b"), 1);
  EXPECT_EQ(cx.Find("q"), 3);
}

TEST(SymbolContext, NamesLiveWhileAnyScopeUsesThem) {
  SymbolContext cx(chainConfig());
  Scope first(cx), second(cx);
  const SymbolName32 x = first.New("x");
  const auto [again, found] = second.Lookup("x");
  EXPECT_TRUE(found);
  EXPECT_EQ(again, x);
  // The lookup marks what x's presets reach as well.
  EXPECT_TRUE(cx.scpMap().at(cx.Find("z")).contains(&second));
  first.Delete();
  EXPECT_EQ(cx.valMap().size(), 3u);
  // Nodes are counted by key, not by name: x, y, y with one subscript, and z make four nodes for
  // three names.
  EXPECT_EQ(cx.keyDepNodeMap().size(), 4u);
  second.Delete();
  EXPECT_TRUE(cx.valMap().empty());
  EXPECT_TRUE(cx.keyDepNodeMap().empty());
  EXPECT_FALSE(cx.Find("x"));
}

TEST(SymbolContext, FreedIdsAreReusedLowestFirst) {
  SymbolContext cx(plain());
  Scope a(cx), b(cx);
  EXPECT_EQ(a.New("p"), 1);
  EXPECT_EQ(b.New("q"), 2);
  a.Delete();
  Scope c(cx);
  // Id 1 came back when a, the only user of p, was deleted. Id 2 is still held by b, so r gets 1
  // and not 3.
  EXPECT_EQ(c.New("r"), 1);
  EXPECT_EQ(c.Lookup("p").second, false);
}

TEST(SymbolContext, NewOfAKnownNameIsAProgrammingError) {
  SymbolContext cx({});
  Scope s(cx);
  s.New("x");
  // A name that is already registered has to be fetched with Lookup, which also marks the scope as
  // a user; New panics even when the same scope holds the name.
  EXPECT_PANIC(s.New("x"), "invalid operation");
}

TEST(SymbolContext, MatrixNamesCarryTheMatrixBit) {
  SymbolConfig c;
  c.MatrixPrefix = "M";
  SymbolContext cx(c);
  Scope s(cx);
  EXPECT_EQ(s.New("M"), 1);  // equal to the prefix: not a matrix name
  // Matrix and ordinary names draw on one sequence of ids, 1, 2, 3 here, and the bit is added on
  // top of the id. The prefix counts only at the beginning, so xM stays ordinary.
  EXPECT_EQ(s.New("MA"), 2 | kMatrixNameBit);
  EXPECT_EQ(s.New("xM"), 3);
  EXPECT_TRUE(SymbolIsMatrix(SymbolEncode(cx.Find("MA"), {})));
  s.Delete();
  // The matrix bit must be taken off before an id is freed, or 2 would not rejoin 1 and 3 in one
  // span.
  EXPECT_EQ(cx.allocId().Spans().Size(), 1);

  SymbolContext everything({});
  Scope t(everything);
  EXPECT_EQ(t.New("x"), 1 | kMatrixNameBit);
}

TEST(SymbolContext, RunningOutOfNameIdsChangesNothing) {
  SymbolConfig c;
  c.DependencyPreset[K("last")] = {K("other")};
  SymbolContext cx(c);
  Scope s(cx);
  // Takes kNameIdBound - 1 ids, one fewer than there are.
  for (std::uint32_t i = 1; i < SymbolContext::kNameIdBound; ++i) {
    ASSERT_NE(s.New("n" + std::to_string(i)), 0);
  }
  // One id is left but "last" needs two.
  EXPECT_EQ(s.New("last"), 0);
  // A New that fails must enter none of its names: the map keeps its size, and the last id is
  // still there for "single".
  EXPECT_EQ(cx.Find("other"), 0);
  EXPECT_EQ(cx.valMap().size(), SymbolContext::kNameIdBound - 1);
  EXPECT_NE(s.New("single"), 0);
  EXPECT_EQ(s.New("more"), 0);
}

TEST(SymbolContext, DimensionPresetsFollowTheirNames) {
  SymbolConfig c;
  c.DimensionPreset[K("v")] = dim2(kBaseLength, 1, kBaseTime, -1);
  c.DimensionPreset[K("v", 2)] = dim1(kBaseMass, 1);
  SymbolContext cx(c);
  {
    Scope s(cx);
    const SymbolName32 v = s.New("v");
    const auto& dims = cx.numericContext().keyDimension;
    EXPECT_EQ(dims.at(SymbolNameToKey(v, 0)), dim2(kBaseLength, 1, kBaseTime, -1));
    EXPECT_EQ(dims.at(SymbolNameToKey(v, 2)), dim1(kBaseMass, 1));
    // Presets match on the exact number of subscripts: v with one does not inherit from plain v or
    // from v with two.
    EXPECT_FALSE(dims.contains(SymbolNameToKey(v, 1)));
  }  // the scope deletes itself
  EXPECT_TRUE(cx.numericContext().keyDimension.empty());
  EXPECT_TRUE(cx.valMap().empty());
}

TEST(SymbolContext, RangePresetsFollowTheirNames) {
  SymbolConfig c = plain();
  c.DefaultRange = kRangeComplex;
  c.DefaultMatrixRange = Matrix(kRangeReal, 3, 3);
  c.RangePreset[K("n", 1)] = kRangePositiveInteger;
  c.DependencyPreset[K("m")] = {K("n")};
  SymbolContext cx(c);
  EXPECT_EQ(cx.rangeInfo().defaultRange, kRangeComplex);
  EXPECT_EQ(cx.rangeInfo().defaultMatrixRange, Matrix(kRangeReal, 3, 3));
  Scope s(cx);
  s.New("m");  // registers n through the dependency
  const SymbolKey32 key = SymbolNameToKey(cx.Find("n"), 1);
  EXPECT_EQ(s.RangeInfo().keyRange.at(key), kRangePositiveInteger);
  // The defaults are held apart from keyRange, so the single entry is the preset of n; m has none.
  EXPECT_EQ(s.RangeInfo().keyRange.size(), 1u);
  s.Delete();
  EXPECT_TRUE(cx.rangeInfo().keyRange.empty());
}

TEST(SymbolContext, QuantitySymbolsHoldTheirValues) {
  SymbolContext cx(plain());
  Scope a(cx);
  EXPECT_FALSE(a.HasQty());
  const Quantity metre{df::One().Complex(), unit1("m", 1)};
  const std::int32_t q = a.AddQty(metre);
  // Quantity ids count from 1 and are combined with bit 29, which gives 0x20000001.
  EXPECT_EQ(q, 0x20000001);
  EXPECT_TRUE(IsQuantitySymbol(q));
  EXPECT_TRUE(a.HasQty());
  EXPECT_TRUE(UnitIdentical(a.GetQty(q).Unit, unit1("m", 1)));
  // Equal quantities are not merged: adding metre again takes a new symbol.
  EXPECT_EQ(a.AddQty(metre), 0x20000002);
  EXPECT_EQ(a.qtyList(), (std::vector<std::int32_t>{0x20000001, 0x20000002}));
  EXPECT_PANIC(a.GetQty(0x20000003), "invalid argument");
  a.Delete();
  EXPECT_TRUE(cx.numericContext().quantitySymbolValue.empty());
  Scope b(cx);
  EXPECT_EQ(b.AddQty(metre), 0x20000001);  // freed ids come back lowest first
}

TEST(SymbolContext, TemporariesAreFreedWithTheirScope) {
  SymbolContext cx({});
  Scope a(cx);
  EXPECT_EQ(a.AddTemp(), 1);
  EXPECT_EQ(a.AddTemp(), 2);
  a.Delete();
  Scope b(cx);
  // Temporary codes are bare ids from 1; deleting a gave back both 1 and 2, and the lowest is
  // handed out first.
  EXPECT_EQ(b.AddTemp(), 1);
}

TEST(SymbolContext, ScopesOutlivingTheirContextAreDetached) {
  auto cx = CreateSymbolContext({});
  auto s = CreateScope(*cx);
  s->New("x");
  // Destroying the context has to clear the pointer in scopes that are still attached, or the
  // Delete below would reach into freed memory.
  cx.reset();
  EXPECT_EQ(s->context(), nullptr);
  s->Delete();  // nothing left to free
}

TEST(SymbolContext, CyclicPresetsLoseTheirLists) {
  SymbolConfig c;
  c.DependencyPreset[K("a")] = {K("b")};
  c.DependencyPreset[K("b")] = {K("c")};
  c.DependencyPreset[K("c")] = {K("a")};
  c.DependencyPreset[K("d")] = {K("a")};
  c.DependencyPreset[K("s", 1)] = {K("s", 1)};
  // d leads into the cycle a, b, c but is not on it, so it is not reported. s with one subscript
  // depends on itself, a cycle of length one.
  const std::set<SymbolKey> cyclic = ValidateDependencyPreset(c.DependencyPreset);
  // The search starts from the largest key: d's path reaches the cycle first.
  EXPECT_EQ(cyclic, (std::set<SymbolKey>{K("a"), K("b"), K("c"), K("s", 1)}));
  EXPECT_EQ(ValidateDependencyPreset(c.DependencyPreset), cyclic);  // repeats

  SymbolContext cx(c);
  // The context drops the lists of the four cyclic keys and keeps the one of d.
  EXPECT_EQ(cx.config().DependencyPreset.size(), 1u);
  EXPECT_TRUE(cx.config().DependencyPreset.contains(K("d")));
  Scope s(cx);
  s.New("a");
  // With its list gone, a no longer brings in b and c.
  EXPECT_EQ(cx.valMap().size(), 1u);
  s.New("d");
  std::vector<SymbolKey32> all;
  cx.keyAllDeps(SymbolNameToKey(cx.Find("d"), 0), [&](SymbolKey32 k) {
    all.push_back(k);
    return true;
  });
  EXPECT_EQ(all, std::vector<SymbolKey32>{SymbolNameToKey(cx.Find("a"), 0)});
}

TEST(SymbolContext, KeyAllDepsWalksBreadthFirstAndMayStop) {
  SymbolConfig c;
  c.DependencyPreset[K("a")] = {K("b"), K("c")};
  c.DependencyPreset[K("b")] = {K("d")};
  c.DependencyPreset[K("c")] = {K("d")};
  SymbolContext cx(c);
  Scope s(cx);
  s.New("a");
  const auto key = [&](const char* n) { return SymbolNameToKey(cx.Find(n), 0); };
  std::vector<SymbolKey32> all;
  cx.keyAllDeps(key("a"), [&](SymbolKey32 k) {
    all.push_back(k);
    return true;
  });
  // d is reached through both b and c but reported once, after the nearer keys.
  EXPECT_EQ(all, (std::vector<SymbolKey32>{key("b"), key("c"), key("d")}));
  all.clear();
  cx.keyAllDeps(key("a"), [&](SymbolKey32 k) {
    all.push_back(k);
    // Returning false ends the walk at once, so c and d are not visited.
    return false;
  });
  EXPECT_EQ(all.size(), 1u);
}

TEST(SymbolContext, KeysWithTooManyPlacesAreLeftOut) {
  SymbolConfig c;
  c.DependencyPreset[K("x")] = {K("y", 7), K("z", 4)};
  c.DependencyPreset[K("w", 9)] = {K("x")};
  c.DimensionPreset[K("x", 5)] = dim1(kBaseMass, 1);
  SymbolContext cx(c);
  // A key holds at most four subscripts, so y with 7 falls out of the list of x while z with 4
  // stays.
  EXPECT_EQ(cx.config().DependencyPreset.at(K("x")), std::vector<SymbolKey>{K("z", 4)});
  // When the key that owns a list is too long, the whole entry goes, even though its target x is
  // valid.
  EXPECT_FALSE(cx.config().DependencyPreset.contains(K("w", 9)));
  EXPECT_TRUE(cx.config().DimensionPreset.empty());
  Scope s(cx);
  EXPECT_NE(s.New("x"), 0);
  // The entry for y was removed when the context was built, so registering x reaches only z.
  EXPECT_EQ(cx.Find("y"), 0);
  EXPECT_NE(cx.Find("z"), 0);
}

}  // namespace
}  // namespace ng
