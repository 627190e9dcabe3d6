// Parser throughput on keyword-heavy input, and the warm lookup of a compiled
// pattern in the process-wide cache, which the editor pays each time it
// rebuilds its grammar.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "util/parser_combinators.h"
#include "util/parser_regexp.h"

namespace {

enum class Token { Keyword, Name, Number, Sign };

util::Parser<std::vector<Token>> tokens() {
  auto as = [](Token t) {
    return [t](std::string_view) { return util::Result<Token>{t, nullptr}; };
  };
  const auto keyword = util::MapKeysP(
      {"sinh", "sin", "cosh", "cos", "tan", "log", "exp", "sqrt", "lim", "sum", "prod", "int"},
      as(Token::Keyword));
  const auto name = util::MapRegexP("[A-Za-z_][A-Za-z_0-9]*", as(Token::Name));
  const auto number = util::MapRegexP("[0-9]+(\\.[0-9]+)?", as(Token::Number));
  const auto sign = util::MapP(util::CharsP("+-*/^()=,"), [](char32_t) {
    return util::Result<Token>{Token::Sign, nullptr};
  });
  return util::RepeatP(util::ChoiceP(keyword, number, sign, name));
}

void BM_ParseKeywords(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "sin(x1) + cosh(2.5 * y) - sqrt(alpha ^ 2) / log(10) , ";
  const auto parser = tokens();
  std::size_t count = 0;
  for (auto _ : state) {
    auto r = parser.ParseToEOF(text);
    count = r.value.size();
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseKeywords);

// Warm: every thread looks up a pattern that is already compiled.
void BM_RegexWarm(benchmark::State& state) {
  const std::string pattern = "[A-Za-z_][A-Za-z_0-9]*";
  util::CreateParserRegexp(pattern);
  for (auto _ : state) benchmark::DoNotOptimize(util::CreateParserRegexp(pattern));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegexWarm)->Threads(1)->Threads(2)->UseRealTime();

}  // namespace
