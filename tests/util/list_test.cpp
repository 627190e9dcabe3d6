/*
 * Pins down the list helpers, the hash containers and the ordered iteration over them with small
 * literal inputs, among them empty lists, absent elements and positions out of range. Many inputs
 * are const or temporaries, as these helpers hand back new lists instead of changing their
 * argument. cmp and evenImage are callbacks shared by several checks. Hash containers have no
 * order of their own, so the iteration tests compare against fully sorted lists.
 */
#include "util/list.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "support/expect_panic.h"
#include "util/hash_map.h"
#include "util/hash_set.h"
#include "util/ordered_iteration.h"

namespace {

using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

// Three-way comparison: negative, zero or positive. It compares instead of subtracting, because a
// - b overflows for values far apart.
int cmp(int a, int b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

TEST(List, ConstructionLeavesTheInputAlone) {
  const Ints a = {1, 2, 3};
  EXPECT_EQ(util::Reversed(a), (Ints{3, 2, 1}));
  EXPECT_EQ(util::Appended(a, 4), (Ints{1, 2, 3, 4}));
  EXPECT_EQ(util::Prepended(0, a), (Ints{0, 1, 2, 3}));
  EXPECT_EQ(util::Concat(a, Ints{}, Ints{9}), (Ints{1, 2, 3, 9}));
  EXPECT_EQ(util::Flatten(std::vector<Ints>{{}, {}}), Ints{});
  EXPECT_EQ(util::Flatten(std::vector<Ints>{{1}, {}, {2, 3}}), (Ints{1, 2, 3}));
  EXPECT_EQ(a, (Ints{1, 2, 3}));
}

TEST(List, SearchAndTests) {
  const Ints a = {5, 7, 5};
  EXPECT_EQ(util::IndexOf(a, 5), 0) << "the first of two";
  EXPECT_EQ(util::IndexOf(a, 6), -1);
  auto odd = [](int x) { return x % 2 != 0; };
  // On an empty list Exists is false and Forall is true, since no element can fulfil or break the
  // condition.
  EXPECT_FALSE(util::Exists(Ints{}, odd));
  EXPECT_TRUE(util::Forall(Ints{}, odd));
  EXPECT_TRUE(util::Forall(a, odd));
  EXPECT_FALSE(util::Exists(Ints{2, 4}, odd));
  EXPECT_EQ(util::QueryLast(a), std::make_pair(5, true));
  // The flag is what tells an empty list from one that ends in 0, as the value is 0 in both cases.
  EXPECT_EQ(util::QueryLast(Ints{}), std::make_pair(0, false));
  // Last has no flag to report an empty list with, so it panics where QueryLast returns false.
  EXPECT_PANIC(util::Last(Ints{}), "invalid argument");
  Ints b = a;
  // LastRef writes through to the list itself, hence the copy b.
  util::LastRef(b) = 1;
  EXPECT_EQ(b, (Ints{5, 7, 1}));
  EXPECT_TRUE(util::ListEqual(a, Ints{5, 7, 5}));
  EXPECT_FALSE(util::ListEqual(a, Ints{5, 7}));
}

TEST(List, Transformations) {
  const Ints a = {1, 2, 3, 4};
  EXPECT_EQ(util::Map(a, [](int x) { return std::to_string(x); }), (Strings{"1", "2", "3", "4"}));
  EXPECT_EQ(util::Filter(a, [](int x) { return x > 2; }), (Ints{3, 4}));
  // The callback gets the position first and the element second. Positions 0 and 2 hold the 1 and
  // the 3.
  EXPECT_EQ(util::Filter2(a, [](std::ptrdiff_t i, int) { return i % 2 == 0; }), (Ints{1, 3}));
  // With round brackets this makes x % 3 copies of x: one 1, two 2s, no 3 and one 4. Braces would
  // make a list of two elements instead.
  EXPECT_EQ(util::FlatMap(a, [](int x) { return Ints(x % 3, x); }), (Ints{1, 2, 2, 4}));
  // The flag decides whether the image is kept, so the 20 made from 2 is left out.
  EXPECT_EQ(util::FlatMap1(a, [](int x) { return std::make_pair(10 * x, x != 2); }),
            (Ints{10, 30, 40}));
  EXPECT_EQ(util::RemovedFrom(Ints{1, 2, 1, 3}, 1), (Ints{2, 3}));
  EXPECT_EQ(util::RemovedFrom(Ints{1, 2}, 9), (Ints{1, 2}));
}

TEST(List, IndexRemovedFromChecksThePosition) {
  EXPECT_EQ(util::IndexRemovedFrom(Ints{7}, 0), Ints{});
  EXPECT_EQ(util::IndexRemovedFrom(Ints{1, 2, 3}, 1), (Ints{1, 3}));
  // Position 2 is one past the last element. Unlike an insertion, a removal can't accept it.
  EXPECT_PANIC(util::IndexRemovedFrom(Ints{1, 2}, 2), "invalid argument");
  EXPECT_PANIC(util::IndexRemovedFrom(Ints{1, 2}, -1), "invalid argument");
}

TEST(List, InsertedOrderedTakesThePlaceOfAnEqualElement) {
  // "at" is the position of x in the result. In the fourth case 3 meets an equal element at
  // position 1 and replaces it, so the list keeps its length of 3.
  struct Case {
    Ints list;
    int x;
    Ints want;
    std::ptrdiff_t at;
  } cases[] = {
      {{1, 3}, 2, {1, 2, 3}, 1},    {{1, 3}, 0, {0, 1, 3}, 0}, {{1, 3}, 5, {1, 3, 5}, 2},
      {{1, 3, 4}, 3, {1, 3, 4}, 1}, {{}, 8, {8}, 0},
  };
  for (const auto& c : cases) {
    const auto [list, at] = util::InsertedOrdered(c.list, c.x, cmp);
    EXPECT_EQ(list, c.want) << c.x;
    EXPECT_EQ(at, c.at) << c.x;
  }
  // The new element, not the old equal one, ends up in the list.
  using P = std::pair<int, char>;
  // cmp sees only the numbers, so {3, 'n'} and {3, 'b'} count as equal and the letter tells which
  // of them was kept.
  const std::vector<P> tagged = {{1, 'a'}, {3, 'b'}};
  const auto [list, at] = util::InsertedOrdered(
      tagged, P{3, 'n'}, [](const P& x, const P& e) { return cmp(x.first, e.first); });
  EXPECT_EQ(list, (std::vector<P>{{1, 'a'}, {3, 'n'}}));
  EXPECT_EQ(at, 1);
}

// The text is made for odd numbers too, with the flag false. A caller that looked at the text
// alone would take "#1" for a success.
std::pair<std::string, bool> evenImage(int x) {
  return {"#" + std::to_string(x), x % 2 == 0};
}

TEST(List, MapExactlyOne) {
  // Only exactly one success counts. With none or with two, the image and the others both stay
  // empty, even though {2, 1, 4} has a 1 that did not match.
  struct Case {
    Ints list;
    bool ok;
    std::string image;
    Ints others;
  } cases[] = {
      {{}, false, "", {}},
      {{1, 3}, false, "", {}},
      {{2, 1, 4}, false, "", {}},
      {{1, 4, 3}, true, "#4", {1, 3}},
  };
  for (const auto& c : cases) {
    const auto r = util::MapExactlyOne(c.list, evenImage);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.image, c.image);
    EXPECT_EQ(r.others, c.others);
  }
  int calls = 0;
  // 2 and 4 both succeed, which settles the outcome, so the callback must not see 6 and 8.
  util::MapExactlyOne(Ints{2, 4, 6, 8}, [&calls](int x) {
    ++calls;
    return evenImage(x);
  });
  EXPECT_EQ(calls, 2) << "stops at the second success";

  // The LR form keeps the rest in two lists, before and after the match, so the place of the match
  // is not lost.
  const auto lr = util::MapExactlyOneLR(Ints{1, 2, 3}, evenImage);
  EXPECT_TRUE(lr.ok);
  EXPECT_EQ(lr.image, "#2");
  EXPECT_EQ(lr.left, Ints{1});
  EXPECT_EQ(lr.right, Ints{3});
  EXPECT_FALSE(util::MapExactlyOneLR(Ints{2, 4}, evenImage).ok);
}

TEST(List, FindExactlyOne) {
  auto even = [](int x) { return x % 2 == 0; };
  const auto r = util::FindExactlyOne(Ints{1, 2, 3}, even);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.image, 2);
  EXPECT_EQ(r.others, (Ints{1, 3}));
  EXPECT_FALSE(util::FindExactlyOne(Ints{2, 2}, even).ok);
  // -1 stands both for no match and, in the next check, for more than one. The result doesn't tell
  // them apart.
  EXPECT_EQ(util::FindExactlyOneIndex(Ints{1, 3}, even), -1);
  EXPECT_EQ(util::FindExactlyOneIndex(Ints{2, 1, 2}, even), -1);
  EXPECT_EQ(util::FindExactlyOneIndex(Ints{1, 3, 2}, even), 2);
}

