// Font descriptions: the weight table both ways, clamping, and the
// application font through the C interface.

#include <gtest/gtest.h>

#include "bridge/font_description.h"
#include "bridge/testing/toolkit.h"
#include "bridge/varnel.h"
#include "native.h"
#include "toolkit_fixture.h"

namespace {

using bridgetest::String;
namespace vt = varnel_testing;

// Font weights are converted between the description's scale (100 to 1000) and the toolkit's (0 to
// 99), and the same rules are checked again through the application font. WeightCase and BackCase
// hold one row for each direction. The first tests call the conversion functions directly;
// GlobalFontTest sets the font through the C interface and reads back what the toolkit holds. As
// that font is shared by the whole process, the fixture restores it after each test.
struct WeightCase {
  int weight;
  int toolkit;
};
// A weight between two steps takes the lower one: 599 still gives 57, 600 gives 63. Values outside
// the range go to its ends, so -20 gives 0 and 5000 gives 99.
const WeightCase kToToolkit[] = {{0, 0},    {150, 0},  {199, 0},  {200, 12},  {400, 50},
                                 {450, 50}, {700, 75}, {999, 87}, {1000, 99}, {5000, 99},
                                 {-20, 0},  {599, 57}, {600, 63}, {899, 81}};

struct BackCase {
  int toolkit;
  int weight;
};
// Not an exact inverse: 0 comes back as 100, and 70 falls to the step at 63, which is 600. A
// negative weight gives the normal 400.
const BackCase kFromToolkit[] = {{0, 100},  {12, 200},  {50, 400}, {63, 600},
                                 {70, 600}, {99, 1000}, {-1, 400}, {100, 1000}};

TEST(FontDescriptionTest, WeightTableBothWays) {
  for (const WeightCase& c : kToToolkit) {
    EXPECT_EQ(varnel::toolkitWeight(c.weight), c.toolkit) << c.weight;
  }
  for (const BackCase& c : kFromToolkit) {
    EXPECT_EQ(varnel::descriptionWeight(c.toolkit), c.weight) << c.toolkit;
  }
}

TEST(FontDescriptionTest, SizeAndStyle) {
  EXPECT_EQ(varnel::clampPointSize(2), 5);
  EXPECT_EQ(varnel::clampPointSize(300), 150);
  EXPECT_EQ(varnel::clampPointSize(12), 12);
  EXPECT_EQ(varnel::toolkitStyle(-1), 2);
  EXPECT_EQ(varnel::toolkitStyle(7), 2);
  EXPECT_EQ(varnel::toolkitStyle(1), 1);
}

class GlobalFontTest : public bridgetest::ToolkitTest {
 protected:
  void TearDown() override {
    // Back to the font of start-up for the tests that follow.
    const vt::FontInfo& f = bridgetest::startToolkit().font;
    // The stored weight is on the toolkit's scale while the call takes a description's, hence the
    // conversion.
    QtSetGlobalFont(String(f.family).get(), f.pointSize, f.style,
                    varnel::descriptionWeight(f.weight));
  }
};

TEST_F(GlobalFontTest, DescriptionReachesTheApplicationFont) {
  for (const WeightCase& c : kToToolkit) {
    QtSetGlobalFont(String("DejaVu Sans").get(), 12, 0, c.weight);
    EXPECT_EQ(vt::applicationFont().weight, c.toolkit) << c.weight;
  }
  QtSetGlobalFont(String("DejaVu Serif").get(), 2, -1, 400);
  vt::FontInfo f = vt::applicationFont();
  EXPECT_EQ(f.family, "DejaVu Serif");
  EXPECT_EQ(f.pointSize, 5);
  EXPECT_EQ(f.style, 2);
  QtSetGlobalFont(String("DejaVu Serif").get(), 300, 7, 400);
  f = vt::applicationFont();
  EXPECT_EQ(f.pointSize, 150);
  EXPECT_EQ(f.style, 2);
  QtSetGlobalFont(String("DejaVu Serif").get(), 11, 1, 400);
  EXPECT_EQ(vt::applicationFont().style, 1);
}

TEST_F(GlobalFontTest, DefaultFontIsTheOneOfStartUp) {
  // The current font is made to differ first, so that returning it in place of the start-up font
  // would fail.
  QtSetGlobalFont(String("DejaVu Serif").get(), 30, 1, 900);
  _QtString* family = nullptr;
  int size = 0, style = -1, weight = 0;
  QtGetDefaultFont(&family, &size, &style, &weight);
  const vt::FontInfo& start = bridgetest::startToolkit().font;
  EXPECT_EQ(bridgetest::TakeText(family), start.family);
  EXPECT_EQ(size, start.pointSize);
  EXPECT_EQ(style, start.style);
  EXPECT_EQ(weight, varnel::descriptionWeight(start.weight));
}

}  // namespace
