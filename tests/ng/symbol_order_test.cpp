#include "ng/store/symbol_order.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/symbol_code.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

class SymbolOrder : public testing::EngineTest {
 protected:
  int cmp(std::int32_t a, std::int32_t b, const LocalOrder* local = nullptr) const {
    return symbolOrder{local, &symbols.strMap()}.compare(a, b);
  }
};

TEST_F(SymbolOrder, ClassesComeInOrder) {
  const std::int32_t temp = 7, qty = 0x20000003, x = Code("x");
  struct Case {
    std::int32_t a, b;
    int want;
  };
  const Case cases[] = {
      {-119, kSymPi, -1},   {kSymPi, kSymE, -1}, {kSymE, temp, -1}, {temp, 8, -1}, {temp, qty, -1},
      {qty, 0x20000001, 1}, {qty, x, -1},        {x, kSymI, 1},     {x, x, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cmp(c.a, c.b), c.want) << c.a << " " << c.b;
    EXPECT_EQ(cmp(c.b, c.a), -c.want) << c.b << " " << c.a;
  }
}

TEST_F(SymbolOrder, NamedSymbolsByTextThenSubscripts) {
  // Registered in an order unlike their texts: codes do not decide.
  const std::int32_t b = Code("b"), a = Code("a"), ab = Code("ab");
  EXPECT_EQ(cmp(a, b), -1);
  EXPECT_EQ(cmp(ab, b), -1);
  EXPECT_EQ(cmp(a, ab), -1);
  // x with subscript 2 (code 3) before x with 1, 1 (code 22).
  EXPECT_EQ(cmp(Code("x_2"), Code("x_11")), -1);
  EXPECT_EQ(cmp(Code("x"), Code("x_0")), -1);
  EXPECT_EQ(cmp(Code("x_12"), Code("x_21")), 1);
}

TEST_F(SymbolOrder, NameKeysOrderAsTheTexts) {
  // Keys of the first eight bytes decide alone where they differ; equal keys
  // (long common beginnings, a text and its zero-padded extension) fall back
  // to the texts. Bytes compare unsigned: "\xce\xb1" (alpha) after "z".
  const char* const names[] = {"x",         "xy",        "abcdefgh",  "abcdefghi",
                               "abcdefghj", "abcdefgha", "z",         "\xce\xb1",
                               "\xce\xb1\xce\xb2", "A",         "abcdefg"};
  std::vector<std::int32_t> codes;
  for (const char* n : names) codes.push_back(Code(n));
  const symbolOrder byText{nullptr, &symbols.strMap()};
  const symbolOrder byKey{nullptr, &symbols.strMap(), &symbols.nameKeys()};
  for (const std::int32_t a : codes) {
    for (const std::int32_t b : codes) {
      EXPECT_EQ(byKey.compare(a, b), byText.compare(a, b)) << a << " " << b;
    }
  }
  EXPECT_EQ(byKey.compare(Code("z"), Code("\xce\xb1")), -1);
  EXPECT_EQ(byKey.compare(Code("abcdefghj"), Code("abcdefghi")), 1);
}

TEST_F(SymbolOrder, LocalRanksComeFirst) {
  const std::int32_t a = Code("a"), b = Code("b"), c = Code("c");
  const LocalOrder local{{SymbolDecode(b).Name, 0}, {SymbolDecode(c).Name, 1}};
  EXPECT_EQ(cmp(b, c, &local), -1);
  EXPECT_EQ(cmp(c, a, &local), -1);  // ranked before unranked
  EXPECT_EQ(cmp(a, b, &local), 1);
  const LocalOrder reversed{{SymbolDecode(a).Name, 5}, {SymbolDecode(b).Name, 1}};
  EXPECT_EQ(cmp(a, b, &reversed), 1);  // rank wins over the text
  EXPECT_EQ(cmp(Code("b_1"), b, &reversed), 1);
}

TEST_F(SymbolOrder, BadCodesAbort) {
  const std::int32_t x = Code("x");
  EXPECT_PANIC(cmp(0, x), "invalid argument");
  EXPECT_EQ(cmp(0, kSymE), 1);  // decided before decoding
  const std::int32_t unknown = SymbolEncode(300, {});
  EXPECT_PANIC(cmp(unknown, x), "");
}

}  // namespace
}  // namespace ng
