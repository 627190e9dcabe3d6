/*
 * Builds each primitive parser as a closure that owns its literal, set, keys or compiled pattern
 * together with a shared description. The closure later runs against a ParserInput, asks it for a
 * match and, when there is none, hands the description to Expect, so quoting is not repeated on
 * failure.
 */
#include "util/parser_primitives.h"

#include <memory>
#include <utility>

#include "util/quote.h"

namespace util {

namespace {

using Description = std::shared_ptr<const std::string>;

Description describe(std::string text) {
  return std::make_shared<const std::string>(std::move(text));
}

}  // namespace

Parser<Unit> StrP(std::string_view literal) {
  return Parser<Unit>([literal = std::string(literal),
                       what = describe(Quote(literal))](ParserInput& in) -> Result<Unit> {
    if (in.MatchString(literal)) return {};
    return {Unit{}, in.Expect(what)};
  });
}

Parser<char32_t> CharsP(std::string_view set) {
  return Parser<char32_t>([set = std::string(set), what = describe("chars(" + Quote(set) + ")")](
                              ParserInput& in) -> Result<char32_t> {
    if (auto [c, ok] = in.MatchChars(set); ok) return {c, nullptr};
    return {0, in.Expect(what)};
  });
}

Parser<std::string_view> KeysP(std::vector<std::string> keys) {
  std::string text;
  for (const auto& k : keys) {
    // Quote returns at least its two quotes, so text is empty only before the first key, and even
    // an empty key gets its comma.
    if (!text.empty()) text += ',';
    text += Quote(k);
  }
  return Parser<std::string_view>([keys = std::move(keys), what = describe(std::move(text))](
                                      ParserInput& in) -> Result<std::string_view> {
    for (const auto& k : keys) {
      // Taken before MatchString moves the position, and from the input instead of k, so the
      // result does not depend on the parser's lifetime.
      const std::string_view matched = in.Read().substr(0, k.size());
      if (in.MatchString(k)) return {matched, nullptr};
    }
    return {{}, in.Expect(what)};
  });
}

Parser<std::string_view> RegexP(std::string_view pattern) {
  return Parser<std::string_view>(
      [re = CreateParserRegexp(pattern), what = describe("pattern(" + Quote(pattern) + ")")](
          ParserInput& in) -> Result<std::string_view> {
        if (auto [text, ok] = in.MatchRegexp(re); ok) return {text, nullptr};
        return {{}, in.Expect(what)};
      });
}

}  // namespace util
