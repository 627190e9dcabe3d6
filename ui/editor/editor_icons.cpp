#include "ui/editor/editor_icons.h"

#include <algorithm>
#include <span>
#include <utility>

namespace ui {

std::span<const std::pair<std::string_view, std::string_view>> embeddedEditorIcons();

std::string_view editorIconSvg(std::string_view name) {
  const auto icons = embeddedEditorIcons();
  const auto it =
      std::lower_bound(icons.begin(), icons.end(), name,
                       [](const auto& entry, std::string_view n) { return entry.first < n; });
  if (it == icons.end() || it->first != name) return {};
  return it->second;
}

}  // namespace ui
