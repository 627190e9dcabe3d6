/*
 * Pins down the contracts of small value helpers: UTF-8 decoding and cutting, character counting,
 * splitting, prefix and suffix matching, integer parsing, packed versions, checked arithmetic,
 * optional values and hashable pairs. The larger tests walk a table of cases and stream the input
 * into the failure message, so that a failing row can be told from its neighbours. The tests share
 * no state and may run in any order. Broken preconditions are expected to panic, while bad text is
 * expected to come back as a flag, an error or a replacement character.
 */
#include "util/text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "support/expect_panic.h"
#include "util/maybe.h"
#include "util/numbers.h"
#include "util/pair.h"
#include "util/utf8.h"
#include "util/version.h"

namespace {

using namespace std::string_literals;
using std::string_view;

// A bad sequence has width 1 however many bytes its lead byte promises, so a decoding loop steps
// over one byte and tries again: the overlong C0 AF is one bad byte, then AF is met as a stray
// continuation byte. The width is also what separates a genuine U+FFFD (3) from a decoding error
// (1), since the character is the same.
TEST(Utf8, InvalidBytesDecodeAsReplacementOfWidthOne) {
  struct Case {
    std::string text;
    char32_t c;
    std::size_t width;
  } cases[] = {
      {"a", U'a', 1},
      {"\xCE\xB1", U'α', 2},
      {"\xE2\x88\x87", U'∇', 3},
      {"\xF0\x9D\x90\x80", U'\U0001D400', 4},
      {"\xEF\xBF\xBD", 0xFFFD, 3},      // a genuine U+FFFD
      {"\x80", 0xFFFD, 1},              // stray continuation byte
      {"\xCE", 0xFFFD, 1},              // truncated
      {"\xC0\xAF", 0xFFFD, 1},          // overlong
      {"\xED\xA0\x80", 0xFFFD, 1},      // surrogate
      {"\xF4\x90\x80\x80", 0xFFFD, 1},  // above U+10FFFF
      {"\xFF", 0xFFFD, 1},
  };
  for (const auto& c : cases) {
    const util::Decoded d = util::DecodeUtf8(c.text);
    EXPECT_EQ(d.c, c.c) << c.text;
    EXPECT_EQ(d.width, c.width) << c.text;
  }
  // Width 0 sets empty input apart from a bad byte; a loop that advances by the width makes no
  // progress here and has to test for the end itself.
  EXPECT_EQ(util::DecodeUtf8("").width, 0u);
  // The encoded U+FFFD in this text is valid, so a check that looked only for the replacement
  // character would wrongly refuse it.
  EXPECT_TRUE(util::ValidUtf8("αβ∇\xEF\xBF\xBD"));
  EXPECT_FALSE(util::ValidUtf8("ab\xFF"));
}

TEST(Utf8, CutNeverSplitsACharacter) {
  // Each of these Greek letters takes two bytes: a limit of 3 falls inside β and backs up to 2,
  // while 4 falls on a boundary and keeps both.
  EXPECT_EQ(util::CutUtf8("αβγ", 3), "α");
  EXPECT_EQ(util::CutUtf8("αβγ", 4), "αβ");
  EXPECT_EQ(util::CutUtf8("a∇", 3), "a");
  // A limit beyond the end returns the whole text.
  EXPECT_EQ(util::CutUtf8("abc", 5), "abc");
  EXPECT_EQ(util::CutUtf8("∇", 0), "");
}

// Counting characters, not bytes: "αβ" is two characters even though no
// character starts at byte 1.
TEST(Text, CharCountsCharactersOfEveryWidth) {
  struct Case {
    string_view s;
    char32_t c;
    bool one;
  } cases[] = {
      {"", 0xFFFD, true},
      {"x", U'x', true},
      {"α", U'α', true},
      {"∇", U'∇', true},
      {"xy", 0xFFFD, false},
      {"αβ", 0xFFFD, false},
      {"αx", 0xFFFD, false},
      {"∇x", 0xFFFD, false},
      {"\xFF", 0xFFFD, true},
      {"\xFF"
       "a",
       0xFFFD, false},
  };
  for (const auto& c : cases) {
    const auto [ch, ok] = util::Char(c.s);
    EXPECT_EQ(ch, c.c) << c.s;
    // The empty string is the one case where the two answers differ: OneChar accepts it, Char
    // reports false. A lone bad byte still counts as one character, so its U+FFFD comes with true.
    EXPECT_EQ(ok, c.one && !c.s.empty()) << c.s;
    EXPECT_EQ(util::OneChar(c.s), c.one) << c.s;
    EXPECT_EQ(util::MultiChar(c.s), !c.one) << c.s;
  }
  // What follows the first character is ignored, whereas Char gives U+FFFD and false for the same
  // text.
  EXPECT_EQ(util::FirstChar("αβ"), std::make_pair(U'α', true));
  EXPECT_EQ(util::FirstChar(""), std::make_pair(char32_t{0xFFFD}, false));
}

TEST(Text, AsciiAndRepeat) {
  EXPECT_TRUE(util::ASCII(""));
  EXPECT_TRUE(util::ASCII("x'_1\x7F"));
  EXPECT_FALSE(util::ASCII("xα"));
  EXPECT_EQ(util::Repeat(U'′', 3), "′′′");
  EXPECT_EQ(util::Repeat(U'a', 0), "");
  // A negative count is treated as zero, not as an error.
  EXPECT_EQ(util::Repeat(U'a', -2), "");
}

TEST(Text, SplitToFillsOnlyTheOutputsThereAre) {
  std::array<string_view, 1> one{"keep"};
  util::SplitTo(one, "a,b,c", ",");
  EXPECT_EQ(one[0], "a") << "surplus parts are dropped, not joined";

  // The fourth output is preset to show that outputs without a part keep their old value; callers
  // can put defaults there.
  std::array<string_view, 4> four{"", "", "", "keep"};
  util::SplitTo(four, "a,b,c", ",");
  EXPECT_EQ(four, (std::array<string_view, 4>{"a", "b", "c", "keep"}));

  std::array<string_view, 3> chars{};
  // An empty separator splits into characters, and a bad byte becomes a part of its own with its
  // byte unchanged.
  util::SplitTo(chars, "aβ\xFF", "");
  EXPECT_EQ(chars, (std::array<string_view, 3>{"a", "β", "\xFF"}));
}

TEST(Text, Split2AndSplitList) {
  EXPECT_EQ(util::Split2("a:b:c", ":"), std::make_pair(string_view("a"), string_view("b")));
  // A missing separator and an empty second part both give an empty second view, so that view
  // alone cannot tell them apart.
  EXPECT_EQ(util::Split2("abc", ":"), std::make_pair(string_view("abc"), string_view("")));
  EXPECT_EQ(util::Split2("a::", ":"), std::make_pair(string_view("a"), string_view("")));
  EXPECT_TRUE(util::SplitList("", ",").empty()) << "not one empty part";
  // Empty parts in the middle and at the end are kept, which makes four parts here.
  EXPECT_EQ(util::SplitList("a,,b,", ","), (std::vector<string_view>{"a", "", "b", ""}));
  EXPECT_EQ(util::SplitList("ab", "::"), (std::vector<string_view>{"ab"}));
  EXPECT_EQ(util::SplitList("αβ", ""), (std::vector<string_view>{"α", "β"}));
}

TEST(Text, TrimZeros) {
  struct Case {
    std::string in, left, right;
  } cases[] = {
      {"000", "0", "0"},      {"0012", "12", "0012"}, {"", "0", "0"},
      {"1200", "1200", "12"}, {"0100", "100", "01"},
  };
  for (const auto& c : cases) {
    // The trimmers edit in place, so each needs its own copy. Text that is empty or all zeros must
    // end as "0", not as an empty string.
    std::string l = c.in, r = c.in;
    util::TrimLeftZeros(&l);
    util::TrimRightZeros(&r);
    EXPECT_EQ(l, c.left) << c.in;
    EXPECT_EQ(r, c.right) << c.in;
  }
}

// MatchStart and MatchEnd accept a text equal to the pattern; MatchPrefix and MatchSuffix want
// something left over. A full match and a failure can both have an empty rest, so callers must
// test the flag.
TEST(Text, MatchStartPrefixEndSuffix) {
  using R = std::pair<string_view, bool>;
  EXPECT_EQ(util::MatchStart("sin", "sin"), R("", true));
  EXPECT_EQ(util::MatchPrefix("sin", "sin"), R("", false));
  EXPECT_EQ(util::MatchPrefix("sinh", "sin"), R("h", true));
  EXPECT_EQ(util::MatchStart("cos", "sin"), R("", false));
  EXPECT_EQ(util::MatchEnd("prime", "prime"), R("", true));
  EXPECT_EQ(util::MatchSuffix("prime", "prime"), R("", false));
  EXPECT_EQ(util::MatchSuffix("xprime", "prime"), R("x", true));
  EXPECT_EQ(util::MatchEnd("xdot", "prime"), R("", false));
}

TEST(Text, MatchSuffixNTakesEveryTrailingCopy) {
  using R = std::tuple<string_view, string_view, bool>;
  EXPECT_EQ(util::MatchSuffixN("x''", U'\''), R("x", "''", true));
  EXPECT_EQ(util::MatchSuffixN("''", U'\''), R("", "''", true));
  EXPECT_EQ(util::MatchSuffixN("'", U'\''), R("", "", false)) << "not longer than the character";
  EXPECT_EQ(util::MatchSuffixN("x'y", U'\''), R("", "", false));
  // The prime character takes three bytes in UTF-8, so the run has to be measured in whole
  // characters: 6 of the 7 bytes here.
  EXPECT_EQ(util::MatchSuffixN("f′′", U'′'), R("f", "′′", true));
}

TEST(Text, Int64TextBothWays) {
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  // The minimum has no positive counterpart in 64 bits, so neither printing nor parsing it can go
  // through its absolute value.
  EXPECT_EQ(util::Int64String(min), "-9223372036854775808");
  struct Case {
    string_view s;
    std::int64_t v;
    string_view error;
  } cases[] = {
      {"42", 42, ""},
      {"+7", 7, ""},
      {"-0012", -12, ""},
      {"9223372036854775807", max, ""},
      {"-9223372036854775808", min, ""},
      {"9223372036854775808", 0, "parsing \"9223372036854775808\": value out of range"},
      {"-9223372036854775809", 0, "parsing \"-9223372036854775809\": value out of range"},
      {"99999999999999999999999", 0, "parsing \"99999999999999999999999\": value out of range"},
      {"", 0, "parsing \"\": invalid syntax"},
      {"-", 0, "parsing \"-\": invalid syntax"},
      {"--1", 0, "parsing \"--1\": invalid syntax"},
      {"1 ", 0, "parsing \"1 \": invalid syntax"},
      {"0x10", 0, "parsing \"0x10\": invalid syntax"},
  };
  for (const auto& c : cases) {
    const auto [v, err] = util::ParseInt64(c.s);
    EXPECT_EQ(v, c.v) << c.s;
    EXPECT_EQ(err ? err->Error() : "", c.error) << c.s;
  }
}

TEST(Version, PacksShowsAndChecksItsParts) {
  // The parts are packed in decimal as 1 * 10000 + 0 * 100 + 10, which makes comparing the numbers
  // the same as comparing the parts in order.
  EXPECT_EQ(util::Ver(1, 0, 10).v, 10010u);
  EXPECT_EQ(util::Ver(1, 0, 10).String(), "1.0-10");
  EXPECT_EQ(util::Ver(999, 99, 99).String(), "999.99-99");
  // Ver32 can hold a raw number that Ver would refuse: this one splits into 1234, 56 and 78, and
  // the first part comes out as 999, the largest that Ver accepts.
  EXPECT_EQ(util::Ver32{12345678}.Unpack(), std::make_tuple(999u, 56u, 78u));
  EXPECT_LT(util::Ver(1, 0, 10), util::Ver(1, 1, 0));
  EXPECT_PANIC(util::Ver(1000, 0, 0), "assertion failed");
  EXPECT_PANIC(util::Ver(1, 100, 0), "assertion failed");
  EXPECT_PANIC(util::Ver(1, 0, 100), "assertion failed");
  EXPECT_PANIC(util::Ver(-1, 0, 0), "assertion failed");
}

TEST(Numbers, ClampAbsMiddleSwitch) {
  EXPECT_EQ(util::Clamp(5, 0, 3), 3);
  EXPECT_EQ(util::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(util::Clamp(2, 0, 3), 2);
  EXPECT_EQ(util::ClampF(1.5, 0.0, 1.0), 1.0);
  // NaN passes through instead of being pulled to a bound.
  EXPECT_TRUE(std::isnan(util::ClampF(std::nan(""), 0.0, 1.0)));
  EXPECT_EQ(util::Abs(-7), 7);
  EXPECT_EQ(util::Abs(std::int64_t{-9}), 9);
  EXPECT_PANIC(util::Abs(std::numeric_limits<int>::min()), "invalid argument");
  // The midpoint 3.5 is rounded down.
  EXPECT_EQ(util::Middle(2, 5), 3);
  EXPECT_EQ(util::Middle(4, 4), 4);
  constexpr int big = std::numeric_limits<int>::max();
  EXPECT_EQ(util::Middle(big, big - 2), big - 1) << "no overflow";
  EXPECT_EQ(util::Switch2(true, false, "no"s, true, "yes"s), "yes");
  EXPECT_EQ(util::Switch2(1, 1, 'a', 1, 'b'), 'a') << "key1 is tested first";
  EXPECT_PANIC(util::Switch2(3, 1, "a"s, 2, "b"s), "invalid argument");
  // The range is half open: the lower bound is allowed, the upper one panics.
  util::AssertRange(0, 0, 1);
  EXPECT_PANIC(util::AssertRange(1, 0, 1), "assertion failed");
}

TEST(Maybe, AbsentByDefault) {
  const util::Maybe<int> none;
  const auto some = util::Some(4);
  EXPECT_EQ(none.Val(), std::make_pair(0, false));
  EXPECT_EQ(none.Ptr(), nullptr);
  ASSERT_NE(some.Ptr(), nullptr);
  EXPECT_EQ(*some.Ptr(), 4);
  int calls = 0;
  auto twice = [&calls](int v) {
    ++calls;
    return std::to_string(2 * v);
  };
  EXPECT_EQ(util::MapInner(some, twice), "8");
  // An absent value gives the default of the function's result type, here an empty string.
  EXPECT_EQ(util::MapInner(none, twice), "");
  EXPECT_EQ(calls, 1) << "f is not called on an absent value";
}

TEST(Pair, HashesAsAKey) {
  const auto p = util::MakePair("a"s, "b"s);
  EXPECT_EQ(p.Key(), "a");
  EXPECT_EQ(p.Value(), "b");
  EXPECT_EQ(p.Unpack(), std::make_pair("a"s, "b"s));
  const std::hash<util::Pair<std::string, std::string>> h;
  // The two halves must not be mixed symmetrically: a plain exclusive or of their hashes would
  // make these two pairs collide.
  EXPECT_NE(h(p), h(util::MakePair("b"s, "a"s)));
  EXPECT_EQ(h(p), h(util::MakePair("a"s, "b"s)));
}

}  // namespace
