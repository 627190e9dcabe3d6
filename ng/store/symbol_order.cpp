#include "ng/store/symbol_order.h"

#include "ng/store/symbol_code.h"
#include "util/panic.h"

namespace ng {

namespace {

// The class of a code in the order: built-in, temporary, quantity, named (0
// counts as named and is refused when decoded).
int symbolClass(std::int32_t code) {
  if (IsBuiltinSymbol(code)) return 0;
  if (IsTempSymbol(code)) return 1;
  if (IsQuantitySymbol(code)) return 2;
  return 3;
}

int orderSign(std::int64_t d) {
  return (d > 0) - (d < 0);
}

// The name of a named code, validated as SymbolDecode does.
SymbolName32 validName(std::int32_t code) {
  const SymbolName32 name = symbolNameField(code);
  if (!IsEncodedSymbol(code) || name == 0 || subscriptCode(code) >= kSubscriptCodeLimit)
      [[unlikely]]
    util::Panic("invalid argument");
  return name;
}

const std::string& nameText(const NameTexts* texts, SymbolName32 name) {
  util::Assert(texts != nullptr, "");
  const auto it = texts->find(name);
  util::Assert(it != texts->end(), "");
  return it->second;
}

// The key of a name when it tells the order on its own: keys of equal value
// may stand for texts that differ past their eighth byte.
const std::uint64_t* keyOf(const NameKeys* keys, SymbolName32 name) {
  if (keys == nullptr) return nullptr;
  const auto i = static_cast<std::size_t>(name & ~kMatrixNameBit);
  return i < keys->size() ? &(*keys)[i] : nullptr;
}

}  // namespace

std::uint64_t NameSortKey(std::string_view text) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    key = key << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  }
  return key;
}

int symbolOrder::compare(std::int32_t a, std::int32_t b) const {
  const int ca = symbolClass(a), cb = symbolClass(b);
  if (ca != cb) return ca < cb ? -1 : 1;
  if (ca < 3) return orderSign(std::int64_t{a} - b);
  if (a == b && a != 0) return 0;
  const SymbolName32 na = validName(a), nb = validName(b);
  const int bySubscripts = orderSign(std::int64_t{subscriptCode(a)} - subscriptCode(b));
  if (localOrder != nullptr) {
    const auto ra = localOrder->find(na), rb = localOrder->find(nb);
    const bool hasA = ra != localOrder->end(), hasB = rb != localOrder->end();
    if (hasA && hasB) {
      if (ra->second != rb->second) return ra->second < rb->second ? -1 : 1;
      return bySubscripts;
    }
    if (hasA != hasB) return hasA ? -1 : 1;
  }
  if (na != nb) {
    const std::uint64_t *ka = keyOf(nameKeys, na), *kb = keyOf(nameKeys, nb);
    if (ka != nullptr && kb != nullptr && *ka != *kb) return *ka < *kb ? -1 : 1;
    const int r = nameText(nameString, na).compare(nameText(nameString, nb));
    if (r != 0) return r < 0 ? -1 : 1;
  }
  return bySubscripts;
}

}  // namespace ng
