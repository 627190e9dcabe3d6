// Whatever is typed or pasted gets an answer: no crash, no stop, only a
// count of bytes used that ends on a character boundary.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ui/input/input_testing.h"
#include "util/utf8.h"

namespace {

using input_testing::outcome;
using input_testing::read;

TEST(TypedInputRobustness, BadInputGetsOnlyACount) {
  const std::pair<std::string, outcome> rows[] = {
      {"x+\xCE\xB1", {"(+ x ?)", 2, false, false}},
      {"\xEF\xBC\x92+3", {"none", 0, false, false}},  // a full-width digit
      {"sqrt_2 x", {"none", 0, false, false}},
      {")))", {"none", 0, false, false}},
      {"\xFF", {"none", 0, false, false}},
      {std::string("a\0b", 3), {"a", 1, false, false}},
      {"a\xE3\x80\x80", {"a", 1, false, false}},  // an ideographic space is no blank
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(read(0, text), expected) << text;
}

// A position where a character starts, an invalid byte counting as one.
bool onCharacterBoundary(const std::string& text, int n) {
  std::size_t i = 0;
  while (i < static_cast<std::size_t>(n)) i += util::DecodeUtf8(text, i).width;
  return i == static_cast<std::size_t>(n);
}

// Texts of the grammar's own characters, some words, and some non-ASCII.
std::string randomText(std::mt19937& rng) {
  static const std::vector<std::string> pieces = {"a",    "x",     "y",        "2",
                                                  "0",    "7",     ".",        ",",
                                                  "=",    "|",     "||",       "+",
                                                  "-",    "*",     "**",       "***",
                                                  "/",    "^",     "_",        "(",
                                                  ")",    "'",     "''",       "\"",
                                                  "#",    "%",     "?",        "@",
                                                  " ",    "e",     "E",        "d",
                                                  "p",    "sin",   "sqrt",     "root",
                                                  "log",  "deg",   "hRA",      "mRA",
                                                  "sRA",  "vexil", "grad",     "div",
                                                  "inf",  "alpha", "Delta",    "hbar",
                                                  "Ai'",  "*10^",  "\xCE\xB1", "\xEF\xBC\x92",
                                                  "\xFF", "\x80",  "\t"};
  std::string text;
  const int count = static_cast<int>(rng() % 24);
  for (int i = 0; i < count; ++i) text += pieces[rng() % pieces.size()];
  return text;
}

TEST(TypedInputRobustness, RandomTextsGiveConsistentCounts) {
  std::mt19937 rng(4711);
  const ui::ExprP ref = ui::ParseExpr("(+ a 1)").value;
  for (int i = 0; i < 10000; ++i) {
    const std::string text = randomText(rng);
    const int method = static_cast<int>(rng() % 4);
    const ui::inputOptions opts{rng() % 2 == 0, rng() % 2 == 0, rng() % 2 == 0, false};
    const outcome first = read(method, text, opts, ref);
    ASSERT_GE(first.n, 0) << text;
    ASSERT_LE(first.n, static_cast<int>(text.size())) << text;
    ASSERT_TRUE(onCharacterBoundary(text, first.n)) << text;
    ASSERT_EQ(first.tree == "none", first.n == 0) << text;
    if (first.tree != "none") {
      // What the popup inserts can be saved and read back.
      ASSERT_EQ(ui::ParseExpr(first.tree).err, nullptr) << text << " -> " << first.tree;
    }
    ASSERT_EQ(read(method, text, opts, ref), first) << "the same answer twice: " << text;
  }
}

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Nesting far beyond what anyone types: refused where it goes too deep, and
// what was read is a tree the text form can hold.
TEST(TypedInputRobustness, DeepNestingIsRefusedPromptly) {
  struct deep {
    const char* name;
    std::string text;
    int atMost;  // n can not reach past the refused depth (-1: no bound)
  };
  const deep cases[] = {
      {"opening parentheses", repeat("(", 100000), 0},
      {"closing parentheses", repeat(")", 100000), 0},
      {"bars", repeat("|", 2000), 2000},
      {"nested derivative attempts", repeat("d(", 1000) + "x", 2001},
      {"parenthesised sums", repeat("(a+", 5000) + "b", 20001},
      {"chained exponents", "x" + repeat("^2", 5000), 2 * 1000 + 1},
      {"chained quotients", "a" + repeat("/b", 5000), 2 * 1000 + 1},
      {"chained subscripts", "x" + repeat("_1", 5000), 2 * 1000 + 1},
      // Each chain of 100 functions is a factor of its own.
      {"nested functions", repeat("sin ", 5000) + "x", -1},
  };
  for (const deep& c : cases) {
    const outcome o = read(0, c.text);
    if (c.atMost >= 0) {
      EXPECT_LE(o.n, c.atMost) << c.name;
    }
    EXPECT_GE(o.n, 0) << c.name;
    if (o.tree != "none") {
      EXPECT_EQ(ui::ParseExpr(o.tree).err, nullptr) << c.name;
    }
  }
  // Within the bounds nothing is refused.
  const outcome ok = read(0, repeat("(", 50) + "x" + repeat(")", 50));
  EXPECT_EQ(ok, (outcome{"x", 101, true, true}));
  EXPECT_EQ(read(0, "x" + repeat("^2", 900)).n, 1801);
}

}  // namespace
