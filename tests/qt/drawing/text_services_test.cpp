// Text services that need no painter.

#include "qt/text_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bridge/testing/url_handler.h"

namespace {

// The start-up font stays what DefaultFont answers; the test puts the
// application font back for the others.
TEST(TextServices, DefaultFontIsTheStartUpFont) {
  const qt::Font start = qt::DefaultFont();
  EXPECT_FALSE(start.Family.empty());
  EXPECT_GT(start.Size, 0);
  EXPECT_EQ(start.Style, qt::NormalS());
  EXPECT_EQ(start.Weight, qt::NormalW());
  EXPECT_EQ(qt::NormalW(), 400);
  qt::SetGlobalFont(qt::Font{"DejaVu Serif", 20, 0, 700});
  EXPECT_EQ(qt::DefaultFont(), start);
  qt::SetGlobalFont(start);
}

TEST(TextServices, ClipboardKeepsTheTextUnchanged) {
  qt::ClipboardWriteText("計算結果");
  EXPECT_EQ(qt::ClipboardReadText(), "計算結果");
  qt::ClipboardWriteText("");
  EXPECT_EQ(qt::ClipboardReadText(), "");
}

// The address reaches the desktop's handler (here the driver's, so no
// browser starts) encoded.
TEST(TextServices, OpenUrlEncodesTheAddressForTheHandler) {
  varnel_testing::UrlHandler handler("https");
  EXPECT_TRUE(qt::OpenUrl("https://example.org/a b"));
  EXPECT_EQ(handler.urls(), std::vector<std::string>{"https://example.org/a%20b"});
}

TEST(TextServices, CeilRoundsUp) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const std::pair<double, int> cases[] = {{2.1, 3},
                                          {-0.5, 0},
                                          {4, 4},
                                          {-4, -4},
                                          {-4.9, -4},
                                          {1e-300, 1},
                                          {1e300, std::numeric_limits<int>::max()},
                                          {-1e300, std::numeric_limits<int>::min()},
                                          {kNaN, 0}};
  for (auto [value, expected] : cases) EXPECT_EQ(qt::Ceil(value), expected) << value;
}

TEST(TextServices, ScreenConstantsOfThisPlatform) {
  // At 96 dpi the screen's scale is 1.
  EXPECT_DOUBLE_EQ(qt::AdjustFontSize(32), 24);
  EXPECT_EQ(qt::NativeTextLayoutWorkaroundType(), 1);
  EXPECT_FALSE(qt::A11yActive());
}

}  // namespace
