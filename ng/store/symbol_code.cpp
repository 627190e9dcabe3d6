#include "ng/store/symbol_code.h"

#include "util/panic.h"

namespace ng {

namespace {

// The subscript code of k zero digits, and so the offset of k digits.
constexpr std::int32_t kSubscriptBase[kMaxSubscripts + 1] = {0, 1, 11, 111, 1111};

// The subscript count of a valid subscript code.
int subscriptCount(std::int32_t sub) {
  int k = 0;
  while (k < kMaxSubscripts && sub >= kSubscriptBase[k + 1]) ++k;
  return k;
}

// The checks of SymbolDecode, without taking the digits apart: range
// inference reads a symbol's key and matrix bit for every symbol it meets.
void assertDecodable(std::int32_t code) {
  util::Assert(symbolNameField(code) != 0 && subscriptCode(code) < kSubscriptCodeLimit,
               "invalid argument");
}

}  // namespace

std::int32_t SymbolEncode(SymbolName32 name, std::span<const Int32> digits) {
  // A name above 16 bits would run into bit 30 and the sign.
  util::Assert(name > 0 && name <= 0xffff, "invalid argument");
  util::Assert(digits.size() <= kMaxSubscripts, "invalid argument");
  std::int32_t code = 0;
  std::int32_t weight = 1;
  for (const Int32 d : digits) {
    util::Assert(static_cast<std::uint32_t>(d.V) <= 9, "invalid argument");
    code += d.V * weight;
    weight *= 10;
  }
  code += kSubscriptBase[digits.size()];
  return kNamedSymbolBit | name << 14 | code;
}

DecodedSymbol SymbolDecode(std::int32_t code) {
  util::Assert(IsEncodedSymbol(code), "invalid argument");
  DecodedSymbol out;
  out.Name = symbolNameField(code);
  std::int32_t sub = subscriptCode(code);
  util::Assert(out.Name != 0 && sub < kSubscriptCodeLimit, "invalid argument");
  if (sub == 0) return out;
  const int k = subscriptCount(sub);
  sub -= kSubscriptBase[k];
  for (int i = 0; i < k; ++i) {
    out.Subscripts.Digits[i] = Int32{sub % 10};
    sub /= 10;
  }
  out.Subscripts.Count = k;
  return out;
}

bool SymbolIsMatrix(std::int32_t code) {
  util::Assert(code != 0, "invalid argument");
  if (!IsEncodedSymbol(code)) return false;
  assertDecodable(code);
  return (symbolNameField(code) & kMatrixNameBit) != 0;
}

SymbolKey32 SymbolNameToKey(SymbolName32 name, int arity) {
  util::Assert(name != 0, "invalid argument");
  util::Assert(arity <= kMaxSubscripts, "invalid argument");
  const std::array<Int32, kMaxSubscripts> zeros{};
  return SymbolEncode(name, std::span<const Int32>(zeros.data(), arity <= 0 ? 0 : arity));
}

SymbolKey32 SymbolToKey(std::int32_t code) {
  util::Assert(code != 0, "invalid argument");
  if (!IsEncodedSymbol(code)) return 0;
  assertDecodable(code);
  // The code with its subscript digits zeroed: the name and the base code
  // of its count, as SymbolNameToKey builds it.
  const int count = subscriptCount(subscriptCode(code));
  return kNamedSymbolBit | symbolNameField(code) << 14 | kSubscriptBase[count];
}

std::int32_t realEpsilon(int sign) {
  if (sign > 0) return kSymAuxPositive;
  if (sign < 0) return kSymAuxNegative;
  return kSymAuxReal;
}

std::int32_t patternConstant(int i) {
  util::Assert(i >= 0 && i <= 9, "invalid argument");
  return kSymPatternA - i;
}

}  // namespace ng
