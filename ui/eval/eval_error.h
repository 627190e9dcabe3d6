#pragma once
// The rich errors of the evaluation service: the failure of a definition
// found by the dependency step, of a compilation and of the engine, each a
// message, the editor nodes to highlight and flags for the result display.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ng/run/error.h"
#include "ui/compile/compile_error.h"
#include "ui/compile/decompile.h"
#include "ui/eval/message.h"

namespace ui {

using ErrorFlags = std::uint8_t;
inline constexpr ErrorFlags kErrorIncomplete = 0x01;     // the formula holds a blank
inline constexpr ErrorFlags kErrorNoExtraVar = 0x10;     // no extra variable is given
inline constexpr ErrorFlags kErrorSomeExtraVars = 0x20;  // some extra variables are not given

// What an error was made from; the display reads only the message.
enum class ErrorFamily : std::uint8_t { Compile, Assignment, Engine };

struct Error {
  MessageP Msg;
  std::vector<ExprP> Highlight;
  ErrorFlags Flags = 0;
  ErrorFamily Family = ErrorFamily::Compile;
  std::int32_t Code = 0;

  // The plain text of the message.
  std::string Text() const { return Msg->String(); }
};
using ErrorP = std::shared_ptr<const Error>;

// What is wrong with a definition in its worksheet.
enum class assignmentError : std::uint8_t {
  None = 0,
  DoubleDefinition = 1,    // the variable is already defined by an earlier line
  CircularDefinition = 2,  // the definition uses its own variable
  LateDefinition = 3,      // the variable is already used by an earlier line
};

MessageP message(assignmentError e);
// The error of a definition: its message, nothing highlighted.
ErrorP assignmentFailure(assignmentError e);

// The error of a recorded compile failure ("invalid usage" for none): its
// message, the nodes it names and the blank flags.
ErrorP convertCompileError(const compileError& e, const decompileContext& c);

// The message of an engine failure; its quoted expressions are shown under
// the context. A placeholder whose expression is not quoted stays empty.
MessageP engineErrorMessage(const ng::Error& e, const decompileContext& c);
// The error of an engine failure: its message, nothing highlighted.
ErrorP engineFailure(const ng::Error& e, const decompileContext& c);

}  // namespace ui
