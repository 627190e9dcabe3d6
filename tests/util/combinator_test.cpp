/*
 * Runs the parser combinators over short texts and checks the value, the error text with its
 * position, and where the input stands afterwards. Parse works on an input that the test can
 * inspect, ParsePartial reports the end it reached, and ParseToEOF also demands that nothing is
 * left. Much of it turns on vital failures, those after a parser has committed: a choice passes
 * them on, while a repetition merely ends there. Positions count bytes from 0, and spaces after a
 * token are skipped with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_text.h"
#include "support/expect_panic.h"
#include "util/parser_combinators.h"

namespace {

using util::CreateParserInput;
using util::ParserError;
using util::ParserInput;
using util::Result;
using Words = std::vector<std::string_view>;

using utiltest::message;
// Gives access to Detail and Vital. The cast yields null for an error of any other type, so the
// result is dereferenced only where a ParserError is expected.
std::shared_ptr<const ParserError> own(const util::Err& err) {
  return std::dynamic_pointer_cast<const ParserError>(err);
}

const auto letter = util::RegexP("[a-z]");

// Two tokens, then a failure of the grammar's own.
Result<int> twoThenFail(ParserInput& in) {
  // The results of the first two matches are ignored on purpose: they only move the input, so that
  // a later failure has something to undo.
  in.MatchString("a");
  in.MatchString("b");
  if (in.MatchString("!")) return {2, nullptr};
  return {0, in.Expect("bang")};
}

TEST(Combinators, CustomPMovesTheInputOnlyOnSuccess) {
  const auto p = util::CustomP(twoThenFail);
  auto bad = CreateParserInput("a b c");
  const auto r = p.Parse(bad);
  // The message keeps position 4, where "!" was missing, although the input itself goes back to 0.
  EXPECT_EQ(message(r.err), "expect bang at position [4]");
  EXPECT_EQ(bad.Pos(), 0);
  auto good = CreateParserInput("a b ! c");
  EXPECT_EQ(p.Parse(good).value, 2);
  EXPECT_EQ(good.Pos(), 6);

  const auto foreign = util::CustomP([](ParserInput& in) -> Result<int> {
    in.MatchString("a");
    return {0, util::MakeError("M")};
  });
  // The two leading spaces are skipped at creation, so parsing starts at 2. An error without a
  // position of its own is given that start, not 3, where the callback had got to.
  auto in = CreateParserInput("  a");
  EXPECT_EQ(message(foreign.Parse(in).err), "error at position [2]: M") << "where it started";
}

TEST(Combinators, MapPReportsForeignFailuresWhereItStarted) {
  const util::Err m = util::MakeError("M");
  const auto p = util::MapRegexP("[0-9]+", [&m](std::string_view) { return Result<int>{0, m}; });
  auto in = CreateParserInput("abc  123");
  // Passes "abc" and the spaces behind it. A start other than 0 tells "where it started" apart
  // from a position that was never set.
  in.Proceed(3);
  ASSERT_EQ(in.Pos(), 5);
  const auto r = p.Parse(in);
  EXPECT_EQ(message(r.err), "error at position [5]: M");
  // Compares pointers: the callback's own error object stays reachable, not just its text.
  EXPECT_EQ(own(r.err)->Detail, m);
  EXPECT_EQ(in.Pos(), 5);

  const auto number = util::MapRegexP("[0-9]+", [](std::string_view s) {
    return Result<int>{static_cast<int>(s.size()), nullptr};
  });
  auto x = CreateParserInput("x");
  EXPECT_EQ(message(number.Parse(x).err), "expect pattern(\"[0-9]+\") at position [0]")
      << "the inner failure passes unchanged";
  EXPECT_EQ(util::MapStrP("pi", [] { return 314; }).ParseToEOF(" pi ").value, 314);
  EXPECT_EQ(util::MapKeysP({"k"},
                           [](std::string_view s) {
                             return Result<std::string>{std::string(s) + "!", nullptr};
                           })
                .ParseToEOF("k")
                .value,
            "k!");
}

TEST(Combinators, ChoiceReportsStuckUnlessAnAlternativeIsVital) {
  const auto ab = util::ChoiceP(util::StrP("a"), util::StrP("b"));
  // No alternative was vital, so the message names none of them, only the place: "c" stands at 2
  // behind the spaces.
  EXPECT_EQ(message(ab.ParseToEOF("  c").err), "stuck at position [2]");

  // A group settles once "(" is read: its later failure is final and vital.
  const auto group = util::ComposeP([](ParserInput& in, bool& commit) -> Result<int> {
    if (!in.MatchString("(")) return {0, in.Expect("\"(\"")};
    commit = true;
    if (!in.MatchString(")")) return {0, in.Expect("\")\"")};
    return {1, nullptr};
  });
  // Takes all the rest and succeeds on any input. A value of 2 therefore proves that the choice
  // moved on, and an error proves that it did not.
  const auto fallback = util::CustomP([](ParserInput& in) -> Result<int> {
    in.Proceed(static_cast<std::int32_t>(in.Read().size()));
    return {2, nullptr};
  });
  const auto choice = util::ChoiceP(group, fallback);
  const auto r = choice.ParseToEOF("( x");
  EXPECT_EQ(message(r.err), "expect \")\" at position [2]");
  EXPECT_TRUE(own(r.err)->Vital);
  EXPECT_EQ(choice.ParseToEOF("x y").value, 2) << "an uncommitted failure tries the next one";

  // The vital failure ends an enclosing choice too.
  const auto outer = util::ChoiceP(util::ChoiceP(group), fallback);
  // Had the inner choice dropped the vital mark, the fallback would have succeeded and there would
  // be no error to cast.
  EXPECT_TRUE(own(outer.ParseToEOF("(").err)->Vital);
}

TEST(Combinators, ChoiceRefusesForeignFailures) {
  // Built directly from a function, this parser hands out its error as it is, where CustomP would
  // have wrapped it in a ParserError.
  const util::Parser<int> raw([](ParserInput&) { return Result<int>{0, util::MakeError("M")}; });
  auto in = CreateParserInput("x");
  EXPECT_PANIC(util::ChoiceP(raw).Parse(in), "invalid usage");
}

TEST(Combinators, RepeatPNeverFails) {
  const auto letters = util::RepeatP(letter);
  auto digits = CreateParserInput("12");
  const auto none = letters.Parse(digits);
  EXPECT_EQ(none.err, nullptr);
  EXPECT_TRUE(none.value.empty());
  EXPECT_EQ(digits.Pos(), 0);
  EXPECT_EQ(letters.ParseToEOF("a b  c").value, (Words{"a", "b", "c"}));

  const auto vital = util::ComposeP([](ParserInput& in, bool& commit) -> Result<int> {
    if (!in.MatchString("x")) return {0, in.Expect("x")};
    commit = true;
    if (!in.MatchString("y")) return {0, in.Expect("y")};
    return {1, nullptr};
  });
  const auto r = util::RepeatP(vital).ParsePartial("xy xy x");
  EXPECT_EQ(r.err, nullptr) << "a vital failure only ends the repetition";
  EXPECT_EQ(r.value.size(), 2u);
  // The third item reads "x", commits and fails for want of "y". What it read is given back, so
  // the end is 6, the start of that "x".
  EXPECT_EQ(r.end, 6);
}

// An item that succeeds without consuming would repeat for ever.
TEST(Combinators, RepetitionsEndOnItemsThatConsumeNothing) {
  const auto maybeDigits = util::RegexP("[0-9]*");
  // The first item takes "12" and the space, up to 3. At "x" the pattern matches nothing, and that
  // empty match ends the loop without being added to the list.
  const auto many = util::RepeatP(maybeDigits).ParsePartial("12 x");
  EXPECT_EQ(many.err, nullptr);
  EXPECT_EQ(many.value, (Words{"12"}));
  EXPECT_EQ(many.end, 3);

  const auto until = util::RepeatUntilP(maybeDigits, ")").ParsePartial("1 x)");
  // The item succeeds emptily at "x", so there is no item failure to report and the missing
  // terminator is named instead.
  EXPECT_EQ(message(until.err), "expect \")\" at position [2]");

  const auto list = util::ListP("", true, maybeDigits).ParsePartial("1 x");
  EXPECT_EQ(list.err, nullptr);
  EXPECT_EQ(list.value, (Words{"1"}));
}

TEST(Combinators, RepeatUntilPTriesTheTerminatorFirst) {
  const auto operands = util::RepeatUntilP(letter, ")");
  EXPECT_EQ(operands.ParseToEOF("a b)").value, (Words{"a", "b"}));
  // At the end of the text the missing terminator is reported, but where other text stands, as in
  // "a 1)" below, it is the item's failure.
  EXPECT_EQ(message(operands.ParseToEOF("a b").err), "expect \")\" at position [3]");
  EXPECT_EQ(operands.ParseToEOF(")").value, Words{});
  EXPECT_EQ(message(operands.ParseToEOF("a 1)").err), "expect pattern(\"[a-z]\") at position [2]");
  // The terminator ends the list even where an item could start.
  EXPECT_EQ(util::RepeatUntilP(letter, "e").ParseToEOF("a e").value, Words{"a"});
}

TEST(Combinators, ListP) {
  const auto required = util::ListP(",", true, letter);
  const auto optional = util::ListP(",", false, letter);
  EXPECT_EQ(message(required.ParseToEOF("1").err), "expect pattern(\"[a-z]\") at position [0]");
  auto in = CreateParserInput("1");
  const auto empty = optional.Parse(in);
  EXPECT_EQ(empty.err, nullptr);
  EXPECT_TRUE(empty.value.empty());
  // With false, a missing first item is an empty list and nothing is consumed, while with true the
  // same text fails.
  EXPECT_EQ(in.Pos(), 0);

  EXPECT_EQ(required.ParseToEOF("a , b").value, (Words{"a", "b"}));
  const auto spaced = required.ParsePartial("a b");
  EXPECT_EQ(spaced.value, Words{"a"});
  EXPECT_EQ(spaced.end, 2);
  // A trailing separator stays consumed.
  const auto trailing = required.ParsePartial("a, b, ");
  EXPECT_EQ(trailing.value, (Words{"a", "b"}));
  // The separator is consumed before the next item is tried, and it is not given back when that
  // item is missing: the end is 6, the whole text.
  EXPECT_EQ(trailing.end, 6);
  EXPECT_EQ(required.ParseToEOF("a,b,").err, nullptr);
  EXPECT_EQ(util::ListP("", true, letter).ParseToEOF("a b c").value, (Words{"a", "b", "c"}));
}

// A small grammar in the style of the pattern texts: sums of products of
// numbers and parenthesised groups, the group committed after "(".
util::Parser<int> expression() {
  // Ties the recursive knot: the group is built before the sum it contains, so it reaches the sum
  // through this shared object, which is filled in last.
  struct Grammar {
    util::Parser<int> sum;
  };
  auto g = std::make_shared<Grammar>();
  const auto number = util::MapRegexP("[0-9]+", [](std::string_view s) {
    return Result<int>{std::stoi(std::string(s)), nullptr};
  });
  // The group ends up inside g->sum, so a shared pointer here would make the grammar own itself
  // and never be freed. A weak one can be locked without a check because the root parser holds the
  // grammar during a parse.
  const auto group = util::ComposeP(
      [weak = std::weak_ptr<Grammar>(g)](ParserInput& in, bool& commit) -> Result<int> {
        if (!in.MatchString("(")) return {0, in.Expect("\"(\"")};
        commit = true;
        auto inner = weak.lock()->sum.Parse(in);
        if (inner.err) return inner;
        if (!in.MatchString(")")) return {0, in.Expect("\")\"")};
        return inner;
      });
  const auto factor = util::ChoiceP(number, group);
  // The list requires at least one factor, so the starting 1 is never returned for an empty
  // product.
  const auto product = util::MapP(util::ListP("*", true, factor), [](std::vector<int> fs) {
    int p = 1;
    for (int f : fs) p *= f;
    return Result<int>{p, nullptr};
  });
  g->sum = util::MapP(util::ListP("+", true, product), [](std::vector<int> ts) {
    int s = 0;
    for (int t : ts) s += t;
    return Result<int>{s, nullptr};
  });
  // The grammar lives as long as its root parser.
  return util::CustomP([g](ParserInput& in) { return g->sum.Parse(in); });
}

TEST(Combinators, ErrorSelectionInAGrammar) {
  const auto e = expression();
  EXPECT_EQ(e.ParseToEOF("2 * (3 + 4) + 1").value, 15);
  // A committed group at the head of the list fails the parse with its own
  // message; after a separator the list's repetition swallows it.
  EXPECT_EQ(message(e.ParseToEOF("(3 + 4").err), "expect \")\" at position [6]");
  EXPECT_EQ(message(e.ParseToEOF("(3 x)").err), "expect \")\" at position [3]");
  // "2 * " is consumed up to 4. The group then commits and fails for want of ")", which only ends
  // the list, so the complaint is about the text left at 4.
  EXPECT_EQ(message(e.ParseToEOF("2 * (3 + 4").err), "expect EOF at position [4]");
  EXPECT_EQ(message(e.ParseToEOF(") 1").err), "stuck at position [0]");
  // Inside the group "3 + " is read as a sum of 3 alone, then ")" closes it: 2 * 3 = 6.
  EXPECT_EQ(e.ParseToEOF("2 * (3 + )").value, 6) << "a trailing separator is consumed";
  EXPECT_EQ(message(e.ParseToEOF("2 * )").err), "expect EOF at position [4]");
  EXPECT_EQ(message(e.ParseToEOF("2 3").err), "expect EOF at position [2]");
}

}  // namespace
