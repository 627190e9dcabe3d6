// One running copy of the program's preferences, for the test of two
// copies on one X display: the preferences window bound over settings.json
// (the user folders come from the environment) and shown, reloading at
// every activation as the program does. Commands come one a line on
// standard input:
//
//   commit N   sets the math size to N and presses Apply; answers "committed N"
//   size       answers "size N", the math size in force
//   echo TEXT  answers TEXT
//   is-active  answers "is-active yes" or "is-active no"
//   quit       ends the event loop
//
// It writes "ready" once the window is shown, "active" after each
// activation was handled, "inactive" when another application took over,
// and error boxes as "error TEXT" lines.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "qt/application.h"
#include "qt/gui_tasks.h"
#include "qt/pkg.h"
#include "qt/toolkit.h"
#include "ui/shell/settings_binding.h"
#include "ui/shell/toolkit_shell_ui.h"

namespace {

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class CopyUi : public ui::ToolkitShellUi {
 public:
  void ShowError(const std::string& text, std::function<void()> closed) override {
    say("error " + text);
    if (closed) closed();
  }
};

// Runs each whole line that standard input has brought so far.
class Commands {
 public:
  explicit Commands(std::function<void(const std::string&)> run) : run_(std::move(run)) {
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
  }
  void poll() {
    char chunk[256];
    ssize_t n;
    while ((n = read(STDIN_FILENO, chunk, sizeof chunk)) > 0) pending_.append(chunk, n);
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      const std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      run_(line);
    }
  }

 private:
  std::function<void(const std::string&)> run_;
  std::string pending_;
};

}  // namespace

int main() {
  qt::Init();
  CopyUi shellUi;
  ui::SetShellUi(&shellUi);
  {
    qt::CreatedPkg root = qt::CreatePkg();
    const ui::SettingsWindow window = ui::CreateSettingsWindow(root.pkg);
    const ui::SettingsStates settings = ui::UseSettings(window, root.pkg);
    ui::ReloadSettingsOnActivation(settings, root.pkg);
    qt::OnAppStateChange(root.pkg, [] {
      say(qt::AppIsActive() ? "active" : "inactive");
    });
    const ui::SettingsWidgets& w = *window.Window.Widgets;
    Commands commands([&](const std::string& line) {
      if (line.rfind("commit ", 0) == 0) {
        w.MathSize.SetValue(std::stoi(line.substr(7)));
        w.Apply.Click();
        say("committed " + line.substr(7));
      } else if (line == "size") {
        say("size " + std::to_string(settings.Output.Val().Editor.MathSize));
      } else if (line.rfind("echo ", 0) == 0) {
        say(line.substr(5));
      } else if (line == "is-active") {
        say(qt::AppIsActive() ? "is-active yes" : "is-active no");
      } else if (line == "quit") {
        qt::Exit(0);
      }
    });
    const std::uint64_t timer = qt::StartTimer(10, [&] { commands.poll(); });
    window.Window.Display();
    qt::Schedule([] { say("ready"); });
    qt::Main();
    qt::StopTimer(timer);
    window.Window.Hide();
    root.dispose();
  }
  ui::SetShellUi(nullptr);
  qt::Dispose();
  return 0;
}
