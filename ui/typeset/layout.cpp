#include "ui/typeset/layout.h"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "qt/text_services.h"
#include "util/panic.h"

namespace ui {

namespace {

// A node with fewer children than its kind needs, or with the wrong payload,
// is a programming error of its builder.
void need(const Node& n, std::size_t count) {
  if (n.children.size() < count) util::Panic("invalid node");
  for (std::size_t i = 0; i < count; ++i) {
    if (!n.children[i]) util::Panic("invalid node");
  }
}

Node& child(Node& n, std::size_t i) {
  return *n.children[i];
}

bool present(const Node& n) {
  return n.type != nodeType::Empty;
}

void layoutAt(Node& n, FontSize size, const FontPalette& p) {
  n.fontSize = size;
  Layout(n, p);
}

double inkHeight(const FontPalette& p, FontName font, FontSize size, std::string_view text) {
  return p.InkRect(font, size, text).height;
}

// The box of a glyph node: its ink plus the side bearings that a blank on
// either side reveals (what one blank adds to a run is learnt from one and
// two blanks, since a blank may have no ink of its own).
struct glyphBox {
  double width = 0, height = 0, baseline = 0, offset = 0;
};

glyphBox measureGlyphs(const FontPalette& p, FontName font, FontSize size,
                       const std::string& content) {
  const double w1 = p.InkRect(font, size, " ").width;
  const double w2 = p.InkRect(font, size, "  ").width;
  const double wl = p.InkRect(font, size, " " + content).width;
  const double wr = p.InkRect(font, size, content + " ").width;
  const qt::Rect r = p.InkRect(font, size, content);
  const double e = (w2 - 2 * w1) / 2 + w1;
  const double lb = std::max(wl - e - r.width, 0.0);
  const double rb = std::max(wr - e - r.width, 0.0);
  return {r.width + lb + rb, r.height, -r.y, lb};
}

FontName glyphFont(nodeClass c) {
  switch (c) {
    case nodeClass::GlyphsBold:
      return FontName::SymbolicBold;
    case nodeClass::GlyphsItalic:
      return FontName::SymbolicItalic;
    case nodeClass::GlyphsBoldItalic:
      return FontName::SymbolicBoldItalic;
    case nodeClass::GlyphsNumeric:
      return FontName::Numeric;
    default:
      return FontName::Symbolic;
  }
}

[[gnu::noinline]] void layoutGlyphs(Node& n, const FontPalette& p) {
  n.fontName = glyphFont(n.class_);
  const glyphBox b = measureGlyphs(p, n.fontName, n.fontSize, n.content);
  n.spacing = b.offset;
  n.baseline = b.baseline;
  n.width = b.width;
  n.height = b.height;
}

// Grid cells placed row by row once laid out; see the rows of fractions,
// alignment and baselines below. Apart from the recursion, so that its
// locals take no room in each level of a deep tree.
[[gnu::noinline]] void arrangeGrid(Node& n, const FontPalette& p) {
  const std::size_t count = n.children.size();
  const FontSize size = n.fontSize;
  const double g = p.Spacing * n.spacing;

  // The substitution: the expression rests on the row's baseline and the
  // bar reaches one gap above and below it.
  double t = 0;
  if (n.class_ == nodeClass::GridSubstitution) {
    need(n, 2);
    Node& e = child(n, 0);
    Node& bar = child(n, 1);
    t = e.baseline + g;
    e.baseline = e.height;
    bar.height = e.height + 2 * g;
    bar.baseline = e.height + g;
  }

  if (n.rowSize <= 0) util::Panic("invalid node");  // would divide by zero
  const std::size_t c = static_cast<std::size_t>(n.rowSize);
  const double colGap = c == 1 ? 0 : g;
  const double rowGap = c == count ? 0 : g;
  const std::size_t rows = count / c;

  std::vector<double> colWidth(c, 0);
  for (std::size_t i = 0; i < rows * c; ++i) {
    colWidth[i % c] = std::max(colWidth[i % c], child(n, i).width);
  }
  auto extra = std::make_shared<layoutExtraInfo>();
  std::vector<double> ascent(rows, 0);
  const double digit =
      n.class_ == nodeClass::GridFraction ? inkHeight(p, FontName::Symbolic, size, "1") : 0;
  for (std::size_t r = 0; r < rows; ++r) {
    double a = 0, d = 0;
    for (std::size_t j = 0; j < c; ++j) {
      const Node& cell = child(n, r * c + j);
      a = std::max(a, cell.baseline);
      d = std::max(d, cell.height - cell.baseline);
    }
    // Numerator and denominator at least as tall as a digit.
    if (n.class_ == nodeClass::GridFraction && (r == 0 || r == 2) && digit > a + d) {
      const double half = (digit - a - d) / 2;
      a += half;
      d += half;
    }
    for (std::size_t j = 0; j < c; ++j) {
      Node& cell = child(n, r * c + j);
      cell.top = a - cell.baseline;
    }
    ascent[r] = a;
    extra->rowHeight.push_back(a + d);
  }

  double y = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    double x = 0;
    for (std::size_t j = 0; j < c; ++j) {
      Node& cell = child(n, r * c + j);
      cell.top += y;
      if (n.class_ == nodeClass::GridLeftAligned) {
        cell.left = x;
      } else if (n.class_ == nodeClass::GridFraction && cell.type == nodeType::HRule) {
        cell.left = x;
        cell.width = colWidth[j];
      } else {
        cell.left = x + (colWidth[j] - cell.width) / 2;
      }
      x += colWidth[j] + colGap;
    }
    y += extra->rowHeight[r] + rowGap;
  }

