// A program that the document-file and settings tests start as another
// process.
//
//   shell_probe saves DOC NEW        reads the record of NEW once, then per
//                                       line "save STOP" on standard input
//                                       starts a process that opens DOC and
//                                       saves the record over it, writing
//                                       "ready PID" before the save and
//                                       "calls N" after it; with STOP > 0 it
//                                       stops itself (SIGSTOP) right after
//                                       the STOP-th system call of the save,
//                                       and this one writes "stopped". Per
//                                       line "reap" it waits for that process
//                                       and writes "reaped"
//   shell_probe open DOC             exit 0 when DOC opens, else 1 with
//                                       the message on standard output
//   shell_probe poll DOC STOPFILE    writes "polling", then tries to open
//                                       DOC until STOPFILE exists; writes
//                                       "attempts N opened M"
//   shell_probe quit DOC NEW LIMIT   with a file-size limit of LIMIT bytes
//                                       (SIGXFSZ ignored), opens DOC, marks it
//                                       modified with the record of NEW and
//                                       quits answering Save; writes what the
//                                       commands did
//   shell_probe commits N               commits settings N times, each with
//                                       another math size, then writes "done"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/document/data_json.h"
#include "ui/forms/shell_ui.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/settings_sync.h"
#include "ui/shell/shell_testing.h"
#include "util/file_read.h"

namespace {

// Errors go to standard output; the question is answered Save; Later runs
// on the spot.
class ProbeUi : public ui::ShellUi {
 public:
  void ShowError(const std::string& text, std::function<void()> closed) override {
    std::printf("error %s\n", text.c_str());
    if (closed) closed();
  }
  void ShowInfo(const std::string& text, std::function<void()> closed) override {
    std::printf("info %s\n", text.c_str());
    if (closed) closed();
  }
  void AskToSave(const std::string&, std::function<void(ui::SaveAnswer)> answered) override {
    answered(ui::SaveAnswer::Save);
  }
  void ChooseFile(ui::FileDialogMode,
                  std::function<void(std::optional<std::string>)> chosen) override {
    chosen(std::nullopt);
  }
  void ChooseFont(const qt::Font&, std::function<void(std::optional<qt::Font>)> chosen) override {
    chosen(std::nullopt);
  }
  util::Err RunSelf(const std::vector<std::string>&) override { return nullptr; }
  void Exit(int code) override { std::printf("exit %d\n", code); }
  void Later(std::function<void()> f) override { f(); }
};

class StoppingCalls : public util::SystemCalls {
 public:
  explicit StoppingCalls(long stopAfter) : stopAfter_(stopAfter) {}
  long count() const { return count_; }

 protected:
  void After(util::SysCall) override {
    if (++count_ == stopAfter_) raise(SIGSTOP);
  }

 private:
  long stopAfter_;
  long count_ = 0;
};

ui::Data readRecord(const std::string& path) {
  std::optional<ui::File> file = ui::Open(path);
  if (!file) std::exit(2);
  return file->Data;
}

// One save in a process of its own, which the test may kill at any moment.
[[noreturn]] void saveOnce(const std::string& doc, const ui::Data& next, long stopAfter) {
  // Open's own reading of the record is not needed for a save: its lock
  // and bytes are.
  util::Result<util::File> held = util::ExclusiveOpen(doc);
  if (held.err) _exit(2);
  util::Result<std::string> bytes = util::ReadRegularFile(held.value.Fd(), ui::kMaxDocumentSize);
  if (bytes.err) _exit(2);
  ui::File file{ui::BlankData(), bytes.value, doc,
                std::make_shared<util::File>(std::move(held.value))};
  StoppingCalls calls(stopAfter);
  ui::DocumentIo io = ui::RealDocumentIo();
  io.calls = &calls;
  std::printf("ready %d\n", static_cast<int>(getpid()));
  std::fflush(stdout);
  const bool ok = ui::Save(file, next, io);
  std::printf("calls %ld\n", calls.count());
  std::fflush(stdout);
  _exit(ok ? 0 : 1);
}

// Decoding the record once keeps each of the many saves short.
int saves(const std::string& doc, const std::string& source) {
  const ui::Data next = readRecord(source);
  pid_t child = -1;
  for (std::string line; std::getline(std::cin, line);) {
    if (line.starts_with("save ")) {
      const long stopAfter = std::atol(line.c_str() + 5);
      std::fflush(stdout);
      child = fork();
      if (child == 0) saveOnce(doc, next, stopAfter);
      if (stopAfter > 0) {
        int status = 0;
        waitpid(child, &status, WUNTRACED);
        std::printf(WIFSTOPPED(status) ? "stopped\n" : "ended\n");
        std::fflush(stdout);
      }
    } else if (line == "reap") {
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      std::printf("reaped\n");
      std::fflush(stdout);
    }
  }
  return 0;
}

int poll(const std::string& doc, const std::string& stopFile) {
  long attempts = 0, opened = 0;
  // The caller saves only once this copy is trying: a slow start-up would
  // otherwise let every save pass unobserved.
  std::printf("polling\n");
  std::fflush(stdout);
  while (access(stopFile.c_str(), F_OK) != 0) {
    ++attempts;
    util::Result<util::File> f = util::ExclusiveOpen(doc);
    if (!f.err) ++opened;
  }
  std::printf("attempts %ld opened %ld\n", attempts, opened);
  return 0;
}

int quit(const std::string& doc, const std::string& source, long limit) {
  auto shared = std::make_shared<shelltest::FakeStates>();
  shelltest::FakeStates& states = *shared;
  states.modified = true;
  states.data = readRecord(source);
  std::optional<ui::File> file = ui::Open(doc);
  if (!file) return 2;
  states.document = *file;
  signal(SIGXFSZ, SIG_IGN);
  const rlimit lim{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
  if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 3;
  shelltest::runCommand(ui::DocumentCommands(shared).Quit());
  std::printf("modified %d\n", states.modified ? 1 : 0);
  return 0;
}

int commits(long n) {
  ui::SettingsSync sync;
  ui::Settings settings = sync.Start();
  for (long i = 0; i < n; ++i) {
    settings.Editor.MathSize = static_cast<std::int32_t>(1000 + i);
    sync.Committed(settings);
  }
  std::printf("done\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ProbeUi probeUi;
  ui::SetShellUi(&probeUi);
  const std::string command = argc > 1 ? argv[1] : "";
  int code = 64;
  if (command == "saves" && argc == 4) {
    code = saves(argv[2], argv[3]);
  } else if (command == "open" && argc == 3) {
    code = ui::Open(argv[2]) ? 0 : 1;
  } else if (command == "poll" && argc == 4) {
    code = poll(argv[2], argv[3]);
  } else if (command == "commits" && argc == 3) {
    code = commits(std::atol(argv[2]));
  } else if (command == "quit" && argc == 5) {
    code = quit(argv[2], argv[3], std::atol(argv[4]));
  }
  std::fflush(stdout);
  return code;
}