TEST(OrderedIteration, TextKeysBytewiseAndReversedBeforePrefixes) {
  // The last key is a Greek alpha in UTF-8. Its first byte, CE, is above every ASCII letter, so it
  // sorts last; compared as signed characters it would come first.
  const std::unordered_map<std::string, int> m = {{"b", 1}, {"a", 2}, {"ab", 3}, {"\xCE\xB1", 4}};
  EXPECT_EQ(util::OrderedKeys(m), (Strings{"a", "ab", "b", "\xCE\xB1"}));
  const auto r = util::WithReversedOrderedKeys(m);
  EXPECT_EQ(r.keys, (Strings{"\xCE\xB1", "b", "ab", "a"}));
  // The result refers to the map instead of copying it, so the map must outlive it.
  EXPECT_EQ(&r.map, &m);
  const auto entries = util::OrderedEntries(m);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1], (util::Pair<std::string, int>{"ab", 3}));
}

TEST(OrderedIteration, IntegerKeysSigned) {
  // Compared as unsigned numbers, -1 would be the largest key and come last.
  const std::unordered_map<int, char> m = {{-1, 'a'}, {2, 'b'}, {0, 'c'}};
  EXPECT_EQ(util::OrderedKeys(m), (Ints{-1, 0, 2}));
  util::Set<int> s = util::ListToSet(Ints{5, -3, 5, 0});
  EXPECT_EQ(util::OrderedItems(s), (Ints{-3, 0, 5}));
}

