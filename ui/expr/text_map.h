#pragma once
// Hash maps and sets with text keys that are looked up by string views
// without copying them.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace ui {

struct textHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};

template <class V>
using TextMap = std::unordered_map<std::string, V, textHash, std::equal_to<>>;
using TextSet = std::unordered_set<std::string, textHash, std::equal_to<>>;

}  // namespace ui
