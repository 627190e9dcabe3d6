#include "ui/shell/program_startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/controls.h"
#include "qt/text_services.h"
#include "ui/about/win_attr.h"
#include "ui/document/data_json.h"
#include "ui/editor/editor.h"
#include "ui/shell/shell_testing.h"

namespace {

using namespace shelltest;
namespace vt = varnel_testing;

// The program started in this process with private user folders, as at
// every start after the first (the terms of use already seen).
class ProgramStart : public ::testing::Test {
 protected:
  ProgramStart() : env_(dir_.path()) {
    fs::create_directories(dir_.path() / "config/Zentrivo");
    writeFile(dir_ / "config/Zentrivo/info.json", "{\"disclaimer_version\": 1}\n");
  }
  void start(const std::vector<std::string>& arguments) {
    program_.emplace(ui::StartProgram());
    ui::OpenFirstDocument(*program_, arguments);
    ui::ShowMainWindow(*program_);
    vt::processPendingEvents();
  }
  void TearDown() override {
    if (program_) ui::EndProgram(*program_);
    program_.reset();
    vt::processPendingEvents();
    vt::flushDeferredDeletions();
    // What start-up sets for the whole process, as the other tests of
    // this process expect it.
    qt::SetGlobalStyleSheet("");
    ui::SetMatrixSizeWindow(nullptr);
  }

  TempFolder dir_;
  UserFolderEnv env_;
  std::optional<ui::StartedProgram> program_;
};

TEST_F(ProgramStart, OpensTheDocumentNamedOnTheCommandLine) {
  writeFile(dir_ / "a.vexil", ui::EncodeData(ui::BlankFile().Data).value);
  start({dir_ / "a.vexil"});
  EXPECT_EQ(program_->Program.Switching.Val().Path, dir_ / "a.vexil");
  EXPECT_EQ(program_->Program.MainWindow.Title(), "Zentrivo - a.vexil");
  EXPECT_TRUE(program_->Program.MainWindow.Visible());
}

// settings.json as a link to a file that does not exist yet (tools that
// keep a user's configuration files elsewhere make such links): the
// program starts without an error, the file is made where the link points,
// empty and private, and a preference committed in the preferences window
// goes there and is what the next start reads.
TEST_F(ProgramStart, ASettingsLinkToAMissingFileIsFollowedAndKeepsThePreferences) {
  fs::create_directory(dir_ / "dotfiles");
  const std::string target = dir_ / "dotfiles/settings.json";
  const std::string link = dir_ / "config/Zentrivo/settings.json";
  fs::create_symlink(target, link);
  start({});
  EXPECT_EQ(vt::visibleWindowTitled("エラー"), nullptr) << "no error box";
  EXPECT_TRUE(fs::is_symlink(link));
  ASSERT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(readFile(target), "");
  EXPECT_EQ(permissions(target), 0600u);

  program_->Actions.Settings.Trigger();
  vt::processPendingEvents();
  void* window = vt::visibleWindowTitled("環境設定");
  ASSERT_NE(window, nullptr);
  const qt::Object preferences{window};
  const std::optional<qt::Object> mathSize = preferences.findChild("mathSize");
  const std::optional<qt::Object> ok = preferences.findChild("ok");
  ASSERT_TRUE(mathSize && ok);
  qt::SpinBox(*mathSize).SetValue(20);
  qt::PushButton(*ok).Click();
  vt::processPendingEvents();
  EXPECT_NE(readFile(target).find("\"math_size\": 20,"), std::string::npos) << readFile(target);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(permissions(target), 0600u);

  ui::EndProgram(*program_);
  program_.reset();
  vt::processPendingEvents();
  vt::flushDeferredDeletions();
  start({});
  EXPECT_EQ(program_->Program.SettingsOutput.Val().Editor.MathSize, 20);
  EXPECT_EQ(vt::visibleWindowTitled("エラー"), nullptr);
}

// About and the attributions each keep one window for the whole run: a
// second use raises it, and the run's end takes both away.
TEST_F(ProgramStart, HelpMenuKeepsOneAboutAndOneAttributionWindow) {
  start({});
  EXPECT_EQ(program_->Program.MainWindow.Title(), "Zentrivo");
  const ui::MainWindowActions& actions = program_->Actions;

  actions.About.Trigger();
  vt::processPendingEvents();
  void* about = vt::visibleWindowTitled("Zentrivo について");
  ASSERT_TRUE(about);
  const int withAbout = vt::topLevelWidgetCount();
  actions.About.Trigger();
  vt::processPendingEvents();
  EXPECT_EQ(vt::visibleWindowTitled("Zentrivo について"), about);
  EXPECT_EQ(vt::topLevelWidgetCount(), withAbout);

  actions.Attr.Trigger();
  vt::processPendingEvents();
  const auto index = ui::AttrWindowOf("index");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->Title(), "OSS 情報");
  EXPECT_TRUE(index->Visible());
  const int withAttr = vt::topLevelWidgetCount();
  program_->Program.MainWindow.Activate();
  vt::processPendingEvents();
  actions.Attr.Trigger();
  vt::processPendingEvents();
  EXPECT_EQ(vt::topLevelWidgetCount(), withAttr);
  EXPECT_EQ(ui::AttrWindowOf("index")->ptr, index->ptr);
  EXPECT_TRUE(index->IsActive());

  ui::EndProgram(*program_);
  program_.reset();
  vt::flushDeferredDeletions();
  EXPECT_FALSE(ui::AttrWindowOf("index"));
  EXPECT_FALSE(vt::visibleWindowTitled("Zentrivo について"));
}

}  // namespace
