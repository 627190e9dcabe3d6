/*
 * Pins down the 32-bit layout of symbol codes, in which bit 30 marks a named symbol whose name
 * sits above a 14-bit subscript code. Codes built by SymbolEncode are taken apart again by
 * SymbolDecode, sorted into classes by the predicates, and reduced by the key functions to a name
 * and a number of subscripts. The tests share no state, so they can run in any order. Bad input is
 * mostly expected to panic; a few lookups answer with 0 or -1 instead.
 */
#include "ng/store/symbol_code.h"

#include <gtest/gtest.h>

#include <vector>

#include "ng/store/builtin_symbols.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

// Does no range check, so that the refusal tests can hand 10 or -1 on to SymbolEncode.
std::vector<Int32> digits(std::initializer_list<int> ds) {
  std::vector<Int32> out;
  for (const int d : ds) out.push_back(Int32{d});
  return out;
}

TEST(SymbolCode, EncodeGivesTheSubscriptCodeBelowTheName) {
  struct Case {
    std::initializer_list<int> digits;
    std::int32_t subscript;
  };
  // Digit d at place i adds (d + 1) * 10^i, the first subscript being the lowest place: {1, 2, 3}
  // gives 2 + 30 + 400 = 432. The added one keeps {}, {0} and {0, 0} apart as 0, 1 and 11.
  const Case cases[] = {
      {{}, 0},
      {{0}, 1},
      {{3}, 4},
      {{9}, 10},
      {{0, 0}, 11},
      {{1, 2}, 32},
      {{9, 9}, 110},
      {{0, 0, 0}, 111},
      {{1, 2, 3}, 432},
      {{0, 0, 0, 0}, 1111},
      {{9, 9, 9, 9}, 11110},
  };
  for (const Case& c : cases) {
    const auto ds = digits(c.digits);
    EXPECT_EQ(SymbolEncode(5, ds), 0x40014000 + c.subscript) << c.subscript;
    const DecodedSymbol d = SymbolDecode(SymbolEncode(5, ds));
    EXPECT_EQ(d.Name, 5);
    ASSERT_EQ(d.Subscripts.Count, static_cast<int>(ds.size()));
    for (std::size_t i = 0; i < ds.size(); ++i) EXPECT_EQ(d.Subscripts.Digits[i], ds[i]);
  }
  EXPECT_EQ(SymbolEncode(5, {}), 0x40014000);
  EXPECT_EQ(SymbolEncode(0xffff, {}), 0x40000000 | 0xffff << 14);
}

TEST(SymbolCode, EncodeAndDecodeRefuseBadInput) {
  EXPECT_PANIC(SymbolEncode(5, digits({1, 2, 3, 4, 5})), "invalid argument");
  EXPECT_PANIC(SymbolEncode(5, digits({10})), "invalid argument");
  EXPECT_PANIC(SymbolEncode(5, digits({-1})), "invalid argument");
  EXPECT_PANIC(SymbolEncode(0, {}), "invalid argument");
  EXPECT_PANIC(SymbolEncode(-3, {}), "invalid argument");
  // A name beyond 16 bits would overwrite the class bits.
  EXPECT_PANIC(SymbolEncode(0x10000, {}), "invalid argument");

  // The largest subscript code is 11110, from {9, 9, 9, 9}. 11111 still fits in 14 bits, so its
  // value has to be compared with that limit.
  EXPECT_PANIC(SymbolDecode(0x40014000 + 11111), "invalid argument");
  EXPECT_PANIC(SymbolDecode(0x40000000), "invalid argument");  // name field 0
  EXPECT_PANIC(SymbolDecode(7), "invalid argument");
  // In two's complement -2 has bit 30 set too, so testing that bit alone would take it for a named
  // symbol.
  EXPECT_PANIC(SymbolDecode(-2), "invalid argument");
  EXPECT_EQ(SymbolDecode(0x40014000).Subscripts.Count, 0);
}

