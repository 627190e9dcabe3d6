/*
 * Measures and paints the popup: typed text, preview and message are stacked from the top, and the
 * option panel is held to the bottom edge. imeSize and paintIme add up the same heights and gaps
 * separately, so a change to one needs the same change in the other. The panel's nodes are laid
 * out on loading, with a font palette of their own, and sharedImeOptionPanel lets all popups use
 * one copy. paintOptionPanel relies on the row and column sizes measured then.
 */
#include "ui/editor/ime_draw.h"

#include <algorithm>

#include "qt/paint_styles.h"
#include "qt/shortcut.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/background.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/render.h"
#include "ui/typeset/typesetting3.h"
#include "util/panic.h"

namespace ui {

namespace {

// The gaps of the popup, in units of the style's spacing factor.
constexpr double kSectionGap = 20;  // text, preview, message
// Three rows and three columns leave two gaps each way, hence the 2 * kPanelGap in the size sums.
constexpr double kPanelGap = 15;    // around and inside the option panel
constexpr double kFrameMargin = 3;

// The examples of each option's off and on state, as expression text.
struct imeOptionDef {
  const char* descExprOff;
  const char* descExprOn;
};
// The order is the option number used by imeOptionOn and imeOptionFlipped, and option i is
// labelled with the key Ctrl+(i+1). Reordering the entries alone would show the wrong examples.
constexpr std::array<imeOptionDef, kImeOptionCount> kOptionDefs{{
    {"(+ a (/ 1 b))", "(/ (+ a 1) b)"},
    {"(# x : 2)", "(# x 2 :)"},
    {"phi", "matrixE"},
}};

// The line height comes from this sample, not from what was typed.
constexpr std::string_view kLineSample = "ghj|123";

NodeP exampleNode(const char* text, const FontPalette& palette) {
  util::Result<ExprP> e = ParseExpr(text);
  // The texts are the constants above, so a parse failure is a programming error and not bad
  // input.
  if (e.err) util::Panic("");
  NodeP n = ExprToNode2(e.value, nullptr);
  Layout(*n, palette);
  return n;
}

// A colour the palette lacks is opaque black.
util::ColorRGB colorOf(const Style& style, ColorKey key) {
  const auto it = style.ColorPalette.find(key);
  return it == style.ColorPalette.end() ? util::ColorRGB{} : it->second;
}

qt::Rect inkOf(std::string_view text, qt::RawFont font) {
  auto [pkg, dispose] = qt::CreatePkg();
  const qt::Rect r = qt::CreateGlyphRun(text, font, pkg).BoundingRect();
  dispose();
  return r;
}

// Draws the run with its ink's left edge at x on the baseline; returns the
// ink's right edge.
double drawRun(qt::Painter painter, const qt::GlyphRun& run, double x, double baseline) {
  // Ink may start to the right or left of a run's origin. Subtracting ink.x cancels that: with x
  // 10 and ink.x 1 the run is drawn at 9 and its ink begins at 10.
  const qt::Rect ink = run.BoundingRect();
  painter.DrawGlyphRun(x - ink.x, baseline, run);
  return x + ink.width;
}

void paintText(const imeFrame& f, qt::Painter painter) {
  const Style& st = *f.style;
  const std::string& buffer = *f.buffer;
  const inputResult& r = *f.result;
  auto [pkg, dispose] = qt::CreatePkg();
  const qt::RawFont font = st.ImeInputFont;
  // The sample's ink top is measured from the baseline, negative above it. With ImePadY 4 and a
  // top of -12 the baseline is 16, and the sample's ink starts exactly at the padding.
  const double baseline = st.ImePadY - inkOf(kLineSample, font).y;
  double end = st.ImePadX;
  if (!buffer.empty()) {
    // A refused text is drawn plain as well when none of it was taken and r.open is set.
    if (r.ok || (r.n == 0 && r.open)) {
      end = drawRun(painter, qt::CreateGlyphRun(buffer, font, pkg), end, baseline);
    } else {
      // The split is a byte offset: for "ab)" with n 2, "ab" is drawn plain and ")" struck out,
      // starting where the ink of "ab" ends. When n is 0 the plain part is skipped and the whole
      // text is struck out.
      const auto n = static_cast<std::size_t>(r.n);
      if (n > 0)
        end = drawRun(painter, qt::CreateGlyphRun(buffer.substr(0, n), font, pkg), end, baseline);
      auto [restPkg, restDispose] = qt::CreatePkg();
      painter.SetStrokeColor(colorOf(st, ColorKey::ImeText1), restPkg);
      const qt::GlyphRun rest = qt::CreateGlyphRun(buffer.substr(n), font, restPkg);
      rest.SetStrikeOut(true);
      end = drawRun(painter, rest, end, baseline);
      restDispose();
    }
  }
  painter.SetStrokeColor(colorOf(st, ColorKey::ImeText2), pkg);
  const qt::GlyphRun caret = qt::CreateGlyphRun("|", font, pkg);
  // The gap before the caret scales with the font: with end at 50 and a caret 2 wide, its ink
  // starts at 54. An empty buffer leaves end at the left padding.
  drawRun(painter, caret, end + 2 * caret.BoundingRect().width, baseline);
  dispose();
}

// The node centred in the box (x, y, w, h), in the colour given; with a
// frame, solid or dotted, around it.
enum class frame { None, Solid, Dotted };
void paintOptionNode(const Node& n, double x, double y, double w, double h, ColorKey color,
                     frame framed, const Style& panelStyle, qt::Painter painter, double clipW,
                     double clipH) {
  auto [pkg, dispose] = qt::CreatePkg();
  painter.SetStrokeColor(colorOf(panelStyle, color), pkg);
  Render(n, x + (w - n.width) / 2, y + (h - n.height) / 2, nullptr, panelStyle, painter, clipW,
         clipH);
  if (framed != frame::None) {
    const double s = panelStyle.ImeSpacingFactor;
    // The frame's width is three parts node and one part column, so narrow examples get frames
    // that are closer to each other in size. A node 20 wide in a column of 60 gives 30, plus the
    // margins. As wide as its column, a node gets a frame reaching 3 * s beyond it on each side,
    // well within the gap of 15 * s between columns.
    const double fw = (3 * n.width + w) / 4 + 2 * kFrameMargin * s;
    const double fh = h + 2 * kFrameMargin * s;
    painter.SetStrokeStyle(framed == frame::Solid ? qt::SolidStroke() : qt::DotStroke(), pkg);
    painter.DrawRectangle(x + (w - fw) / 2, y - kFrameMargin * s, fw, fh);
  }
  dispose();
}

void paintOptionPanel(const imeFrame& f, qt::Painter painter, double width, double height) {
  const Style& st = *f.style;
  const imeOptionPanel& panel = *f.panel;
  const double s = st.ImeSpacingFactor;
  Style panelStyle = st;
  // The panel's nodes were laid out with the panel's palette and must be rendered with the same
  // one; the colours still come from the popup's style.
  panelStyle.FontPalette = panel.palette;
  // Measured from the bottom edge, so in a popup enlarged to its minimum height the spare room
  // falls between the message and the panel.
  const double top = height - st.ImePadY - (panel.height + 2 * kPanelGap * s);
  const double rowOff = top + panel.rowKey + kPanelGap * s;
  const double rowOn = rowOff + panel.rowOff + kPanelGap * s;
  double x = st.ImePadX;
  for (int i = 0; i < kImeOptionCount; ++i) {
    // An option that does not apply takes no column. For method 1 only option 2 is drawn, at the
    // left edge; for method 3 the panel stays empty, although imeSize reserves its room for every
    // method.
    if (!imeOptionApplies(i, f.method)) continue;
    const imeOption& o = panel.options[i];
    const bool on = imeOptionOn(*f.options, i);
    const double w = o.maxWidth;
    paintOptionNode(*o.key, x, top, w, panel.rowKey, ColorKey::ImeOptionMark1, frame::None,
                    panelStyle, painter, width, height);
    paintOptionNode(*o.off, x, rowOff, w, panel.rowOff,
                    on ? ColorKey::ImeOptionMark3 : ColorKey::ImeOptionMark2,
                    on ? frame::Dotted : frame::Solid, panelStyle, painter, width, height);
    paintOptionNode(*o.on, x, rowOn, w, panel.rowOn,
                    on ? ColorKey::ImeOptionMark2 : ColorKey::ImeOptionMark3,
                    on ? frame::Solid : frame::Dotted, panelStyle, painter, width, height);
    x += w + kPanelGap * s;
  }
}

}  // namespace

bool imeOptionApplies(int option, InputMethod method) {
  return option == 2 ? method >= 0 && method <= 2 : method == 0;
}

bool imeOptionOn(const inputOptions& options, int option) {
  switch (option) {
    case 0:
      return options.bigDiv;
    case 1:
      return options.preferSubscript;
    case 2:
      return options.matrixLock;
  }
  util::Panic("");
}

// Works on its own copy, so the caller's options stay unchanged until the result is stored.
inputOptions imeOptionFlipped(inputOptions options, int option) {
  bool* flag = option == 0   ? &options.bigDiv
               : option == 1 ? &options.preferSubscript
               : option == 2 ? &options.matrixLock
                             : nullptr;
  if (!flag) util::Panic("");
  *flag = !*flag;
  return options;
}

imeOptionPanel loadImeOptionPanel(const qt::Pkg& pkg) {
  imeOptionPanel p;
  p.palette = LoadFontPalette(20, 1, std::nullopt, pkg);
  for (int i = 0; i < kImeOptionCount; ++i) {
    imeOption& o = p.options[i];
    o.key = KeySeqN(qt::DescribeKeySequence("Ctrl+" + std::to_string(i + 1)));
    Layout(*o.key, p.palette);
    o.off = exampleNode(kOptionDefs[i].descExprOff, p.palette);
    o.on = exampleNode(kOptionDefs[i].descExprOn, p.palette);
    // Needs the three layouts above, which set the widths and heights read here.
    for (const NodeP& n : {o.key, o.off, o.on}) {
      o.maxWidth = std::max(o.maxWidth, n->width);
      o.totalHeight += n->height;
    }
    // Columns add up while each row takes its tallest node, so that the options line up. Column
    // widths of 40, 30 and 50 give a panel width of 120; imeSize adds the gaps.
    p.width += o.maxWidth;
    p.height = std::max(p.height, o.totalHeight);
    p.rowKey = std::max(p.rowKey, o.key->height);
    p.rowOff = std::max(p.rowOff, o.off->height);
    p.rowOn = std::max(p.rowOn, o.on->height);
  }
  return p;
}

std::shared_ptr<const imeOptionPanel> sharedImeOptionPanel() {
  // Weak, so the panel is freed with the last popup that holds it, and the next call loads it
  // again.
  static std::weak_ptr<const imeOptionPanel> current;
  if (std::shared_ptr<const imeOptionPanel> p = current.lock()) return p;
  auto scope = std::make_shared<qt::CreatedPkg>(qt::CreatePkg());
  // The deleter frees the panel first and only then disposes the scope its palette was loaded in,
  // so the palette's resources outlive the nodes laid out with them.
  std::shared_ptr<const imeOptionPanel> p(new imeOptionPanel(loadImeOptionPanel(scope->pkg)),
                                          [scope](const imeOptionPanel* panel) {
                                            delete panel;
                                            scope->dispose();
                                          });
  current = p;
  return p;
}

imeTextSize measureImeText(const std::string& text, const Style& style) {
  if (!style.ImeInputFont.ref) util::Panic("invalid argument");
  return {inkOf(text, style.ImeInputFont).width, inkOf(kLineSample, style.ImeInputFont).height};
}

qt::Extent imeSize(const Style& st, const imeTextSize& text, const Node& preview,
                   const Node& message, const imeOptionPanel& panel) {
  const double s = st.ImeSpacingFactor;
  const double panelWidth = panel.width + 2 * kPanelGap * s;
  const double panelHeight = panel.height + 2 * kPanelGap * s;
  // The widest part decides: with ImePadX 10 and parts of 80, 120, 0 and 150 the width is 170, or
  // ImeMinWidth if that is larger. In the height below, the gap before the message is counted even
  // when the message is empty.
  const double w =
      2 * st.ImePadX + std::max({text.width, preview.width, message.width, panelWidth});
  const double h = 2 * st.ImePadY + text.height + kSectionGap * s + preview.height +
                   kSectionGap * s + message.height + panelHeight;
  return {std::max(st.ImeMinWidth, w), std::max(st.ImeMinHeight, h)};
}

void paintIme(const imeFrame& f, qt::Painter painter, double width, double height) {
  const Style& st = *f.style;
  drawImeBackground(st, painter, width, height);
  auto [pkg, dispose] = qt::CreatePkg();
  // The accepted part of the typed text appears in this colour, since paintText sets one only for
  // the struck part and the caret.
  painter.SetStrokeColor({0, 0, 0, 0}, pkg);
  paintText(f, painter);
  const double s = st.ImeSpacingFactor;
  const double previewY = st.ImePadY + f.text->height + kSectionGap * s;
  Render(*f.preview, st.ImePadX, previewY, nullptr, st, painter, width, height);
  const double messageY = previewY + f.preview->height + kSectionGap * s;
  Render(*f.message, st.ImePadX, messageY, nullptr, st, painter, width, height);
  paintOptionPanel(f, painter, width, height);
  dispose();
}

}  // namespace ui
