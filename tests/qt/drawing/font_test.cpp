// Fonts as values, their JSON form and their measurement.

#include "qt/font.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "qt/text_services.h"

namespace {

TEST(Font, JsonRoundTrips) {
  const qt::Font font{"DejaVu Sans", 12, 1, 700};
  nlohmann::json j;
  font.MarshalJSONTo(j);
  // Compared as parsed JSON, so neither the order of members nor spacing matters.
  EXPECT_EQ(j,
            nlohmann::json::parse(R"({"family":"DejaVu Sans","size":12,"style":1,"weight":700})"));
  qt::Font back;
  EXPECT_EQ(back.UnmarshalJSONFrom(j), nullptr);
  EXPECT_EQ(back, font);
  // Negative values, as a hand-edited file may hold, come back too.
  EXPECT_EQ(back.UnmarshalJSONFrom(
                nlohmann::json::parse(R"({"family":"","size":-3,"style":-1,"weight":0})")),
            nullptr);
  EXPECT_EQ(back, (qt::Font{"", -3, -1, 0}));
}

TEST(Font, MissingOrMistypedMemberIsAFailure) {
  const qt::Font kept{"kept", 1, 2, 3};
  for (const char* text : {
           R"({"size": "x", "family": "a", "style": 0, "weight": 400})",
           R"({"family": "a", "style": 0, "weight": 400})",
           R"({"family": 5, "size": 9, "style": 0, "weight": 400})",
           R"({"size": 9, "style": 0, "weight": 400})",
           R"({"family": "a", "size": 9.5, "style": 0, "weight": 400})",
           R"({"family": "a", "size": 9, "style": null, "weight": 400})",
           R"({"family": "a", "size": 9, "style": 0, "weight": 4294967296})",
           R"({"family": "a", "size": 9, "style": 0, "weight": -2147483649})",
           R"({"family": "a", "size": 9, "style": 0, "weight": true})",
           R"(["a", 9, 0, 400])",
           R"("DejaVu Sans")",
       }) {
    // Starts from kept each time, so a member stored before the faulty one was found would show.
    // The two large weights lie outside 32 bits: 4294967296 cut down to an int would pass as 0.
    qt::Font f = kept;
    EXPECT_NE(f.UnmarshalJSONFrom(nlohmann::json::parse(text)), nullptr) << text;
    EXPECT_EQ(f, kept) << text;
  }
}

// The bridge's clamping and weight steps, seen through measurement.
TEST(Font, MeasuredWidthsFollowTheBridgesFontConversion) {
  const std::string text = "Zentrivo 0123456789";
  auto width = [&](int size, int weight) {
    return qt::TextBoundingRect(text, qt::Font{"DejaVu Sans", size, 0, weight}).width;
  };
  EXPECT_GT(width(20, 400), 0);
  // Weights below 200 measure like 0, and further down those above 1000 like 1000.
  for (int w : {1, 150, 199}) EXPECT_EQ(width(20, w), width(20, 0)) << w;
  EXPECT_EQ(width(20, 5000), width(20, 1000));
  EXPECT_GT(width(20, 700), width(20, 400));
  // Sizes are held between 5 and 150, so 3 measures like 5 and 200 like 150.
  EXPECT_EQ(width(3, 400), width(5, 400));
  EXPECT_EQ(width(200, 400), width(150, 400));
  // Guards the equalities above, which would also hold if the size had no effect at all.
  EXPECT_GT(width(150, 400), width(5, 400));
}

}  // namespace
