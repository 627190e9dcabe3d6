/*
 * Finds an action's embedded picture by exact name; an unknown name gives an empty view, not an
 * error.
 */
#include "ui/editor/editor_icons.h"

#include <optional>
#include <span>
#include <string_view>

#include "util/named_table.h"

namespace ui {

std::span<const util::NamedEntry> embeddedEditorIcons();

std::string_view editorIconSvg(std::string_view name) {
  return util::LookupNamed(embeddedEditorIcons(), name).value_or(std::string_view{});
}

}  // namespace ui
