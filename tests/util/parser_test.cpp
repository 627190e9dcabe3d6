/*
 * Exercises the parser input, the primitives built on it, the quoting that their error texts use
 * and the cache of compiled patterns. An input is a text with a position counted in bytes. Blanks
 * are skipped when it is created and again after an advance, so an expected position often lies
 * beyond the end of the token. Primitives move the input they are given when they match, and
 * otherwise return an error that carries the position.
 */
#include "util/parser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "error_text.h"
#include "support/expect_panic.h"
#include "util/parser_input.h"
#include "util/parser_primitives.h"
#include "util/parser_regexp.h"
#include "util/quote.h"

namespace {

using util::CreateParserInput;
using util::ParserError;

using utiltest::message;

// A failure that is not a ParserError and has no position, so the input has to wrap it.
class Foreign final : public util::Failure {
 public:
  std::string Error() const override { return "M"; }
};

TEST(ParserInput, SkipsExactlyTheFourBlanks) {
  EXPECT_TRUE(CreateParserInput(" \t\r\n").Eof());
  EXPECT_EQ(CreateParserInput("  x").Pos(), 2);
  // Form feed, vertical tab, no-break and ideographic space are characters.
  for (std::string s : {"\fx", "\vx", "\xC2\xA0x", "\xE3\x80\x80x"}) {
    EXPECT_EQ(CreateParserInput(s).Pos(), 0) << s;
  }
  auto in = CreateParserInput("ab  c");
  // Two bytes are taken and the two blanks after them skipped, which gives 4.
  in.Proceed(2);
  EXPECT_EQ(in.Pos(), 4);
  EXPECT_EQ(in.Read(), "c");
  in.Proceed(0);
  EXPECT_EQ(in.Pos(), 4);
  // Only the "c" is left, so an advance by 2 would leave the text.
  EXPECT_PANIC(in.Proceed(2), "invalid argument");
}

TEST(ParserInput, CopyCommitsOnlyWhenAsked) {
  auto in = CreateParserInput("a b c");
  auto copy = in.Copy();
  // The match moves the copy past "a" and the blank to 2, while the original stays at 0 until
  // Commit. The copy stays usable after that, so a parser can commit step by step.
  EXPECT_TRUE(copy.input.MatchString("a"));
  EXPECT_EQ(in.Pos(), 0);
  copy.Commit();
  EXPECT_EQ(in.Pos(), 2);
  EXPECT_TRUE(copy.input.MatchString("b"));
  copy.Commit();
  EXPECT_EQ(in.Pos(), 4);
}

TEST(ParserInput, MatchStringsTakesTheFirstInListOrder) {
  auto in = CreateParserInput("sinh x");
  // "sinh" would match more but stands later in the list. Where one key begins another, the longer
  // one has to come first to be found.
  EXPECT_EQ(in.MatchStrings({"cos", "sin", "sinh"}), std::make_pair(std::string_view("sin"), true));
  EXPECT_EQ(in.Read(), "h x");
  // The rest is "h x". The "x" further on doesn't count, and a failed match leaves the position
  // alone.
  EXPECT_FALSE(in.MatchStrings(std::vector<std::string>{"x", "y"}).second);
  EXPECT_EQ(in.Pos(), 3);
}

TEST(ParserInput, ErrorKeepsOwnFailuresAndWrapsForeignOnes) {
  auto in = CreateParserInput("abc d");
  // This lands on "d" at 4, so the position 1 of the error made next can't be mistaken for that of
  // the input.
  in.Proceed(3);
  auto own = util::MakeParserError("own", 1);
  EXPECT_EQ(in.Error(own), own) << "the same object, its own position";
  EXPECT_EQ(own->Pos, 1);

  const util::Err foreign = std::make_shared<Foreign>();
  auto wrapped = in.Error(foreign);
  EXPECT_EQ(wrapped->Msg(), "error at position [4]: M");
  EXPECT_EQ(wrapped->Pos, 4);
  EXPECT_EQ(wrapped->Detail, foreign);
  EXPECT_EQ(util::FindCause<Foreign>(wrapped), foreign) << "callers find their kind in the chain";

  // VitalError changes the object it is given, so whoever else holds this error sees it become
  // vital too.
  auto vital = in.VitalError(own);
  EXPECT_EQ(vital, own);
  EXPECT_TRUE(own->Vital) << "marks the very object";
  EXPECT_TRUE(in.VitalError(foreign)->Vital);
  EXPECT_PANIC(in.Error(nullptr), "invalid argument");
}

TEST(Quote, EscapesWhatIsNotPrintable) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"(", "\"(\""},
      {"a\"b\\", "\"a\\\"b\\\\\""},
      {"\\d+", "\"\\\\d+\""},
      {"αβ∇√ ", "\"αβ∇√ \""},
      {"\a\b\f\n\r\t\v", "\"\\a\\b\\f\\n\\r\\t\\v\""},
      {std::string("\x00\x1b\x7f", 3), "\"\\x00\\x1b\\x7f\""},
      {"\xFF", "\"\\xff\""},
      {"\xC2\xA0", "\"\\u00a0\""},                   // no-break space
      {"\xE3\x80\x80", "\"\\u3000\""},               // ideographic space
      {"\xE2\x80\x8B", "\"\\u200b\""},               // zero-width space
      {"\xF3\xA0\x80\x81", "\"\\U000e0001\""},       // language tag
      {"\xF0\x9D\x90\x80", "\"\xF0\x9D\x90\x80\""},  // mathematical bold A
  };
  for (const auto& c : cases) EXPECT_EQ(util::Quote(c.in), c.want) << c.in;
}

