/*
 * Moves a cursor through the text and makes the failures that grammars report. Creation and
 * Proceed both end by skipping blanks, so pos_ rests on a non-blank byte or at the end, and
 * matching starts there. Matchers call Proceed only after a match, so a failed one leaves the
 * cursor in place.
 */
#include "util/parser_input.h"

#include <limits>

#include "util/panic.h"
#include "util/utf8.h"

namespace util {

namespace {

// Exactly these four bytes are blanks.
bool blank(char b) {
  return b == ' ' || b == '\t' || b == '\r' || b == '\n';
}

std::int32_t skipBlanks(std::string_view data, std::int32_t pos) {
  while (static_cast<std::size_t>(pos) < data.size() && blank(data[pos])) ++pos;
  return pos;
}

}  // namespace

ParserInput ParserInput::Create(std::string_view text) {
  Assert(text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()),
         "invalid argument");
  return ParserInput(text, skipBlanks(text, 0));
}

void ParserInput::Proceed(std::int32_t n) {
  // pos_ never exceeds the size, so the subtraction cannot wrap, whereas testing pos_ + n could
  // overflow.
  Assert(n >= 0 && static_cast<std::size_t>(n) <= data_.size() - pos_, "invalid argument");
  // In "ab  c" at 0, n = 2 lands on 4, the "c".
  pos_ = skipBlanks(data_, pos_ + n);
}

bool ParserInput::MatchString(std::string_view literal) {
  if (!Read().starts_with(literal)) return false;
  Proceed(static_cast<std::int32_t>(literal.size()));
  return true;
}

std::pair<std::string_view, bool> ParserInput::MatchStrings(
    std::initializer_list<std::string_view> literals) {
  // The first match wins, not the longest: "<" listed before "<=" would hide it.
  for (std::string_view l : literals) {
    if (MatchString(l)) return {l, true};
  }
  return {{}, false};
}

std::pair<char32_t, bool> ParserInput::MatchChars(std::string_view set) {
  if (Eof()) return {ReplacementChar, false};
  const Decoded next = DecodeUtf8(data_, pos_);
  for (std::size_t i = 0; i < set.size();) {
    const Decoded member = DecodeUtf8(set, i);
    if (member.c == next.c) {
      Proceed(static_cast<std::int32_t>(next.width));
      return {next.c, true};
    }
    i += member.width;
  }
  return {ReplacementChar, false};
}

std::pair<std::string_view, bool> ParserInput::MatchRegexp(ParserRegexp re) {
  const std::string_view rest = Read();
  const std::ptrdiff_t n = re.MatchLength(rest);
  // Zero is a successful match of no bytes; only a negative length means failure.
  if (n < 0) return {{}, false};
  Proceed(static_cast<std::int32_t>(n));
  // rest was taken before Proceed, so the result excludes the blanks skipped after the match.
  return {rest.substr(0, n), true};
}

std::pair<std::string_view, bool> ParserInput::MatchRegexp1(std::string_view pattern) {
  return MatchRegexp(CreateParserRegexp(pattern));
}

ParserErrorRef ParserInput::Stuck() const {
  return std::make_shared<ParserError>(ParserError::Kind::Stuck, nullptr, pos_, nullptr);
}

ParserErrorRef ParserInput::Expect(std::string_view description) const {
  return Expect(std::make_shared<const std::string>(description));
}

ParserErrorRef ParserInput::Expect(std::shared_ptr<const std::string> description) const {
  return std::make_shared<ParserError>(ParserError::Kind::Expect, std::move(description), pos_,
                                       nullptr);
}

ParserErrorRef ParserInput::Error(const Err& failure) const {
  Assert(failure != nullptr, "invalid argument");
  // Passing it through keeps the position where the parse really failed, not this cursor's.
  if (auto own = std::dynamic_pointer_cast<const ParserError>(failure)) return own;
  return std::make_shared<ParserError>(ParserError::Kind::Wrapped, nullptr, pos_, failure);
}

ParserErrorRef ParserInput::VitalError(const Err& failure) const {
  ParserErrorRef e = Error(failure);
  // A ParserError passed in is marked itself, not a copy, so every holder of it sees the flag.
  e->Vital = true;
  return e;
}

}  // namespace util
