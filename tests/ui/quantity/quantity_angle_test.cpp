/*
 * Checks how a decimal text is split into units of 3600, units of 60, the rest and the fraction
 * digits, and how the four fields join again.
 */
#include "ui/quantity/quantity_angle.h"

#include <gtest/gtest.h>

#include "df/text.h"
#include "ui/quantity/quantity_text.h"

namespace {

TEST(Angle60, SplitsSecondsIntoSexagesimalFields) {
  // 3723.5 is 1 * 3600 + 2 * 60 + 3 with the fraction digit 5. The fraction keeps its leading
  // zeros, as in 001, and loses trailing ones, as 990 becomes 99.
  const std::pair<const char*, ui::angle60> cases[] = {
      {"3723.5", {"1", "2", "3", "5"}},
      {"5", {"0", "0", "5", "0"}},
      {"3600000", {"1000", "0", "0", "0"}},
      {"0.001", {"0", "0", "0", "001"}},
      {"0", {"0", "0", "0", "0"}},
      {"59.990", {"0", "0", "59", "99"}},
      {"86399.25e0", {"23", "59", "59", "25"}},
  };
  for (const auto& [text, expected] : cases) {
    const auto a = ui::getAngle60(text);
    ASSERT_TRUE(a.has_value()) << text;
    EXPECT_EQ(*a, expected) << text;
  }
  // 3603600 would need 1001 in the first field, and 0.0001 has four decimals where 0.001 has
  // three.
  for (const char* none : {"3603600", "1e8", "0.0001", "x", "1e99999"}) {
    EXPECT_FALSE(ui::getAngle60(none).has_value()) << none;
  }
}

TEST(Angle60, JoiningTheFieldsGivesBackTheNumber) {
  // 1234567.125, for example, passes through 342, 56, 7 and 125.
  for (const char* text : {"3723.5", "5", "3600000", "0.001", "86399.25", "1234567.125"}) {
    const auto a = ui::getAngle60(text);
    ASSERT_TRUE(a.has_value()) << text;
    const ui::angleQuantity q = ui::angle60qty(*a, "AS");
    ASSERT_TRUE(q.ok) << text;
    EXPECT_TRUE(df::ExactlyEqual(ui::load(q.number).first, df::MustLoad(text)))
        << text << " -> " << q.number;
    EXPECT_EQ(q.number, ui::format(df::MustLoad(text)));
    ASSERT_EQ(q.parts.size(), 1u);
    EXPECT_EQ(q.parts[0], (ui::unitPartQ{"AS", "1", "1"}));
  }
  const ui::angleQuantity q = ui::angle60qty({"1", "2", "3", "5"}, "sRA");
  EXPECT_EQ(q.number, "3723.5");
  EXPECT_EQ(q.parts[0].name, "sRA");
  EXPECT_FALSE(ui::angle60qty({"x", "0", "0", "0"}, "AS").ok);
  EXPECT_FALSE(ui::angle60qty({"1", "0", "0", "0.5"}, "AS").ok) << "0.0.5 is no number";
  EXPECT_FALSE(ui::angle60qty({"9e6144", "0", "0", "0"}, "AS").ok) << "overflow";
}

}  // namespace
