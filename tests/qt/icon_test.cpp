// Icons from their text.

#include "qt/icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/images.h"
#include "support/expect_panic.h"

namespace {

// Icon text is either a stock name, made of unaccented letters and digits with single hyphens
// between them, or SVG source. The first test tries the spelling rule at its edges; the second
// renders icons and looks at their pixels, because text that gives no picture still yields an
// icon, only one without ink.
TEST(IconName, LettersAndDigitsJoinedBySingleHyphens) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"list-add", true},  {"a", true},         {"go-up-2", true}, {"Edit9", true},
      {"", false},         {"-list", false},    {"list-", false},  {"list--add", false},
      {"list add", false}, {"list_add", false}, {"<svg/>", false}, {"ä", false}};
  for (const auto& [text, name] : cases) EXPECT_EQ(qt::isIconName(text), name) << text;
}

TEST(MakeIcon, StockNameSvgTextAndNothing) {
  const std::string square =
      "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
      "<rect width='8' height='8' fill='#f00'/></svg>";
  auto [pkg, dispose] = qt::CreatePkg();
  EXPECT_TRUE(varnel_testing::iconPixmap(qt::makeIcon("list-add", pkg), 16, 16, false).anyInk());
  const varnel_testing::Image red =
      varnel_testing::iconPixmap(qt::makeIcon(square, pkg), 8, 8, false);
  EXPECT_EQ(red.at(4, 4), (varnel_testing::Pixel{255, 0, 0, 255}));
  // A name with a blank is taken for SVG, which does not parse.
  EXPECT_FALSE(varnel_testing::iconPixmap(qt::makeIcon("list add", pkg), 16, 16, false).anyInk());
  EXPECT_FALSE(varnel_testing::iconPixmap(qt::makeIcon("", pkg), 16, 16, false).anyInk());
  // One entry for each of the four makeIcon calls: the unparsable and the empty text register one
  // too.
  EXPECT_EQ(pkg.size(), 4u);
  dispose();
  EXPECT_PANIC(qt::makeIcon("list-add", pkg), "use of disposed pkg");
}

}  // namespace
