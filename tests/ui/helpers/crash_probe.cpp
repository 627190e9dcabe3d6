// A program that the crash-record tests start as another process, with its
// cache folder in the environment.
//
//   crash_probe start   sets the records up, writes "started" and ends
//   crash_probe panic   then stops on a programming error in a callback
//   crash_probe signal  then stops on SIGSEGV
//   crash_probe throw   then lets an exception reach std::terminate
//   crash_probe info    then writes one crash-information record

#include <signal.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "qt/callback_entry.h"
#include "qt/callback_registry.h"
#include "ui/eval/eval.h"
#include "ui/expr/expr_text.h"
#include "ui/shell/crash_records.h"
#include "util/panic.h"

namespace {

[[noreturn]] void failInCallback() {
  const qt::Registration r = qt::makeCallback([] { util::Panic("invalid usage"); });
  callback_caller_impl(r.id);
  std::_Exit(0);
}

// The compiler knows where this ends.
#pragma GCC diagnostic ignored "-Wterminate"
void throwThroughNoexcept() noexcept {
  throw std::runtime_error("no one catches this");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  ui::SetupCrashRecords();
  std::printf("started %d\n", ui::CrashInfoFile() >= 0 ? 1 : 0);
  std::fflush(stdout);
  if (command == "panic") failInCallback();
  if (command == "signal") raise(SIGSEGV);
  if (command == "throw") throwThroughNoexcept();
  if (command == "info") {
    ui::writeCrashInfo(ui::ParseExpr("(+ x 1)").value,
                       std::make_exception_ptr(util::ProgrammingError("assertion failed")));
  }
  return 0;
}
