/*
 * Checks the node trees that the typesetting builders return, by printing each tree as compact
 * text and comparing it with a literal. Most tests fill a table of cases and pass it to
 * expectPrints. In the notation a container's name is followed by its gap and its children in
 * brackets, an underscore is an empty node, and letters after a quoted text give its style, such
 * as i for italic. What the text cannot show, such as node identity or the type of the attached
 * content, is read from the node itself. Arguments that a builder refuses are expected to panic.
 */
#include <gtest/gtest.h>

#include <any>

#include "support/expect_panic.h"
#include "ui/typeset/node_print.h"
#include "ui/typeset/typesetting1.h"
#include "ui/typeset/typesetting2.h"

namespace {

using node_print::print;
using ui::NodeP;

// The node is built while the table is being filled, so a builder that panics does so before the
// first row is compared.
struct printCase {
  const char* name;
  NodeP node;
  const char* expected;
};

// The expectation is not fatal: a mismatch reports the name of its row and the remaining rows
// still run.
void expectPrints(const std::vector<printCase>& cases) {
  for (const printCase& c : cases) EXPECT_EQ(print(c.node), c.expected) << c.name;
}

TEST(Builders, LeavesAndNumbers) {
  expectPrints({
      {"leading zeros go", ui::NumberN("007"), "'7'"},
      {"all zeros leave one", ui::NumberN("000"), "'0'"},
      {"plain number", ui::NumberN("120"), "'120'"},
      {"message text", ui::MessageSpanN("エラー"), "\"エラー\""},
      {"ASCII key sequence", ui::KeySeqN("Ctrl+1"), "'Ctrl+1'"},
      {"key sequence with a symbol", ui::KeySeqN("⌘1"), "\"⌘1\""},
      {"placeholder", ui::PlaceholderN(), "?"},
  });
}

// In a list, each element but the last shares an inner row of gap 1.5 with its comma, so the comma
// stays close to its element while the elements stand 6 apart.
TEST(Builders, RowsAndOperators) {
  expectPrints({
      {"plus", ui::PlusN(ui::TextN("a")), "row7.5['+' 'a']"},
      {"minus sign U+2212", ui::MinusN(ui::TextN("a")), "row7.5['−' 'a']"},
      {"product gap", ui::LeftPadN(ui::TextN("a")), "row4.5[_ 'a']"},
      {"centred dot", ui::LeftDotN(ui::TextN("a")), "row4.5['⋅' 'a']"},
      {"binary product", ui::BinProdN(ui::TextN("a"), "×", ui::TextN("b")), "row3.75['a' '×' 'b']"},
      {"relation", ui::RelationN(ui::TextN("a"), "=", ui::TextN("b")), "row8.25['a' '=' 'b']"},
      {"list of three", ui::ListN({ui::TextN("a"), ui::TextN("b"), ui::TextN("c")}),
       "row6[row1.5['a' ','] row1.5['b' ','] 'c']"},
      {"list of one has no comma", ui::ListN({ui::TextN("a")}), "row6['a']"},
      {"list of none", ui::ListN({}), "row6[]"},
      {"column", ui::LeftAlignedColumnN(8, {ui::TextN("a"), ui::TextN("b")}), "col8['a' 'b']"},
  });
}

// The combining function shapes the result for two elements only: an empty list gives the empty
// node, not an empty row, and a single element comes back without a wrapper.
TEST(Builders, FlatOfOneIsTheElementItself) {
  auto combine = [](std::vector<NodeP> nodes) { return ui::RowN(1, std::move(nodes)); };
  const NodeP only = ui::TextN("x");
  // Compares the node pointers, so a copy with equal content would fail.
  EXPECT_EQ(ui::Flat01({only}, combine), only);
  EXPECT_EQ(print(ui::Flat01({}, combine)), "_");
  EXPECT_EQ(print(ui::Flat01({ui::TextN("a"), ui::TextN("b")}, combine)), "row1['a' 'b']");
}

// The second argument of the parenthesis, bracket and brace builders selects the kind of
// delimiter: 0 prints with d and 1 with g.
TEST(Builders, EnclosuresRulesAndAccents) {
  expectPrints({
      {"written parentheses", ui::ParenN(ui::TextN("a"), 0), "enc1.5[d'(' 'a' d')']"},
      {"grouping brackets", ui::BracketN(ui::TextN("a"), 1), "enc1.5[g'[' 'a' g']']"},
      {"braces", ui::BraceN(ui::TextN("a"), 1), "enc1.5[g'{' 'a' g'}']"},
      {"absolute value", ui::BarN(ui::TextN("a")), "enc1.5[| 'a' |]"},
      {"norm", ui::DoubleBarN(ui::TextN("a")), "enc1.5[|| 'a' ||]"},
      {"matrix", ui::MatrixN(2, {ui::TextN("a"), ui::TextN("b"), ui::TextN("c"), ui::TextN("d")}),
       "enc13.5[d'[' grid2,18['a' 'b' 'c' 'd'] d']']"},
      {"fraction", ui::FracN(ui::TextN("a"), ui::TextN("b")), "frac4.5['a' - 'b']"},
      {"scripts", ui::SubsuperN(ui::TextN("a"), ui::EmptyN(), ui::TextN("2")), "scr3['a' _ '2']"},
      {"square root", ui::RadicalN(ui::TextN("a"), ui::EmptyN()), "rad4.5['a' d'√' - _]"},
      {"substitution", ui::SubstN(ui::TextN("f"), ui::TextN("x")), "subst9['f' | 'x']"},
      {"overline", ui::OverlinedN(ui::TextN("z")), "ovr4.5[- 'z']"},
      {"over-dot", ui::OverdottedN(ui::TextN("˙"), ui::TextN("x")), "ovm4.5['˙' 'x']"},
  });
  const NodeP padded = ui::PaddingN({1, 2, 3, 4}, ui::TextN("a"));
  EXPECT_EQ(print(padded), "pad(1,2,3,4)0['a']");

  const NodeP custom =
      ui::CustomN([](const qt::Painter&, const ui::Node&, double, double) {}, 12, 7);
  EXPECT_EQ(print(custom), "custom(12x7)");
  // The printed form shows just the size, so this checks that the paint function is stored too.
  // The pointer form of any_cast yields null on another type instead of throwing.
  EXPECT_TRUE(std::any_cast<ui::customPaint>(&custom->contentI));
}

// The values lie just outside the accepted range on either side: 2 above it and -1 below it.
TEST(Builders, SizeFlagOtherThanZeroOrOneStops) {
  EXPECT_PANIC(ui::scaledCharN("(", 2), "invalid argument");
  EXPECT_PANIC(ui::ParenN(ui::TextN("a"), -1), "invalid argument");
}

TEST(Builders, CalculusAndVectorAnalysis) {
  // Lambdas rather than shared nodes, so each use in the table gets a newly built node.
  const auto x = [] { return ui::TextItalicN("x"); };
  const auto f = [] { return ui::TextItalicN("f"); };
  // For DiffN, the first flag chooses ∂ over d and the second the compact form, which moves the
  // function into the numerator. Otherwise the fraction is an operator standing before the
  // function, and an order is raised over the whole fraction.
  expectPrints({
      {"gradient", ui::GradN(f()), "row0['∇' 'f'i]"},
      {"Laplacian", ui::LaplaceN(f()), "row0[scr3['∇' _ '2'] 'f'i]"},
      {"curl", ui::DivCurlN(f(), "×"), "row3.75['∇' '×' 'f'i]"},
      {"directional derivative", ui::DotGradN(ui::TextItalicN("a"), f()),
       "row3.75[enc1.5[d'(' row6.75['a'i '⋅' '∇'] d')'] 'f'i]"},
      {"limit", ui::LimitN(x(), ui::TextN("0"), f()),
       "row9[lim4.5['lim' row8.25['x'i '→' '0']] 'f'i]"},
      {"integral", ui::IntegralN(ui::TextN("0"), ui::TextN("1"), f(), x()),
       "row9[int3['∫' '0' '1'] 'f'i row2.25['d' 'x'i]]"},
      {"sum sign with its parts above and below",
       ui::BigPiSigmaN("∑", ui::TextN("lo"), ui::TextN("hi"), f()),
       "row9[bigop4.5['hi' '∑' 'lo'] 'f'i]"},
      {"operator form", ui::DiffN(x(), ui::EmptyN(), f(), false, false),
       "row9[frac4.5['d' - row4.5['d' 'x'i]] 'f'i]"},
      {"order raised over the operator", ui::DiffN(x(), ui::TextN("2"), f(), true, false),
       "row9[scr3[frac4.5['∂' - row4.5['∂' 'x'i]] _ '2'] 'f'i]"},
      {"compact", ui::DiffN(x(), ui::EmptyN(), f(), false, true),
       "frac4.5[row4.5['d' 'f'i] - row4.5['d' 'x'i]]"},
  });
  // The compact form cannot be combined with an order: the same call with an empty order is the
  // last case above.
  EXPECT_PANIC(ui::DiffN(x(), ui::TextN("2"), f(), false, true), "");
}

// A prefix is split off before the suffixes: "Deltaxprime" becomes the increment sign beside an x
// that carries the prime, so the prime belongs to x alone. A prefix with nothing after it is an
// ordinary letter, which is why bare "Delta" prints as one italic glyph.
TEST(Builders, Symbols) {
  expectPrints({
      {"one letter italic", ui::symbolN("x"), "'x'i"},
      {"Greek letter of two bytes stays one italic glyph", ui::symbolN("alpha"), "'α'i"},
      {"several letters upright", ui::symbolN("ab"), "'ab'"},
      {"increment sign before an italic letter", ui::symbolN("DeltaT"), "row2.25['∆' 'T'i]"},
      {"small delta prefix", ui::symbolN("deltax"), "row2.25['ẟ' 'x'i]"},
      {"bare Delta", ui::symbolN("Delta"), "'Δ'i"},
      {"two primes in one superscript", ui::symbolN("xprimeprime"), "scr3['x'i _ '′′']"},
      {"dot accent", ui::symbolN("thetadot"), "ovm4.5['˙' 'θ'i]"},
      {"nested rules", ui::symbolN("Deltaxprime"), "row2.25['∆' scr3['x'i _ '′']]"},
      {"one-letter matrix", ui::symbolN("matrixA"), "'A'bi"},
      {"two-letter matrix", ui::symbolN("matrixAB"), "'AB'b"},
      {"Greek matrix", ui::symbolN("matrixalpha"), "'α'bi"},
      {"bare word matrix", ui::symbolN("matrix"), "'matrix'"},
      {"hbar", ui::symbolN("hbar"), "'ℏ'i"},
  });
}

// A variable whose name is also that of a function or radical gets a mark in the print, while a
// plain one like x does not. The second argument is kept beside the symbol and printed after ^.
TEST(Builders, SymbolMarks) {
  expectPrints({
      {"variable named like a function", ui::SymbolN("sin", ""), "'sin'#15~"},
      {"variable named like a radical word", ui::SymbolN("sqrt", ""), "'sqrt'#15~"},
      {"subscript of a symbol", ui::SymbolN("e", "m"), "'e'i^m"},
      {"plain", ui::SymbolN("x", ""), "'x'i"},
  });
  const NodeP n = ui::SymbolN("e", "m");
  // The reference form of any_cast throws if the content has another type, which fails the test
  // before the fields are read.
  const auto& info = std::any_cast<const ui::subscriptInfo&>(n->contentI);
  EXPECT_EQ(info.symbolName, "e");
  EXPECT_EQ(info.baseName, "m");
}

// The head becomes a script node only when a base or a power is given, with the absent one left as
// an empty node. With neither, the bare name stands in the row.
TEST(Builders, FunctionHeads) {
  expectPrints({
      {"plain head", ui::FuncN("sin", ui::EmptyN(), ui::EmptyN(), ui::TextN("x")),
       "row4.5['sin' 'x']"},
      {"power", ui::FuncN("sin", ui::EmptyN(), ui::TextN("2"), ui::TextN("x")),
       "row4.5[scr3['sin' _ '2'] 'x']"},
      {"base", ui::FuncN("log", ui::TextN("2"), ui::EmptyN(), ui::TextN("x")),
       "row4.5[scr3['log' '2' _] 'x']"},
      {"display name", ui::FuncN("Real", ui::EmptyN(), ui::EmptyN(), ui::TextN("z")),
       "row4.5['ℜ'i 'z']"},
  });
}

// Numbers are normalised before they are set: "1.50E+03" loses the trailing zero of its fraction
// and the plus sign and leading zero of its exponent, giving 1.5 × 10 to the 3. An exponent of
// zero drops the power altogether. After the number, each unit part holds a key and the numerator
// and denominator of its exponent.
TEST(Builders, Quantities) {
  expectPrints({
      {"power of ten raised", ui::QuantityN("$1.50E+03$m,1,1"),
       "row6[row3.75['1.5'n '×' scr3['10'n _ '3'n]] row2.5['m'n]]"},
      {"always a decimal point", ui::QuantityN("$12"), "'12.0'n"},
      {"trailing zeros of the fraction", ui::QuantityN("$0.50"), "'0.5'n"},
      {"negative zero without power", ui::quantityN("-0.0e0", {}), "'−0.0'n"},
      {"negative exponent", ui::quantityN("2.5e-7", {}), "row3.75['2.5'n '×' scr3['10'n _ '−7'n]]"},
      {"zero exponent with a sign", ui::quantityN("2.5E-00", {}), "'2.5'n"},
      {"exponent of other kinds of unit", ui::QuantityN("$9.81$m,1,1$s,-2,1"),
       "row6['9.81'n row2.5['m'n '⋅'n scr3['s'n _ '−2'n]]]"},
  });
}

// The value is split by 60 twice: 3605.25 is 1·3600 + 0·60 + 5.25, and 45296.7 is 12·3600 + 34·60
// + 56.7. Leading zero parts are dropped, but zeros after the first part shown stay, so 60 gives
// 1′0″. The decimals follow the mark of the seconds.
TEST(Builders, SexagesimalAngles) {
  expectPrints({
      {"seconds only", ui::QuantityN("$5$AS,1,1"), "row6[row1.5['5'n '″'n]]"},
      {"degrees, zero minutes, seconds and decimals", ui::QuantityN("$3605.25$AS,1,1"),
       "row6[row1.5['1'n '°'n] row1.5['0'n '′'n] row1.5['5'n '″'n] '.25'n]"},
      {"hours as raised marks", ui::QuantityN("$45296.7$sRA,1,1"),
       "row6[scr3['12'n _ 'h'n] scr3['34'n _ 'm'n] scr3['56'n _ 's'n] '.7'n]"},
      {"other parts follow", ui::QuantityN("$60$AS,1,1$s,-1,1"),
       "row6[row6[row1.5['1'n '′'n] row1.5['0'n '″'n]] row2.5[scr3['s'n _ '−1'n]]]"},
      {"squared angle unit is a plain quantity", ui::QuantityN("$5$AS,2,1"),
       "row6['5.0'n row2.5[scr3['″'n _ '2'n]]]"},
      {"number without a sexagesimal form", ui::QuantityN("$1e20$AS,1,1"),
       "row6[row3.75['1.0'n '×' scr3['10'n _ '20'n]] row2.5['″'n]]"},
  });
  // Called directly with a unit other than the AS and sRA used above, the function panics instead
  // of falling back to a plain quantity.
  EXPECT_PANIC(ui::angle60N({"1", "0", "0", "0"}, "deg", {}), "");
}

// An exponent with a denominator other than 1 is written on one line, as in −1/2. The escapes pin
// code points that look like Greek or Latin letters on screen.
TEST(Builders, Units) {
  expectPrints({
      {"no parts", ui::unitN({}), "'1'n"},
      {"fractional exponent with minus sign", ui::unitN({{"m", "-1", "2"}}),
       "row2.5[scr3['m'n _ '−1/2'n]]"},
      {"micro sign of the numeric font", ui::UnitKeyN("microm"), "'\u00B5m'n"},
      {"ohm sign", ui::UnitKeyN("kohm"), "'k\u2126'n"},
      {"micro and ohm", ui::UnitKeyN("microohm"), "'\u00B5\u2126'n"},
      {"ångström sign", ui::UnitKeyN("angstrom"), "'\u212B'n"},
      {"underscore gives a subscript", ui::UnitKeyN("eV_mass"), "scr3['eV'n 'mass'n _]"},
      {"unknown unit struck out", ui::UnitKeyN("furlong"), "'furlong'n#16~"},
      {"unknown unit unchecked", ui::UnitKey2N("furlong", false), "'furlong'n"},
      {"unchecked cut at the first underscore", ui::UnitKey2N("a_b_c", false),
       "scr3['a'n 'b_c'n _]"},
  });
  // Spelled as an escape because U+2206 is easily mistaken for the Greek capital delta, which the
  // bare name gives.
  EXPECT_EQ(ui::symbolN("DeltaT")->children[0]->content, "\u2206") << "the increment sign";
}

}  // namespace
