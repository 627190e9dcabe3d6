// The sheet-eval driver run as a program: the golden session, and input it
// must survive with one answer line per line.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/driver_session.h"

namespace {

#ifdef SHEET_EVAL_BINARY

using drivertest::Answers;

// Only the binary path is fixed here. With no arguments given, the driver reads `input` as a
// session. The enclosing #ifdef drops these tests from a build that does not define
// SHEET_EVAL_BINARY.
Answers runDriver(const std::string& input, const std::string& arguments = "") {
  return drivertest::RunDriver(SHEET_EVAL_BINARY, input, arguments);
}

TEST(SheetEvalDriver, GoldenSession) {
  drivertest::ExpectGoldenSession(SHEET_EVAL_BINARY, SHEET_EVAL_GOLDEN);
}

TEST(SheetEvalDriver, HelpDocumentsTheNotation) {
  const Answers got = runDriver("", "--help");
  EXPECT_EQ(got.Status, 0);
  ASSERT_FALSE(got.Lines.empty());
  EXPECT_EQ(got.Lines[0], "usage: sheet-eval [--help]");
  EXPECT_EQ(runDriver("", "--bogus").Status, 2);
}

TEST(SheetEvalDriver, RowsOfDelBuiltVectorsTimesColumnsAreNumbers) {
  // A conjugate transpose of a sum of gradients times a multiple or a
  // difference of gradients, as typed in a worksheet, expanded
  // automatically and always.
  const std::string products =
      "(((grad z) + 2*(grad x))^*)*(3*(grad x))\n"
      "(((grad y) + (grad z))^*)*((grad y) - 2*(grad z))\n";
  // The same two products are sent before and after the option line, so the session has five lines
  // and five answers, the middle one a bare "ok" for the option.
  const Answers got =
      runDriver(products + "\\option ExpandPolicy always_expand\n" + products);
  EXPECT_EQ(got.Status, 0);
  // Only equal directions contribute to a row times a column: 2 * 3 = 6 for the first product, and
  // 1 * 1 + 1 * (-2) = -1 for the second.
  const std::vector<std::string> expected = {
      "ok\t6\t-\ttrivial", "ok\t(- 1)\t-\ttrivial", "ok",
      "ok\t6\t-\ttrivial", "ok\t(- 1)\t-\ttrivial",
  };
  EXPECT_EQ(got.Lines, expected);
}

TEST(SheetEvalDriver, HostileInputGetsOneAnswerPerLine) {
  std::vector<std::string> lines = {
      std::string("\xff\xfe x + \xc3", 7),  // invalid UTF-8
      std::string("1 +\0 2", 6),            // a NUL byte
      std::string(1 << 20, '1'),            // a 1 MB number
      std::string(100000, '(') + "x" + std::string(100000, ')'),
      "\\edit 99 x",
      "\\show -1",
      "\\delete",
  };
  std::string wide = "x";
  // Gives 20001 terms side by side, a wide sum, where the parenthesis line above is 100000 levels
  // deep.
  for (int i = 0; i < 20000; ++i) wide += " + x";
  lines.push_back(wide);
  std::string input;
  for (const std::string& l : lines) input += l + "\n";
  const Answers got = runDriver(input);
  EXPECT_EQ(got.Status, 0);
  EXPECT_EQ(got.Lines.size(), lines.size());
}

TEST(SheetEvalDriver, RandomBytesGetOneAnswerPerLine) {
  // The standard fixes the output of mt19937 for a seed, so a failing input comes back on the next
  // run.
  std::mt19937 random(2024);
  const std::string pieces[] = {
      "x",    "=",       "+",       "-",         "*",   "/", "^",
      "(",    ")",       " ",       "2",         "1.5", "m", "sin",
      "\\",   "\\edit ", "\\show ", "\\delete ", "|",   "_", "\xe2\x88\x9a",
      "\xff", ";",       ",",       "@",         "#",   "'", "?"};
  std::string input;
  int count = 0;
  for (int line = 0; line < 300; ++line) {
    // Zero pieces are possible, so some lines may be empty; they are counted and need an answer
    // too.
    const int n = static_cast<int>(random() % 12);
    for (int i = 0; i < n; ++i) input += pieces[random() % std::size(pieces)];
    if (random() % 7 == 0) {
      const char byte = static_cast<char>(random() % 256);
      // A newline byte would split the line in two and bring one answer more than `count`, so it
      // becomes a blank.
      input += byte == '\n' ? ' ' : byte;
    }
    input += '\n';
    ++count;
  }
  const Answers got = runDriver(input);
  EXPECT_EQ(got.Status, 0);
  EXPECT_EQ(static_cast<int>(got.Lines.size()), count);
}

#endif

}  // namespace
