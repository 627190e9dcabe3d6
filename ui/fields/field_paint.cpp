/*
 * Draws a field's background first, then its node on top, with the cleared pen held in a scope
 * disposed only after Render.
 */
#include "ui/fields/field_paint.h"

#include "ui/typeset/background.h"

namespace ui {

void paintFieldNode(const Style& style, const Node& node, double x, double y,
                    const EditorMarks* marks, qt::Painter painter, double width, double height) {
  drawBackground(style, painter, width, height);
  auto [scope, dispose] = qt::CreatePkg();
  painter.SetStrokeColor({0, 0, 0, 0}, scope);
  Render(node, x, y, marks, style, painter, width, height);
  dispose();
}

}  // namespace ui
