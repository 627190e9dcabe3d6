#pragma once
// The pictures of the insertion actions: each operator's typeset form with
// blank operands, drawn once by the typesetter and compiled in from
// resources/editor-icons/ (tools/editor-icons makes them again).

#include <string_view>

namespace ui {

// The SVG document of the action field of that name ("Sqrt"), "" for an
// action without a picture.
std::string_view editorIconSvg(std::string_view name);

}  // namespace ui
