/*
 * Builds parse failures and formats their messages on demand from kind, position and text.
 */
#include "util/parser_error.h"

namespace util {

std::string ParserError::Msg() const {
  const std::string at = std::to_string(Pos);
  switch (kind_) {
    case Kind::Text:
      return *text_;
    case Kind::Expect:
      return "expect " + *text_ + " at position [" + at + "]";
    case Kind::Stuck:
      return "stuck at position [" + at + "]";
    // Dereferences Detail, so this kind needs a non-null one; unlike Text and Expect, it never
    // reads text_, which may be null.
    case Kind::Wrapped:
      return "error at position [" + at + "]: " + Detail->Error();
  }
  return *text_;
}

ParserErrorRef MakeParserError(std::string msg, std::int32_t pos) {
  return std::make_shared<ParserError>(
      ParserError::Kind::Text, std::make_shared<const std::string>(std::move(msg)), pos, nullptr);
}

}  // namespace util
