// Pages opened in the desktop's handler, on an X display whose toolkit looks
// for a launcher on PATH as a desktop's does: without one the user gets an
// error box that says where the page is, for the help page and for a link
// of the attributions alike; with a stand-in launcher the page reaches it
// and nothing is shown.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "bridge/testing/loop.h"
#include "qt/pkg.h"
#include "ui/about/help_page.h"
#include "ui/about/open_address.h"
#include "ui/about/win_attr.h"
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

TEST(OpenAddressScreen, AFailedOpenSaysWhereThePageIsAndALauncherGetsThePage) {
  const shelltest::TempFolder dir;
  const shelltest::UserFolderEnv folders(dir.path());
  shelltest::RecordingShellUi shell;
  auto [pkg, dispose] = qt::CreatePkg();
  const ScopedEnv browser("BROWSER", std::nullopt), defaultBrowser("DEFAULT_BROWSER", std::nullopt);
  const std::string page = dir / "cache/Zentrivo/help-1.0-10.html";

  // No launcher and no browser anywhere on PATH.
  fs::create_directory(dir / "empty");
  {
    const ScopedEnv path("PATH", dir / "empty");
    ui::OpenHelpPage();
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_EQ(shell.errors[0], ui::OpenFailureText(page));
    EXPECT_NE(shell.errors[0].find("\n" + page), std::string::npos) << shell.errors[0];
    EXPECT_TRUE(fs::is_regular_file(page)) << "the page to open by hand is there";

    ui::attrLinkClicked("https://example.org/licence", pkg);
    ASSERT_EQ(shell.errors.size(), 2u);
    EXPECT_EQ(shell.errors[1], ui::OpenFailureText("https://example.org/licence"));
  }

  // A stand-in launcher, as xdg-open on PATH: it records what it is given.
  fs::create_directory(dir / "launcher");
  const std::string opened = dir / "opened";
  const std::string launcher = dir / "launcher/xdg-open";
  shelltest::writeFile(launcher, "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + opened + "'\n");
  ASSERT_EQ(chmod(launcher.c_str(), 0755), 0);
  {
    const ScopedEnv path("PATH", dir / "launcher");
    shell.errors.clear();
    ui::OpenHelpPage();
    EXPECT_TRUE(shell.errors.empty()) << shell.errors.front();
    ASSERT_TRUE(vt::runLoopUntil([&] { return fs::exists(opened); }, 5000));
    vt::runLoopFor(200);
    EXPECT_EQ(shelltest::readFile(opened), "file://" + page + "\n");
  }
  dispose();
}

}  // namespace
