#pragma once
// Symbol codes: every symbol the engine handles is one signed 32-bit code,
// stored in the Value of a symbol node. The classes, tested in this order:
//
//   0                          no symbol: rejected by every operation below
//   negative                   built-in (ng/store/builtin_symbols.h)
//   bit 30 set                 named: bits 14-29 the name id, bits 0-13 the
//                              subscript code
//   bit 29 set (bit 30 clear)  quantity symbol: bits 0-28 the quantity id
//   other positive codes       temporary symbol: the temporary id itself
//
// A matrix name's id carries 0x8000, which sets bit 29 as well: bit 30 is
// therefore tested first.
//
// Subscript code of k one-digit subscripts d0 (first) .. d(k-1):
//   k = 0: 0;  1: 1 + d0;  2: 11 + d0 + 10 d1;  3: 111 + ...;  4: 1111 + ...
// so the first subscript is the least significant digit, and codes 11111 and
// above are invalid.

#include <array>
#include <cstdint>
#include <span>

#include "ng/store/builtin_symbols.h"
#include "ng/store/expr.h"
#include "ng/store/int32.h"

namespace ng {

// The preset key of a name with k subscript places: the named code of the
// name with k zero subscripts. The key of arity 0 is the plain symbol's code.
using SymbolKey32 = std::int32_t;

inline constexpr std::int32_t kNamedSymbolBit = 0x40000000;
inline constexpr std::int32_t kQuantitySymbolBit = 0x20000000;
inline constexpr SymbolName32 kMatrixNameBit = 0x8000;
inline constexpr int kMaxSubscripts = 4;
// The first invalid subscript code.
inline constexpr std::int32_t kSubscriptCodeLimit = 11111;

constexpr bool IsBuiltinSymbol(std::int32_t code) {
  return code < 0;
}
constexpr bool IsEncodedSymbol(std::int32_t code) {
  return code > 0 && (code & kNamedSymbolBit) != 0;
}
constexpr bool IsQuantitySymbol(std::int32_t code) {
  return code > 0 && (code & kNamedSymbolBit) == 0 && (code & kQuantitySymbolBit) != 0;
}
constexpr bool IsTempSymbol(std::int32_t code) {
  return code > 0 && (code & (kNamedSymbolBit | kQuantitySymbolBit)) == 0;
}

// The name field and the subscript code of a named code, unchecked.
constexpr SymbolName32 symbolNameField(std::int32_t code) {
  return (code >> 14) & 0xffff;
}
constexpr std::int32_t subscriptCode(std::int32_t code) {
  return code & 0x3fff;
}

// Up to four subscript digits, first subscript first.
struct SymbolSubscripts {
  std::array<Int32, kMaxSubscripts> Digits{};
  int Count = 0;

  std::span<const Int32> View() const { return std::span<const Int32>(Digits.data(), Count); }
};

struct DecodedSymbol {
  SymbolName32 Name = 0;
  SymbolSubscripts Subscripts;
};

// The named code of a name id with the given subscripts. "invalid argument"
// when the name is not 1 to 0xffff, for more than four digits, or for a digit
// outside 0 to 9.
std::int32_t SymbolEncode(SymbolName32 name, std::span<const Int32> digits);
// Name id and subscripts of a named code; "invalid argument" unless the code
// is named with a non-zero name field and a valid subscript code.
DecodedSymbol SymbolDecode(std::int32_t code);
// The matrix bit of a named code's name; false for other codes; "invalid
// argument" for 0.
bool SymbolIsMatrix(std::int32_t code);
// The preset key of a name with that many subscript places (arity <= 0 gives
// the arity-0 key); "invalid argument" for name 0 or arity above 4.
SymbolKey32 SymbolNameToKey(SymbolName32 name, int arity);
// The preset key of a symbol (its name with arity = its subscript count); 0
// for codes that are not named; "invalid argument" for 0.
SymbolKey32 SymbolToKey(std::int32_t code);
constexpr SymbolName32 SymbolKeyToName(SymbolKey32 key) {
  return symbolNameField(key);
}

// The auxiliary small quantity of a limit approached from the sign's side
// (0: two-sided).
std::int32_t realEpsilon(int sign);
// The pattern symbol of letter i (0 for a .. 9 for j); "invalid argument"
// outside 0 to 9.
std::int32_t patternConstant(int i);
// The letter index of a pattern symbol, else -1.
constexpr int matchPatternConstant(std::int32_t code) {
  return code <= kSymPatternA && code > kSymPatternA - 10 ? kSymPatternA - code : -1;
}

}  // namespace ng
