#pragma once
// Pictures of an expression: the editor's selection typeset with the
// current style onto an SVG document or a transparent PNG, with a margin of
// 10 pixels on every side, and saved where a save dialog says. The editor
// and its document are never touched. GUI thread only.

#include <functional>
#include <string>
#include <string_view>

#include "qt/image_output.h"
#include "ui/expr/expr.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"
#include "util/error.h"
#include "util/system_calls.h"

namespace ui {

// Draws on a surface of width × height and returns the encoded file, as
// qt::PaintSVG and qt::PaintPNG do.
using PaintFunction =
    std::function<util::Result<std::string>(int width, int height, const qt::DrawFunction&)>;

// Draws the picture at once, with the style as it is now, then asks for a
// file with a save dialog of the one filter {filterName, {extension}}
// ("PNG (*.png)"); once the dialog is accepted, writes the picture to the
// first path exactly as the dialog gives it. A failure, of the drawing (the
// file then untouched) or of the write, shows a critical box "エラー" with
// its text and an OK button. Cancelling does nothing. Returns at once.
void SaveImage(const ExprP& e, const Style& style, std::string_view filterName,
               std::string_view extension, PaintFunction paint);

// The picture of the expression (an absent one is the empty picture).
util::Result<std::string> ExportImage(const ExprP& e, const Style& style,
                                      const PaintFunction& paint);
// Lays the node out with the style's fonts and paints it at (10, 10) on a
// surface of ⌈width⌉ + 20 by ⌈height⌉ + 20, the pen opaque black.
util::Result<std::string> exportNode(Node& node, const Style& style, const PaintFunction& paint);

// Creates or truncates the file (permission bits 0666 before the umask) and
// writes the bytes; the failure of the open, a write or the close is an
// error with the system's text ("open <path>: No such file or directory").
util::Err WriteImageFile(const std::string& path, std::string_view bytes,
                         util::SystemCalls& calls = util::RealSystemCalls());

}  // namespace ui
