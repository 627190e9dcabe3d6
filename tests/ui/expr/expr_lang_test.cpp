/*
 * Pins the editor's fixed word tables: key order, sizes, chosen entries, exact decimal constants
 * and licence texts. The tables are also checked against each other, since a builtin function
 * needs an operator word whose row has an arity that fits the function's slots. The start-up check
 * for that link is run on the real key list, which must pass, and then on a copy with one extra
 * name, which must panic. Adding or removing a builtin function means changing several counts here
 * together.
 */
#include "ui/expr/expr_lang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "df/text.h"
#include "support/expect_panic.h"
#include "ui/expr/expr_operators.h"

namespace {

// A key that is not in the list gives keys.size(), an index after every real one.
std::ptrdiff_t indexOf(const std::vector<std::string>& keys, const char* key) {
  return std::find(keys.begin(), keys.end(), key) - keys.begin();
}

TEST(EditorTables, KeyListsDescendSoLongerWordsComeFirst) {
  const auto& keys = ui::builtinFunctionKeys();
  ASSERT_EQ(keys.size(), 49u);
  EXPECT_EQ(ui::builtinFunctions().size(), 49u);
  // Ascending when read backwards means descending when read forwards. A word then comes before
  // its own prefixes, so a scan that takes the first matching key meets "sinh" before "sin".
  EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend()));
  EXPECT_LT(indexOf(keys, "sinh"), indexOf(keys, "sin"));
  EXPECT_LT(indexOf(keys, "Aiprime"), indexOf(keys, "Ai"));
  EXPECT_LT(indexOf(keys, "arcsin"), indexOf(keys, "Arcsin"));
  // Every name that begins with a lower-case letter, then the upper-case ones.
  const auto firstUpper = std::find_if(keys.begin(), keys.end(), [](const std::string& k) {
    // The cast is needed because isupper is undefined for a negative char.
    return std::isupper(static_cast<unsigned char>(k[0]));
  });
  // Lower-case letters have higher codes than upper-case ones, so descending order puts them first
  // and one split point is enough. An empty tail would pass this check as well, which the exact
  // count of 22 rules out.
  EXPECT_TRUE(std::all_of(firstUpper, keys.end(), [](const std::string& k) {
    return std::isupper(static_cast<unsigned char>(k[0]));
  }));
  EXPECT_EQ(firstUpper - keys.begin(), 22) << "22 lower-case names, 27 upper-case";

  for (const auto* list :
       {&ui::greekLetterKeys(), &ui::radicalHeaderKeys(), &ui::builtinFunctionAliasKeys()}) {
    EXPECT_TRUE(std::is_sorted(list->rbegin(), list->rend()));
  }
  EXPECT_EQ(ui::radicalHeaderKeys(), (std::vector<std::string>{"sqrt", "root", "cbrt"}));
  EXPECT_EQ(ui::builtinFunctionAliasKeys(), (std::vector<std::string>{"Bi'", "Ai'"}));
}

TEST(EditorTables, BuiltinSlotsAliasesAndRadicals) {
  const auto& f = ui::builtinFunctions();
  EXPECT_TRUE(f.at("log").sub);
  EXPECT_FALSE(f.at("log").super);
  EXPECT_TRUE(f.at("Coth").super);
  EXPECT_FALSE(f.at("arcsin").super || f.at("Biprime").sub);
  EXPECT_EQ(ui::builtinFunctionAliases().at("Ai'"), "Aiprime");
  EXPECT_EQ(ui::builtinFunctionAliases().at("Bi'"), "Biprime");
  EXPECT_TRUE(ui::radicalHeaders().at("root").generic);
  EXPECT_EQ(ui::radicalHeaders().at("cbrt").order, 3);
  EXPECT_EQ(ui::radicalHeaders().at("sqrt").order, 2);
}

TEST(EditorTables, GreekLetters) {
  const auto& g = ui::greekLetters();
  EXPECT_EQ(g.size(), 29u);
  // U+03D5 is the phi symbol, not the ordinary small letter phi at U+03C6.
  EXPECT_EQ(g.at("phi"), U'\u03D5');
  EXPECT_EQ(g.at("Phi"), U'\u03A6');
  EXPECT_EQ(g.at("Gamma"), U'\u0393');
  EXPECT_EQ(g.at("gamma"), U'\u03B3');
  EXPECT_EQ(g.at("delta"), U'\u03B4');
  EXPECT_EQ(g.at("Omega"), U'\u03A9');
  // Lookup minds the case: "delta" is a key and "Delta" is not.
  for (const char* missing : {"Delta", "Sigma", "Pi", "omicron", "upsilon", "Alpha"}) {
    EXPECT_FALSE(g.contains(missing)) << missing;
  }
  const auto& keys = ui::greekLetterKeys();
  EXPECT_LT(indexOf(keys, "psi"), indexOf(keys, "pi")) << "a key before its proper prefixes";
}

