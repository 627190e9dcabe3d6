// Two running copies' preferences on a virtual X display with a window
// manager (run under xvfb-run): each copy is a settings_copy process with
// the same private user folders, activated with xdotool as a user would
// switch between them. A commit in one copy is taken over by the other when
// it becomes active, and by nobody else; commits alternating between them
// never leave a settings.json that fails to parse. A screenshot of the
// preferences window is kept in the screenshots folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/shell/settings_json.h"
#include "ui/helpers/window_manager.h"
#include "ui/shell/shell_testing.h"

extern char** environ;

namespace {

using namespace shelltest;

// The output of a command line, without its last line end.
std::string run(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char chunk[256];
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe.get())) out.append(chunk, n);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// One copy: its process, its window and the lines it wrote.
class Copy {
 public:
  Copy() : child_({HelperPath("settings_copy")}, true) {
    expect("ready");
    window_ = run("xdotool search --sync --onlyvisible --pid " + std::to_string(child_.pid()) +
                  " | head -n 1");
  }
  ~Copy() {
    child_.writeLine("quit");
    EXPECT_EQ(child_.readRest().find("error"), std::string::npos);
    EXPECT_EQ(child_.wait(), 0);
  }

  const std::string& window() const { return window_; }

  // The lines up to the first that starts with `last`, which ends the list;
  // fails at the end of the output.
  std::vector<std::string> linesUntil(const std::string& last) {
    std::vector<std::string> lines;
    for (;;) {
      std::string line = child_.readLine();
      if (line.empty()) {
        ADD_FAILURE() << "no line \"" << last << "\"";
        return lines;
      }
      const bool done = line.rfind(last, 0) == 0;
      lines.push_back(std::move(line));
      if (done) return lines;
    }
  }
  void expect(const std::string& line) { linesUntil(line); }

  // Asks the window manager to activate its window; the copy reports it.
  void activateWindow() const { run("xdotool windowactivate --sync " + window_); }
  // Waits until it says it is (or is not) the active application.
  void waitUntilActive(bool active) {
    for (int i = 0; i < 100; ++i) {
      if (ask("is-active", "is-active ").back() == (active ? "is-active yes" : "is-active no")) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "never " << (active ? "active" : "inactive");
  }
  std::vector<std::string> ask(const std::string& command, const std::string& answer) {
    child_.writeLine(command);
    return linesUntil(answer);
  }
  int size() {
    const std::string line = ask("size", "size ").back();
    return line.rfind("size ", 0) == 0 ? std::stoi(line.substr(5)) : -1;
  }

 private:
  Child child_;
  std::string window_;
};

bool readSettings(const std::vector<std::string>& lines) {
  return std::find(lines.begin(), lines.end(), "read settings") != lines.end();
}

// Switches from one copy to the other as a user would; the lines the new
// active copy wrote while it took over. The toolkit tells a copy that it
// lost the focus only a while later, so the switch waits for that too.
std::vector<std::string> switchTo(Copy& to, Copy& from) {
  to.activateWindow();
  std::vector<std::string> lines = to.linesUntil("active");
  from.linesUntil("inactive");
  return lines;
}

class SettingsCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!wm_.started()) GTEST_SKIP() << "no window manager (openbox)";
    ASSERT_TRUE(wm_.running()) << "openbox did not take the display";
  }

  std::string settingsPath() const { return dir_ / "config/Zentrivo/settings.json"; }

  uitest::WindowManager wm_;
  TempFolder dir_;
  UserFolderEnv env_{dir_.path()};
};

TEST_F(SettingsCopies, ACommitIsTakenOverByTheOtherCopyWhenItBecomesActive) {
  Copy a, b;
  ASSERT_FALSE(a.window().empty());
  ASSERT_FALSE(b.window().empty());
  // Showing a window may activate it: start from A alone active.
  a.activateWindow();
  a.waitUntilActive(true);
  b.waitUntilActive(false);
  run("import -window " + a.window() + " " SCREENSHOT_DIR "/settings_window.png");

  a.ask("commit 40", "committed 40");
  EXPECT_EQ(b.size(), 32) << "not yet active";
  EXPECT_TRUE(readSettings(switchTo(b, a))) << "B takes over A's commit";
  EXPECT_EQ(b.size(), 40);
  EXPECT_FALSE(readSettings(switchTo(a, b))) << "A wrote that file itself";
  EXPECT_EQ(a.size(), 40);

  // Alternating commits: each copy commits, then the other takes over.
  Copy* active = &a;
  Copy* other = &b;
  for (int i = 1; i <= 200; ++i) {
    const std::string n = std::to_string(50 + i % 100);
    active->ask("commit " + n, "committed " + n);
    const util::Result<ui::Settings> stored = ui::DecodeSettings(readFile(settingsPath()));
    ASSERT_EQ(stored.err, nullptr) << "commit " << i << ": " << stored.err->Error();
    ASSERT_EQ(stored.value.Editor.MathSize, 50 + i % 100);
    ASSERT_TRUE(readSettings(switchTo(*other, *active))) << "commit " << i;
    std::swap(active, other);
  }
  EXPECT_EQ(a.size(), b.size());
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.path() / "config/Zentrivo")) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"settings.json"}) << "no temporary left";
}

}  // namespace
