// Factors: scripts and other decorations, and function application.

#include <gtest/gtest.h>

#include "ui/input/input_testing.h"

namespace {

using namespace input_testing;

// Typed text is read from position 0 under a row's options, and tree, characters read and flags
// are compared together, first for what attaches to a factor and then for what a function takes as
// its argument. Checks are non-fatal and print the row's name, so one failing row does not hide
// the others.
TEST(TypedInput, Decorations) {
  // In a # node the base is followed by subscript and superscript, with a colon marking an empty
  // place. Order matters: "x_1^2" fills one node as (# x 1 2), while "x^2_1" wraps the finished
  // power in a second node. The count covers typed characters, not the tree: "x007" reads 4
  // although the exponent is 7.
  const row rows[] = {
      {"caret exponent", plain, "x^2", {"(# x : 2)", 3, true, true}},
      {"trailing digits are an exponent", plain, "x2", {"(# x : 2)", 2, true, true}},
      {"trailing digits as a subscript", subscripts, "x2", {"(# x 2 :)", 2, true, true}},
      {"each digit its own subscript", subscripts, "x12", {"(# x (& 1 2) :)", 3, true, true}},
      {"digits as one exponent", plain, "x12", {"(# x : 12)", 3, true, true}},
      {"exponent without leading zeros", plain, "x007", {"(# x : 7)", 4, true, true}},
      {"subscript then superscript fill one node", plain, "x_1^2", {"(# x 1 2)", 5, true, true}},
      {"superscript then subscript nest", plain, "x^2_1", {"(# (# x : 2) 1 :)", 5, true, true}},
      {"two superscripts nest", plain, "x^2^3", {"(# (# x : 2) : 3)", 5, true, true}},
      {"digits after a subscript", plain, "x_1 2", {"(# x 1 2)", 5, true, true}},
      {"subscript list", plain, "x_i,j", {"(# x (& i j) :)", 5, true, true}},
      {"missing subscript", plain, "x_", {"(# x ? :)", 2, true, true}},
      {"missing superscript", plain, "x^", {"(# x : ?)", 2, true, true}},
      {"missing negative superscript", plain, "x^-", {"(# x : (- ?))", 3, true, true}},
      {"negative superscript", plain, "e^-x", {"(# e : (- x))", 4, true, true}},
      {"digits after a number", plain, "2 3", {"(# 2 : 3)", 3, true, true}},
      {"complex conjugate", plain, "z^_", {"(^ z)", 3, true, true}},
      {"conjugate transpose", plain, "A^*", {"(^^ A)", 3, true, true}},
      {"dot product", plain, "a**b", {"(dot a b)", 4, true, true}},
      {"cross product", plain, "a***b", {"(cross a b)", 5, true, true}},
      {"dot-del operator", plain, "v**vexil f", {"(dotvxl v f)", 10, true, true}},
      {"missing right operand", plain, "a**", {"(dot a ?)", 3, true, true}},
      {"power of a parenthesised sum", plain, "(x+1)^2", {"(# (+ x 1) : 2)", 7, true, true}},
      {"missing closing parenthesis", plain, "(x", {"x", 2, true, true}},
  };
  for (const row& r : rows) EXPECT_EQ(read(0, r.text, r.opts), r.expected) << r.name;
}

// An argument takes in the factors that follow, even past a closing parenthesis, until a star or
// another function name: "sin x y" takes both letters, "sin x*y" only x.
TEST(TypedInput, FunctionApplication) {
  // A refused script gives up the whole function and reading stops before it: "sqrt_2 x" reads 0
  // characters, while "a sin_2 x" keeps a and reads 2, the letter and the space. The options
  // decide whether "f(x)" is a product or, with byEnclosure, an application; both read all 4
  // characters.
  const row rows[] = {
      {"function with its argument", plain, "sin x", {"(sin : x)", 5, true, true}},
      {"function alone gets a blank", plain, "sin", {"(sin : ?)", 3, true, true}},
      {"digits are an argument, not an exponent",
       plain,
       "sin2x",
       {"(sin : (* 2 x))", 5, true, true}},
      {"superscript of a function", plain, "sin^2x", {"(sin 2 x)", 6, true, true}},
      {"argument of several factors", plain, "sin x y", {"(sin : (* x y))", 7, true, true}},
      {"parentheses do not end the argument", plain, "sin(x)y", {"(sin : (* x y))", 7, true, true}},
      {"star ends the argument", plain, "sin x*y", {"(* (sin : x) y)", 7, true, true}},
      {"a function name ends the argument",
       plain,
       "sin x cos y",
       {"(* (sin : x) (cos : y))", 11, true, true}},
      {"functions nest", plain, "sin cos x", {"(sin : (cos : x))", 9, true, true}},
      {"subscript of a logarithm", plain, "log_2 x", {"(log 2 x)", 7, true, true}},
      {"function without slots", plain, "exp x", {"(exp x)", 5, true, true}},
      {"square root", plain, "sqrt x", {"(~ : x)", 6, true, true}},
      {"cube root", plain, "cbrt x", {"(~ 3 x)", 6, true, true}},
      {"root with an index", plain, "root^3 x", {"(~ 3 x)", 8, true, true}},
      {"root without index", plain, "root x", {"(~ : x)", 6, true, true}},
      {"square root refuses a subscript", plain, "sqrt_2 x", {"none", 0, false, false}},
      {"square root refuses a superscript", plain, "sqrt^3 x", {"none", 0, false, false}},
      {"refused function ends the product before it", plain, "a sin_2 x", {"a", 2, false, false}},
      {"plain name with parentheses", plain, "f(x)", {"(* f x)", 4, true, true}},
      {"application by parentheses", byEnclosure, "f(x)", {"(fn!f : : x)", 4, true, true}},
      {"application keeps the scripts", byEnclosure, "f_1(x)", {"(fn!f 1 : x)", 6, true, true}},
  };
  for (const row& r : rows) EXPECT_EQ(read(0, r.text, r.opts), r.expected) << r.name;
}

}  // namespace
