/*
 * Pins what an engine failure carries: its code, the expressions it quotes in the order given, and
 * a message made from the numeric code. A table then fixes how many expressions go with each code,
 * and compile-time checks keep these failures apart from programming errors.
 */
#include "ng/run/error.h"

#include <gtest/gtest.h>

#include <iterator>

#include "util/panic.h"

namespace ng {
namespace {

TEST(Error, CarriesCodeQuotedExpressionsAndText) {
  const Expr x = Expr::Symbol(0x40004000);
  try {
    throw Error(ErrorType::DivisionByZero, x);
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::DivisionByZero);
    EXPECT_EQ(e.Expr, std::vector<Expr>{x});
    EXPECT_STREQ(e.what(), "error 3");
  }
  const Error two(ErrorType::PartialNotConcrete, x, Expr::Integer(1));
  EXPECT_EQ(two.Expr, (std::vector<Expr>{x, Expr::Integer(1)}));
  EXPECT_STREQ(two.what(), "error 22");
  EXPECT_TRUE(Error(ErrorType::IntegerOverflow).Expr.empty());
  EXPECT_STREQ(Error(ErrorType::ArenaExhausted).what(), "error 36");
}

TEST(Error, QuotedCountsOfEveryCode) {
  // Codes 0 to 38; 22 quotes the variable and the function.
  const int expected[] = {0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1,
                          1, 1, 2, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0};
  // The table is indexed by the code's number, so a wrong length would shift or miss entries.
  // Entry 22 is 2, matching the x and 1 quoted with PartialNotConcrete above.
  static_assert(std::size(expected) == 39);
  for (int code = 0; code < 39; ++code) {
    EXPECT_EQ(QuotedCount(static_cast<ErrorType>(code)), expected[code]) << code;
  }
}

TEST(Error, IsNotAProgrammingError) {
  static_assert(!std::is_base_of_v<util::ProgrammingError, Error>);
  static_assert(!std::is_base_of_v<std::logic_error, Error>);
}

}  // namespace
}  // namespace ng
