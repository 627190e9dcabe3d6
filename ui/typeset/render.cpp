#include "ui/typeset/render.h"

#include <algorithm>
#include <any>
#include <optional>
#include <span>
#include <string>

#include "util/panic.h"
#include "util/utf8.h"

namespace ui {

bool ForceSubscriptUpright(const Style& style, const subscriptInfo& info) {
  return style.ConstDoubleSymbols.Has(
      util::Pair<std::string, std::string>{info.baseName, info.symbolName});
}

namespace {

struct box {
  double x, y, w, h;
};

// A mark's colour; one the palette lacks is the zero colour (opaque black).
util::ColorRGB markColor(const Style& style, ColorKey key) {
  const auto it = style.ColorPalette.find(key);
  return it == style.ColorPalette.end() ? util::ColorRGB{} : it->second;
}

class renderer {
 public:
  renderer(const EditorMarks* marks, const Style& style, qt::Painter painter, double cw, double ch)
      : marks_(marks),
        cursors_(marks ? marks->cursors : nullptr),
        style_(style),
        palette_(style.FontPalette),
        p_(painter),
        cw_(cw),
        ch_(ch) {}

  void render(const Node& n, double x, double y) const;
  // render within the node's box and the marks around it (kEffectClipped).
  void renderClipped(const Node& n, double x, double y) const;

 private:
  bool selected(const Node& n, const ExprP& e) const;
  // Deep nesting lays out boxes and rules far larger than any canvas, and
  // the toolkit strokes all it is given (a dashed outline of such a box
  // takes for ever): what reaches it is cut to the canvas and a margin as
  // wide, beyond which nothing is seen. What lies within keeps its place.
  double margin() const { return std::max({cw_, ch_, 64.0}); }
  box onCanvas(const box& b) const;
  // The part of the segment within the canvas and margin; false for none.
  bool onCanvas(qt::Point& a, qt::Point& b) const;
  void fill(const box& b, util::ColorRGB color) const;
  void line(qt::Point a, qt::Point b) const;
  void outline(const box& b, ColorKey key, bool dashed) const;
  // What the cursors, the selection and the highlights mark on the node.
  void marks(const Node& n, const box& b) const;
  // The children of a compound node; a leaf's own content, whose settings
  // and glyph runs live in a scope of their own, released before its
  // carets are drawn. Only the children recurse: the marks and the leaves
  // are drawn out of line (noinline), so that their locals take no room in
  // each level of a deep tree.
  void content(const Node& n, const box& b) const;
  void leaf(const Node& n, const box& b) const;
  void glyphs(const Node& n, const box& b) const;
  void delimiter(const Node& n, const box& b) const;
  void polyline(std::initializer_list<qt::Point> points) const;
  void carets(const Node& n, const ExprP& e, const box& b) const;

