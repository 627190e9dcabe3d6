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

 private:
  bool selected(const Node& n, const ExprP& e) const;
  void outline(const box& b, ColorKey key, bool dashed) const;
  // The settings and glyph runs of a node's own content live in a scope of
  // their own, released before its carets are drawn.
  void content(const Node& n, const box& b) const;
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
  const ExprP& e = n.exprInfo.expr;
  const Cursors* c = cursors_;
  const bool noSelection = c && c->selection.indexes.empty();
  const bool anchorApart = c && c->anchor != c->pos;

  if (e && noSelection && e == c->pos.expr && !isBlank(e)) {
    p_.Fill(b.x, b.y, b.w, b.h, markColor(style_, ColorKey::CursorBackground));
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
    p_.Fill(b.x, b.y, b.w, b.h, markColor(style_, ColorKey::Selection));
  }

  content(n, b);
  if (c) carets(n, e, b);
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

void renderer::outline(const box& b, ColorKey key, bool dashed) const {
  qt::TempPkg pkg;
  if (dashed) p_.SetStrokeStyle(qt::DashStroke(), pkg);
  p_.SetLineWidth(palette_.LineWidth, pkg);
  p_.SetStrokeColor(markColor(style_, key), pkg);
  p_.DrawRectangle(b.x, b.y, b.w, b.h);
}

void renderer::polyline(std::initializer_list<qt::Point> points) const {
  qt::TempPkg pkg;
  p_.SetLineWidth(palette_.LineWidth, pkg);
  p_.DrawPolyline(std::span<const qt::Point>(points.begin(), points.size()));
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
        if (child) render(*child, b.x, b.y);
      }
      break;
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
      p_.DrawLine(b.x, b.y + b.h / 2, b.x + b.w, b.y + b.h / 2);
      break;
    }
    case nodeType::VRule: {
      qt::TempPkg pkg;
      p_.SetLineWidth(palette_.LineWidth, pkg);
      p_.DrawLine(b.x + b.w / 2, b.y, b.x + b.w / 2, b.y + b.h);
      break;
    }
    case nodeType::DoubleVRule: {
      qt::TempPkg pkg;
      p_.SetLineWidth(palette_.LineWidth, pkg);
      p_.DrawLine(b.x + b.w / 3, b.y, b.x + b.w / 3, b.y + b.h);
      p_.DrawLine(b.x + 2 * b.w / 3, b.y, b.x + 2 * b.w / 3, b.y + b.h);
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

void renderer::carets(const Node& n, const ExprP& e, const box& b) const {
  if (!e) return;
  const Cursors& c = *cursors_;
  if (e == c.pos.expr) {
    const util::ColorRGB color = markColor(style_, ColorKey::PositionCaret);
    if (n.type == nodeType::Placeholder) {
      p_.Fill(b.x + (b.w - 1) / 2, b.y - 1, 1, b.h + 2, color);
    } else {
      p_.Fill(c.pos.type ? b.x + b.w : b.x, b.y, 1, b.h, color);
    }
  }
  if (c.anchor != c.pos && e == c.anchor.expr) {
    const util::ColorRGB color = markColor(style_, ColorKey::AnchorCaret);
    if (isBlank(e)) {
      if (c.anchor.expr != c.pos.expr) p_.Fill(b.x + (b.w - 1) / 2, b.y, 1, b.h, color);
    } else {
      p_.Fill(c.anchor.type ? b.x + b.w : b.x, b.y, 1, b.h, color);
    }
  }
}

}  // namespace

void Render(const Node& node, double x, double y, const EditorMarks* marks, const Style& style,
            qt::Painter painter, double clipWidth, double clipHeight) {
  renderer(marks, style, painter, clipWidth, clipHeight).render(node, x, y);
}

}  // namespace ui
