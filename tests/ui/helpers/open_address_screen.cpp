// Pages opened in the desktop's handler, on an X display whose toolkit looks
// for a launcher on PATH as a desktop's does: without one the user gets an
// error box that says where the page is, for the help page, for a link of
// the attributions and for the About window's link alike; with a stand-in
// launcher the page reaches it and nothing is shown.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/pkg.h"
#include "ui/about/help_page.h"
#include "ui/about/open_address.h"
#include "ui/about/win_about.h"
#include "ui/about/win_attr.h"
#include "ui/document/data.h"
#include "ui/shell/shell_testing.h"

namespace {

namespace fs = std::filesystem;
namespace vt = varnel_testing;

// An environment variable set (or unset, for none) while the object lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// A stand-in launcher, as xdg-open on PATH: it writes what it is given to
// opened(). The toolkit keeps the launcher it found first for the rest of
// the process, so there is one place for it; without the file there, no
// launcher is found and a launch through the kept one fails.
class StandInLauncher {
 public:
  StandInLauncher() {
    static const shelltest::TempFolder home;
    folder_ = home / "bin";
    opened_ = home / "opened";
    fs::create_directories(folder_);
    fs::remove(opened_);
  }
  void install() const {
    const std::string launcher = folder_ + "/xdg-open";
    shelltest::writeFile(launcher, "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + opened_ + "'\n");
    ASSERT_EQ(chmod(launcher.c_str(), 0755), 0);
  }
  void remove() const { fs::remove(folder_ + "/xdg-open"); }
  // PATH, the launcher's folder alone.
  const std::string& folder() const { return folder_; }
  const std::string& opened() const { return opened_; }

 private:
  std::string folder_, opened_;
};

TEST(OpenAddressScreen, AFailedOpenSaysWhereThePageIsAndALauncherGetsThePage) {
  const shelltest::TempFolder dir;
  const shelltest::UserFolderEnv folders(dir.path());
  shelltest::RecordingShellUi shell;
  auto [pkg, dispose] = qt::CreatePkg();
  const ScopedEnv browser("BROWSER", std::nullopt), defaultBrowser("DEFAULT_BROWSER", std::nullopt);
  const std::string page = dir / "cache/Zentrivo/help-1.0-10.html";

  // No launcher and no browser anywhere on PATH.
  const StandInLauncher launcher;
  const ScopedEnv path("PATH", launcher.folder());
  launcher.remove();
  {
    ui::OpenHelpPage();
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_EQ(shell.errors[0], ui::OpenFailureText(page));
    EXPECT_NE(shell.errors[0].find("\n" + page), std::string::npos) << shell.errors[0];
    EXPECT_TRUE(fs::is_regular_file(page)) << "the page to open by hand is there";

    ui::attrLinkClicked("https://example.org/licence", pkg);
    ASSERT_EQ(shell.errors.size(), 2u);
    EXPECT_EQ(shell.errors[1], ui::OpenFailureText("https://example.org/licence"));
  }

  launcher.install();
  {
    shell.errors.clear();
    ui::OpenHelpPage();
    EXPECT_TRUE(shell.errors.empty()) << shell.errors.front();
    ASSERT_TRUE(vt::runLoopUntil([&] { return fs::exists(launcher.opened()); }, 5000));
    vt::runLoopFor(200);
    EXPECT_EQ(shelltest::readFile(launcher.opened()), "file://" + page + "\n");
  }
  dispose();
}

// The link below the product name is the help page, opened by the program
// (the label opening "help" itself would reach no page and say nothing).
TEST(OpenAddressScreen, TheAboutWindowsLinkOpensTheHelpPage) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is needed";
  const shelltest::TempFolder dir;
  const shelltest::UserFolderEnv folders(dir.path());
  shelltest::RecordingShellUi shell;
  auto [pkg, dispose] = qt::CreatePkg();
  const ScopedEnv browser("BROWSER", std::nullopt), defaultBrowser("DEFAULT_BROWSER", std::nullopt);
  const std::string page = dir / ("cache/Zentrivo/help-" + ui::kProgramVersion.String() + ".html");

  const ui::AboutWindow about = ui::CreateAboutWindow(ui::kProgramVersion, pkg);
  about.Display();
  ASSERT_TRUE(vt::runLoopUntil([&] { return about.Visible(); }));
  vt::runLoopFor(300);
  const std::optional<qt::Object> link = about.findChild("productPage");
  ASSERT_TRUE(link);
  // The mouse, as a user clicks: the link is the label's centred text. The
  // tool is named by its place, as PATH is the launcher's folder alone.
  const std::string xdotool = "/usr/bin/xdotool";
  const StandInLauncher launcher;
  const ScopedEnv path("PATH", launcher.folder());
  ASSERT_TRUE(fs::exists(xdotool));
  const auto clickLink = [&] {
    const vt::ScreenRect r = vt::globalGeometry(link->ptr);
    const std::string at = std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
    EXPECT_EQ(std::system((xdotool + " mousemove " + at + " click 1").c_str()), 0);
  };

  launcher.remove();
  {
    clickLink();
    ASSERT_TRUE(vt::runLoopUntil([&] { return !shell.errors.empty(); }, 5000))
        << "a failure is shown, as for Help";
    EXPECT_EQ(shell.errors, std::vector<std::string>{ui::OpenFailureText(page)});
  }

  launcher.install();
  {
    shell.errors.clear();
    clickLink();
    ASSERT_TRUE(vt::runLoopUntil([&] { return fs::exists(launcher.opened()); }, 5000));
    vt::runLoopFor(200);
    EXPECT_EQ(shelltest::readFile(launcher.opened()), "file://" + page + "\n");
    EXPECT_TRUE(shell.errors.empty()) << shell.errors.front();
  }
  about.Hide();
  dispose();
}

}  // namespace