  double width = 0;
  for (double w : colWidth) width += w;
  n.width = width + colGap * static_cast<double>(c - 1);
  double height = 0;
  for (double h : extra->rowHeight) height += h;
  n.height = height + rowGap * (rows == 0 ? 0 : static_cast<double>(rows - 1));

  if (c != count) {
    if (n.class_ == nodeClass::GridFraction) {
      need(n, 2);
      n.baseline = plusHalfHeight(p, size) + child(n, 1).top;  // the rule on the axis
    } else if (n.class_ == nodeClass::GridLimit) {
      n.baseline = rows > 0 ? ascent[0] : 0;
    } else {
      n.baseline = n.height / 2 + plusHalfHeight(p, size);  // centred on the axis
    }
  } else {
    n.baseline = n.class_ == nodeClass::GridSubstitution ? t : (rows > 0 ? ascent[0] : 0);
  }
  n.extra = std::move(extra);
}

// The cells at their class-dependent sizes, then placed.
[[gnu::noinline]] void layoutGrid(Node& n, const FontPalette& p) {
  if (n.children.empty()) return;
  const std::size_t count = n.children.size();
  need(n, count);
  const FontSize size = n.fontSize;
  for (std::size_t i = 0; i < count; ++i) {
    FontSize s = size;
    if (n.class_ == nodeClass::GridBigOperator) {
      s = i == 1 ? BiggerFontSize(size) : SmallerFontSize(size);
    } else if ((n.class_ == nodeClass::GridLimit && i == 1) ||
               (n.class_ == nodeClass::GridSubstitution && i == 2)) {
      s = SmallerFontSize(size);
    }
    layoutAt(child(n, i), s, p);
  }
  arrangeGrid(n, p);
}

// A delimiter at the natural size of its glyph. Square brackets and braces
// that the conversion inserted take the wider box of the two, so that either
// fits when the style swaps them.
void layoutNaturalDelimiter(Node& d, FontSize size, const FontPalette& p) {
  d.fontSize = size;
  d.fontName = FontName::Symbolic;
  std::string ch = d.content;
  glyphBox box = measureGlyphs(p, FontName::Symbolic, size, ch);
  if (d.class_ == nodeClass::DelimiterGrouping) {
    const char* other = ch == "[" ? "{" : ch == "{" ? "[" : ch == "]" ? "}" : ch == "}" ? "]" : "";
    if (*other) {
      const glyphBox b = measureGlyphs(p, FontName::Symbolic, size, other);
      if (b.width > box.width) {
        box = b;
        ch = other;
      }
    }
  }
  d.width = box.width;
  d.height = box.height;
  d.baseline = box.baseline;
  d.spacing = box.offset;
  d.naturalGlyph = ch;
}

// The delimiters around the laid-out content (apart, as arrangeGrid).
[[gnu::noinline]] void arrangeEnclosure(Node& n, const FontPalette& p) {
  const FontSize size = n.fontSize;
  Node& left = child(n, 0);
  Node& content = child(n, 1);
  Node& right = child(n, 2);
  const double g = p.Spacing * n.spacing;

  if (present(left) && present(right)) {
    const double h = inkHeight(p, FontName::Symbolic, size, left.content + right.content);
    if (h > content.height) {
      // The glyphs suffice: the delimiters keep their nodes (another layout
      // may stretch them again) and are set as glyphs, in a row.
      layoutNaturalDelimiter(left, size, p);
      layoutNaturalDelimiter(right, size, p);
      double a = 0, d = 0;
      for (const NodeP& c : n.children) {
        a = std::max(a, c->baseline);
        d = std::max(d, c->height - c->baseline);
      }
      double x = 0;
      for (std::size_t i = 0; i < 3; ++i) {
        Node& c = child(n, i);
        c.top = a - c.baseline;
        c.left = x;
        x += c.width + (i < 2 ? g : 0);
      }
      n.width = x;
      n.height = a + d;
      n.baseline = a;
      return;
    }
  }

  const double H = content.height;
  const double q = 0.12 * H;
  const double k = present(left) ? 0.4 * p.Size : 0;
  const double kr = present(right) ? 0.4 * p.Size : 0;
  for (Node* d : {&left, &right}) {
    d->height = H + 2 * q;
    d->top = 0;
    d->naturalGlyph.clear();
    d->fontSize = size;
  }
  left.width = k;
  right.width = kr;
  left.left = 0;
  content.left = k + g;
  content.top = q;
  right.left = k + g + content.width + g;
  n.baseline = content.baseline + q;
  n.width = k + g + content.width + g + kr;
  n.height = H + 2 * q;
}

[[gnu::noinline]] void layoutEnclosure(Node& n, const FontPalette& p) {
  need(n, 3);
  layoutAt(child(n, 1), n.fontSize, p);
  arrangeEnclosure(n, p);
}

// The reference height of a superscript: the x-height over a lower-case
// letter without ascender or descender, else the base's full height.
double referenceHeight(const Node& base, const FontPalette& p) {
  if (base.type != nodeType::Glyphs || base.content.empty()) return base.height;
  const char last = base.content.back();
  if (last < 'a' || last > 'z') return base.height;
  if (base.content.find_first_of("gjpqy") != std::string::npos) return base.height;
  if (std::string_view("bdfhkl").find(last) != std::string_view::npos) return base.height;
  return inkHeight(p, base.fontName, base.fontSize, "x");
}

[[gnu::noinline]] void layoutScripts(Node& n, const FontPalette& p) {
  need(n, 3);
  const FontSize size = n.fontSize;
  Node& base = child(n, 0);
  Node& sub = child(n, 1);
  Node& sup = child(n, 2);
  const bool integral = n.class_ == nodeClass::ScriptsIntegral;
  layoutAt(base, integral ? BiggerFontSize(size) : size, p);
  const double g = p.Spacing * n.spacing;
  const double j = integral ? 0.3 * base.width : 0;
  double b = base.baseline, w = base.width, t = base.height;
  const double v = referenceHeight(base, p);
  const double factor = base.height > 2 * p.Size ? 0.03 : 0.3;
  base.left = 0;
  base.top = 0;
  if (present(sup)) {
    layoutAt(sup, SmallerFontSize(size), p);
    const double q = base.height - v - (sup.height - factor * v);
    if (q < 0) {
      base.top = -q;
      sup.top = 0;
      t += -q;
      b += -q;
    } else {
      sup.top = q;
    }
    sup.left = g + base.width;
    w = g + base.width + sup.width;
  }
  if (present(sub)) {
    layoutAt(sub, SmallerFontSize(size), p);
    w = std::max(w, g + base.width + sub.width);
    sub.top = base.height - factor * base.height + base.top;
    sub.left = g + base.width - j;
    const double below = sub.height - factor * base.height;
    if (below > 0) t += below;
  }
  n.baseline = b;
  n.width = w;
  n.height = t;
}

[[gnu::noinline]] void layoutRadical(Node& n, const FontPalette& p) {
  need(n, 4);
  const FontSize size = n.fontSize;
  Node& radicand = child(n, 0);
  Node& sign = child(n, 1);
  Node& rule = child(n, 2);
  Node& index = child(n, 3);
  layoutAt(radicand, size, p);
  const double g = p.Spacing * n.spacing;
  sign.fontSize = size;
  sign.left = 0;
  sign.top = 0;
  sign.height = radicand.height + 2 * g;
  sign.width = 0.54 * sign.height;
  rule.left = sign.width;
  rule.top = 0;
  rule.width = radicand.width + g;
  radicand.left = sign.width + 0.5 * g;
  radicand.top = g;
  double h = sign.height, b = radicand.baseline + g, w = rule.width + sign.width;
  if (present(index)) {
    layoutAt(index, SmallerFontSize(size), p);
    const double s = 0.3 * sign.height;
    // The index's right edge 0.64 s left of the sign's, its bottom at 0.3
    // of the sign's height; a wide or tall index pushes the rest away.
    const double u = sign.width - 0.64 * s - index.width;
    if (u < 0) {
      for (Node* m : {&sign, &rule, &radicand}) m->left += -u;
      w += -u;
      index.left = 0;
    } else {
      index.left = u;
    }
    const double v = s - index.height;
    if (v < 0) {
      for (Node* m : {&sign, &rule, &radicand}) m->top += -v;
      b += -v;
      h += -v;
      index.top = 0;
    } else {
      index.top = v;
    }
  }
  n.baseline = b;
  n.width = w;
  n.height = h;
}

bool italicGlyphs(const Node& n) {
  return n.type == nodeType::Glyphs && n.fontName == FontName::SymbolicItalic;
}

[[gnu::noinline]] void layoutOverRule(Node& n, const FontPalette& p) {
  need(n, 2);
  Node& rule = child(n, 0);
  Node& content = child(n, 1);
  layoutAt(content, n.fontSize, p);
  const double g = p.Spacing * n.spacing;
  const double i = italicGlyphs(content) ? 0.1 * content.width : 0;  // over slanted letters
  rule.left = 0.5 * g + i;
  rule.width = content.width + g;
  content.left = g;
  content.top = g;
  n.baseline = content.baseline + g;
  n.width = i + rule.width + g;
  n.height = content.height + g;
}

[[gnu::noinline]] void layoutOverMark(Node& n, const FontPalette& p) {
  need(n, 2);
  Node& mark = child(n, 0);
  Node& base = child(n, 1);
  layoutAt(mark, n.fontSize, p);
  layoutAt(base, n.fontSize, p);
  const double g = p.Spacing * n.spacing;
  const double h = italicGlyphs(base) ? 0.1 * base.width : 0;
  mark.left = h + (base.width - mark.width) / 2;
  const double d = g + mark.height;
  base.top = d;
  n.baseline = base.baseline + d;
  n.width = base.width;
  n.height = base.height + d;
}

[[gnu::noinline]] void layoutNativeText(Node& n, const FontPalette& p) {
  const qt::Font font = p.MsgFont(n.fontSize);
  const qt::Rect r = p.NativeRect(font, n.content);
  const auto [offset, width] = nativeTextSpacingWidth(p, r.width, n.content, font);
  n.baseline = -r.y;
  n.spacing = offset;
  n.width = width;
  n.height = r.height;
}

[[gnu::noinline]] void layoutPad(Node& n, const FontPalette& p) {
  need(n, 1);
  const Pad* pad = std::any_cast<Pad>(&n.contentI);
  if (!pad) util::Panic("invalid node");
  Node& c = child(n, 0);
  layoutAt(c, n.fontSize, p);
  c.left = pad->left;
  c.top = pad->top;
  n.baseline = c.baseline + pad->top;
  n.width = pad->left + c.width + pad->right;
  n.height = pad->top + c.height + pad->bottom;
}

}  // namespace

