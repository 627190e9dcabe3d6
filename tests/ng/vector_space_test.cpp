/*
 * Checks how a basis numbers elements and how sparse vectors over those numbers are built and
 * merged. A basis hands out numbers in order of first registration; vectorize uses them to turn
 * entries into parallel arrays of numbers and coefficients, and devectorize goes back through the
 * same basis. combine merges two vectors by number alone, and getCommonBases finds where shared
 * numbers sit in several vectors. The tests compare arrays position by position, because the order
 * of the result is part of the contract. Integer coefficients with text elements serve for most
 * cases, so the expected values can be worked out by hand.
 */
#include "ng/store/vector_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/expect_panic.h"

namespace {

using ng::vector;

// Entries are (coefficient, element) pairs already, so split is the identity.
using Entry = std::pair<int, std::string>;

// Only the sign of the result and whether it is zero carry meaning, as with std::string::compare.
int compareText(const std::string& a, const std::string& b) {
  return a.compare(b);
}
using TextCmp = decltype(&compareText);

auto textBasis() {
  return ng::emptyBasis<std::string>(&compareText);
}

// The same order, whose equal texts a basis finds by a hash: the first
// letter, so that unequal texts collide.
struct HashedText {
  int operator()(const std::string& a, const std::string& b) const { return a.compare(b); }
  // "x", "xy" and "xz" all get the same hash, so a lookup has to fall back on equal to tell them
  // apart.
  std::size_t hash(const std::string& x) const { return x.empty() ? 0 : x[0]; }
  // This must hold exactly when the comparison gives 0; otherwise the two kinds of basis would
  // number the same texts differently.
  bool equal(const std::string& a, const std::string& b) const { return a == b; }
};

// Runs a test on a basis of each kind.
template <class Test>
void onBothBases(Test&& test) {
  // Each call gets a fresh basis. The two have different types, so the test must be a generic
  // callable.
  test(textBasis());
  test(ng::emptyBasis<std::string>(HashedText{}));
}

const auto identity = [](const Entry& e) { return e; };
// Passing nullptr in place of this test keeps zero coefficients in the result.
const auto isZero = [](int c) { return c == 0; };
// A reducer receives all coefficients of one element together and returns the one to store.
const auto sum = [](std::span<const int> cs) { return std::accumulate(cs.begin(), cs.end(), 0); };
const auto add = [](int a, int b) { return a + b; };
const auto make = [](int c, const std::string& x) { return Entry{c, x}; };

// The loop runs over bases, so coefficients must be at least as long. Repeated numbers are let
// through, which the tests that expect a panic rely on.
vector<int> vec(std::vector<int> bases, std::vector<int> coefficients) {
  vector<int> v;
  for (std::size_t i = 0; i < bases.size(); ++i) v.append(bases[i], coefficients[i]);
  return v;
}

void expectVector(const vector<int>& v, std::vector<int> bases, std::vector<int> coefficients) {
  EXPECT_EQ(std::vector<int>(v.bases.begin(), v.bases.end()), bases);
  EXPECT_EQ(std::vector<int>(v.coefficients.begin(), v.coefficients.end()), coefficients);
  EXPECT_EQ(v.dim(), static_cast<int>(bases.size()));
}

TEST(Basis, NumbersByFirstRegistration) {
  onBothBases([](auto b) {
    EXPECT_EQ(b.getNumber("y"), 0);
    EXPECT_EQ(b.getNumber("x"), 1);
    EXPECT_EQ(b.getNumber("y"), 0);
    EXPECT_EQ(b.getNumber("xz"), 2);
    EXPECT_EQ(b.getNumber("x"), 1);
    EXPECT_EQ(b.size(), 3);
    EXPECT_EQ(b.get(1), "x");
    EXPECT_EQ(b.lookup("x"), std::make_pair(1, true));
    // The number 0 returned for a missing element is also the number of "y", so only the bool
    // tells a miss from a hit.
    EXPECT_EQ(b.lookup("z"), std::make_pair(0, false));
    EXPECT_EQ(b.lookup("xy"), std::make_pair(0, false));
    EXPECT_EQ(b.size(), 3);  // lookup never registers
    EXPECT_PANIC(b.get(3), "index out of range");
    EXPECT_PANIC(b.get(-1), "index out of range");
  });
}

TEST(Basis, HashedNumbersAreTheOrderedOnesPastGrowth) {
  auto ordered = textBasis();
  auto hashed = ng::emptyBasis<std::string>(HashedText{});
  std::mt19937 rng(5);
  for (int i = 0; i < 500; ++i) {
    // There are 3 · 150 = 450 possible texts but only three hash values, so 500 draws bring
    // repeats and long runs of collisions while the basis grows.
    const std::string x =
        std::string(1, static_cast<char>('a' + rng() % 3)) + std::to_string(rng() % 150);
    // Both bases register the text in the same step, so one differing number would show up at once
    // with the text that caused it.
    EXPECT_EQ(hashed.getNumber(x), ordered.getNumber(x)) << x;
  }
  EXPECT_EQ(hashed.getMinNumber(), ordered.getMinNumber());
}

TEST(Basis, MinNumberIsThatOfTheLeastElement) {
  onBothBases([](auto b) {
    EXPECT_PANIC(b.getMinNumber(), "invalid usage: empty basis");
    b.getNumber("m");
    b.getNumber("k");
    b.getNumber("z");
    // "k" sorts first but was registered second, so the answer is its number 1, not the lowest
    // number in use.
    EXPECT_EQ(b.getMinNumber(), 1);
  });
}

TEST(Basis, OverrideRenumbersTheNewElement) {
  onBothBases([](auto b) {
    b.getNumber("a");
    b.getNumber("b");
    // "c" takes over number 0 and "a" is forgotten. When "a" is asked for again below, it is
    // treated as new and gets the next number, 2.
    b.override(0, "c");
    EXPECT_EQ(b.get(0), "c");
    EXPECT_EQ(b.lookup("a"), std::make_pair(0, false));
    EXPECT_EQ(b.lookup("c"), std::make_pair(0, true));
    EXPECT_EQ(b.getMinNumber(), 1);  // "b" is now the least
    EXPECT_EQ(b.getNumber("a"), 2);
    EXPECT_PANIC(b.override(3, "d"), "index out of range");
  });
}

TEST(Basis, WithoutComparisonEveryRequestIsNew) {
  // A basis can lack a comparison in two ways, by default or through an empty std::function, and
  // both must behave alike.
  for (auto b : {ng::basis<std::string>(),
                 ng::emptyBasis<std::string>(
                     std::function<int(const std::string&, const std::string&)>())}) {
    EXPECT_FALSE(b.mapping.has_value());
    EXPECT_EQ(b.getNumber("x"), 0);
    EXPECT_EQ(b.getNumber("x"), 1);
    EXPECT_PANIC(b.lookup("x"), "invalid usage: no cmp fn");
    EXPECT_PANIC(b.getMinNumber(), "invalid usage: no cmp fn");
  }
  auto plain = ng::emptyBasis<std::string>();
  const std::vector<Entry> entries{{1, "x"}, {2, "y"}, {3, "x"}};
  // Each "x" gets its own number here, so vectorize sees no repeated element and needs no reducer.
  expectVector(ng::vectorize(entries, plain, identity, isZero), {0, 1, 2}, {1, 2, 3});
}

TEST(Basis, TypeErasedComparison) {
  // Only the last digit is compared, so 13 and 23 are one element. 3 is less than 5, which makes
  // number 0 the least.
  auto b = ng::emptyBasis<int>(std::function<int(const int&, const int&)>(
      [](const int& x, const int& y) { return (x % 10) - (y % 10); }));
  EXPECT_EQ(b.getNumber(13), 0);
  EXPECT_EQ(b.getNumber(23), 0);  // equal under the comparison
  EXPECT_EQ(b.getNumber(5), 1);
  EXPECT_EQ(b.getMinNumber(), 0);
}

TEST(Vectorize, NoEntriesLeaveTheBasisAlone) {
  auto b = textBasis();
  const std::vector<Entry> none;
  // The basis is still empty afterwards: no entries means no registrations.
  expectVector(ng::vectorize(none, b, identity, isZero, sum), {}, {});
  EXPECT_EQ(b.size(), 0);
}

TEST(Vectorize, CollectsLikeElementsAscendingByNumber) {
  auto b = textBasis();
  // x collects 2 + 5 = 7 under number 0, y gives 3 - 3 = 0 under number 1, and z keeps 1 under
  // number 2.
  const std::vector<Entry> entries{{2, "x"}, {3, "y"}, {5, "x"}, {-3, "y"}, {1, "z"}};
  // y cancels: it is left out but keeps its number.
  expectVector(ng::vectorize(entries, b, identity, isZero, sum), {0, 2}, {7, 1});
  EXPECT_EQ(b.size(), 3);
  EXPECT_EQ(b.lookup("y"), std::make_pair(1, true));
  // A later call on the same basis reuses every number; the result is still
  // ascending by number, not in entry order.
  const std::vector<Entry> later{{4, "w"}, {1, "z"}, {6, "y"}};
  // y and z keep 1 and 2, and the new w gets 3, so the coefficients 4, 1, 6 come out as 6, 1, 4.
  expectVector(ng::vectorize(later, b, identity, isZero, sum), {1, 2, 3}, {6, 1, 4});
}

TEST(Vectorize, ReducerSeesEachGroupInEntryOrder) {
  auto b = ng::emptyBasis<int>([](int x, int y) { return x - y; });
  using S = std::pair<std::string, int>;
  const std::vector<S> entries{{"a", 2}, {"b", 1}, {"c", 2}, {"d", 1}, {"e", 2}};
  // Joining text depends on order, unlike a sum, so a group whose parts were shuffled would be
  // noticed.
  const auto concat = [](std::span<const std::string> parts) {
    std::string s;
    for (const auto& p : parts) s += p;
    return s;
  };
  const auto v = ng::vectorize(
      entries, b, [](const S& e) { return e; }, nullptr, concat);
  EXPECT_EQ(std::vector<int>(v.bases.begin(), v.bases.end()), (std::vector<int>{0, 1}));
  EXPECT_EQ(std::vector<std::string>(v.coefficients.begin(), v.coefficients.end()),
            (std::vector<std::string>{"ace", "bd"}));
}

TEST(Vectorize, ReducerAppliesToSingleCoefficientsToo) {
  auto b = textBasis();
  const std::vector<Entry> entries{{2, "x"}, {0, "y"}};
  const auto twice = [](std::span<const int> cs) { return 2 * cs[0]; };
  // x gives 2 · 2 = 4 although its group has a single coefficient; y gives 0 and is left out.
  expectVector(ng::vectorize(entries, b, identity, isZero, twice), {0}, {4});
}

TEST(Vectorize, WithoutReducerEachElementOnce) {
  auto b = textBasis();
  // Registering y before x gives them 0 and 1, the reverse of the entry order below, so the result
  // has to be put in order by number.
  b.getNumber("y");
  b.getNumber("x");
  // Earlier numbers out of order are fine; zeros stay without a zero test.
  const std::vector<Entry> entries{{1, "x"}, {0, "y"}};
  expectVector(ng::vectorize(entries, b, identity), {0, 1}, {0, 1});
  // Without a reducer there is no way to merge two coefficients of one element, so a repeat
  // panics.
  const std::vector<Entry> twice{{1, "x"}, {2, "x"}};
  EXPECT_PANIC(ng::vectorize(twice, b, identity, isZero), "");
}

TEST(Vectorize, WorksOnAnyRange) {
  auto b = textBasis();
  const std::map<std::string, int> m{{"b", 2}, {"a", 1}};
  // The split function swaps the map's key and value into coefficient and element. The map
  // iterates by key, so "a" is registered first.
  const auto v = ng::vectorize(
      m, b, [](const auto& e) { return std::make_pair(e.second, e.first); }, isZero, sum);
  expectVector(v, {0, 1}, {1, 2});
  EXPECT_EQ(b.get(0), "a");
}

TEST(Devectorize, KeepsOrderAndDropsZerosOnRequest) {
  auto b = textBasis();
  for (const char* x : {"a", "b", "c"}) b.getNumber(x);
  // The numbers are deliberately not ascending: the output follows the vector's order, c, a, b,
  // and not the basis order.
  const auto v = vec({2, 0, 1}, {5, 0, 7});
  EXPECT_EQ(ng::devectorize(v, b, isZero, make), (std::vector<Entry>{{5, "c"}, {7, "b"}}));
  EXPECT_EQ(ng::devectorize(v, b, nullptr, make),
            (std::vector<Entry>{{5, "c"}, {0, "a"}, {7, "b"}}));
  // A repeated number panics, and so does number 3 on the next line, since the basis holds only 0
  // to 2.
  EXPECT_PANIC(ng::devectorize(vec({1, 0, 1}, {1, 2, 3}), b, nullptr, make), "");
  EXPECT_PANIC(ng::devectorize(vec({3}, {1}), b, nullptr, make), "index out of range");
}

TEST(Combine, OwnNumbersFirstThenCommonAscending) {
  // The tens digit shows the left operand and the units digit the right, so swapped arguments
  // would be visible. With k = 9, a's own 1 gives 19 and b's own 3 gives 93.
  const auto tagged = [](int a, int b) { return 10 * a + b; };
  // a's own with k on the right, b's own with k on the left, then common.
  expectVector(ng::combine(vec({4, 1}, {1, 2}), vec({3, 0}, {3, 4}), 9, isZero, tagged),
               {4, 1, 3, 0}, {19, 29, 93, 94});
  // Number 5 is only in a: 10 · 1 + 0 = 10. Number 6 is only in b: 0 + 5 = 5. The common ones
  // follow in ascending order: 2 gives 20 + 6 = 26 and 7 gives 30 + 4 = 34.
  expectVector(ng::combine(vec({5, 2, 7}, {1, 2, 3}), vec({7, 6, 2}, {4, 5, 6}), 0, isZero, tagged),
               {5, 6, 2, 7}, {10, 5, 26, 34});
}

TEST(Combine, CancelledAndZeroResultsAreDropped) {
  // Number 1 cancels as 3 - 3, and number 2 is 0 + 0 from b alone, so only number 0 is left.
  expectVector(ng::combine(vec({0, 1}, {2, 3}), vec({1, 2}, {-3, 0}), 0, isZero, add), {0}, {2});
  expectVector(ng::combine(vec({0, 1}, {2, 3}), vec({1, 2}, {-3, 0}), 0, nullptr, add), {0, 2, 1},
               {2, 0, 0});
  expectVector(ng::combine(vec({}, {}), vec({}, {}), 0, isZero, add), {}, {});
}

TEST(Combine, RepeatedNumbersStop) {
  EXPECT_PANIC(ng::combine(vec({1, 1}, {1, 1}), vec({}, {}), 0, isZero, add), "");
  // The repeat is in the second operand and is not adjacent, so comparing neighbours would not
  // find it.
  EXPECT_PANIC(ng::combine(vec({}, {}), vec({2, 0, 2}, {1, 1, 1}), 0, isZero, add), "");
}

// The merge as the algorithm states it, for comparison on larger vectors.
vector<int> referenceCombine(const vector<int>& a, const vector<int>& b, int k) {
  // Maps from number to position. Their sorted keys are what puts the common numbers in ascending
  // order at the end.
  std::map<int, int> posA, posB;
  for (int i = 0; i < a.dim(); ++i) posA[a.bases[i]] = i;
  for (int j = 0; j < b.dim(); ++j) posB[b.bases[j]] = j;
  vector<int> out;
  auto emit = [&](int n, int c) {
    if (c != 0) out.append(n, c);
  };
  for (int i = 0; i < a.dim(); ++i) {
    // The operation 3x + y is written out here and must stay the same as op in the test below,
    // with k standing in for the missing side.
    if (!posB.count(a.bases[i])) emit(a.bases[i], a.coefficients[i] * 3 + k);
  }
  for (int j = 0; j < b.dim(); ++j) {
    if (!posA.count(b.bases[j])) emit(b.bases[j], k * 3 + b.coefficients[j]);
  }
  for (const auto& [n, i] : posA) {
    if (posB.count(n)) emit(n, a.coefficients[i] * 3 + b.coefficients[posB[n]]);
  }
  return out;
}

TEST(Combine, MatchesTheAlgorithmOnShuffledVectors) {
  std::mt19937 rng(7);
  const auto op = [](int x, int y) { return x * 3 + y; };
  for (int round = 0; round < 200; ++round) {
    auto make = [&](int n, bool shuffle) {
      // Cutting a permutation of 0 to 59 down to n gives n different numbers, as combine requires.
      // Two such vectors usually share some numbers but not all.
      std::vector<int> numbers(60);
      std::iota(numbers.begin(), numbers.end(), 0);
      std::shuffle(numbers.begin(), numbers.end(), rng);
      numbers.resize(n);
      // a is sorted in odd rounds and b in rounds not divisible by 3, so every mix of sorted and
      // shuffled input occurs.
      if (!shuffle) util::SortStable(numbers, std::less<int>());
      vector<int> v;
      // Coefficients lie in -2 to 2. With k = 1, the result 3x + y is zero only when a common
      // number has 0 on both sides, which exercises dropping.
      for (int x : numbers) v.append(x, static_cast<int>(rng() % 5) - 2);
      return v;
    };
    const vector<int> a = make(static_cast<int>(rng() % 40), round % 2 == 0);
    const vector<int> b = make(static_cast<int>(rng() % 40), round % 3 == 0);
    const vector<int> want = referenceCombine(a, b, 1);
    const vector<int> got = ng::combine(a, b, 1, isZero, op);
    ASSERT_EQ(got.bases, want.bases) << "round " << round;
    ASSERT_EQ(got.coefficients, want.coefficients) << "round " << round;
  }
}

TEST(Combine, RepeatedNumbersStopInLongVectorsToo) {
  vector<int> a;
  // The numbers run from 30 down to 1 and then 7 comes again, far from its first place, so the
  // repeat must also be found in a long, unsorted vector.
  for (int i = 0; i < 30; ++i) a.append(30 - i, 1);
  a.append(7, 1);
  EXPECT_PANIC(ng::combine(a, vec({}, {}), 0, isZero, add), "");
}

TEST(CommonBases, PositionsOfTheSharedNumbers) {
  using Vs = std::vector<vector<int>>;
  EXPECT_TRUE(ng::getCommonBases(Vs{}).Empty());
  // With a single vector every number is shared. The keys come out ascending, while the values are
  // positions: 3 stands at 0 and 1 at 1.
  const auto one = ng::getCommonBases(Vs{vec({3, 1}, {1, 1})});
  EXPECT_EQ(one.Keys(), (std::vector<int>{1, 3}));
  EXPECT_EQ(one.Get(3), (std::vector<int>{0}));
  EXPECT_EQ(one.Get(1), (std::vector<int>{1}));
  const auto three = ng::getCommonBases(Vs{
      vec({5, 2, 8, 1}, {1, 1, 1, 1}), vec({1, 8, 9, 5}, {1, 1, 1, 1}), vec({8, 5, 4}, {1, 1, 1})});
  // Only 5 and 8 are in all three vectors; 1 is missing from the last. Each value lists one
  // position per vector, so 5 is at 0, 3 and 1.
  EXPECT_EQ(three.Keys(), (std::vector<int>{5, 8}));
  EXPECT_EQ(three.Get(5), (std::vector<int>{0, 3, 1}));
  EXPECT_EQ(three.Get(8), (std::vector<int>{2, 1, 0}));
  EXPECT_TRUE(ng::getCommonBases(Vs{vec({1}, {1}), vec({2}, {1})}).Empty());
}

TEST(CommonBases, RepeatedNumberAfterTheFirstVectorStops) {
  using Vs = std::vector<vector<int>>;
  EXPECT_PANIC(ng::getCommonBases(Vs{vec({1, 2}, {1, 1}), vec({2, 1, 2}, {1, 1, 1})}), "");
}

TEST(CommonBases, WorksForVectorCoefficients) {
  using Inner = vector<int>;
  std::vector<vector<Inner>> vs(2);
  // The coefficients are vectors themselves and differ in size, but only the outer number 4
  // matters for the match.
  vs[0].append(4, vec({0}, {1}));
  vs[1].append(4, vec({}, {}));
  EXPECT_EQ(ng::getCommonBases(vs).Get(4), (std::vector<int>{0, 0}));
}

}  // namespace
