/*
 * Returns a copy of the sole argument, unparsed, even when empty.
 */
#include "ui/shell/command_line.h"

namespace ui {

std::optional<std::string> DocumentArgument(std::span<const std::string> arguments) {
  if (arguments.size() != 1) return std::nullopt;
  return arguments.front();
}

}  // namespace ui