double plusHalfHeight(const FontPalette& palette, FontSize size) {
  const qt::Rect r = palette.InkRect(FontName::Symbolic, size, "+");
  return -(r.y + r.height / 2);
}

std::pair<double, double> nativeTextSpacingWidth(const FontPalette& palette, double w,
                                                 std::string_view text, const qt::Font& font) {
  const std::string s(text);
  switch (qt::NativeTextLayoutWorkaroundType()) {
    case 1: {
      // The advance, trailing blanks and side bearings included: a mark
      // after the text keeps them inside the measured box.
      const double mark = palette.NativeRect(font, "〇").width;
      return {0, std::max(w, palette.NativeRect(font, s + "〇").width - mark)};
    }
    case 2:
    case 3: {
      constexpr std::string_view open = "［", close = "］";
      if (s.size() > open.size() + close.size() && s.starts_with(open) && s.ends_with(close)) {
        const std::string inner = s.substr(open.size(), s.size() - open.size() - close.size());
        const double b = palette.NativeRect(font, close).width;
        double c = palette.NativeRect(font, std::string(open) + inner).width -
                   (palette.NativeRect(font, inner).width + b);
        if (b > 0 && c / b >= 1) {
          c = 0.7 * c;
          const bool digit = inner.find_first_of("0123456789") != std::string::npos;
          return {qt::NativeTextLayoutWorkaroundType() == 3 && digit ? -c : 0, w - c};
        }
      }
      return {0, w};
    }
    default:
      return {0, w};
  }
}