TEST(EditorTables, SmallSetsAndReadings) {
  EXPECT_EQ(ui::delOperatorReadings().size(), 4u);
  EXPECT_EQ(ui::delOperatorReadings().at("∇×"), "回転");
  EXPECT_FALSE(ui::delOperatorReadings().contains("⋅∇"));
  EXPECT_EQ(ui::reservedIntegerSubscriptNames().size(), 6u);
  EXPECT_TRUE(ui::reservedIntegerSubscriptNames().contains("l"));
  EXPECT_FALSE(ui::reservedIntegerSubscriptNames().contains("m"));
  EXPECT_EQ(ui::sexagesimalUnits(), (ui::TextSet{"AS", "sRA"}));
}

TEST(EditorTables, SignificandPattern) {
  // Digits, then at most one point, which needs a digit before it but none after it. Leading and
  // trailing zeros are allowed. The whole text has to match, so a sign, an exponent or a blank at
  // either end refuses it.
  for (const char* good : {"0", "12", "1.", "1.25", "007.500"}) {
    EXPECT_TRUE(ui::isSignificand(good)) << good;
  }
  for (const char* bad : {"", ".5", "1e5", "1,5", "1.2.3", "-1", " 1", "1 ", "1.5x"}) {
    EXPECT_FALSE(ui::isSignificand(bad)) << bad;
  }
}

TEST(EditorTables, DecimalConstantsAreExact) {
  const ui::toolConstants& c = ui::decimalConstants();
  EXPECT_TRUE(df::ExactlyEqual(c.sliderStep, df::MustLoad("0.01")));
  // The printed form shows coefficient and exponent, so it pins the representation and not only
  // the value: "+1000E-2" is ten held with two decimal places, which "+1E+1" would not be.
  EXPECT_EQ(c.sliderStep.String(), "+1E-2");
  EXPECT_EQ(c.graphZoomFactor.String(), "+105E-2");
  EXPECT_EQ(c.graphUnitsPerPixel.String(), "+2E-2");
  EXPECT_EQ(c.sliderMax.String(), "+1000E-2");
}

TEST(EditorTables, OperatorTableHasARowPerBuiltinWithItsSlots) {
  EXPECT_EQ(ui::operatorTable().size(), 77u);
  EXPECT_EQ(ui::reverseOperatorMap().size(), 77u);
  for (const auto& [name, f] : ui::builtinFunctions()) {
    const std::string_view* word = ui::operatorWord(ui::ExprType::Function, name);
    ASSERT_NE(word, nullptr) << name;
    // The flags add as 0 or 1 to the one argument a function has. For "log", with a subscript slot
    // only, that is 1 + 1 + 0 = 2, which is why its text form "(log : x)" has two operands.
    EXPECT_EQ(ui::operatorTable().at(std::string(*word)).arity, 1 + f.sub + f.super) << name;
  }
  // The operator word can differ from the function's name, so code has to go through operatorWord.
  // A name that is no builtin gives null.
  EXPECT_EQ(*ui::operatorWord(ui::ExprType::Function, "Arcsin"), "casin");
  EXPECT_EQ(ui::operatorWord(ui::ExprType::Function, "f"), nullptr);
}

TEST(EditorTables, StartUpCheckStopsOnABuiltinWithoutOperator) {
  ui::InitEditorTables();
  std::vector<std::string> keys = ui::builtinFunctionKeys();
  // The unchanged list has to pass first; otherwise the panic below could come from another key
  // than "sinc".
  ui::builtinFunctionAssertOperatorDefined(keys, ui::reverseOperatorMap());
  keys.push_back("sinc");
  EXPECT_PANIC(ui::builtinFunctionAssertOperatorDefined(keys, ui::reverseOperatorMap()), "");
}

TEST(EditorTables, EveryAttributionKeyHasItsText) {
  const auto& texts = ui::attributionTexts();
  for (const char* key : {"intel-decimalfp",
                          "boost",
                          "font-katex",
                          "font-cmu",
                          "font-euler",
                          "tango-icon-theme",
                          "qt",
                          "freetype",
                          "harfbuzz",
                          "graphite",
                          "libpng",
                          "zlib",
                          "pcre2",
                          "double-conversion",
                          "libb2",
                          "md4c",
                          "icu",
                          "glib",
                          "brotli",
                          "bzip2",
                          "zstd",
                          "gcc-runtime",
                          "libstdc++",
                          "hsluv",
                          "re2",
                          "nlohmann-json"}) {
    ASSERT_TRUE(texts.contains(key)) << key;
  }
  // Goes over the whole table, so an entry missing from the list above is held to the same form.
  // The size bound keeps an entry with nothing but its heading line from passing.
  for (const auto& [key, text] : texts) {
    EXPECT_TRUE(text.starts_with("From the Debian package ")) << key;
    EXPECT_GT(text.size(), 500u) << key;
  }
  EXPECT_NE(texts.at("boost").find("Boost Software License - Version 1.0"), std::string::npos);
  EXPECT_NE(texts.at("font-euler").find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
  EXPECT_NE(texts.at("qt").find("GNU LESSER GENERAL PUBLIC LICENSE"), std::string::npos);
  EXPECT_NE(texts.at("gcc-runtime").find("GCC RUNTIME LIBRARY EXCEPTION"), std::string::npos);
}

}  // namespace
