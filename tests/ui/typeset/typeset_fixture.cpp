/*
 * Takes test input from text to pixels and compares results with stored golden files. parse makes
 * an expression, laidOut converts it to a node tree and lays it out, and picture paints that tree
 * to a PNG and decodes it again. picture sizes its image from the node, so layout must have run
 * before it. With UPDATE_GOLDEN=1 the golden helpers write their files and compare nothing.
 */
#include "ui/typeset/typeset_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "qt/image_output.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typesetting3.h"

namespace uitest {

TypesetTest::TypesetTest() {
  style = makeStyle(20);
}

// Every style from makeStyle loads its fonts with created.pkg, so no style may outlive the
// fixture.
TypesetTest::~TypesetTest() {
  created.dispose();
}

ui::Style TypesetTest::makeStyle(double size, double spacing) const {
  ui::Style s;
  // With an explicit message font the palette does not fall back on the default family, which can
  // differ between machines.
  s.FontPalette =
      ui::LoadFontPalette(size, spacing, qt::Font{"IPAGothic", 15, 0, 400}, created.pkg);
  s.ColorPalette = ui::DefaultColorPalette();
  return s;
}

ui::ExprP TypesetTest::parse(std::string_view text) const {
  auto r = ui::ParseExpr(text);
  // EXPECT only records the failure, as ASSERT cannot be used in a function that returns a value.
  // The caller goes on with whatever value the result holds.
  EXPECT_EQ(r.err, nullptr) << text;
  return r.value;
}

void TypesetTest::layout(const ui::NodeP& node, const ui::Style& s) const {
  // The root's size is set before every layout, so laying out the same tree again starts from M
  // each time.
  node->fontSize = ui::FontSize::M;
  ui::Layout(*node, s.FontPalette);
}

ui::NodeP TypesetTest::laidOut(std::string_view text, const ui::Style& s) const {
  ui::NodeP n = ui::ExprToNode(parse(text));
  layout(n, s);
  return n;
}

drawtest::Pixels TypesetTest::picture(const ui::NodeP& node, const ui::Style& s,
                                      const ui::EditorMarks* marks) const {
  // Rounds up and adds a margin of 10 pixels on each side: a width of 33.2 gives 34 + 20 = 54.
  const int w = static_cast<int>(std::ceil(node->width)) + 20;
  const int h = static_cast<int>(std::ceil(node->height)) + 20;
  util::Result<std::string> png = qt::PaintPNG(w, h, [&](qt::Painter p) {
    qt::TempPkg pkg;
    p.SetStrokeColor({0, 0, 0, 0}, pkg);
    ui::Render(*node, 10, 10, marks, s, p, w, h);
  });
  EXPECT_EQ(png.err, nullptr);
  std::optional<drawtest::PngFile> file = drawtest::decodePng(png.value);
  EXPECT_TRUE(file.has_value());
  // After a failed decoding the caller gets an empty picture, with the failure already recorded.
  return file ? file->pixels : drawtest::Pixels{};
}

namespace {

// Writes one line per node, parent before children, indented by two spaces per level. Numbers have
// two decimals, so smaller differences may not show. The content goes straight to the stream, so
// the line buffer does not limit its length. Null children leave no line.
void print(const ui::Node& n, int depth, std::ostringstream& out) {
  char line[200];
  std::snprintf(line, sizeof line, "%*s%d %d %.2f %.2f %.2f %.2f %.2f %d %d", 2 * depth, "",
                static_cast<int>(n.type), static_cast<int>(n.class_), n.left, n.top, n.width,
                n.height, n.baseline, static_cast<int>(n.fontName), static_cast<int>(n.fontSize));
  out << line;
  if (!n.content.empty()) out << " " << n.content;
  out << "\n";
  for (const ui::NodeP& c : n.children) {
    if (c) print(*c, depth + 1, out);
  }
}

// Only the exact value 1 turns updating on; unset, empty or 0 compares.
bool updating() {
  const char* v = std::getenv("UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

std::string goldenPath(const std::string& relative) {
  return std::string(UI_GOLDEN_DIR) + "/" + relative;
}

}  // namespace

std::string printLayout(const ui::Node& root) {
  std::ostringstream out;
  out << "# kind class left top width height baseline font size [content]\n";
  print(root, 0, out);
  return out.str();
}

void expectGoldenText(const std::string& relativePath, const std::string& text) {
  const std::string path = goldenPath(relativePath);
  if (updating()) {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed ASSERT leaves this function only, and the calling test continues.
  ASSERT_TRUE(in) << "no golden file " << path << " (UPDATE_GOLDEN=1 writes it)";
  const std::string golden(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(text, golden) << relativePath;
}

void expectGoldenPicture(const std::string& relativePath, const drawtest::Pixels& pixels) {
  const std::string path = goldenPath(relativePath);
  if (updating()) {
    EXPECT_TRUE(drawtest::writePng(path, pixels)) << path;
    return;
  }
  const std::optional<drawtest::PngFile> golden = drawtest::readPng(path);
  ASSERT_TRUE(golden.has_value()) << "no golden picture " << path << " (UPDATE_GOLDEN=1 writes it)";
  // The sizes must agree before the loop, which uses one index for both pixel arrays.
  ASSERT_EQ(golden->pixels.width, pixels.width) << relativePath;
  ASSERT_EQ(golden->pixels.height, pixels.height) << relativePath;
  int off = 0;
  for (std::size_t i = 0; i < pixels.rgba.size(); ++i) {
    const drawtest::Rgba a = pixels.rgba[i], b = golden->pixels.rgba[i];
    // A pixel counts as off when its worst channel, alpha included, differs by more than 24: a
    // difference of 24 passes, 25 does not.
    const int d = std::max(
        {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    off += d > 24;
  }
  // One pixel in 200 may be off, by integer division: a 100 by 40 picture allows 20, and one under
  // 200 pixels allows none.
  EXPECT_LE(off, static_cast<int>(pixels.rgba.size() / 200)) << relativePath;
}

// Counts exact, fully opaque matches, so blended edge pixels are left out; shows is the tolerant
// test.
int countColor(const drawtest::Pixels& p, std::uint32_t rgb) {
  const drawtest::Rgba want{static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xff),
                            static_cast<int>(rgb & 0xff), 255};
  int n = 0;
  for (const drawtest::Rgba& c : p.rgba) n += c == want;
  return n;
}

// Accepts any alpha above zero and 2 either way per channel: for 0xcc3333 red may run from 202 to
// 206.
bool shows(const drawtest::Rgba& c, std::uint32_t rgb) {
  const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xff),
            b = static_cast<int>(rgb & 0xff);
  return c.a > 0 && std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
}

}  // namespace uitest