// Each kind's layout stays out of line (noinline): inlined here, the locals
// of every kind would swell the frame of each level of a deep tree.
void Layout(Node& n, const FontPalette& p) {
  const FontSize size = n.fontSize;
  const layoutReuseInfo& done = n.layoutReuse;
  if (done.layoutDone && done.oldLayoutContext.fontPalette == p.Generation &&
      done.oldLayoutContext.fontSize == size) {
    return;
  }
  switch (n.type) {
    case nodeType::Grid:
      layoutGrid(n, p);
      break;
    case nodeType::Enclosure:
      layoutEnclosure(n, p);
      break;
    case nodeType::Scripts:
      layoutScripts(n, p);
      break;
    case nodeType::Radical:
      layoutRadical(n, p);
      break;
    case nodeType::OverRule:
      layoutOverRule(n, p);
      break;
    case nodeType::OverMark:
      layoutOverMark(n, p);
      break;
    case nodeType::Glyphs:
      layoutGlyphs(n, p);
      break;
    case nodeType::Placeholder: {
      n.fontName = FontName::Symbolic;
      const qt::Rect r = p.InkRect(FontName::Symbolic, size, "?");
      n.baseline = -r.y - 2;  // the mark sits two pixels low on its line
      n.width = r.width;
      n.height = r.height;
      break;
    }
    case nodeType::HRule:
      n.width = 0;  // the parent sets it where needed
      break;
    case nodeType::VRule:
      n.height = 0;
      break;
    case nodeType::NativeText:
      layoutNativeText(n, p);
      break;
    case nodeType::Custom:
      n.baseline = n.height / 2 + plusHalfHeight(p, size);  // centred on the axis
      break;
    case nodeType::Pad:
      layoutPad(n, p);
      break;
    default:
      break;  // empty nodes, delimiters and double rules: sized by the parent
  }
  // Enclosures grow by a share of their content per level, so deep nesting
  // would reach sizes (at a thousand levels, infinities) that no scroll
  // range, image or toolkit call takes; real content stays far below this.
  if (!(n.effect & kEffectUncapped)) {
    constexpr double kMaxExtent = 1 << 22;
    n.width = std::min(n.width, kMaxExtent);
    n.height = std::min(n.height, kMaxExtent);
    n.baseline = std::clamp(n.baseline, -kMaxExtent, kMaxExtent);
  }
  n.layoutReuse = {true, {p.Generation, size}};
}

}  // namespace ui
