// Operator levels: lists, one equation, substitutions, sums, quotients and
// products.

#include <gtest/gtest.h>

#include "ui/input/input_testing.h"

namespace {

using namespace input_testing;

// Each text goes through the generic root rule (method 0), and the whole outcome is compared at
// once: the tree in its text form, the number of bytes consumed, then ok and open.
TEST(TypedInput, OperatorLevels) {
  // A parenthesised sum is merged only into a sum that already stands to its left: a+b+(c+d) gives
  // four terms, while a+(b+c) keeps its inner node. A minus does not start a denominator or a
  // factor, so in a/-b the quotient closes with a blank after 2 bytes and the minus opens a new
  // term, using all 4. A second equals sign ends the reading: a=b=c stops at 3 bytes, and because
  // the rest "=c" is not open, ok and open are both false.
  const row rows[] = {
      {"quotient binds tighter than sum", plain, "a+1/b", {"(+ a (/ 1 b))", 5, true, true}},
      {"big division divides the sum", bigDiv, "a+1/b", {"(/ (+ a 1) b)", 5, true, true}},
      {"leading minus negates the quotient", plain, "-a/b", {"(- (/ a b))", 4, true, true}},
      {"leading minus with big division", bigDiv, "-a/b", {"(- (/ a b))", 4, true, true}},
      {"leading minus of a big quotient", bigDiv, "-a+b/c", {"(- (/ (+ a b) c))", 6, true, true}},
      {"differences are negated terms", plain, "a-b+c", {"(+ a (- b) c)", 5, true, true}},
      {"negated first term", plain, "-a+b", {"(+ (- a) b)", 4, true, true}},
      {"a sum operand is not flattened", plain, "a+(b+c)", {"(+ a (+ b c))", 7, true, true}},
      {"a sum so far absorbs a sum", plain, "a+b+(c+d)", {"(+ a b c d)", 9, true, true}},
      {"a parenthesised head is a sum so far", plain, "(a+b)+c", {"(+ a b c)", 7, true, true}},
      {"quotients fold to the left", plain, "a/b/c", {"(/ (/ a b) c)", 5, true, true}},
      {"missing term", plain, "a+", {"(+ a ?)", 2, true, true}},
      {"missing negated term", plain, "a-", {"(+ a (- ?))", 2, true, true}},
      {"missing denominator", plain, "a/", {"(/ a ?)", 2, true, true}},
      {"minus after a bar", plain, "a/-b", {"(+ (/ a ?) (- b))", 4, true, true}},
      {"juxtaposition", plain, "ab", {"(* a b)", 2, true, true}},
      {"star", plain, "a*b", {"(* a b)", 3, true, true}},
      {"trailing star", plain, "a*", {"(* a ?)", 2, true, true}},
      {"star then minus", plain, "a*-b", {"(+ (* a ?) (- b))", 4, true, true}},
      {"parenthesised product stays nested", plain, "(ab)c", {"(* (* a b) c)", 5, true, true}},
      {"missing right side", plain, "a=", {"(= a ?)", 2, true, true}},
      {"one equals sign only", plain, "a==b", {"(= a ?)", 2, false, false}},
      {"no chain of equations", plain, "a=b=c", {"(= a b)", 3, false, false}},
      {"substitution suffix", plain, "f|x=1", {"(% (= x 1) f)", 5, true, true}},
      {"substitution of a list", plain, "f|x=1,y=2", {"(% (& (= x 1) (= y 2)) f)", 9, true, true}},
      {"substitution without operand", plain, "|x=1", {"(% (= x 1) ?)", 4, true, true}},
      {"double bar without operand", plain, "||x=1", {"(% (= x 1) ?)", 5, true, true}},
      {"bars around a factor are an absolute value",
       plain,
       "a|b|c",
       {"(* a (! b) c)", 5, true, true}},
      {"list of relations", plain, "a,b=c", {"(& a (= b c))", 5, true, true}},
      {"a failed derivative is a product", plain, "dx", {"(* d x)", 2, true, true}},
      {"blanks between tokens", plain, "a + b * c", {"(+ a (* b c))", 9, true, true}},
  };
  // A mismatch does not stop the loop, so one run reports each failing row, identified by its
  // name.
  for (const row& r : rows) EXPECT_EQ(read(0, r.text, r.opts), r.expected) << r.name;
}

}  // namespace
