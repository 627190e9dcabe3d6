/*
 * Carries drawing calls to a bridge painter. Each style setter saves the old state, sets the new
 * one and leaves a release on the given scope that puts the old one back. Those releases use the
 * raw painter pointer, so they must run before the painter is deleted; sharing the painter's scope
 * does this, since its deletion was pushed earlier. Drawing calls flatten points into arrays or
 * make native objects that live until the bridge call returns.
 */
#include "qt/painter.h"

#include <climits>
#include <vector>

#include "bridge/painter_clip.h"
#include "qt/bridge_objects.h"
#include "qt/icon.h"
#include "qt/native_text.h"

namespace qt {

namespace {

struct rgba {
  int red = 0, green = 0, blue = 0, alpha = 0;
};

rgba bridgeColor(util::ColorRGB c) {
  return {c.R, c.G, c.B, c.A()};
}

// Sets a colour read and written through the bridge's four channels.
template <class Get, class Set>
void setColor(_QtPainter* p, util::ColorRGB color, const Pkg& pkg, Get get, Set set) {
  rgba saved;
  get(p, &saved.red, &saved.green, &saved.blue, &saved.alpha);
  const rgba c = bridgeColor(color);
  set(p, c.red, c.green, c.blue, c.alpha);
  // Captures by value, as the locals are gone when it runs. Painter pointer, four ints and setter
  // pointer take 32 bytes on a 64-bit platform, within ReleaseFn's five inline words, so no
  // allocation is made.
  pkg.push([p, saved, set] { set(p, saved.red, saved.green, saved.blue, saved.alpha); });
}

// Sets a style or width read and written as one value.
template <class T, class Get, class Set>
void setValue(_QtPainter* p, T value, const Pkg& pkg, Get get, Set set) {
  T saved{};
  get(p, &saved);
  set(p, value);
  pkg.push([p, saved, set] { set(p, saved); });
}

}  // namespace

void Painter::SetStrokeColor(util::ColorRGB color, const Pkg& pkg) const {
  setColor(ref, color, pkg, QtPainterGetStrokeColor, QtPainterSetStrokeColor);
}

void Painter::SetFillColor(util::ColorRGB color, const Pkg& pkg) const {
  setColor(ref, color, pkg, QtPainterGetFillColor, QtPainterSetFillColor);
}

void Painter::SetStrokeStyle(StrokeStyle style, const Pkg& pkg) const {
  setValue<int>(ref, style, pkg, QtPainterGetStrokeStyle, QtPainterSetStrokeStyle);
}

void Painter::SetFillStyle(FillStyle style, const Pkg& pkg) const {
  setValue<int>(ref, style, pkg, QtPainterGetFillStyle, QtPainterSetFillStyle);
}

void Painter::SetLineWidth(double width, const Pkg& pkg) const {
  setValue<double>(ref, width, pkg, QtPainterGetLineWidth, QtPainterSetLineWidth);
}

void Painter::SetFont(const Font& font, const Pkg& pkg) const {
  // A handle that has to be consumed exactly once: by the pushed release, or by the catch block
  // when the push fails.
  _QtFont* saved = QtPainterGetFont(ref);
  {
    // What loadFont puts into tmp is released at the closing brace, after the bridge has been
    // given the font.
    TempPkg tmp;
    const nativeFont f = loadFont(font, tmp);
    QtPainterSetFont(ref, f.family, f.size, f.style, f.weight);
  }
  // Handing the saved font back sets it and frees it. A disposed scope
  // refuses it; it is then only freed (no painter), the new font staying.
  _QtPainter* p = ref;
  try {
    pkg.push([p, saved] { QtPainterConsumeFont(p, saved); });
  } catch (...) {
    QtPainterConsumeFont(nullptr, saved);
    throw;
  }
}

void Painter::ClipRect(double x, double y, double width, double height, const Pkg& pkg) const {
  _QtPainterClip* saved = QtPainterGetClip(ref);
  _QtPainter* p = ref;
  // As with the font: a disposed scope refuses the release, and the saved
  // clip is then only freed.
  try {
    // Pushed before the new clip is set, unlike the font: a refused push leaves the painter's clip
    // unchanged.
    pkg.push([p, saved] { QtPainterConsumeClip(p, saved); });
  } catch (...) {
    QtPainterConsumeClip(nullptr, saved);
    throw;
  }
  QtPainterClipRect(ref, x, y, width, height);
}

void Painter::DrawLine(double x1, double y1, double x2, double y2) const {
  QtPainterDrawLine(ref, x1, y1, x2, y2);
}

void Painter::DrawRectangle(double x, double y, double width, double height) const {
  QtPainterDrawRectangle(ref, x, y, width, height);
}

void Painter::DrawCircle(double centreX, double centreY, double radius) const {
  QtPainterDrawCircle(ref, centreX, centreY, radius);
}

void Painter::DrawPolyline(std::span<const Point> points) const {
  // Keeps both the point count and the number of doubles within int: with a 32-bit int the limit
  // is 1073741823 points, or 2147483646 coordinates.
  if (points.size() > static_cast<std::size_t>(INT_MAX / 2)) util::Panic("invalid argument");
  std::vector<double> xy;
  xy.reserve(2 * points.size());
  // Interleaves the coordinates: points (1, 2) and (3, 4) become 1, 2, 3, 4, passed with a count
  // of 2 points, not 4 numbers.
  for (const Point& p : points) {
    xy.push_back(p.x);
    xy.push_back(p.y);
  }
  QtPainterDrawPolyline(ref, xy.data(), static_cast<int>(points.size()));
}

void Painter::DrawPolylines(std::span<const Stroke> strokes) const {
  if (strokes.size() > static_cast<std::size_t>(INT_MAX)) util::Panic("invalid argument");
  std::size_t total = 0;
  for (const Stroke& s : strokes) {
    if (s.points.size() > static_cast<std::size_t>(INT_MAX / 2)) util::Panic("invalid argument");
    total += s.points.size();
  }
  std::vector<double> xy;
  xy.reserve(2 * total);
  for (const Stroke& s : strokes) {
    for (const Point& p : s.points) {
      xy.push_back(p.x);
      xy.push_back(p.y);
    }
  }
  // Built in a second pass because each entry points into xy: only now is xy complete, so no later
  // push_back can move its storage and leave the pointers dangling.
  std::vector<QtStroke> lines;
  lines.reserve(strokes.size());
  std::size_t at = 0;
  for (const Stroke& s : strokes) {
    const rgba c = bridgeColor(s.color);
    // The offset counts points, hence the doubling: with strokes of 3 and 2 points the second has
    // at = 3 and begins at xy[6]. A stroke without points gets count 0 and does not advance the
    // offset.
    lines.push_back(QtStroke{xy.data() + 2 * at, static_cast<int>(s.points.size()), c.red, c.green,
                             c.blue, c.alpha, s.width, s.style});
    at += s.points.size();
  }
  QtPainterDrawPolylines(ref, lines.data(), static_cast<int>(lines.size()));
}

void Painter::DrawIcon(double x, double y, double width, double height,
                       std::string_view icon) const {
  TempPkg tmp;
  // The icon belongs to tmp and stays alive until the draw call has returned.
  QtPainterDrawIcon(ref, x, y, width, height, makeIcon(icon, tmp));
}

void Painter::DrawText(double x, double y, std::string_view text) const {
  TempPkg tmp;
  QtPainterDrawText(ref, x, y, makeString(text, tmp));
}

void Painter::DrawGlyphRun(double x, double y, const GlyphRun& run) const {
  QtPainterDrawGlyphRun(ref, x, y, run.ref);
}

void Painter::DrawSvgGlyph(double x, double y, double width, double height,
                           const SvgRenderer& renderer) const {
  QtPainterDrawSvg(ref, x, y, width, height, renderer.ref);
}

void Painter::Fill(double x, double y, double width, double height, util::ColorRGB color) const {
  const rgba c = bridgeColor(color);
  QtPainterFill(ref, x, y, width, height, c.red, c.green, c.blue, c.alpha);
}

Rect Painter::TextBoudingRect(std::string_view text) const {
  Rect r;
  TempPkg tmp;
  QtPainterGetTextBoundingRect(ref, makeString(text, tmp), &r.x, &r.y, &r.width, &r.height);
  return r;
}

Painter paintDevice(_QtPaintDevice* device, const Pkg& pkg) {
  return Painter{ownedBy(
      QtCreatePainter(device), [](_QtPainter* p) { QtDeletePainter(p); }, pkg)};
}

}  // namespace qt