TEST(SymbolCode, ClassesAreTestedNamedFirst) {
  // Name 0x8001 shifted left by 14 is 0x20004000: the matrix bit of a name lands on bit 29, the
  // quantity bit.
  const std::int32_t matrixName = SymbolEncode(0x8001, {});
  EXPECT_TRUE(IsEncodedSymbol(matrixName));
  EXPECT_FALSE(IsQuantitySymbol(matrixName));  // bit 29 is set, bit 30 decides
  EXPECT_TRUE(IsQuantitySymbol(0x20000001));
  EXPECT_TRUE(IsTempSymbol(1));
  EXPECT_TRUE(IsTempSymbol(0x1fffffff));
  EXPECT_TRUE(IsBuiltinSymbol(kSymPi));
  for (const std::int32_t none : {0}) {
    EXPECT_FALSE(IsBuiltinSymbol(none) || IsEncodedSymbol(none) || IsQuantitySymbol(none) ||
                 IsTempSymbol(none));
  }
  EXPECT_TRUE(SymbolIsMatrix(matrixName));
  EXPECT_FALSE(SymbolIsMatrix(SymbolEncode(1, {})));
  EXPECT_FALSE(SymbolIsMatrix(0x20000001));
  EXPECT_FALSE(SymbolIsMatrix(-4));
  EXPECT_PANIC(SymbolIsMatrix(0), "invalid argument");
}

TEST(SymbolCode, PresetKeys) {
  const std::int32_t x12 = SymbolEncode(7, digits({1, 2}));
  // A key keeps the name and the number of subscripts but sets the digits to 0, so x with 1, 2 and
  // x with 0, 0 share one key.
  EXPECT_EQ(SymbolToKey(x12), SymbolNameToKey(7, 2));
  EXPECT_EQ(SymbolNameToKey(7, 2), SymbolEncode(7, digits({0, 0})));
  EXPECT_EQ(SymbolNameToKey(7, 0), SymbolEncode(7, {}));
  EXPECT_EQ(SymbolNameToKey(7, -3), SymbolEncode(7, {}));
  EXPECT_EQ(SymbolNameToKey(7, 4), SymbolEncode(7, digits({0, 0, 0, 0})));
  EXPECT_PANIC(SymbolNameToKey(7, 5), "invalid argument");
  EXPECT_PANIC(SymbolNameToKey(0, 1), "invalid argument");
  // Symbols without a name have no key and give 0, while code 0, which belongs to no class,
  // panics.
  EXPECT_EQ(SymbolToKey(0x20000005), 0);
  EXPECT_EQ(SymbolToKey(12), 0);
  EXPECT_EQ(SymbolToKey(kSymE), 0);
  EXPECT_PANIC(SymbolToKey(0), "invalid argument");
  EXPECT_EQ(SymbolKeyToName(SymbolNameToKey(0x8003, 3)), 0x8003);
}

TEST(SymbolCode, AuxiliaryAndPatternSymbols) {
  EXPECT_EQ(realEpsilon(1), -51);
  EXPECT_EQ(realEpsilon(-7), -52);
  EXPECT_EQ(realEpsilon(0), -50);
  EXPECT_EQ(patternConstant(0), -110);
  EXPECT_EQ(patternConstant(9), -119);
  EXPECT_PANIC(patternConstant(10), "invalid argument");
  EXPECT_PANIC(patternConstant(-1), "invalid argument");
  // Undoes patternConstant as -110 - code; outside -119 to -110 the answer is -1, not a panic.
  EXPECT_EQ(matchPatternConstant(-110), 0);
  EXPECT_EQ(matchPatternConstant(-119), 9);
  EXPECT_EQ(matchPatternConstant(-120), -1);
  EXPECT_EQ(matchPatternConstant(-109), -1);
  EXPECT_EQ(matchPatternConstant(5), -1);
}

}  // namespace
}  // namespace ng