TEST(Primitives, StrPExpectsItsQuotedLiteral) {
  auto in = CreateParserInput("abc");
  const auto [v, err] = util::StrP("(").Parse(in);
  EXPECT_EQ(message(err), "expect \"(\" at position [0]");
  EXPECT_EQ(std::dynamic_pointer_cast<const ParserError>(err)->Pos, 0);
  EXPECT_FALSE(std::dynamic_pointer_cast<const ParserError>(err)->Vital);

  // The blanks are gone on creation, so the empty literal matches at the very end of the text.
  auto blanks = CreateParserInput("  ");
  EXPECT_EQ(util::StrP("").Parse(blanks).err, nullptr) << "the empty literal always matches";
  EXPECT_TRUE(blanks.Eof());
}

TEST(Primitives, ParseToEOFAcceptsBlanksAroundAndNothingElse) {
  const auto x = util::StrP("x");
  EXPECT_EQ(x.ParseToEOF(" x ").err, nullptr);
  // "x" is taken and the blank skipped, so the error points at the "y" and not at the blank.
  const auto err = x.ParseToEOF("x y").err;
  EXPECT_EQ(message(err), "expect EOF at position [2]");
  EXPECT_EQ(std::dynamic_pointer_cast<const ParserError>(err)->Pos, 2);
  EXPECT_EQ(message(x.ParseToEOF("y").err), "expect \"x\" at position [0]");
}

TEST(Primitives, ParsePartialReportsThePositionReached) {
  const auto x = util::StrP("x");
  // Parsing starts at 1 after the first blank, "x" ends at 2, and two more blanks lead to 4.
  const auto ok = x.ParsePartial(" x  y");
  EXPECT_EQ(ok.err, nullptr);
  EXPECT_EQ(ok.end, 4) << "after the blanks that follow the token";
  const auto bad = x.ParsePartial("  y");
  EXPECT_NE(bad.err, nullptr);
  EXPECT_EQ(bad.end, 2);
  auto in = CreateParserInput("y");
  // Parse2 returns the given fallback when the parser fails, so the caller has no error to look
  // at.
  EXPECT_EQ(util::CharsP("x").Parse2(in, U'?'), U'?');
}

TEST(Primitives, CharsPTakesOneCharacterOfTheSet) {
  const auto signs = util::CharsP("+-∇");
  auto in = CreateParserInput("-1");
  EXPECT_EQ(signs.Parse(in).value, U'-');
  EXPECT_EQ(in.Pos(), 1);
  auto nabla = CreateParserInput("∇f");
  EXPECT_EQ(signs.Parse(nabla).value, U'∇');
  EXPECT_EQ(nabla.Pos(), 3) << "advances by the character's three bytes";
  // At the end of the text there is no character to take, which is an ordinary failure and not a
  // panic.
  auto end = CreateParserInput("");
  EXPECT_EQ(message(signs.Parse(end).err), "expect chars(\"+-∇\") at position [0]");
  // A character is compared whole, not by its first byte.
  auto other = CreateParserInput("∈");
  // In UTF-8 this character is E2 88 88 and the nabla E2 88 87, so the two differ only in their
  // last byte.
  EXPECT_NE(signs.Parse(other).err, nullptr);
}

