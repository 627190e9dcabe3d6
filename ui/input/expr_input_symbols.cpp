// Symbols: builtin function names and their aliases, radical words, single
// Latin or Greek letters with the matrix mark, the Delta and delta prefixes
// and the prime and dot suffixes, "hbar", and quoted names. Every symbol is a
// symbol node; functions and radicals are made of them at the factor level.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "ui/input/expr_input_grammar.h"

namespace ui {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first key, in list order, that the input starts with.
const std::string* matchKey(util::ParserInput& in, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) {
    if (in.MatchString(k)) return &k;
  }
  return nullptr;
}

ExprP symbol(std::string name) {
  return Expr0(ExprType::Symbol, std::move(name));
}

// Longest first.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSuffixes{{
    {"'''", "primeprimeprime"},
    {"''", "primeprime"},
    {"'", "prime"},
    {"...", "dotdotdot"},
    {"..", "dotdot"},
    {".", "dot"},
}};

}  // namespace

ExprP inputGrammar::inputSymbolP(Input& in) {
  if (ExprP s = builtinFunctionP(in)) return s;
  if (ExprP s = radicalHeaderP(in)) return s;
  if (ExprP s = letterP(in)) return s;
  return quotedP(in);
}

ExprP inputGrammar::builtinFunctionP(Input& in) {
  if (const std::string* alias = matchKey(in, builtinFunctionAliasKeys())) {
    return symbol(builtinFunctionAliases().at(*alias));
  }
  if (const std::string* name = matchKey(in, builtinFunctionKeys())) return symbol(*name);
  return nullptr;
}

ExprP inputGrammar::radicalHeaderP(Input& in) {
  if (const std::string* name = matchKey(in, radicalHeaderKeys())) return symbol(*name);
  return nullptr;
}

ExprP inputGrammar::letterP(Input& in) {
  if (in.MatchString("hbar")) return symbol("hbar");
  const Input start = in;
  const bool hash = in.MatchString("#");
  std::string name = hash != ctx_.opts.matrixLock ? "matrix" : "";
  bool delta = true;
  if (in.MatchString("Delta")) {
    name += "Delta";
  } else if (in.MatchString("delta")) {
    name += "delta";
  } else {
    delta = false;
  }
  if (const std::string* greek = matchKey(in, greekLetterKeys())) {
    name += *greek;
  } else if (const std::string_view rest = in.Read(); !rest.empty() && isLetter(rest.front())) {
    name += rest.front();
    in.Proceed(1);
  } else if (delta) {
    return symbol(std::move(name));  // the delta itself
  } else {
    in = start;
    return nullptr;
  }
  for (const auto& [typed, suffix] : kSuffixes) {
    if (in.MatchString(typed)) {
      name += suffix;
      break;
    }
  }
  return symbol(std::move(name));
}

ExprP inputGrammar::quotedP(Input& in) {
  const Input start = in;
  if (!in.MatchString("\"")) return nullptr;
  const std::string_view rest = in.Read();
  std::size_t n = 0;
  while (n < rest.size() && isLetter(rest[n])) ++n;
  if (n == 0) {
    in = start;
    return nullptr;
  }
  std::string name(rest.substr(0, n));
  in.Proceed(static_cast<std::int32_t>(n));
  in.MatchString("\"");
  return symbol(std::move(name));
}

}  // namespace ui
