#pragma once
// Embedded resources (forms, icons) are compiled in as tables of
// (name, content) sorted by name; one lookup serves them all.

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace util {

using NamedEntry = std::pair<std::string_view, std::string_view>;

// The content stored under name, if the table has it.
inline std::optional<std::string_view> LookupNamed(std::span<const NamedEntry> table,
                                                   std::string_view name) {
  const auto it =
      std::lower_bound(table.begin(), table.end(), name,
                       [](const NamedEntry& entry, std::string_view n) { return entry.first < n; });
  if (it == table.end() || it->first != name) return std::nullopt;
  return it->second;
}

}  // namespace util
