/*
 * Fixes the numeric values of Ordering, the default orders for integers, text and pointers, and
 * the conversion to and from three-way integer results.
 */
#include "ctn/ordering.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctn::Ordering;

TEST(Ordering, HasTheValuesZeroOneTwo) {
  // The numbers matter to code that casts integers to Ordering, as the last test here does.
  EXPECT_EQ(static_cast<int>(Ordering::Less), 0);
  EXPECT_EQ(static_cast<int>(Ordering::Equal), 1);
  EXPECT_EQ(static_cast<int>(Ordering::Greater), 2);
}

TEST(DefaultCompare, IntegersAreSigned) {
  struct Case {
    int a, b;
    Ordering want;
  };
  for (const Case& c : {Case{3, 3, Ordering::Equal}, Case{2, 3, Ordering::Less},
                        Case{3, 2, Ordering::Greater}, Case{-1, 0, Ordering::Less}}) {
    EXPECT_EQ(ctn::DefaultCompare(c.a, c.b), c.want) << c.a << " vs " << c.b;
  }
}

TEST(DefaultCompare, TextComparesUnsignedBytes) {
  struct Case {
    std::string a, b;
    Ordering want;
  };
  // The last case separates unsigned from signed bytes: C3 is 195 and 41 is 65, while as a signed
  // char C3 would be -61 and sort first. A prefix such as "ab" comes before the longer text.
  for (const Case& c : {Case{"", "", Ordering::Equal}, Case{"ab", "abc", Ordering::Less},
                        Case{"b", "abc", Ordering::Greater},
                        Case{"x\xC3", "x\x41", Ordering::Greater}}) {
    EXPECT_EQ(ctn::DefaultCompare(c.a, c.b), c.want) << c.a << " vs " << c.b;
  }
}

TEST(PointerCompare, OrdersAddressesWithNullFirst) {
  int objects[2];
  const int* a = &objects[0];
  const int* b = &objects[1];
  EXPECT_EQ(ctn::PointerCompare(a, a), Ordering::Equal);
  EXPECT_EQ(ctn::PointerCompare(static_cast<const int*>(nullptr), a), Ordering::Less);
  EXPECT_EQ(ctn::PointerCompare(a, b), Ordering::Less);
  EXPECT_EQ(ctn::PointerCompare(b, a), Ordering::Greater);
}

TEST(StdCmpAdapters, OnlyTheSignMatters) {
  // Returns numbers beyond -1 and 1, so an adapter that tested for exactly those would fail.
  auto magnitude = [](int a, int) { return a; };
  auto from = ctn::FromStdCmp(magnitude);
  EXPECT_EQ(from(-7, 0), Ordering::Less);
  EXPECT_EQ(from(0, 0), Ordering::Equal);
  EXPECT_EQ(from(5, 0), Ordering::Greater);

  auto roundTrip = ctn::IntoStdCmp(from);
  EXPECT_EQ(roundTrip(-7, 0), -1);
  EXPECT_EQ(roundTrip(0, 0), 0);
  EXPECT_EQ(roundTrip(5, 0), 1);

  auto stray = ctn::IntoStdCmp([](int v, int) { return static_cast<Ordering>(v); });
  EXPECT_EQ(stray(0, 0), -1);
  EXPECT_EQ(stray(1, 0), 0);
  EXPECT_EQ(stray(2, 0), 1);
  // A value outside the three orderings converts to 0, the same as Equal, and does not panic.
  EXPECT_EQ(stray(3, 0), 0);
}

}  // namespace
