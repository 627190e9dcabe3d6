#pragma once
// Stored enumerations: lower-case snake_case texts kept as read. Reading
// never checks them, so a text this program does not know (a newer program's
// value, a typo) stays in the record and is written back unchanged; every use
// of it reports it (missingValue) and takes a fixed default.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ui {

// The qualified name of a stored type ("ui.ScalarRange") as a template
// argument, so that each stored type is a type of its own.
template <std::size_t N>
struct StoredTypeName {
  char text[N]{};
  constexpr StoredTypeName(const char (&name)[N]) { std::copy_n(name, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <StoredTypeName Name>
struct StoredEnum {
  std::string V;

  static constexpr std::string_view TypeName() { return Name.view(); }
  bool empty() const { return V.empty(); }

  friend bool operator==(const StoredEnum&, const StoredEnum&) = default;
};

// Writes "missing value for <type name> <text>" as one line to standard
// error. Never fails and never shows anything to the user.
void reportMissingValue(std::string_view typeName, std::string_view text);

// Reports the unrecognised stored value and gives the default.
template <StoredTypeName Name, class D>
D missingValue(const StoredEnum<Name>& value, D fallback) {
  reportMissingValue(StoredEnum<Name>::TypeName(), value.V);
  return fallback;
}

}  // namespace ui

// Stored values as members of hash sets (the bound check boxes of a list).
template <ui::StoredTypeName Name>
struct std::hash<ui::StoredEnum<Name>> {
  std::size_t operator()(const ui::StoredEnum<Name>& value) const noexcept {
    return std::hash<std::string>{}(value.V);
  }
};
