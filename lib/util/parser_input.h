#pragma once
// The cursor of one parse over UTF-8 text. Every consumption goes through
// Proceed, which skips the blanks after the consumed bytes, so grammars never
// mention blanks. Positions are byte offsets into the whole text.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "util/error.h"
#include "util/parser_error.h"
#include "util/parser_regexp.h"

namespace util {

// An independent copy of an input; Commit copies its state back into the
// input it was made from, as often as wanted.
struct InputCopy;

class ParserInput {
 public:
  // The text is only viewed: it must outlive the parse and every text value
  // the parse returns, which are views into it.
  static ParserInput Create(std::string_view text);

  std::string_view Data() const { return data_; }
  std::int32_t Pos() const { return pos_; }
  // Whether the whole text is consumed (EOF is taken by the C library).
  bool Eof() const { return static_cast<std::size_t>(pos_) == data_.size(); }
  // The unread rest of the text.
  std::string_view Read() const { return data_.substr(pos_); }
  // Consumes n bytes, then every blank that follows. Going past the end is a
  // programming error.
  void Proceed(std::int32_t n);

  InputCopy Copy();

  // Bytewise, without regard to what follows the literal.
  bool MatchString(std::string_view literal);
  // The first of the literals, in order, that matches.
  std::pair<std::string_view, bool> MatchStrings(std::initializer_list<std::string_view> literals);
  template <class Range>
  std::pair<std::string_view, bool> MatchStrings(const Range& literals) {
    for (const auto& l : literals) {
      if (MatchString(l)) return {std::string_view(l), true};
    }
    return {{}, false};
  }
  // The next character when it is one of the characters of set.
  std::pair<char32_t, bool> MatchChars(std::string_view set);
  std::pair<std::string_view, bool> MatchRegexp(ParserRegexp re);
  std::pair<std::string_view, bool> MatchRegexp1(std::string_view pattern);

  ParserErrorRef Stuck() const;
  ParserErrorRef Expect(std::string_view description) const;
  ParserErrorRef Expect(std::shared_ptr<const std::string> description) const;
  // A ParserError unchanged; any other failure wrapped at the current position.
  ParserErrorRef Error(const Err& failure) const;
  // Error(failure), marked vital.
  ParserErrorRef VitalError(const Err& failure) const;

 private:
  ParserInput(std::string_view data, std::int32_t pos) : data_(data), pos_(pos) {}

  std::string_view data_;
  std::int32_t pos_;
};

struct InputCopy {
  ParserInput input;
  ParserInput* origin;

  void Commit() const { *origin = input; }
};

inline InputCopy ParserInput::Copy() {
  return InputCopy{*this, this};
}

inline ParserInput CreateParserInput(std::string_view text) {
  return ParserInput::Create(text);
}

}  // namespace util
