#pragma once
// The command line: exactly one argument names the document to open,
// whatever it looks like (a name starting with "-" too); none, or more than
// one, opens a new document.

#include <optional>
#include <span>
#include <string>

namespace ui {

// The arguments after the program's name.
std::optional<std::string> DocumentArgument(std::span<const std::string> arguments);

}  // namespace ui
