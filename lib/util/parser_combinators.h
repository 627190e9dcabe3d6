#pragma once
// Combinators that build parsers from parse functions and other parsers.
//
// Transactional ones (CustomP, the MapP family, ComposeP) work on a copy of
// the input and commit it only on success, so they never move the input when
// they fail. Direct ones (ChoiceP, RepeatP, RepeatUntilP, ListP) run their
// parsers on the input itself and never rewind it.
//
// Error selection: ParserErrors pass through unchanged, foreign failures of a
// transactional combinator's own function are wrapped at its starting
// position, a choice reports "stuck" unless an alternative failed vitally,
// and repetitions drop the failure that ends them.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/panic.h"
#include "util/parser.h"
#include "util/parser_primitives.h"
#include "util/quote.h"

namespace util {

// A parser from f: ParserInput& -> Result<T>, run on a copy of the input.
template <class F>
auto CustomP(F f) {
  using T = typename std::invoke_result_t<const F&, ParserInput&>::value_type;
  return Parser<T>([f = std::move(f)](ParserInput& in) -> Result<T> {
    InputCopy copy = in.Copy();
    Result<T> r = f(copy.input);
    if (!r.err) {
      copy.Commit();
      return r;
    }
    return {T{}, in.Error(r.err)};
  });
}

// p's value mapped by f: T -> Result<U>. A failure of p passes unchanged; a
// foreign failure of f is reported where the mapped parser started.
template <class T, class F>
auto MapP(Parser<T> p, F f) {
  using U = typename std::invoke_result_t<const F&, T&&>::value_type;
  return Parser<U>([p = std::move(p), f = std::move(f)](ParserInput& in) -> Result<U> {
    InputCopy copy = in.Copy();
    Result<T> r = p.Parse(copy.input);
    if (r.err) return {U{}, std::move(r.err)};
    Result<U> mapped = f(std::move(r.value));
    if (!mapped.err) {
      copy.Commit();
      return mapped;
    }
    return {U{}, in.Error(mapped.err)};
  });
}

// The literal, yielding value().
template <class F>
auto MapStrP(std::string_view literal, F value) {
  using U = std::invoke_result_t<const F&>;
  return MapP(StrP(literal), [value = std::move(value)](Unit) {
    return Result<U>{value(), nullptr};
  });
}

template <class F>
auto MapKeysP(std::vector<std::string> keys, F f) {
  return MapP(KeysP(std::move(keys)), std::move(f));
}

template <class F>
auto MapRegexP(std::string_view pattern, F f) {
  return MapP(RegexP(pattern), std::move(f));
}

// A parser from f: (ParserInput&, bool& commit) -> Result<T>. Once f sets the
// commit flag, its failure is vital: the construct is settled and no other
// alternative is tried.
template <class F>
auto ComposeP(F f) {
  using T = typename std::invoke_result_t<const F&, ParserInput&, bool&>::value_type;
  return Parser<T>([f = std::move(f)](ParserInput& in) -> Result<T> {
    InputCopy copy = in.Copy();
    bool commit = false;
    Result<T> r = f(copy.input, commit);
    if (!r.err) {
      copy.Commit();
      return r;
    }
    return {T{}, commit ? in.VitalError(r.err) : in.Error(r.err)};
  });
}

// The first alternative that succeeds; a vital failure ends the choice at
// once, and when all fail the choice is "stuck" where the attempts left it.
template <class T>
Parser<T> ChoiceP(std::vector<Parser<T>> alternatives) {
  return Parser<T>([alternatives = std::move(alternatives)](ParserInput& in) -> Result<T> {
    for (const auto& alternative : alternatives) {
      Result<T> r = alternative.Parse(in);
      if (!r.err) return r;
      auto own = std::dynamic_pointer_cast<const ParserError>(r.err);
      // Hand-written alternatives must turn foreign failures into ParserErrors.
      Assert(own != nullptr, "invalid usage");
      if (own->Vital) return r;
    }
    return {T{}, in.Stuck()};
  });
}

template <class T, class... More>
Parser<T> ChoiceP(Parser<T> first, More... more) {
  return ChoiceP(std::vector<Parser<T>>{std::move(first), std::move(more)...});
}

// The item again and again until it fails; never fails. An item that succeeds
// without consuming anything also ends the repetition (its value is dropped),
// as it would otherwise repeat for ever.
template <class T>
Parser<std::vector<T>> RepeatP(Parser<T> item) {
  return Parser<std::vector<T>>(
      [item = std::move(item)](ParserInput& in) -> Result<std::vector<T>> {
        std::vector<T> values;
        for (;;) {
          const std::int32_t before = in.Pos();
          Result<T> r = item.Parse(in);
          if (r.err || in.Pos() == before) break;
          values.push_back(std::move(r.value));
        }
        return {std::move(values), nullptr};
      });
}

// Items up to the terminator literal, which is tried first each time and
// consumed. The end of the text before it fails with the terminator's
// expectation; so does an item that succeeds without consuming anything, as
// the terminator could then never be reached.
template <class T>
Parser<std::vector<T>> RepeatUntilP(Parser<T> item, std::string_view terminator) {
  return Parser<std::vector<T>>([item = std::move(item), terminator = std::string(terminator),
                                 what = std::make_shared<const std::string>(Quote(terminator))](
                                    ParserInput& in) -> Result<std::vector<T>> {
    std::vector<T> values;
    for (;;) {
      if (in.MatchString(terminator)) return {std::move(values), nullptr};
      if (in.Eof()) return {{}, in.Expect(what)};
      const std::int32_t before = in.Pos();
      Result<T> r = item.Parse(in);
      if (r.err) return {{}, std::move(r.err)};
      if (in.Pos() == before) return {{}, in.Expect(what)};
      values.push_back(std::move(r.value));
    }
  });
}

// Items separated by the separator literal (none when empty). A separator not
// followed by an item stays consumed. Without the required flag a missing
// first item gives an empty list. A step that consumes nothing ends the list.
template <class T>
Parser<std::vector<T>> ListP(std::string_view separator, bool required, Parser<T> item) {
  return Parser<std::vector<T>>(
      [separator = std::string(separator), required,
       item = std::move(item)](ParserInput& in) -> Result<std::vector<T>> {
        Result<T> first = item.Parse(in);
        if (first.err) {
          if (required) return {{}, std::move(first.err)};
          return {};
        }
        std::vector<T> values;
        values.push_back(std::move(first.value));
        for (;;) {
          const std::int32_t before = in.Pos();
          if (!separator.empty() && !in.MatchString(separator)) break;
          Result<T> r = item.Parse(in);
          if (r.err || in.Pos() == before) break;
          values.push_back(std::move(r.value));
        }
        return {std::move(values), nullptr};
      });
}

}  // namespace util
