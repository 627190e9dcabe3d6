// Derivatives and del operators.

#include <gtest/gtest.h>

#include "ui/input/input_testing.h"

namespace {

using namespace input_testing;

// Tables of typed text are read from position 0 and the resulting tree is compared, first for
// derivative notations with the whole outcome, then for del operators with only the tree and the
// success flag.
TEST(TypedInput, Derivatives) {
  // The number after each tree is how many characters were read: "df/dx g" stops at 6, past the
  // space, and leaves g unread. The options decide what digits mean: in "d/dx2 f" the 2 is the
  // order with plain, but a subscript of x with subscripts.
  const row rows[] = {
      {"ordinary derivative", plain, "df/dx", {"(diff x : f)", 5, true, true}},
      {"partial derivative", plain, "pf/px", {"(pdiff x : f)", 5, true, true}},
      {"operator form", plain, "d/dx x^2", {"(diff x : (# x : 2))", 8, true, true}},
      {"operator without operand", plain, "d/dx", {"(diff x : ?)", 4, true, true}},
      {"order after a caret", plain, "d/dx^2 f", {"(diff x 2 f)", 8, true, true}},
      {"order from digits", plain, "d/dx2 f", {"(diff x 2 f)", 7, true, true}},
      {"digits subscript the variable",
       subscripts,
       "d/dx2 f",
       {"(diff (# x 2 :) : f)", 7, true, true}},
      {"negated quotient operand", plain, "d/dx -f/g", {"(diff x : (- (/ f g)))", 9, true, true}},
      {"a caret after the fraction form decorates it",
       plain,
       "df/dx^2",
       {"(# (diff x : f) : 2)", 7, true, true}},
      {"a derivative block is not continued", plain, "df/dx g", {"(diff x : f)", 6, false, false}},
      {"a derivative only starts a block",
       plain,
       "2 df/dx",
       {"(/ (* 2 d f) (* d x))", 7, true, true}},
      {"partial letter that is not a derivative", plain, "pi r", {"(* pi r)", 4, true, true}},
  };
  for (const row& r : rows) EXPECT_EQ(read(0, r.text, r.opts), r.expected) << r.name;
}

TEST(TypedInput, DelOperators) {
  // A product or a power belongs to the operand, but a quotient does not: "div F/2" divides the
  // finished divergence by 2.
  const std::pair<const char*, const char*> rows[] = {
      {"grad f", "(grad f)"},
      {"vexil f", "(grad f)"},
      {"div F", "(div F)"},
      {"vexil**F", "(div F)"},
      {"rot F", "(curl F)"},
      {"curl F", "(curl F)"},
      {"vexil***F", "(curl F)"},
      {"laplacian f", "(laplace f)"},
      {"vexil^2 f", "(laplace f)"},
      {"grad f g", "(grad (* f g))"},
      {"div F/2", "(/ (div F) 2)"},
      {"laplacian", "(laplace ?)"},
      {"grad f^2", "(grad (# f : 2))"},
  };
  for (const auto& [text, tree] : rows) {
    const outcome o = read(0, text);
    EXPECT_EQ(o.tree, tree) << text;
    EXPECT_TRUE(o.ok) << text;
  }
}

}  // namespace
