#pragma once
// The editor's vocabulary: builtin function names, Greek letter names,
// radical words, del-operator readings, reserved names, a few decimal
// constants of the tool windows and the attribution texts. Each table is
// built on first use (thread-safely) and read-only afterwards, read by the
// GUI thread and the evaluation worker alike.
//
// The key lists hold every key of their map in descending byte order, so a
// reader that tries them in order as prefixes of its input meets a key
// before each shorter key that is a prefix of it ("sinh" before "sin") and
// takes the longest word.

#include <string>
#include <string_view>
#include <vector>

#include "df/real.h"
#include "ui/expr/expr_operators.h"
#include "ui/expr/text_map.h"
#include "util/parser_regexp.h"

namespace ui {

// A builtin takes a subscript slot (log: the base) or a superscript slot
// (sin² x), never both; its node has the slot before the argument.
struct builtinFunction {
  bool sub = false;
  bool super = false;
};
const TextMap<builtinFunction>& builtinFunctions();
const std::vector<std::string>& builtinFunctionKeys();

// Typed forms of builtin names: "Ai'" is "Aiprime".
const TextMap<std::string>& builtinFunctionAliases();
const std::vector<std::string>& builtinFunctionAliasKeys();

// "root" has an index still to be given; "sqrt" and "cbrt" a fixed one.
struct radicalHeader {
  bool generic = false;
  int order = 0;
};
const TextMap<radicalHeader>& radicalHeaders();
const std::vector<std::string>& radicalHeaderKeys();

// Letter names to letters; no omicron, upsilon or capital Delta, Sigma, Pi,
// and "phi" is U+03D5.
const TextMap<char32_t>& greekLetters();
const std::vector<std::string>& greekLetterKeys();

// Spoken readings of the del operators by node content ("∇" "勾配").
const TextMap<std::string>& delOperatorReadings();

// Letters that a multi-part name may not use as a subscript item.
const TextSet& reservedIntegerSubscriptNames();

// Units shown in degrees, minutes and seconds ("AS") or hours, minutes and
// seconds ("sRA").
const TextSet& sexagesimalUnits();

// Digits, optionally followed by "." and more digits ("12", "1.", "1.25").
const util::ParserRegexp& significandPattern();
bool isSignificand(std::string_view text);

// Decimal constants of the tool windows.
struct toolConstants {
  df::Real graphZoomFactor;     // 1.05: the scale of zoom step s is 1.05^−s
  df::Real graphUnitsPerPixel;  // 0.02 at zoom step 0
  df::Real sliderMin;           // 0.01: the significand slider's range
  df::Real sliderMax;           // 10.00
  df::Real sliderStep;          // (10.00 − 0.01) ÷ 999, that is 0.01
};
const toolConstants& decimalConstants();

// Licence texts by component key, for the "license://<key>" links of the
// attributions window.
const TextMap<std::string_view>& attributionTexts();

// Stops the program (a programming error with no text) when a builtin name
// has no function-application row in the reverse operator map.
void builtinFunctionAssertOperatorDefined(const std::vector<std::string>& builtinKeys,
                                          const ReverseOperatorMap& reverse);

// Builds every table of this file and runs the consistency check; the
// program's start-up calls it before anything else, then lets the later
// stages build theirs (spoken readings, constant maps, stored constant
// names).
void InitEditorTables();

}  // namespace ui
