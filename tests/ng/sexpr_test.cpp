/*
 * Exercises the text form of expressions in both directions, and the declarations that fill a
 * SymbolConfig. Reading parses the text, appends nodes to the memory m and registers names and
 * quantities in a scope; printing looks those names up again through the symbol table. A failed
 * read carries a message and the offset where it applies. The default mode accepts expressions
 * that the stricter Input mode refuses, so several tests run the same text through both. The
 * declaration tests at the end need only a configuration, not the engine fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/symbol_code.h"
#include "ng/units/unit.h"

namespace ng {
namespace {

// Adds a reader in the default mode over the fixture's memory and temporary scope. Each call makes
// a new SexprReader, but the nodes and names it produces stay in m and tmp for the rest of the
// test.
class Sexprs : public testing::EngineTest {
 protected:
  SexprResult<Expr> read(std::string_view text) { return SexprReader(m, tmp).Read(text); }
};

TEST_F(Sexprs, PrintedFormsReadBackAsThemselves) {
  // The entries are already in the printer's own spelling, so equality with the input tests reader
  // and printer together. Quotes keep the user name "e" apart from the constant e, and "x_1"_2 is
  // a name with an underscore plus one subscript.
  const char* const texts[] = {
      "0",
      "-2147483647",
      "x",
      "x_1",
      "x_1234",
      "e",
      "i",
      "pi",
      "#-50",
      "#7",
      "#536870913",
      "\"e\"",
      "\"x_1\"_2",
      "\"a b\"",
      "\"q\\\"\\\\\"",
      "α_0",
      "(Add x (Mul 2 y))",
      "(Pow x (Div 1 2))",
      "(Mat [a b c] [d e f])",
      "(Mat [a] [b])",
      "(SymN1 f x)",
      "(SymN4 g a b c d)",
      "(FuncName f)",
      "(Int4 x 0 1 (Pow x 2))",
      "(DotVxl x y z (Mat [a] [b] [c]) F)",
      "(Lim2r t (Div 1 t))",
      "(MatMul A B A)",
      "1.5",
      "-0.0025",
      "5.0",
      "1234.5",
      "6.6743e-11",
      "1.0e21",
      "(Qty 9.80665 s^-2 m)",  // units in the unit list's order
      "(Qty 2.0 m^3/2 kg^-1/2)",
      "(Mul 2.5 (Qty 1.0 km))",
  };
  for (const char* text : texts) {
    const SexprResult<Expr> r = read(text);
    ASSERT_TRUE(r.Ok()) << text << ": " << r.Error.Text();
    EXPECT_EQ(Show(*r.Value), text);
  }
}

TEST_F(Sexprs, AtomsMeanWhatTheGrammarSays) {
  EXPECT_EQ(X("5"), Expr::Integer(5));
  EXPECT_EQ(X("-7"), Expr::Integer(-7));
  EXPECT_EQ(X("pi"), Expr::Symbol(kSymPi));
  EXPECT_EQ(X("#-110"), Expr::Symbol(-110));
  const Expr x12 = X("x_12");
  const DecodedSymbol d = SymbolDecode(x12.Value);
  EXPECT_EQ(symbols.strMap().at(d.Name), "x");
  EXPECT_EQ(subscriptCode(x12.Value), 32);  // first subscript least significant
  EXPECT_EQ(X("x").Value, SymbolEncode(d.Name, {}));
  // Bare pi means the constant, so only the quoted spelling can reach a user symbol of that name.
  EXPECT_NE(X("\"pi\"").Value, kSymPi);  // a user name
  EXPECT_EQ(X("x!"), X("x").WithFlags(kFlagSimplified));
  EXPECT_EQ(X("3!").Flags, kFlagSimplified);
  EXPECT_EQ(X("(Sin! x)").Flags, kFlagSimplified);
  // The marks for simplified nodes are printed on request only; the default output drops them, and
  // reading that output back loses the flags.
  EXPECT_EQ(Show(X("(Mul! 2 x!)"), {.Flags = true}), "(Mul! 2 x!)");
  EXPECT_EQ(Show(X("(Mul! 2 x!)")), "(Mul 2 x)");
  // An underscore with no digits after it starts no subscript and remains part of the name.
  EXPECT_EQ(Show(X("x_")), "x_");
  EXPECT_EQ(Show(X("  ; a comment\n (Sin ; inside\n x) ")), "(Sin x)");
  // Nodes are raw: written order kept.
  EXPECT_EQ(Show(X("(Add y x 0)")), "(Add y x 0)");
  // SymN leaves the arity to the reader, which picks the kind from the number of arguments: x and
  // y give SymN2.
  EXPECT_EQ(Show(X("(SymN f x y)")), "(SymN2 f x y)");
  // Decimals and Qty forms become quantity symbols of the scope.
  const Expr g = X("(Qty 6.67430e-11 N m^2 kg^-2)");
  ASSERT_TRUE(IsQuantitySymbol(g.Value));
  const Quantity& q = tmp.GetQty(g.Value);
  // The digits are kept as written, including the last zero: 6.67430e-11 is 667430 times 10^-16.
  // Dropping that zero would lose the written precision.
  EXPECT_EQ(q.Value.X.String(), "+667430E-16");
  EXPECT_TRUE(UnitIdentical(q.Unit, unit3("N", 1, "m", 2, "kg", -2)));
  // A decimal point or an exponent makes a number a quantity with the empty unit, so 2e3 is not
  // the integer 2000. For the same reason (Qty 5) prints as 5.0, since a bare 5 would read back as
  // an integer.
  EXPECT_TRUE(UnitIdentical(tmp.GetQty(X("2e3").Value).Unit, EmptyUnit()));
  EXPECT_TRUE(UnitIdentical(tmp.GetQty(X("(Qty 5)").Value).Unit, EmptyUnit()));
  EXPECT_EQ(Show(X("(Qty 5)")), "5.0");
  EXPECT_EQ(Show(X("(Qty! 1.5 m)"), {.Flags = true}), "(Qty! 1.5 m)");
  EXPECT_EQ(Show(X("1.5!"), {.Flags = true}), "1.5!");
  // A quantity the table cannot write back stays a raw code.
  const std::int32_t complex = tmp.AddQty(Quantity{df::I, EmptyUnit()});
  EXPECT_EQ(Show(Expr::Symbol(complex)), "#" + std::to_string(complex));
  const std::int32_t absent = tmp.AddQty(Quantity{df::One().Complex(), std::nullopt});
  EXPECT_EQ(Show(Expr::Symbol(absent)), "#" + std::to_string(absent));
}

TEST_F(Sexprs, UnreadableInputGivesAnError) {
  struct Case {
    const char* text;
    std::int32_t offset;
    const char* message;
  };
  // The offset points at the piece to blame: the opening bracket of an unclosed list, the kind
  // name for a wrong operand count, or the token itself. In "(Qty 1 m s m)" it is 11, the second
  // m. Integers stop at 2147483647 in both directions, so negating one cannot overflow 32 bits,
  // and a decimal with 35 digits is refused and not rounded.
  const Case cases[] = {
      {"", 0, "no expression"},
      {"x y", 2, "more than one expression"},
      {"(Add x", 0, "missing \")\""},
      {"(Add x]", 6, "\"]\" where \")\" was expected"},
      {")", 0, "unexpected \")\""},
      {"()", 0, "empty list"},
      {"(Foo x)", 1, "unknown kind \"Foo\""},
      {"(\"Add\" x y)", 1, "expected a kind name"},
      {"(Sin x y)", 1, "Sin takes 1 operand, not 2"},
      {"(Int4 x 0 1)", 1, "Int4 takes 4 operands, not 3"},
      {"(Add x)", 1, "Add needs at least two operands"},
      {"(MatMul A)", 1, "MatMul needs at least two operands"},
      {"(Integer 5)", 1, "integers and symbols are written as atoms"},
      {"(SymN f)", 1, "a function symbol takes 1 to 4 arguments"},
      {"(SymN f a b c d e)", 1, "a function symbol takes 1 to 4 arguments"},
      {"(SymN2 f a)", 1, "SymN2 takes 2 arguments"},
      {"(SymN 5 a)", 6, "expected a function name"},
      {"(SymN x_1 a)", 6, "expected a function name"},
      {"(FuncName)", 1, "FuncName takes one name"},
      {"(Mat a b)", 5, "Mat takes bracketed rows"},
      {"(Mat [a])", 1, "Mat needs at least two elements"},
      {"(Mat [a b] [c])", 11, "rows of different lengths"},
      {"(Mat [])", 5, "empty row"},
      {"(Mat [a b c d e f g h i j k])", 1, "a matrix has at most 10 rows and 10 columns"},
      {"[a b]", 0, "a bracketed row outside Mat"},
      {"(Add [a] b)", 5, "a bracketed row outside Mat"},
      {"2147483648", 0, "integer out of range: 2147483648"},
      {"-2147483648", 0, "integer out of range: -2147483648"},
      {"1.5x", 0, "unreadable number \"1.5x\""},
      {"#0", 0, "a symbol code is a non-zero 32-bit integer"},
      {"#x", 0, "a symbol code is a non-zero 32-bit integer"},
      {"x_12345", 0, "more than four subscripts"},
      {"_1", 0, "empty name"},
      {"\"\"", 0, "empty name"},
      {"\"x\"_a", 0, "unreadable suffix \"_a\""},
      {"\"x", 0, "missing closing quote"},
      {"\"x\\n\"", 2, "unknown escape"},
      {"!", 0, "unreadable atom \"!\""},
      {"+5", 0, "unreadable number \"+5\""},
      {"1.5.5", 0, "unreadable number \"1.5.5\""},
      {"1e99999", 0, "unreadable number \"1e99999\""},
      {"0.12345678901234567890123456789012345", 0,
       "unreadable number \"0.12345678901234567890123456789012345\""},
      {"(Qty)", 1, "Qty takes a number and named units"},
      {"(Qty x m)", 5, "unreadable number \"x\""},
      {"(Qty 1 parsec)", 7, "expected a named unit with an optional exponent"},
      {"(Qty 1 μm)", 7, "expected a named unit with an optional exponent"},
      {"(Qty 1 m^0)", 7, "a zero exponent"},
      {"(Qty 1 m s m)", 11, "a repeated unit"},
      {"(Qty 1 m^1/0)", 7, "expected a named unit with an optional exponent"},
  };
  for (const Case& c : cases) {
    const SexprResult<Expr> r = read(c.text);
    ASSERT_FALSE(r.Ok()) << c.text;
    EXPECT_EQ(r.Error.Message, c.message) << c.text;
    EXPECT_EQ(r.Error.Offset, c.offset) << c.text;
  }
  EXPECT_EQ(read("(Sin x y)").Error.Text(), "at 1: Sin takes 1 operand, not 2");
}

TEST_F(Sexprs, DeepAndWideInputIsRefusedNotCrashed) {
  // The nesting limit gives an ordinary error result, even at 5000 levels with the brackets
  // balanced. The last part checks that 999 lists around x are still read.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "(Sin ";
  deep += "x";
  for (int i = 0; i < 5000; ++i) deep += ")";
  const SexprResult<Expr> r = read(deep);
  ASSERT_FALSE(r.Ok());
  EXPECT_EQ(r.Error.Message, "nesting deeper than 1000");

  std::string wide = "(Add";
  // 32768 operands are one more than a node can hold.
  for (int i = 0; i < 32768; ++i) wide += " x";
  wide += ")";
  EXPECT_EQ(read(wide).Error.Message, "Add has more than 32767 operands");

  std::string fine;
  for (int i = 0; i < 999; ++i) fine += "(Sin ";
  fine += "x";
  for (int i = 0; i < 999; ++i) fine += ")";
  EXPECT_TRUE(read(fine).Ok());
}

TEST_F(Sexprs, InputRefusesWhatNoCompiledLineHolds) {
  const auto input = [this](const std::string& text) {
    return SexprReader(m, tmp, SexprSource::Input).Read(text);
  };
  // Reading x and 1.5 first puts both symbols into the tables. Without that step their codes would
  // be unknown, and Input mode would refuse the "#" forms below.
  const std::string x = std::to_string(X("x").Value);
  const std::string quantity = std::to_string(X("1.5").Value);
  // A name in a binding position may also be a function symbol, as in the Diff entry, and the
  // third operand of Patom may be another Patom that ends in a name.
  for (const std::string& text :
       {std::string("(Sum k 1 n k)"), std::string("(Diff (SymN1 x 1) 1 y)"),
        std::string("(Patom u 1 (Patom v 1 w))"), std::string("(Vxl x y z f)"),
        std::string("#-2"), "#" + x, "#" + quantity}) {
    const SexprResult<Expr> r = input(text);
    EXPECT_TRUE(r.Ok()) << text << ": " << r.Error.Text();
  }
  struct Case {
    const char* text;
    const char* error;
  };
  // Input mode wants a name where an operator binds or refers to a variable; numbers, quantities,
  // sums and even the constant pi do not count. A "#" code must belong to a known symbol, so #-50
  // fails here although the default mode takes it.
  const Case refused[] = {
      {"(Lim2 1 2)", "at 6: operand 1 of Lim2 is not a name: 1"},
      {"(Int4 pi 0 1 pi)", "at 6: operand 1 of Int4 is not a name: pi"},
      {"(Sum 1.5 1 2 x)", "at 5: operand 1 of Sum is not a name: 1.5"},
      {"(Vxl x (Add y 1) z f)", "at 7: operand 2 of Vxl is not a name: (Add y 1)"},
      {"(Patom u 1 (Sin v))", "at 11: operand 3 of Patom is not a name: (Sin v)"},
      {"(Sin (FuncName f))", "at 6: a function name stands only at the head of SymN"},
      {"#-50", "at 0: no symbol has the code #-50"},
      {"#7", "at 0: no symbol has the code #7"},
      {"#536870999", "at 0: no symbol has the code #536870999"},
      {"#1073758207", "at 0: no symbol has the code #1073758207"},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(input(c.text).Error.Text(), c.error) << c.text;
    // Engine tables keep what they write.
    EXPECT_TRUE(read(c.text).Ok()) << c.text;
  }
}

TEST_F(Sexprs, NamesAreRegisteredInTheScope) {
  X("(Add x y)");
  // scpMap lists the scopes that use a name. Reading x through a second scope adds that scope to
  // the same entry.
  EXPECT_TRUE(symbols.scpMap().at(symbols.Find("x")).contains(&tmp));
  Scope other(symbols);
  SexprReader reader(m, other);
  ASSERT_TRUE(reader.Read("x").Ok());
  EXPECT_TRUE(symbols.scpMap().at(symbols.Find("x")).contains(&other));
  // Only x and y have entries: the second read of x found the existing name and added none.
  EXPECT_EQ(symbols.valMap().size(), 2u);
}

TEST_F(Sexprs, PrintingWithoutNames) {
  const Expr x = X("(Add x (SymN f y))");
  // Without a symbol table the printer writes the function name as a code too, and the reader
  // accepts such a code at the head of SymN1.
  const std::string text = PrintExpr(m, nullptr, x);
  EXPECT_EQ(text, "(Add #" + std::to_string(Code("x")) + " (SymN1 #" +
                      std::to_string(symbols.Find("f")) + " #" + std::to_string(Code("y")) + "))");
  // The raw codes read back to the same expression.
  EXPECT_EQ(Show(X(text)), "(Add x (SymN1 f y))");
  // An invalid subscript code is written raw, not decoded.
  EXPECT_EQ(Show(Expr::Symbol(0x40004000 | 12000)), "#" + std::to_string(0x40004000 | 12000));
}

TEST(SexprDeclarations, FillTheConfiguration) {
  SymbolConfig c;
  // The returned value is an error if there is one, so an empty result means success and c then
  // holds the declared values.
  const auto error = ReadDeclarations(R"(
      (MatrixPrefix "M")
      (Dimension v L T^-1)
      (Dimension w_00 M^1/2 Θ Th^2)
      (Depends x y z_0)
      (Depends "odd name"_0)
      (Range n_0 integer+)
      (Range A (Matrix real 2 3))
      (Range q 0x23)
      (DefaultRange complex)
      (DefaultMatrixRange (Matrix complex 3 3)))",
                                      c);
  ASSERT_FALSE(error) << error->Text();
  EXPECT_EQ(c.MatrixPrefix, "M");
  EXPECT_EQ(c.DimensionPreset.at(SymbolKey{"v", 0}), dim2(kBaseLength, 1, kBaseTime, -1));
  // The second part of a key counts the subscripts: w_00 has 2, z_0 has 1 and plain v has 0. The
  // exponent of M is kept as the exact fraction 1/2.
  EXPECT_EQ(c.DimensionPreset.at(SymbolKey{"w", 2}).PowerOf(kBaseMass), F(1, 2));
  // Θ and Th name the same base. The later entry replaces the earlier one, so the power is 2 and
  // not the sum 3.
  EXPECT_EQ(c.DimensionPreset.at(SymbolKey{"w", 2}).PowerOf(kBaseTemperature), IntF(2));
  EXPECT_EQ(c.DependencyPreset.at(SymbolKey{"x", 0}), (std::vector<SymbolKey>{{"y", 0}, {"z", 1}}));
  // A declaration that lists no dependencies still creates an entry, with an empty list, so
  // "depends on nothing" differs from "not declared".
  EXPECT_TRUE(c.DependencyPreset.at(SymbolKey{"odd name", 1}).empty());
  EXPECT_EQ(c.RangePreset.at(SymbolKey{"n", 1}), kRangePositiveInteger);
  EXPECT_EQ(c.RangePreset.at(SymbolKey{"A", 0}), Matrix(kRangeReal, 2, 3));
  // A range can also be given by its numeric code: 0x23 = 35 is the real code 3 with the minus bit
  // 32.
  EXPECT_EQ(c.RangePreset.at(SymbolKey{"q", 0}), kRangeNegativeReal);
  EXPECT_EQ(c.DefaultRange, kRangeComplex);
  EXPECT_EQ(c.DefaultMatrixRange, Matrix(kRangeComplex, 3, 3));
}

TEST(SexprDeclarations, RefuseWhatTheyCannotRead) {
  // One message serves the different ways a range can fail, so the cases below share it.
  const char* const kRange =
      "expected a range (complex, real, integer, real+, ..., (Matrix real 2 3) or 0x13)";
  struct Case {
    const char* text;
    const char* message;
  };
  // Syntax errors from the reader arrive unchanged, as with the missing bracket. Matrix ranges
  // need positive sizes and a scalar element, and 0x12345 is refused because a range code has 16
  // bits.
  const Case cases[] = {
      {"(MatrixPrefix M)", "MatrixPrefix takes one quoted text"},
      {"(Dimension)", "Dimension takes a symbol key"},
      {"(Dimension 5 L)", "expected a symbol key (a name with up to four subscripts)"},
      {"(Dimension x_12345 L)", "expected a symbol key (a name with up to four subscripts)"},
      {"(Dimension v Q)", "expected a base (L M T I Θ N J) with an optional exponent"},
      {"(Dimension v L^1/0)", "expected a base (L M T I Θ N J) with an optional exponent"},
      {"(Depends x (Sin y))", "expected a symbol key (a name with up to four subscripts)"},
      {"(Add x y)", "not a declaration"},
      {"(Depends x", "missing \")\""},
      {"(Range x)", kRange},
      {"(Range x reals)", kRange},
      {"(Range x (Matrix real 0 3))", kRange},
      {"(Range x (Matrix (Matrix real 2 2) 2 2))", kRange},
      {"(Range x 0x12345)", kRange},
      {"(DefaultRange)", kRange},
  };
  for (const Case& c : cases) {
    // A new configuration for each case keeps anything an earlier text may have stored out of the
    // next one.
    SymbolConfig config;
    const auto error = ReadDeclarations(c.text, config);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->Message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace ng
