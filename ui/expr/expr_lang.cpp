/*
 * Holds the editor's word tables as function-local statics, each filled at the first call of its
 * accessor. A key list is derived from its map, so asking for the keys builds the map as well.
 * InitEditorTables calls the accessors in turn and then compares the builtin names with the
 * operator table, so that a name without a row stops the program at start-up and not in the middle
 * of later work.
 */
#include "ui/expr/expr_lang.h"

#include <initializer_list>
#include <span>
#include <utility>

#include "df/text.h"
#include "ui/expr/expr_data.h"
#include "util/ordered_iteration.h"
#include "util/panic.h"
#include "util/text.h"
#include "util/utf8.h"

namespace ui {

// The licence texts compiled in from resources/licenses/ (cmake/embed.cmake).
std::span<const std::pair<std::string_view, std::string_view>> embeddedLicenseTexts();

namespace {

template <class M>
std::vector<std::string> descendingKeys(const M& m) {
  return util::WithReversedOrderedKeys(m).keys;
}

// Capitalised names are keys of their own and may differ in slots: "log" takes a subscript, "Log"
// takes neither slot. The same goes for the inverse functions, unlike "sin" and its group, which
// take a superscript.
TextMap<builtinFunction> buildBuiltins() {
  TextMap<builtinFunction> m;
  m.emplace("log", builtinFunction{true, false});
  for (const char* name :
       {"sin", "cos", "tan", "csc", "sec", "cot", "sinh", "cosh", "tanh", "csch", "sech", "coth",
        "Sin", "Cos", "Tan", "Csc", "Sec", "Cot", "Sinh", "Cosh", "Tanh", "Csch", "Sech", "Coth"}) {
    m.emplace(name, builtinFunction{false, true});
  }
  for (const char* name :
       {"tr",     "det",    "exp",    "Arg",    "Real",   "Imag",   "Exp",     "Log",
        "arcsin", "Arcsin", "arccos", "Arccos", "arctan", "Arctan", "arsinh",  "Arsinh",
        "arcosh", "Arcosh", "artanh", "Artanh", "Ai",     "Bi",     "Aiprime", "Biprime"}) {
    m.emplace(name, builtinFunction{false, false});
  }
  return m;
}

// One text of entries joined by "][": the letters, ":" and the name, where
// the letters are a lower-case letter, or an upper-case and a lower-case one
// that also give the capitalised name.
constexpr std::string_view kGreek =
    "α:alpha][β:beta][Γγ:gamma][δ:delta][ε:epsilon][ζ:zeta][η:eta][Θθ:theta][ι:iota][κ:kappa]["
    "Λλ:lambda][μ:mu][ν:nu][Ξξ:xi][π:pi][ρ:rho][σ:sigma][τ:tau][Φϕ:phi][χ:chi][Ψψ:psi][Ωω:omega";

// "α:alpha" holds one letter and gives only "alpha". In "Γγ:gamma" the first letter covers 2 of
// the 4 bytes, so a second is decoded, giving "gamma" for γ and "Gamma" for Γ.
TextMap<char32_t> buildGreek() {
  TextMap<char32_t> m;
  for (std::string_view entry : util::SplitList(kGreek, "][")) {
    const auto [letters, name] = util::Split2(entry, ":");
    const util::Decoded first = util::DecodeUtf8(letters);
    if (first.width == letters.size()) {
      m.emplace(std::string(name), first.c);
      continue;
    }
    const util::Decoded second = util::DecodeUtf8(letters, first.width);
    // The two letters must fill the field exactly, and the name needs a first byte for the capital
    // written below.
    util::Assert(first.width + second.width == letters.size() && !name.empty(), "");
    std::string capital(name);
    capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
    m.emplace(std::string(name), second.c);
    m.emplace(std::move(capital), first.c);
  }
  return m;
}

TextMap<std::string_view> buildAttributions() {
  TextMap<std::string_view> m;
  // The values are views, not copies, so the embedded texts have to stay in place for the whole
  // run.
  for (const auto& [key, text] : embeddedLicenseTexts()) m.emplace(std::string(key), text);
  return m;
}

toolConstants buildConstants() {
  toolConstants c;
  c.graphZoomFactor = df::MustLoad("1.05");
  c.graphUnitsPerPixel = df::MustLoad("0.02");
  c.sliderMin = df::MustLoad("0.01");
  c.sliderMax = df::MustLoad("10.00");
  // Needs both ends of the range loaded first. 999 steps give 1000 slider positions, both ends
  // included: 9.99 ÷ 999 = 0.01.
  c.sliderStep = df::Div(df::Sub(c.sliderMax, c.sliderMin, nullptr), df::Number(999), nullptr);
  return c;
}

}  // namespace

const TextMap<builtinFunction>& builtinFunctions() {
  static const TextMap<builtinFunction> m = buildBuiltins();
  return m;
}

const std::vector<std::string>& builtinFunctionKeys() {
  static const std::vector<std::string> keys = descendingKeys(builtinFunctions());
  return keys;
}

// Each value is itself a key of builtinFunctions, so an alias resolves in one lookup.
const TextMap<std::string>& builtinFunctionAliases() {
  static const TextMap<std::string> m = {{"Ai'", "Aiprime"}, {"Bi'", "Biprime"}};
  return m;
}

const std::vector<std::string>& builtinFunctionAliasKeys() {
  static const std::vector<std::string> keys = descendingKeys(builtinFunctionAliases());
  return keys;
}

const TextMap<radicalHeader>& radicalHeaders() {
  static const TextMap<radicalHeader> m = {
      {"root", {true, 0}}, {"sqrt", {false, 2}}, {"cbrt", {false, 3}}};
  return m;
}

const std::vector<std::string>& radicalHeaderKeys() {
  static const std::vector<std::string> keys = descendingKeys(radicalHeaders());
  return keys;
}

const TextMap<char32_t>& greekLetters() {
  static const TextMap<char32_t> m = buildGreek();
  return m;
}

const std::vector<std::string>& greekLetterKeys() {
  static const std::vector<std::string> keys = descendingKeys(greekLetters());
  return keys;
}

const TextMap<std::string>& delOperatorReadings() {
  static const TextMap<std::string> m = {
      {"∇", "勾配"}, {"∇⋅", "発散"}, {"∇×", "回転"}, {"∇²", "ラプラシアン"}};
  return m;
}

const TextSet& reservedIntegerSubscriptNames() {
  static const TextSet s = {"N", "n", "i", "j", "k", "l"};
  return s;
}

const TextSet& sexagesimalUnits() {
  static const TextSet s = {"AS", "sRA"};
  return s;
}

const util::ParserRegexp& significandPattern() {
  static const util::ParserRegexp re = util::CreateParserRegexp(R"([0-9]+(\.[0-9]*)?)");
  return re;
}

// The match must cover the whole text: "1.25" matches 4 of 4 bytes and passes, "1.2x" matches only
// 3 of 4 and fails.
bool isSignificand(std::string_view text) {
  return significandPattern().MatchLength(text) == static_cast<std::ptrdiff_t>(text.size());
}

const toolConstants& decimalConstants() {
  static const toolConstants c = buildConstants();
  return c;
}

const TextMap<std::string_view>& attributionTexts() {
  static const TextMap<std::string_view> m = buildAttributions();
  return m;
}

// Checks one direction only: a function row in reverse without a builtin name passes. The key
// includes the kind, so a row of another kind with the same content does not count.
void builtinFunctionAssertOperatorDefined(const std::vector<std::string>& builtinKeys,
                                          const ReverseOperatorMap& reverse) {
  for (const std::string& name : builtinKeys) {
    if (!reverse.contains(operatorKey{ExprType::Function, name})) util::Panic("");
  }
}

// The results are dropped because the calls matter only for building the statics. A table left out
// here would still work, but would be built at its first use.
void InitEditorTables() {
  delOperatorReadings();
  reservedIntegerSubscriptNames();
  decimalConstants();
  greekLetterKeys();
  builtinFunctionKeys();
  EmptyDataMap();
  builtinFunctionAliasKeys();
  radicalHeaderKeys();
  reverseOperatorMap();
  sexagesimalUnits();
  significandPattern();
  attributionTexts();
  // A name added to buildBuiltins also needs its function row in the operator table, or start-up
  // ends here.
  builtinFunctionAssertOperatorDefined(builtinFunctionKeys(), reverseOperatorMap());
}

}  // namespace ui
