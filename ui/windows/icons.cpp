/*
 * Finds a picture by name in the embedded table and returns a view of its text, with a panic for a
 * name not found.
 */
#include "ui/windows/icons.h"

#include <optional>
#include <span>
#include <string_view>

#include "util/named_table.h"
#include "util/panic.h"

namespace ui {

std::span<const util::NamedEntry> embeddedIcons();

std::string_view OwnIcon(std::string_view name) {
  const std::optional<std::string_view> found = util::LookupNamed(embeddedIcons(), name);
  if (!found) util::Panic("invalid argument");
  return *found;
}

}  // namespace ui