TEST(HashSet, ContainsOtherwiseInsertMarksVisited) {
  util::Set<std::string> s;
  // The result tells whether the element was there before the call. It is in the set afterwards
  // either way, so a walk can test and mark in one step.
  EXPECT_FALSE(s.ContainsOtherwiseInsert("x"));
  EXPECT_TRUE(s.Has("x"));
  EXPECT_TRUE(s.ContainsOtherwiseInsert("x"));
  s.Insert("y");
  s.Insert("y");
  EXPECT_EQ(s.Size(), 2u);
}

TEST(HashMap, GetOrInsertMakesOnce) {
  std::unordered_map<std::string, int> m;
  int made = 0;
  // Each call would give a new value, 10 and then 20, so a second 10 can only be the stored one.
  auto make = [&made] { return ++made * 10; };
  EXPECT_EQ(util::GetOrInsert(m, std::string("k"), make), 10);
  EXPECT_EQ(util::GetOrInsert(m, std::string("k"), make), 10);
  EXPECT_EQ(made, 1);
  // Insert2 replaces the value of a key that is already there: 10 becomes 3.
  util::Insert2(m, std::string("k"), 3);
  EXPECT_EQ(util::CopyH(m), (std::unordered_map<std::string, int>{{"k", 3}}));
  std::unordered_set<int> s;
  EXPECT_EQ(util::Insert(util::Insert(s, 1), 1).size(), 1u);
}

}  // namespace