  const EditorMarks* marks_;
  const Cursors* cursors_;
  const Style& style_;
  const FontPalette& palette_;
  qt::Painter p_;
  double cw_, ch_;
};

bool isBlank(const ExprP& e) {
  return e && e->type == ExprType::Blank;
}

void renderer::render(const Node& n, double x, double y) const {
  const box b{x + n.left, y + n.top, n.width, n.height};
  if (b.x + b.w < 0 || b.x > cw_ || b.y + b.h < 0 || b.y > ch_) return;

  // The node's colour holds for everything below it that sets none.
  std::optional<qt::TempPkg> colorScope;
  if (n.color != ColorKey::None) {
    if (const auto it = style_.ColorPalette.find(n.color); it != style_.ColorPalette.end()) {
      p_.SetStrokeColor(it->second, colorScope.emplace());
    }
  }
  marks(n, b);
  content(n, b);
  if (cursors_) carets(n, n.exprInfo.expr, b);
}

// Out of line, as marks: only the few clipped nodes near the root pay for
// its scope, and the frame of each level of a deep tree stays as small.
[[gnu::noinline]] void renderer::renderClipped(const Node& n, double x, double y) const {
  // The highlight outline lies 5 line widths outside the box and is a line
  // width wide; the carets reach a pixel past the box.
  const double m = 6 * palette_.LineWidth + 1;
  const box b{x + n.left - m, y + n.top - m, n.width + 2 * m, n.height + 2 * m};
  if (b.x + b.w < 0 || b.x > cw_ || b.y + b.h < 0 || b.y > ch_) return;
  const box c = onCanvas(b);
  qt::TempPkg scope;
  p_.ClipRect(c.x, c.y, c.w, c.h, scope);
  render(n, x, y);
}

[[gnu::noinline]] void renderer::marks(const Node& n, const box& b) const {
  const ExprP& e = n.exprInfo.expr;
  const Cursors* c = cursors_;
  const bool noSelection = c && c->selection.indexes.empty();
  const bool anchorApart = c && c->anchor != c->pos;

  if (e && noSelection && e == c->pos.expr && !isBlank(e)) {
    fill(b, markColor(style_, ColorKey::CursorBackground));
  }
  if (e && noSelection && anchorApart && e == c->anchor.expr && !isBlank(e)) {
    outline(b, ColorKey::AnchorOutline, false);
  }
  const double m = 5 * palette_.LineWidth;
  const box around{b.x - m, b.y - m, b.w + 2 * m, b.h + 2 * m};
  if (e && marks_ && marks_->highlights) {
    if (const auto it = marks_->highlights->find(e);
        it != marks_->highlights->end() && it->second != 0) {
      outline(around, ColorKey::HighlightOutline, true);
    }
  }
  if (marks_ && marks_->pendingClick == &n) outline(around, ColorKey::PressOutline, false);
  if (c && !c->selection.indexes.empty() && selected(n, e)) {
    fill(b, markColor(style_, ColorKey::Selection));
  }
}

bool renderer::selected(const Node& n, const ExprP& e) const {
  const Selection& s = cursors_->selection;
  if (s.parent) {
    return n.exprInfo.parentExpr == s.parent &&
           std::find(s.indexes.begin(), s.indexes.end(), n.exprInfo.childIndex) != s.indexes.end();
  }
  if (!s.selected) return false;
  // Each line of a selected worksheet is filled by itself.
  if (s.selected->type == ExprType::Sheet) return n.exprInfo.parentExpr == s.selected;
  return e && e == s.selected;
}

box renderer::onCanvas(const box& b) const {
  const double m = margin();
  const double x0 = std::max(b.x, -m), y0 = std::max(b.y, -m);
  const double x1 = std::min(b.x + b.w, cw_ + m), y1 = std::min(b.y + b.h, ch_ + m);
  return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

bool renderer::onCanvas(qt::Point& a, qt::Point& b) const {
  // Liang and Barsky: the segment a + t (b − a), t in [0, 1], cut by each
  // side of the rectangle in turn.
  const double m = margin();
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  const auto cut = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!cut(-dx, a.x + m) || !cut(dx, cw_ + m - a.x) || !cut(-dy, a.y + m) ||
      !cut(dy, ch_ + m - a.y)) {
    return false;
  }
  const qt::Point from{a.x + t0 * dx, a.y + t0 * dy};
  b = {a.x + t1 * dx, a.y + t1 * dy};
  a = from;
  return true;
}

void renderer::fill(const box& b, util::ColorRGB color) const {
  const box c = onCanvas(b);
  p_.Fill(c.x, c.y, c.w, c.h, color);
}

void renderer::line(qt::Point a, qt::Point b) const {
  if (onCanvas(a, b)) p_.DrawLine(a.x, a.y, b.x, b.y);
}

void renderer::outline(const box& b, ColorKey key, bool dashed) const {
  qt::TempPkg pkg;
  if (dashed) p_.SetStrokeStyle(qt::DashStroke(), pkg);
  p_.SetLineWidth(palette_.LineWidth, pkg);
  p_.SetStrokeColor(markColor(style_, key), pkg);
  const box c = onCanvas(b);
  p_.DrawRectangle(c.x, c.y, c.w, c.h);
}

void renderer::polyline(std::initializer_list<qt::Point> points) const {
  qt::TempPkg pkg;
  p_.SetLineWidth(palette_.LineWidth, pkg);
  const double m = margin();
  const bool whole = std::all_of(points.begin(), points.end(), [&](const qt::Point& q) {
    return q.x >= -m && q.x <= cw_ + m && q.y >= -m && q.y <= ch_ + m;
  });
  if (whole) {
    p_.DrawPolyline(std::span<const qt::Point>(points.begin(), points.size()));
    return;
  }
  // Segment by segment; the joins so lost lie beyond the margin.
  for (auto q = points.begin(); q + 1 < points.end(); ++q) line(q[0], q[1]);
}

void renderer::content(const Node& n, const box& b) const {
  switch (n.type) {
    case nodeType::Grid:
    case nodeType::Enclosure:
    case nodeType::Scripts:
    case nodeType::Radical:
    case nodeType::OverRule:
    case nodeType::OverMark:
    case nodeType::Pad:
      for (const NodeP& child : n.children) {
        if (!child) continue;
        if (child->effect & kEffectClipped) {
          renderClipped(*child, b.x, b.y);
        } else {
          render(*child, b.x, b.y);
        }
      }
      break;
    default:
      leaf(n, b);
      break;
  }
}

[[gnu::noinline]] void renderer::leaf(const Node& n, const box& b) const {
  switch (n.type) {
    case nodeType::Glyphs:
      glyphs(n, b);
      break;
    case nodeType::Placeholder: {
      const ExprP& e = n.exprInfo.expr;
      if (cursors_ && e && (e == cursors_->pos.expr || e == cursors_->anchor.expr)) break;
      qt::TempPkg scope;
      p_.SetStrokeColor(markColor(style_, ColorKey::Placeholder), scope);
      const qt::GlyphRun run =
          qt::CreateGlyphRun("?", palette_.Font(n.fontName, n.fontSize), scope);
      const qt::Rect r = run.BoundingRect();
      p_.DrawGlyphRun(b.x - r.x, b.y - r.y, run);
      break;
    }
    case nodeType::Delimiter:
      delimiter(n, b);
      break;
    case nodeType::HRule: {
      qt::TempPkg pkg;
      p_.SetLineWidth(palette_.LineWidth, pkg);
      line({b.x, b.y + b.h / 2}, {b.x + b.w, b.y + b.h / 2});
      break;
    }
    case nodeType::VRule: {
      qt::TempPkg pkg;
      p_.SetLineWidth(palette_.LineWidth, pkg);
      line({b.x + b.w / 2, b.y}, {b.x + b.w / 2, b.y + b.h});
      break;
    }
    case nodeType::DoubleVRule: {
      qt::TempPkg pkg;
      p_.SetLineWidth(palette_.LineWidth, pkg);
      line({b.x + b.w / 3, b.y}, {b.x + b.w / 3, b.y + b.h});
      line({b.x + 2 * b.w / 3, b.y}, {b.x + 2 * b.w / 3, b.y + b.h});
      break;
    }
    case nodeType::NativeText: {
      qt::TempPkg pkg;
      p_.SetFont(palette_.MsgFont(n.fontSize), pkg);
      const qt::Rect r = p_.TextBoudingRect(n.content);
      p_.DrawText(b.x - r.x + n.spacing, b.y - r.y, n.content);
      break;
    }
    case nodeType::Custom: {
      const customPaint* paint = std::any_cast<customPaint>(&n.contentI);
      if (!paint || !*paint) util::Panic("invalid node");
      (*paint)(p_, n, b.x, b.y);
      break;
    }
    default:
      break;
  }
}

void renderer::glyphs(const Node& n, const box& b) const {
  qt::RawFont font = palette_.Font(n.fontName, n.fontSize);
  if ((n.effect & kEffectSubscriptInfo) && n.fontName == FontName::SymbolicItalic) {
    const subscriptInfo* info = std::any_cast<subscriptInfo>(&n.contentI);
    if (!info) util::Panic("invalid node");
    if (ForceSubscriptUpright(style_, *info)) font = palette_.Font(FontName::Symbolic, n.fontSize);
  }
  qt::TempPkg scope;
  const qt::GlyphRun run = qt::CreateGlyphRun(n.content, font, scope);
  const qt::Rect r = run.BoundingRect();
  if (n.effect & kEffectStrikeOut) run.SetStrikeOut(true);
  // The ink starts at the left bearing, its top at the node's top.
  p_.DrawGlyphRun(b.x - r.x + n.spacing, b.y - r.y, run);
}

std::string swapped(const std::string& ch) {
  if (ch == "[") return "{";
  if (ch == "{") return "[";
  if (ch == "]") return "}";
  if (ch == "}") return "]";
  return ch;
}

void renderer::delimiter(const Node& n, const box& b) const {
  const util::Decoded first = util::DecodeUtf8(n.content);
  if (first.width == 0 || first.width != n.content.size()) util::Panic("invalid node");
  const bool swap = style_.SwapEnclosureBracketBrace && n.class_ == nodeClass::DelimiterGrouping;
  const std::string ch = swap ? swapped(n.content) : n.content;
  const SymbolicExtensionGlyphs& g = palette_.SymbolicExtensionGlyphs;

  if (!n.naturalGlyph.empty()) {
    // Set at natural size: the glyph itself, on the node's baseline; a
    // swapped glyph of another width is centred in the box.
    qt::TempPkg scope;
    const qt::GlyphRun run =
        qt::CreateGlyphRun(ch, palette_.Font(FontName::Symbolic, n.fontSize), scope);
    const qt::Rect r = run.BoundingRect();
    const double x = ch == n.naturalGlyph ? b.x - r.x + n.spacing : b.x + (b.w - r.width) / 2 - r.x;
    p_.DrawGlyphRun(x, b.y + n.baseline, run);
    return;
  }
  const auto stretched = [&](const qt::SvgRenderer& r) { p_.DrawSvgGlyph(b.x, b.y, b.w, b.h, r); };
  const auto paren = [&](const qt::SvgRenderer& normal, const qt::SvgRenderer& big) {
    const qt::Extent d = normal.DefaultSize();
    stretched(b.w * d.height >= d.width * b.h ? normal : big);  // w / h ≥ dw / dh
  };
  if (ch == "(") {
    paren(g.Paren_L, g.Paren_Big_L);
  } else if (ch == ")") {
    paren(g.Paren_R, g.Paren_Big_R);
  } else if (ch == "[") {
    polyline({{b.x + 0.95 * b.w, b.y},
              {b.x + 0.5 * b.w, b.y},
              {b.x + 0.5 * b.w, b.y + b.h},
              {b.x + 0.95 * b.w, b.y + b.h}});
  } else if (ch == "]") {
    polyline({{b.x + 0.05 * b.w, b.y},
              {b.x + 0.5 * b.w, b.y},
              {b.x + 0.5 * b.w, b.y + b.h},
              {b.x + 0.05 * b.w, b.y + b.h}});
  } else if (ch == "{") {
    stretched(g.Brace_L);
  } else if (ch == "}") {
    stretched(g.Brace_R);
  } else if (ch == "√") {
    if (b.h <= 1.5 * palette_.Size) {
      stretched(g.Radical);
    } else {
      const double o = palette_.LineWidth == 2 ? 0 : 0.5;
      polyline({{b.x + b.w - 1, b.y + o},
                {b.x + 0.43 * b.w, b.y + b.h},
                {b.x + 0.2279 * b.w, b.y + 0.55 * b.h},
                {b.x + 0.086 * b.w, b.y + 0.63 * b.h}});
    }
  }
}

[[gnu::noinline]] void renderer::carets(const Node& n, const ExprP& e, const box& b) const {
  if (!e) return;
  const Cursors& c = *cursors_;
  if (e == c.pos.expr) {
    const util::ColorRGB color = markColor(style_, ColorKey::PositionCaret);
    if (n.type == nodeType::Placeholder) {
      fill({b.x + (b.w - 1) / 2, b.y - 1, 1, b.h + 2}, color);
    } else {
      fill({c.pos.type ? b.x + b.w : b.x, b.y, 1, b.h}, color);
    }
  }
  if (c.anchor != c.pos && e == c.anchor.expr) {
    const util::ColorRGB color = markColor(style_, ColorKey::AnchorCaret);
    if (isBlank(e)) {
      if (c.anchor.expr != c.pos.expr) fill({b.x + (b.w - 1) / 2, b.y, 1, b.h}, color);
    } else {
      fill({c.anchor.type ? b.x + b.w : b.x, b.y, 1, b.h}, color);
    }
  }
}

}  // namespace

void Render(const Node& node, double x, double y, const EditorMarks* marks, const Style& style,
            qt::Painter painter, double clipWidth, double clipHeight) {
  const renderer r(marks, style, painter, clipWidth, clipHeight);
  if (node.effect & kEffectClipped) {
    r.renderClipped(node, x, y);
  } else {
    r.render(node, x, y);
  }
}

}  // namespace ui
