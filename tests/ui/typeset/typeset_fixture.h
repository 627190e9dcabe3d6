#pragma once
// Typesetting through the real toolkit: a style of size 20 (spacing 1,
// IPAGothic as message font, the default colours), expressions from their
// text form laid out in it, pictures painted with PaintPNG with a 10-pixel
// margin and read back with libpng, and golden files under
// tests/ui/golden/, rewritten only when UPDATE_GOLDEN=1.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "qt/pkg.h"
#include "support/png_file.h"
#include "ui/expr/expr.h"
#include "ui/typeset/render.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"

namespace uitest {

class TypesetTest : public ::testing::Test {
 protected:
  TypesetTest();
  ~TypesetTest() override;

  // A style whose palette has that size and spacing, made in the test's scope.
  ui::Style makeStyle(double size, double spacing = 1) const;

  ui::ExprP parse(std::string_view text) const;
  // The expression's display nodes laid out with the style.
  ui::NodeP laidOut(std::string_view text, const ui::Style& style) const;
  ui::NodeP laidOut(std::string_view text) const { return laidOut(text, style); }
  void layout(const ui::NodeP& node, const ui::Style& style) const;

  // The node drawn at (10, 10) on a transparent surface ⌈w⌉ + 20 × ⌈h⌉ + 20
  // with an opaque black pen, as the image export draws.
  drawtest::Pixels picture(const ui::NodeP& node, const ui::Style& style,
                           const ui::EditorMarks* marks = nullptr) const;
  drawtest::Pixels picture(const ui::NodeP& node, const ui::EditorMarks* marks = nullptr) const {
    return picture(node, style, marks);
  }

  qt::CreatedPkg created = qt::CreatePkg();
  ui::Style style;
};

// The laid-out tree, a node a line: kind, class, left, top, width, height,
// baseline, font and size, two decimals, children indented.
std::string printLayout(const ui::Node& root);

// Compares the text with the golden file (relative to tests/ui/golden/), or
// writes it there when UPDATE_GOLDEN=1.
void expectGoldenText(const std::string& relativePath, const std::string& text);
// Compares pixels with a golden PNG within a small tolerance (antialiasing
// may differ by a few levels), or writes it when UPDATE_GOLDEN=1.
void expectGoldenPicture(const std::string& relativePath, const drawtest::Pixels& pixels);

// The pixels whose colour is exactly (r, g, b) at full opacity.
int countColor(const drawtest::Pixels& p, std::uint32_t rgb);
// Whether the pixel shows that colour with any opacity: edges of shapes at
// fractional places are partly transparent, their colour kept.
bool shows(const drawtest::Rgba& c, std::uint32_t rgb);

}  // namespace uitest
