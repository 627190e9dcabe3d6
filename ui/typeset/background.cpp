/*
 * Paints the backgrounds of editors and of the input popup, and the overflow mask. The background
 * painters look their colours up through colorOf and draw nothing for a null result; the mask uses
 * a fixed white and needs no style.
 */
#include "ui/typeset/background.h"

namespace ui {

namespace {

// The pointer leads into the style's palette, so it must not outlive the style or a change of its
// palette.
const util::ColorRGB* colorOf(const Style& style, ColorKey key) {
  const auto it = style.ColorPalette.find(key);
  return it == style.ColorPalette.end() ? nullptr : &it->second;
}

}  // namespace

void drawBackground(const Style& style, qt::Painter painter, double width, double height) {
  if (const util::ColorRGB* c = colorOf(style, ColorKey::Background)) {
    painter.Fill(0, 0, width, height, *c);
  }
}

void drawEditorBackground(const Style& style, qt::Painter painter, double width, double height) {
  drawBackground(style, painter, width, height);
}

void drawImeBackground(const Style& style, qt::Painter painter, double width, double height) {
  if (const util::ColorRGB* c = colorOf(style, ColorKey::ImeBackground)) {
    painter.Fill(0, 0, width, height, *c);
  }
  if (const util::ColorRGB* c = colorOf(style, ColorKey::ImeBorder)) {
    // The stroke colour is bound to this short scope, which is disposed only after the rectangle
    // is drawn.
    auto [pkg, dispose] = qt::CreatePkg();
    painter.SetStrokeColor(*c, pkg);
    painter.DrawRectangle(0, 0, width, height);
    dispose();
  }
}

void drawOverflowMask(bool horizontal, bool vertical, qt::Painter painter, double width,
                      double height) {
  const util::ColorRGB white = util::ColorRGB{255, 255, 255, 0}.Opacity(0.5);
  // For 200 by 100 the side bands are 30 wide and the others 20 high; with both overflows the
  // latter start at x = 30 and are 140 wide.
  const double side = 0.15 * width, band = 0.2 * height;
  if (horizontal) {
    painter.Fill(0, 0, side, height, white);
    painter.Fill(width - side, 0, side, height, white);
  }
  if (vertical) {
    const double x = horizontal ? side : 0;
    const double w = horizontal ? width - 2 * side : width;
    painter.Fill(x, 0, w, band, white);
    painter.Fill(x, height - band, w, band, white);
  }
}

}  // namespace ui
