#pragma once
// The failure of a parse, reported at a byte position of the whole text. A
// vital failure ends every choice it passes through. The message is formatted
// only when asked for: backtracking makes and drops many failures.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "util/error.h"

namespace util {

class ParserError final : public Failure {
 public:
  enum class Kind : std::uint8_t {
    Text,     // the message itself
    Expect,   // "expect %s at position [%d]" with a description
    Stuck,    // "stuck at position [%d]"
    Wrapped,  // "error at position [%d]: %s" with the foreign failure's message
  };

  ParserError(Kind kind, std::shared_ptr<const std::string> text, std::int32_t pos, Err detail)
      : Pos(pos), Detail(std::move(detail)), kind_(kind), text_(std::move(text)) {}

  std::string Msg() const;
  std::string Error() const override { return Msg(); }
  Err Cause() const override { return Detail; }

  const std::int32_t Pos;
  // Set on the very object that travels, through shared references to it.
  mutable bool Vital = false;
  const Err Detail;  // the foreign failure this one wraps, or null

 private:
  Kind kind_;
  std::shared_ptr<const std::string> text_;
};

using ParserErrorRef = std::shared_ptr<const ParserError>;

// A parser failure with a message of the grammar's own.
ParserErrorRef MakeParserError(std::string msg, std::int32_t pos);

}  // namespace util
