#pragma once
// Drawing through the bridge onto a widget (inside its paint handler), an
// SVG document or an image. A Painter is a value: copies denote one bridge
// painter, which the scope given at its making deletes, ending the painting.
//
// The style setters are scoped: each reads the value it replaces and pushes
// onto the scope given a release function that writes it back, so scopes
// disposed last first leave the painter as it was. Colours go to the bridge
// with alpha 255 − T. The drawing operations keep nothing beyond the call.
// GUI thread only.

#include <span>
#include <string_view>

#include "bridge/varnel.h"
#include "qt/event.h"
#include "qt/font.h"
#include "qt/glyph_run.h"
#include "qt/paint_styles.h"
#include "qt/pkg.h"
#include "qt/rect.h"
#include "qt/svg_renderer.h"
#include "util/color.h"

namespace qt {

struct Painter {
  _QtPainter* ref = nullptr;

  void SetStrokeColor(util::ColorRGB color, const Pkg& pkg) const;
  void SetFillColor(util::ColorRGB color, const Pkg& pkg) const;
  void SetStrokeStyle(StrokeStyle style, const Pkg& pkg) const;
  void SetFillStyle(FillStyle style, const Pkg& pkg) const;
  void SetLineWidth(double width, const Pkg& pkg) const;
  void SetFont(const Font& font, const Pkg& pkg) const;
  // Until the scope ends, painting outside the rectangle (whole pixels
  // around it), and outside any clip already set, is dropped.
  void ClipRect(double x, double y, double width, double height, const Pkg& pkg) const;

  void DrawLine(double x1, double y1, double x2, double y2) const;
  // Outlined with the pen, filled with the brush.
  void DrawRectangle(double x, double y, double width, double height) const;
  void DrawCircle(double centreX, double centreY, double radius) const;
  // An open polyline through the points with the pen, not filled.
  void DrawPolyline(std::span<const Point> points) const;
  // Polylines in order, each with the pen's colour, width and style its
  // own, as DrawPolyline would draw them one after the other; the pen is
  // left as it was. A graph's curves drawn together paint faster.
  struct Stroke {
    std::span<const Point> points;
    util::ColorRGB color;
    double width = 1;
    StrokeStyle style = 0;
  };
  void DrawPolylines(std::span<const Stroke> strokes) const;
  // In the painter font and pen colour, the baseline starting at (x, y).
  void DrawText(double x, double y, std::string_view text) const;
  // The icon of an icon text (makeIcon: a stock icon's name or an SVG
  // document) as a pixmap of the rounded size, at x and y cut to whole
  // pixels; "" draws nothing.
  void DrawIcon(double x, double y, double width, double height, std::string_view icon) const;
  // The run's origin at (x, y), in the pen colour.
  void DrawGlyphRun(double x, double y, const GlyphRun& run) const;
  // The renderer's document scaled into the rectangle in the pen colour.
  void DrawSvgGlyph(double x, double y, double width, double height,
                    const SvgRenderer& renderer) const;
  // Fills with the colour; pen and brush are neither used nor changed.
  void Fill(double x, double y, double width, double height, util::ColorRGB color) const;
  // The text's box in the painter font, whole pixels, relative to the start
  // of its baseline.
  Rect TextBoudingRect(std::string_view text) const;
};

// A bridge painter on the device, deleted with the scope.
Painter paintDevice(_QtPaintDevice* device, const Pkg& pkg);

}  // namespace qt
