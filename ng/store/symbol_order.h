#pragma once
// The order of symbol codes used by the structural order when it is given a
// symbol order: built-in symbols first (by code), then temporaries (by id),
// quantity symbols (by code) and named symbols, the named ones by the rank
// of their names in the user's input when both have one, else by name text,
// and then by their subscripts.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ng/store/expr.h"

namespace ng {

// The rank of each name in the user's input (made by the display orders).
using LocalOrder = std::unordered_map<SymbolName32, int>;
// Name id to name text: the symbol table's name texts.
using NameTexts = std::unordered_map<SymbolName32, std::string>;
// The first eight bytes of each name's text as one big-endian integer, by
// name id without the matrix bit: two names whose keys differ order by
// their keys, as their texts would, without reading the texts.
using NameKeys = std::vector<std::uint64_t>;

// The key of a name text: its first eight bytes, zeros after a shorter one.
std::uint64_t NameSortKey(std::string_view text);

struct symbolOrder {
  // May be null (no local order).
  const LocalOrder* localOrder = nullptr;
  // Must hold the text of every unranked name compared; a missing text is a
  // programming error (empty text).
  const NameTexts* nameString = nullptr;
  // May be null (names compared by text only); names beyond it, or with
  // equal keys, compare by text.
  const NameKeys* nameKeys = nullptr;

  // -1, 0 or +1. Two named codes reach decoding, where 0 is "invalid
  // argument".
  int compare(std::int32_t a, std::int32_t b) const;
};

}  // namespace ng
