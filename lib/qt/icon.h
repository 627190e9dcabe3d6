#pragma once
// Icons from their text: empty for none, a stock icon's name ("list-add"),
// or an SVG document.

#include <string_view>

#include "bridge/varnel.h"
#include "qt/pkg.h"

namespace qt {

// Groups of ASCII letters and digits joined by single hyphens.
bool isIconName(std::string_view text);

// The icon, deleted with the scope: a null icon for "", the bridge's stock
// icon for a name, otherwise the text's SVG document. An unknown name or a
// document that does not parse gives an icon that draws nothing.
_QtIcon* makeIcon(std::string_view text, const Pkg& pkg);

}  // namespace qt
