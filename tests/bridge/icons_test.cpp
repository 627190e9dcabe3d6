// Icons: from SVG text (fitted, the disabled look, clones), from the stock
// of the bundle, and drawn by a painter.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "bridge/testing/images.h"
#include "bridge/varnel.h"
#include "native.h"
#include "painting_fixture.h"

namespace {

using bridgetest::Canvas;
using bridgetest::InkOf;
using bridgetest::String;
using varnel_testing::Pixel;
namespace vt = varnel_testing;

std::string Filled(int width, int height, const char* colour) {
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
      << "'><rect width='" << width << "' height='" << height << "' fill='" << colour
      << "'/></svg>";
  return svg.str();
}

_QtIcon* IconOf(const std::string& svg) {
  return QtCreateIconFromSvgData(svg.data(), static_cast<int>(svg.size()));
}

// The icon looks exactly as the toolkit's own icon for the file.
void ExpectTheToolkitsLook(_QtIcon* icon, const std::string& path) {
  _QtIcon* own = vt::toolkitIcon(path);
  for (const bool disabled : {false, true}) {
    for (const auto& [w, h] : {std::pair{24, 24}, std::pair{24, 13}}) {
      EXPECT_EQ(bridgetest::worstDifference(vt::iconPixmap(icon, w, h, disabled),
                                            vt::iconPixmap(own, w, h, disabled)),
                0)
          << path << " " << w << "x" << h << (disabled ? " disabled" : "");
    }
  }
  EXPECT_EQ(bridgetest::worstDifference(vt::iconPainted(icon, 25, 17),
                                        vt::iconPainted(own, 25, 17)),
            0)
      << path << " painted";
  Canvas drawn(30, 20), expected(30, 20);
  QtPainterDrawIcon(drawn.painter(), 2.7, 1.2, 25, 17, icon);
  QtPainterDrawIcon(expected.painter(), 2.7, 1.2, 25, 17, own);
  EXPECT_EQ(bridgetest::worstDifference(drawn.Finish(), expected.Finish()), 0) << path;
  _QtIcon* clone = vt::cloneIcon(icon);
  EXPECT_EQ(bridgetest::worstDifference(vt::iconPixmap(clone, 16, 16, false),
                                        vt::iconPixmap(own, 16, 16, false)),
            0)
      << path << " clone";
  QtDeleteIcon(clone);
  QtDeleteIcon(own);
}

class IconsTest : public bridgetest::PaintingTest {};

TEST_F(IconsTest, DocumentIsFittedWithItsAspect) {
  struct Case {
    int width, height;
    bridgetest::Ink ink;
  };
  const Case cases[] = {{16, 32, {5, 0, 15, 20}}, {32, 16, {0, 5, 20, 15}}, {8, 8, {0, 0, 20, 20}}};
  for (const Case& c : cases) {
    _QtIcon* icon = IconOf(Filled(c.width, c.height, "#000"));
    const bridgetest::Ink ink = InkOf(vt::iconPixmap(icon, 20, 20, false));
    EXPECT_EQ(std::vector<int>({ink.left, ink.top, ink.right, ink.bottom}),
              std::vector<int>({c.ink.left, c.ink.top, c.ink.right, c.ink.bottom}))
        << c.width << "x" << c.height;
    // The same through a painter, at a position.
    Canvas canvas(40, 40);
    QtPainterDrawIcon(canvas.painter(), 10.9, 10.2, 20, 20, icon);
    const bridgetest::Ink drawn = InkOf(canvas.Finish());
    EXPECT_EQ(drawn.left, 10 + c.ink.left);
    EXPECT_EQ(drawn.top, 10 + c.ink.top);
    QtDeleteIcon(icon);
  }
}

TEST_F(IconsTest, DisabledLookIsGreyAtHalfAlpha) {
  struct Case {
    const char* colour;
    int grey;
  };
  for (const Case& c : {Case{"#ff0000", 87}, Case{"#0000ff", 39}, Case{"#00ff00", 127}}) {
    _QtIcon* icon = IconOf(Filled(8, 8, c.colour));
    EXPECT_EQ(vt::iconPixmap(icon, 8, 8, true).at(4, 4), (Pixel{c.grey, c.grey, c.grey, 127}))
        << c.colour;
    EXPECT_EQ(vt::iconPixmap(icon, 8, 8, false).at(4, 4).alpha, 255);
    QtDeleteIcon(icon);
  }
}

TEST_F(IconsTest, CloneDrawsAfterTheOriginalIsGone) {
  _QtIcon* icon = IconOf(Filled(8, 8, "#000"));
  _QtIcon* clone = vt::cloneIcon(icon);
  QtDeleteIcon(icon);
  EXPECT_TRUE(vt::iconPixmap(clone, 8, 8, false).anyInk());
  QtDeleteIcon(clone);
}

// The document is parsed only when the icon is first drawn: the icon keeps
// its own copy of the bytes, which the caller may reuse at once.
TEST_F(IconsTest, DrawsAfterTheCallersBytesAreReused) {
  std::string svg = Filled(8, 8, "#000");
  _QtIcon* icon = QtCreateIconFromSvgData(svg.data(), static_cast<int>(svg.size()));
  svg.assign(svg.size(), ' ');
  EXPECT_TRUE(vt::iconPixmap(icon, 8, 8, false).anyInk());
  QtDeleteIcon(icon);
}

TEST_F(IconsTest, InvalidDocumentDrawsNothing) {
  for (_QtIcon* icon :
       {IconOf("<svg"), IconOf(""), QtCreateIconFromSvgData(nullptr, 5), QtCreateNullIcon()}) {
    EXPECT_FALSE(vt::iconPixmap(icon, 16, 16, false).anyInk());
    EXPECT_FALSE(vt::iconPixmap(icon, 16, 16, true).anyInk());
    Canvas c(16, 16);
    QtPainterDrawIcon(c.painter(), 0, 0, 16, 16, icon);
    EXPECT_FALSE(c.Finish().anyInk());
    QtDeleteIcon(icon);
  }
}

TEST_F(IconsTest, SizesThatRoundToNothingDrawNothing) {
  _QtIcon* icon = IconOf(Filled(8, 8, "#000"));
  Canvas c(8, 8);
  QtPainterDrawIcon(c.painter(), 0, 0, 0.4, 8, icon);
  QtPainterDrawIcon(c.painter(), 0, 0, 8, -1, icon);
  QtPainterDrawIcon(c.painter(), 0, 0, 8, 8, nullptr);
  QtPainterDrawIcon(nullptr, 0, 0, 8, 8, icon);
  EXPECT_FALSE(c.Finish().anyInk());
  QtDeleteIcon(icon);
  QtDeleteIcon(nullptr);
}

// A stock icon reads its file only once it is drawn, and then looks
// exactly as the toolkit's own icon for the file (compared for every 23rd
// name: one engine serves them all), in every mode, at sizes square or
// not, as a pixmap, painting itself and drawn by a painter, also when
// cloned.
TEST_F(IconsTest, EveryStockNameDrawsAsTheToolkitsOwnIcon) {
  std::ifstream names(ICON_NAMES);
  int count = 0;
  for (std::string line; std::getline(names, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::string name = line.substr(0, line.find(' '));
    _QtIcon* icon = QtCreateIconFromStock(String(name).get());
    EXPECT_TRUE(vt::iconPixmap(icon, 24, 24, false).anyInk()) << name;
    if (count++ % 23 == 0) ExpectTheToolkitsLook(icon, ":/icons/" + name + ".svg");
    QtDeleteIcon(icon);
  }
  EXPECT_EQ(count, 230);
  for (_QtIcon* icon :
       {QtCreateIconFromStock(String("no-such-icon").get()), QtCreateIconFromStock(nullptr)}) {
    EXPECT_TRUE(vt::iconPixmap(icon, 24, 24, false).empty());
    QtDeleteIcon(icon);
  }
}

}  // namespace
