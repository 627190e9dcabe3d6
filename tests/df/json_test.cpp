// JSON forms of Real and Complex in documents.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "decimal_testing.h"
#include "df/complex.h"

namespace {

using df::Complex;
using df::Real;
using df_testing::R;
using nlohmann::json;

TEST(RealJson, WritesTheStandardString) {
  json j;
  // The return value is an optional error text, so nullopt means success and the target holds the
  // result.
  EXPECT_EQ(R("1.50").MarshalJSONTo(j), std::nullopt);
  EXPECT_EQ(j, json("+150E-2"));
  EXPECT_EQ(j.dump(), "\"+150E-2\"");
}

TEST(RealJson, ReadsBackTheSameCohort) {
  Real x;
  EXPECT_EQ(x.UnmarshalJSONFrom(json::parse("\"+150E-2\"")), std::nullopt);
  // +15E-1 would be the same number. The text shows that the coefficient 150 and the exponent −2
  // survive reading and writing.
  EXPECT_EQ(x.String(), "+150E-2");
  json out;
  ASSERT_EQ(x.MarshalJSONTo(out), std::nullopt);
  EXPECT_EQ(out.dump(), "\"+150E-2\"");
}

TEST(RealJson, FailuresLeaveTheTargetUnchanged) {
  // The JSON type is checked before the text, hence two messages. Out of range and 35-digit texts
  // are refused, not rounded to infinity or to 34 digits. The string with a zero byte needs its
  // explicit length 3, since the constructor would otherwise stop at "1", a valid decimal. Its
  // literal is split because "\02" would be read as one octal escape.
  const std::pair<json, std::string_view> cases[] = {
      {json(1), "expect string"},
      {json(1.5), "expect string"},
      {json(nullptr), "expect string"},
      {json::array({"+1E+0"}), "expect string"},
      {json("abc"), "failed to decode decimal (real)"},
      {json("1E+7000"), "failed to decode decimal (real)"},
      {json("12345678901234567890123456789012345"), "failed to decode decimal (real)"},
      {json("inf"), "failed to decode decimal (real)"},
      {json("."), "failed to decode decimal (real)"},
      {json("+1E+0|+0E+0"), "failed to decode decimal (real)"},
      {json(std::string("1\0"
                        "2",
                        3)),
       "failed to decode decimal (real)"},
  };
  for (const auto& [in, error] : cases) {
    // A start value that no case contains, so any write to the target before the failure shows in
    // the text below.
    Real x = R("7.5");
    EXPECT_EQ(x.UnmarshalJSONFrom(in), error) << in.dump();
    EXPECT_EQ(x.String(), "+75E-1") << in.dump();
  }
}

// A computed value that is not finite fails as an error value: the caller
// decides, and the document is not lost to a stop.
TEST(RealJson, WritingANonFiniteValueIsAnError) {
  for (Real x : {df::NaN(), df::Inf(1), df::Inf(-1)}) {
    // The target begins with a value of its own to show that a failed write leaves it as it was,
    // and not null.
    json j = "kept";
    EXPECT_EQ(x.MarshalJSONTo(j), "failed to encode decimal (real)");
    EXPECT_EQ(j, json("kept"));
  }
}

TEST(ComplexJson, IsOneStringWithABar) {
  json j;
  EXPECT_EQ((Complex{df::One(), R("-0.5")}).MarshalJSONTo(j), std::nullopt);
  EXPECT_EQ(j.dump(), "\"+1E+0|-5E-1\"");
  Complex z;
  // The sign of a zero and the cohort of each part survive, as they do for Real.
  EXPECT_EQ(z.UnmarshalJSONFrom(json("+150E-2|-0E+0")), std::nullopt);
  EXPECT_EQ(z.String(), "+150E-2|-0E+0");
  // One infinite part fails the whole number: there is no form with only the finite half.
  for (Complex bad : {df::NaN_C, Complex{df::One(), df::Inf(1)}}) {
    json k = 3;
    EXPECT_EQ(bad.MarshalJSONTo(k), "failed to encode decimal (complex)");
    EXPECT_EQ(k, json(3));
  }
}

TEST(ComplexJson, FailuresLeaveTheTargetUnchanged) {
  // A valid text has exactly one bar with a finite decimal on each side. A number without a bar is
  // refused too, not read as a real with imaginary part zero.
  const std::pair<json, std::string_view> cases[] = {
      {json(1), "expect string"},
      {json::object(), "expect string"},
      {json("+1E+0"), "failed to decode decimal (complex)"},
      {json("+1E+0|"), "failed to decode decimal (complex)"},
      {json("|+1E+0"), "failed to decode decimal (complex)"},
      {json("+1E+0|+2E+0|+3E+0"), "failed to decode decimal (complex)"},
      {json("+1E+0|inf"), "failed to decode decimal (complex)"},
      {json("x|+1E+0"), "failed to decode decimal (complex)"},
      {json(".|."), "failed to decode decimal (complex)"},
  };
  for (const auto& [in, error] : cases) {
    Complex z{R("1"), R("2")};
    // In the case x|+1E+0 the second half is valid on its own, yet the imaginary part must remain
    // 2.
    EXPECT_EQ(z.UnmarshalJSONFrom(in), error) << in.dump();
    EXPECT_EQ(z.String(), "+1E+0|+2E+0") << in.dump();
  }
}

}  // namespace
