// Symbols: function names, radical words, letters with marks and suffixes,
// quoted names.

#include <gtest/gtest.h>

#include "ui/input/input_testing.h"

namespace {

using namespace input_testing;

// Method 2 reads one symbol, as the grammar's symbol rule gives it.
TEST(TypedInput, Symbols) {
  // The longest name wins, so sinh is one symbol and not sin followed by h. The hash mark reverses
  // the matrix lock: under the lock A gives matrixA and #A gives plain A. Each prime or dot
  // appends a word to the name, so x'' becomes xprimeprime with n 3. hbar takes no such mark:
  // reading stops at 4 bytes, and the apostrophe left over makes ok false. A lone quote yields no
  // symbol but counts as open, unlike #5.
  const row rows[] = {
      {"latin letter", plain, "x", {"x", 1, true, true}},
      {"greek letter name", plain, "alpha", {"alpha", 5, true, true}},
      {"longest greek name", plain, "psi", {"psi", 3, true, true}},
      {"matrix mark", plain, "#A", {"matrixA", 2, true, true}},
      {"matrix lock", locked, "A", {"matrixA", 1, true, true}},
      {"mark under matrix lock", locked, "#A", {"A", 2, true, true}},
      {"prime", plain, "x'", {"xprime", 2, true, true}},
      {"two primes", plain, "x''", {"xprimeprime", 3, true, true}},
      {"three primes", plain, "x'''", {"xprimeprimeprime", 4, true, true}},
      {"dot", plain, "x.", {"xdot", 2, true, true}},
      {"two dots", plain, "x..", {"xdotdot", 3, true, true}},
      {"three dots", plain, "x...", {"xdotdotdot", 4, true, true}},
      {"capital delta prefix", plain, "Deltax", {"Deltax", 6, true, true}},
      {"delta alone", plain, "Delta", {"Delta", 5, true, true}},
      {"small delta with prime", plain, "deltat'", {"deltatprime", 7, true, true}},
      {"matrix with prime", plain, "#A'", {"matrixAprime", 3, true, true}},
      {"hbar", plain, "hbar", {"hbar", 4, true, true}},
      {"hbar takes no suffix", plain, "hbar'", {"hbar", 4, false, false}},
      {"longest function name", plain, "sinh", {"sinh", 4, true, true}},
      {"function alias", plain, "Ai'", {"Aiprime", 3, true, true}},
      {"radical word", plain, "sqrt", {"sqrt", 4, true, true}},
      {"quoted name", plain, "\"abc", {"abc", 4, true, true}},
      {"closed quoted name", plain, "\"abc\"", {"abc", 5, true, true}},
      {"quote without letters", plain, "\"", {"none", 0, false, true}},
      {"hash without letter", plain, "#5", {"none", 0, false, false}},
  };
  for (const row& r : rows) EXPECT_EQ(read(2, r.text, r.opts), r.expected) << r.name;
}

// Only the tree is compared here, under the generic root. The dot in x.y belongs to x, which gives
// a product of xdot and y.
TEST(TypedInput, SymbolsInExpressions) {
  EXPECT_EQ(read(0, "xy").tree, "(* x y)");
  EXPECT_EQ(read(0, "x.y").tree, "(* xdot y)");
  EXPECT_EQ(read(0, "sinh x").tree, "(sinh : x)");
  // With an argument, the name that reads as the symbol Aiprime on its own becomes the function
  // aid.
  EXPECT_EQ(read(0, "Ai'(x)").tree, "(aid x)");
}

}  // namespace
