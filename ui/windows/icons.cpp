#include "ui/windows/icons.h"

#include <algorithm>
#include <span>
#include <utility>

#include "util/panic.h"

namespace ui {

std::span<const std::pair<std::string_view, std::string_view>> embeddedIcons();

std::string_view OwnIcon(std::string_view name) {
  const auto icons = embeddedIcons();
  const auto it =
      std::lower_bound(icons.begin(), icons.end(), name,
                       [](const auto& entry, std::string_view n) { return entry.first < n; });
  if (it == icons.end() || it->first != name) util::Panic("invalid argument");
  return it->second;
}

}  // namespace ui