TEST(Primitives, KeysPTakesTheFirstKeyThatMatches) {
  const auto keys = util::KeysP({"sin", "sinh"});
  auto in = CreateParserInput("sinh");
  EXPECT_EQ(keys.Parse(in).value, "sin");
  EXPECT_EQ(in.Read(), "h");
  auto none = CreateParserInput("cos");
  EXPECT_EQ(message(keys.Parse(none).err), "expect \"sin\",\"sinh\" at position [0]");
}

TEST(Primitives, RegexPMatchesAnchoredAtThePosition) {
  const auto digits = util::RegexP("[0-9]+");
  auto in = CreateParserInput("123 abc");
  EXPECT_EQ(digits.Parse(in).value, "123");
  EXPECT_EQ(in.Pos(), 4);
  // The input now stands at the "a". The error names that place, and the next line checks that the
  // failure didn't move the input.
  EXPECT_EQ(message(digits.Parse(in).err), "expect pattern(\"[0-9]+\") at position [4]");
  EXPECT_EQ(in.Pos(), 4);

  auto empty = CreateParserInput("abc");
  // The star allows zero digits, so this succeeds without moving. A loop around such a pattern
  // would not advance.
  const auto r = util::RegexP("[0-9]*").Parse(empty);
  EXPECT_EQ(r.err, nullptr) << "an empty match succeeds";
  EXPECT_EQ(empty.Pos(), 0);

  // Both alternatives are anchored: "b" later in the text does not count.
  auto alt = CreateParserInput("xab");
  // With a bare ^ in front, the pattern would read ^a|b and find the "b" at 2. Grouping the
  // alternatives prevents that.
  EXPECT_NE(util::RegexP("a|b").Parse(alt).err, nullptr);
}

TEST(Primitives, RegexpSemantics) {
  // Lengths count bytes: in the last case three Greek letters of two bytes each give 6, and the
  // delta is outside the range.
  struct Case {
    const char* pattern;
    std::string text;
    int pos;     // where matching starts
    int length;  // of the match, -1 for none
  } cases[] = {
      {"a|ab", "abc", 0, 1},     // leftmost-first, not longest
      {"a+?", "aaa", 0, 1},      // lazy quantifier
      {"\\d+", "١٢3", 0, -1},    // \d is ASCII only
      {"[0-9]+$", "x12", 1, 2},  // $ is the end of the whole text
      {"[0-9]+$", "12x", 0, -1},
      {"^x", "ax", 1, 1},  // nothing before the position is visible
      {"\\.\\^\\-\\+\\$\\*", ".^-+$*", 0, 6},
      {"[α-γ]+", "αβγδ", 0, 6},  // by characters, lengths in bytes
  };
  for (const auto& c : cases) {
    auto in = CreateParserInput(c.text);
    if (c.pos > 0) in.Proceed(c.pos);
    const auto [matched, ok] = in.MatchRegexp1(c.pattern);
    EXPECT_EQ(ok, c.length >= 0) << c.pattern << " on " << c.text;
    if (ok) {
      EXPECT_EQ(static_cast<int>(matched.size()), c.length) << c.pattern;
    }
  }
}

TEST(Primitives, InvalidPatternIsAProgrammingError) {
  // The message shows the pattern as it is compiled, inside ^( and ). The open bracket takes in
  // the closing parenthesis too, hence the [0-9) at the end.
  EXPECT_PANIC(util::RegexP("[0-9"), "invalid pattern ^([0-9): missing ]: [0-9)");
}

TEST(PatternCache, ConcurrentFirstUseCompilesOnce) {
  // The pattern must not be used elsewhere in this program, or it could be in the cache already
  // and the count below would not rise.
  const std::string pattern = "[a-z]+_concurrent_[0-9]";
  const auto before = util::detail::patternCompilations();
  constexpr int kThreads = 8;
  // Each thread writes only its own element of a vector that is already at full size, so the
  // writes need no lock.
  std::vector<util::ParserRegexp> got(kThreads, util::ParserRegexp(nullptr));
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ready.fetch_add(1);
      // Every thread spins until all eight have arrived, so that their first requests for the
      // pattern fall as close together as possible.
      while (ready.load() < kThreads) {
      }
      got[i] = util::CreateParserRegexp(pattern);
    });
  }
  // The joins come before the checks, which makes what the threads wrote visible here.
  for (auto& t : threads) t.join();
  EXPECT_EQ(util::detail::patternCompilations(), before + 1);
  for (const auto& re : got) EXPECT_EQ(re, got[0]);
  // 3 letters, 12 characters of "_concurrent_" and one digit make 16. The "!" is not part of the
  // match.
  EXPECT_EQ(got[0].MatchLength("abc_concurrent_7!"), 16);
}

}  // namespace
