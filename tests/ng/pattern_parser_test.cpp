/*
 * Runs fixed texts through the pattern string parser and compares the outcome with tables of
 * printed expressions or error messages. A failed parse is folded into the same string form as a
 * successful one, so one table can hold both kinds of result. Whether an error is final is read by
 * a second parse of the same text. Misuse is tested apart from bad syntax, because it panics
 * instead of returning an error.
 */
#include "ng/special_values/pattern_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "support/expect_panic.h"
#include "util/parser_error.h"

namespace ng::testing {
namespace {

class PatternParserTest : public EngineTest {
 protected:
  // The printed form of the parsed text, or "fails: <message>".
  std::string Parsed(std::string_view text) {
    const util::Result<Expr> r = parser.ParseToEOF(text);
    // The error is checked first, so the value of a failed parse is never printed.
    if (r.err) return "fails: " + r.err->Error();
    return Show(r.value);
  }
  bool Vital(std::string_view text) {
    const util::Result<Expr> r = parser.ParseToEOF(text);
    // The cast gives null for a missing error as well as for one of another type, so false does
    // not prove that the parse failed. The table test therefore checks the message too.
    const auto e = std::dynamic_pointer_cast<const util::ParserError>(r.err);
    return e != nullptr && e->Vital;
  }

  // The base class is constructed before this initializer runs, so ctx is ready for use here.
  util::Parser<Expr> parser = createPatternStringParser(ctx);
};

TEST_F(PatternParserTest, BuildsTheGrammarsExpressions) {
  struct Case {
    const char* text;
    const char* parsed;
  };
  // a to j are the symbols -110 to -119, x the placeholder -100.
  const Case cases[] = {
      {"a", "#-110"},
      {"j", "#-119"},
      {"x", "#-100"},
      {"12", "12"},
      {"2147483647", "2147483647"},
      {"sqrt(3)", "(Pow 3 (Div 1 2))"},
      {"sin(x)", "(Sin #-100)"},
      {"cos(b)", "(Cos #-111)"},
      {"log(x)", "(Log e #-100)"},
      {"exp(2)", "(Pow e 2)"},
      {"2^a", "(Pow 2 #-110)"},
      {"(a)", "#-110"},
      // Products and sums are canonical: sorted, integer ones dropped.
      {"a sqrt(3)/2", "(Div (Mul #-110 (Pow 3 (Div 1 2))) 2)"},
      {"a 1/2", "(Div #-110 2)"},
      {"a 2 + b sqrt(3)", "(Add (Mul 2 #-110) (Mul #-111 (Pow 3 (Div 1 2))))"},
      {"b + a", "(Add #-111 #-110)"},
      {"a + b", "(Add #-111 #-110)"},
      {"(a sqrt(6) + b sqrt(2)) / 4",
       "(Div (Add (Mul #-111 (Pow 2 (Div 1 2))) (Mul #-110 (Pow 6 (Div 1 2)))) 4)"},
      {" ( a\tsqrt( 6 )\n+ b sqrt(2) ) / 4 \r\n",
       "(Div (Add (Mul #-111 (Pow 2 (Div 1 2))) (Mul #-110 (Pow 6 (Div 1 2)))) 4)"},
      // A quotient over 1 is its numerator.
      {"a/1", "#-110"},
      // A name without a well-formed call is read as constants: "e(2)" is
      // the constant e times 2.
      {"exp(2", "fails: expect EOF at position [2]"},
      {"e(2)", "(Mul 2 #-114)"},
      {"cos", "fails: expect EOF at position [1]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.text), c.parsed) << c.text;
}

TEST_F(PatternParserTest, MalformedTextsFail) {
  struct Case {
    const char* text;
    const char* message;
    bool vital;
  };
  // The table keeps raw pointers into this string, so it must be a named object that outlives the
  // cases.
  const std::string empty = std::string("error at position [0]: ") + kPatternEmptyProduct;
  const Case cases[] = {
      // Settled constructs fail for good.
      {"(a", "expect \")\" at position [2]", true},
      {"a +", "error at position [3]: unable to proceed: empty or invalid", true},
      {"a/", "error at position [2]: unable to proceed: empty or invalid", true},
      {"2^", "stuck at position [2]", true},
      {"sqrt(2^)", "stuck at position [7]", true},
      // Nothing that an atom can start with.
      {"", empty.c_str(), false},
      {"0", empty.c_str(), false},
      {"k", empty.c_str(), false},
      {"-a", empty.c_str(), false},
      {"a - b", "expect EOF at position [2]", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parsed(c.text), std::string("fails: ") + c.message) << c.text;
    EXPECT_EQ(Vital(c.text), c.vital) << c.text;
  }
}

TEST_F(PatternParserTest, ProgrammingErrors) {
  // One above the largest 32-bit integer: 2147483647 still parses in the first test, and this
  // panics.
  EXPECT_PANIC(parser.ParseToEOF("2147483648"), "invalid argument");
  EXPECT_PANIC(patternConstant('k'), "invalid argument");
  // Constants count down from -110, so c is symbol -112 and has index 2. Symbol -109 lies just
  // outside the range, and the integer -110 shares a's number without being a symbol; both give
  // -1.
  EXPECT_EQ(patternConstantIndex(patternConstant('c')), 2);
  EXPECT_EQ(patternConstantIndex(Expr::Symbol(-109)), -1);
  EXPECT_EQ(patternConstantIndex(Expr::Integer(-110)), -1);
}

}  // namespace
}  // namespace ng::testing
