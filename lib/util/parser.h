#pragma once
// A parser of values of type T: a function of a ParserInput returning a T and
// a failure or none (the default T with a failure). Parsers keep no mutable
// state, so one parser may run in several parses, on several threads, at once;
// copies share the function.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "util/error.h"
#include "util/panic.h"
#include "util/parser_input.h"

namespace util {

// The value of a parser that yields nothing but success.
struct Unit {
  friend bool operator==(Unit, Unit) = default;
};

template <class T>
struct PartialResult {
  T value{};
  std::int32_t end = 0;  // the position reached, also on failure
  Err err;
};

template <class T>
class Parser {
 public:
  using value_type = T;
  using Fn = std::function<Result<T>(ParserInput&)>;

  Parser() = default;
  explicit Parser(Fn parse) : parse_(std::make_shared<const Fn>(std::move(parse))) {}

  Result<T> Parse(ParserInput& in) const {
    Assert(parse_ != nullptr, "invalid usage");
    return (*parse_)(in);
  }

  // The parsed value, or def when the parse fails; the input stays where the
  // parser left it.
  T Parse2(ParserInput& in, T def) const {
    Result<T> r = Parse(in);
    return r.err ? std::move(def) : std::move(r.value);
  }

  // The whole text, blanks around it allowed; text left over fails with
  // "expect EOF at position [%d]".
  Result<T> ParseToEOF(std::string_view text) const {
    ParserInput in = CreateParserInput(text);
    Result<T> r = Parse(in);
    if (r.err) return {T{}, std::move(r.err)};
    if (!in.Eof()) return {T{}, in.Expect(eofDescription())};
    return r;
  }

  // The longest parsable prefix: the value, the position reached (after the
  // blanks following the last token) and the failure.
  PartialResult<T> ParsePartial(std::string_view text) const {
    ParserInput in = CreateParserInput(text);
    Result<T> r = Parse(in);
    if (r.err) return {T{}, in.Pos(), std::move(r.err)};
    return {std::move(r.value), in.Pos(), nullptr};
  }

 private:
  static const std::shared_ptr<const std::string>& eofDescription() {
    static const auto eof = std::make_shared<const std::string>("EOF");
    return eof;
  }

  std::shared_ptr<const Fn> parse_;
};

}  // namespace util
