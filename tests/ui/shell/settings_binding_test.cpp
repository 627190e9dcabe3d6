// The preferences of a running copy over real files in private user
// folders: written only on a commit, taken over after another writer
// changed the file, an edit in progress dropped by the take-over.

#include "ui/shell/settings_binding.h"

#include <gtest/gtest.h>

#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "ui/shell/settings_file.h"
#include "ui/shell/settings_json.h"
#include "ui/shell/shell_testing.h"

namespace {

using namespace shelltest;
namespace vt = varnel_testing;

class SettingsBinding : public ::testing::Test {
 protected:
  // The window is hidden before the scope it was created in is disposed, and the deferred
  // deletions run last. All of this happens while the folder, the environment and the recorder
  // still exist, since members are destroyed only after TearDown.
  void TearDown() override {
    window_.Window.Hide();
    scope_.dispose();
    vt::flushDeferredDeletions();
  }

  std::string settingsPath() const { return dir_ / "config/Zentrivo/settings.json"; }
  const ui::SettingsWidgets& w() const { return *window_.Window.Widgets; }
  // Another copy of the program commits these preferences.
  void writtenElsewhere(const ui::Settings& s) const {
    // Goes past the binding and writes the file directly, so the next Reload meets bytes that the
    // binding did not store itself.
    writeFile(settingsPath(), ui::EncodeSettings(s).value);
  }

  // The order of the members matters: the folder must exist before the environment points into it,
  // and the window is created in the scope declared just above it.
  TempFolder dir_;
  UserFolderEnv env_{dir_.path()};
  RecordingShellUi ui_;
  qt::CreatedPkg scope_ = qt::CreatePkg();
  ui::SettingsWindow window_ = ui::CreateSettingsWindow(scope_.pkg);
};

TEST_F(SettingsBinding, TheFileIsWrittenOnlyByACommit) {
  ::testing::internal::CaptureStderr();
  // A read of the file prints "read settings" to stderr, so the tests capture stderr around a call
  // to tell whether it read anything.
  const ui::SettingsStates s = ui::UseSettings(window_, scope_.pkg);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a new empty file is not read";
  EXPECT_EQ(s.Output.Val(), ui::DefaultSettings());
  EXPECT_EQ(readFile(settingsPath()), "");

  window_.Window.Display();
  w().MathSize.SetValue(40);
  EXPECT_EQ(readFile(settingsPath()), "") << "not before Apply";
  // Output follows commits, not widgets: it stays at the default 32 while the spin box already
  // shows 40.
  EXPECT_EQ(s.Output.Val().Editor.MathSize, 32);
  vt::clickButton(w().Apply.ptr);
  EXPECT_EQ(s.Output.Val().Editor.MathSize, 40);
  const util::Result<ui::Settings> stored = ui::DecodeSettings(readFile(settingsPath()));
  ASSERT_EQ(stored.err, nullptr);
  EXPECT_EQ(stored.value, s.Output.Val());

  // Its own write is not read back.
  ::testing::internal::CaptureStderr();
  s.Reload();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(ui_.errors.empty());
}

TEST_F(SettingsBinding, AnotherWritersFileIsTakenOverOnceAndDropsTheEditInProgress) {
  const ui::SettingsStates s = ui::UseSettings(window_, scope_.pkg);
  window_.Window.Display();
  vt::processPendingEvents();
  // Moves the box from its default 24 to 60 without applying it; this is the edit that the
  // take-over has to drop.
  w().InputSize.SetValue(60);
  ASSERT_TRUE(window_.Window.IsDirty());

  ui::Settings other = ui::DefaultSettings();
  other.Editor.Brackets.V = "japanese";
  // An unknown member is held as its name and its JSON text, so the file gets "later" with the
  // value true, not a string.
  other.Unknown = {{"later", "true"}};
  writtenElsewhere(other);
  const std::string bytes = readFile(settingsPath());
  ::testing::internal::CaptureStderr();
  s.Reload();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "read settings\n");
  EXPECT_EQ(s.Output.Val(), other);
  EXPECT_EQ(s.Context.Val(), other);
  EXPECT_EQ(w().Brackets.CurrentIndex(), 1) << "the open window shows the new value";
  EXPECT_EQ(w().InputSize.Value(), 24) << "the unapplied edit is gone";
  EXPECT_FALSE(window_.Window.IsDirty());
  EXPECT_EQ(window_.Window.Title(), "環境設定");
  EXPECT_EQ(readFile(settingsPath()), bytes) << "taking over writes nothing";

  ::testing::internal::CaptureStderr();
  s.Reload();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "read once";

  // The rebuilt binding commits as the first one did, unknown members kept.
  w().MathSize.SetValue(50);
  // The commit starts from the settings taken over, so only the math size differs from the other
  // writer's file.
  vt::clickButton(w().Ok.ptr);
  const util::Result<ui::Settings> stored = ui::DecodeSettings(readFile(settingsPath()));
  ASSERT_EQ(stored.err, nullptr);
  EXPECT_EQ(stored.value.Editor.MathSize, 50);
  EXPECT_EQ(stored.value.Editor.Brackets.V, "japanese");
  EXPECT_EQ(stored.value.Unknown, other.Unknown);
}

TEST_F(SettingsBinding, ABrokenFileKeepsThePreferencesAndIsReadAgainUntilRepaired) {
  const ui::SettingsStates s = ui::UseSettings(window_, scope_.pkg);
  // The JSON ends where a value should follow, so each Reload fails to decode it and adds one
  // error.
  writeFile(settingsPath(), "{\"math_size\": ");
  s.Reload();
  s.Reload();
  EXPECT_EQ(ui_.errors.size(), 2u) << "every activation reads it again";
  EXPECT_EQ(s.Output.Val(), ui::DefaultSettings());
  EXPECT_EQ(readFile(settingsPath()), "{\"math_size\": ");

  // The next commit repairs it.
  window_.Window.Display();
  w().MathSize.SetValue(33);
  vt::clickButton(w().Apply.ptr);
  EXPECT_EQ(ui::DecodeSettings(readFile(settingsPath())).err, nullptr);
  // The commit replaced the broken bytes, so this Reload reports nothing and the count stays at 2.
  s.Reload();
  EXPECT_EQ(ui_.errors.size(), 2u);
}

}  // namespace
