#pragma once
// Fuzz targets: each takes one input of bytes and runs it through one reader
// or the engine, checking what must hold for any input. libFuzzer drives them
// in the clang build of scripts/fuzz; the replay test runs every kept input
// through the same functions in the ordinary test build.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* Name;  // also the folder of its kept inputs under corpus/
  Entry Run;
};

std::span<const Target> Targets();
// The target of that name, or null.
const Target* FindTarget(std::string_view name);

// A finding: what should hold for every input does not. By default the text
// goes to standard error and the process aborts, which libFuzzer records as
// a crash with its input; the replay test throws instead.
using FailureHandler = void (*)(const std::string& what);
void SetFailureHandler(FailureHandler handler);
[[noreturn]] void Fail(const std::string& what);

// Runs the lines through a new ng-eval session; an internal error is a
// finding.
void AnswerAll(std::string_view lines);

// The targets: the engine's readers and sessions, then the UI's readers of
// what users type and open, and worksheet sessions.
int SexprRoundTrip(const std::uint8_t* data, std::size_t size);
int SessionLines(const std::uint8_t* data, std::size_t size);
int EngineForms(const std::uint8_t* data, std::size_t size);
int DecimalTexts(const std::uint8_t* data, std::size_t size);
int TypedInput(const std::uint8_t* data, std::size_t size);
int DocumentFile(const std::uint8_t* data, std::size_t size);
int SettingsFiles(const std::uint8_t* data, std::size_t size);
int EditorText(const std::uint8_t* data, std::size_t size);
int SheetSession(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
