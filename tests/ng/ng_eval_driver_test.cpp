// The ng-eval driver run as a program: the golden sessions, and input it
// must survive (deep nesting, garbage) with one answer line per line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/driver_session.h"

namespace {

#ifdef NG_EVAL_BINARY

using drivertest::Answers;

// The binary's path comes from the build macro. The whole session goes in as one string, and the
// answers come back split into lines beside the exit status.
Answers runDriver(const std::string& input, const std::string& arguments = "") {
  return drivertest::RunDriver(NG_EVAL_BINARY, input, arguments);
}

TEST(NgEvalDriver, GoldenSessions) {
  drivertest::ExpectGoldenSession(NG_EVAL_BINARY, NG_EVAL_GOLDEN);
}

// The golden inputs again after each expansion and denominator policy and
// each switch of the rule pass: no answer may be an internal error (under
// ZENTRIVO_AUDIT_FIXED_POINT, among them a result that changes when it is
// simplified again).
TEST(NgEvalDriver, GoldenInputsUnderEveryPolicyAnswerWithoutInternalErrors) {
  std::ifstream golden(NG_EVAL_GOLDEN);
  ASSERT_TRUE(golden);
  std::string inputs;
  int count = 0;
  for (std::string line; std::getline(golden, line);) {
    // With start position 0, rfind tests only for a prefix. Lines without the "> " marker are
    // skipped, so count equals the number of inputs sent.
    if (line.rfind("> ", 0) != 0) continue;
    inputs += line.substr(2) + "\n";
    ++count;
  }
  // No switch, each one alone, then all four together: six sets under three policies give 18
  // driver runs.
  const std::vector<std::vector<std::string>> switchSets = {
      {}, {"tangent"}, {"sinesquared"}, {"mergepower"}, {"arctrig"},
      {"tangent", "sinesquared", "mergepower", "arctrig"}};
  for (int policy = 0; policy <= 2; ++policy) {
    for (const auto& switches : switchSets) {
      std::string options = "option expand " + std::to_string(policy) + "\noption denominator " +
                            std::to_string(policy) + "\n";
      for (const std::string& s : switches) options += "option " + s + " on\n";
      const Answers got = runDriver(options + inputs);
      EXPECT_EQ(got.Status, 0) << options;
      // Option lines are answered too: two for the policies and one per switch. With all four
      // switches on, 6 + count lines are expected, so a lost or extra answer shows up here.
      ASSERT_EQ(got.Lines.size(), 2 + switches.size() + count) << options;
      for (const std::string& answer : got.Lines) {
        EXPECT_NE(answer.rfind("internal error", 0), 0u) << options << answer;
      }
    }
  }
}

TEST(NgEvalDriver, DeepInputAnswersWithAnErrorLine) {
  // The parentheses balance, so only the depth of 100000 levels can make this line unreadable. The
  // short second line proves that the session goes on afterwards.
  std::string deep = "exact ";
  for (int i = 0; i < 100000; ++i) deep += "(Sin ";
  deep += "x";
  for (int i = 0; i < 100000; ++i) deep += ")";
  const Answers got = runDriver(deep + "\nexact (Add x x)\n");
  EXPECT_EQ(got.Status, 0);
  ASSERT_EQ(got.Lines.size(), 2u);
  EXPECT_EQ(got.Lines[0].rfind("unreadable: ", 0), 0u) << got.Lines[0];
  EXPECT_EQ(got.Lines[1], "(Mul 2 x)");
}

TEST(NgEvalDriver, DefinitionsNestingBeyondTheBudgetFail) {
  // Each definition nests 999 levels over the one before: the eleventh
  // passes the engine's budget of 10000 levels.
  std::string input, previous = "x";
  // h0 puts 999 levels over x and every later definition names the one before. So h9 stands for
  // 9990 levels, still within 10000, while h10 would reach 10989.
  for (int k = 0; k < 11; ++k) {
    std::string line = "def h" + std::to_string(k) + " ";
    for (int i = 0; i < 999; ++i) line += "(Sin ";
    line += previous;
    for (int i = 0; i < 999; ++i) line += ")";
    input += line + "\n";
    previous = "h" + std::to_string(k);
  }
  // Eleven definitions and these two lines make 13 answers. Index 9 belongs to h9, index 10 to the
  // refused h10, and 11 and 12 to the two sums.
  input += "exact (Add h9 1)\nexact (Add h10 1)\n";
  const Answers got = runDriver(input);
  EXPECT_EQ(got.Status, 0);
  ASSERT_EQ(got.Lines.size(), 13u);
  EXPECT_EQ(got.Lines[9].rfind("(Sin (Sin", 0), 0u);
  EXPECT_EQ(got.Lines[10], "error 38");
  EXPECT_EQ(got.Lines[11].rfind("(Add 1 (Sin", 0), 0u);
  EXPECT_EQ(got.Lines[12], "(Add 1 h10)") << "the failed definition defines nothing";
}

TEST(NgEvalDriver, NamesUsedUpByOneLineLeaveTheNextReadable) {
  // More distinct names than a run has ids for.
  std::string many = "exact (Add";
  for (int i = 0; i < 40000; ++i) many += " n" + std::to_string(i);
  many += ")";
  // The oversized line sits between a definition and its use, so the last answer, 5 + 1 = 6, shows
  // that refusing the line did not drop a.
  const Answers got = runDriver("def a 5\n" + many + "\nexact (Add x x)\nexact (Add a 1)\n");
  EXPECT_EQ(got.Status, 0);
  ASSERT_EQ(got.Lines.size(), 4u);
  EXPECT_EQ(got.Lines[1].rfind("unreadable: ", 0), 0u) << got.Lines[1].substr(0, 80);
  EXPECT_EQ(got.Lines[2], "(Mul 2 x)");
  EXPECT_EQ(got.Lines[3], "6") << "the definitions made before stay";
}

TEST(NgEvalDriver, GarbageNeverEndsTheSession) {
  // The fixed seed makes the generator produce the same numbers on each run, so a failing line can
  // be met again.
  std::mt19937 rng(12);
  std::vector<std::string> lines;
  // Bytes of every value but the line end.
  std::uniform_int_distribution<int> byte(0, 255), length(0, 120);
  for (int n = 0; n < 200; ++n) {
    std::string l;
    for (int k = length(rng); k > 0; --k) {
      const char c = static_cast<char>(byte(rng));
      // A line end inside the string would split it into two inputs and upset the count of
      // answers. Dropping it only shortens the line. Empty lines can also arise, and they need an
      // answer like the others.
      if (c != '\n') l += c;
    }
    lines.push_back(l);
  }
  // Commands over a soup of the grammar's tokens.
  const std::vector<std::string> commands = {
      "exact ", "numeric ", "approx x 3 ", "approx x 2 large pole ",
      "def q ", "range q ", "declare ",    "option expand "};
  // Brackets of the round kind appear several times so that they are drawn more often than the
  // other tokens, which makes nested input likelier.
  const std::vector<std::string> tokens = {
      "(",     "(",     "(",       ")",    ")",   ")",     "[",          "]",           "Add",
      "Mul",   "Pow",   "Div",     "Sin",  "Log", "Abs",   "Mat",        "SymN",        "Sum",
      "Int4",  "Diff",  "Subst",   "Lim3", "Qty", "Range", "Depends",    "x",           "y",
      "q",     "x_1",   "0",       "1",    "-1",  "2",     "2147483647", "-2147483647", "1.5",
      "1e400", "e",     "i",       "pi",   "m",   "s^-2",  "\"a b\"",    "!",           "#-50",
      "#7",    "real+", "integer", ";",    "_"};
  // A count of 0 leaves the command without operands, which is also a case the driver has to
  // answer.
  std::uniform_int_distribution<std::size_t> command(0, commands.size() - 1),
      token(0, tokens.size() - 1), count(0, 24);
  for (int n = 0; n < 400; ++n) {
    std::string l = commands[command(rng)];
    for (std::size_t k = count(rng); k > 0; --k) l += tokens[token(rng)] + " ";
    lines.push_back(l);
  }
  std::string input;
  for (const std::string& l : lines) input += l + "\n";
  const Answers got = runDriver(input);
  EXPECT_EQ(got.Status, 0);
  EXPECT_EQ(got.Lines.size(), lines.size()) << "one answer per line";
  // The size check above does not stop the test, so the loop is bounded by both sizes and can
  // still name the input behind an internal error.
  for (std::size_t i = 0; i < got.Lines.size() && i < lines.size(); ++i) {
    EXPECT_NE(got.Lines[i].rfind("internal error", 0), 0u) << lines[i] << " -> " << got.Lines[i];
  }
}

TEST(NgEvalDriver, HelpDocumentsTheGrammar) {
  const Answers help = runDriver("", "--help");
  EXPECT_EQ(help.Status, 0);
  std::string text;
  for (const std::string& l : help.Lines) text += l + "\n";
  for (const char* part : {"exact E", "numeric E", "approx X ORDER [large] [pole] E", "def NAME E",
                           "range NAME RANGE", "error N", "\"range N\" for", "Example"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  // An unknown argument ends with status 2, whereas sessions full of refused lines end with 0.
  EXPECT_EQ(runDriver("", "--frobnicate").Status, 2);
}

#else

// Without NG_EVAL_BINARY the suite holds this one skipped test, so the report shows that the
// driver was not exercised.
TEST(NgEvalDriver, NotBuilt) {
  GTEST_SKIP() << "ng-eval is not part of this build";
}

#endif

}  // namespace
