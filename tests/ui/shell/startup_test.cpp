/*
 * Tests what a start of the program settles before any editing: which argument names the document,
 * what the window title reads, how stored sizes become a usable style and whether the disclaimer
 * shows. The tables at the top call their functions directly. The later tests run in a fixture
 * that points the XDG folders at a temporary folder, so the settings and the disclaimer record are
 * real files that are compared byte for byte. The fixture's ShellUi collects reported errors, so a
 * test can check that none came.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/glyph_run.h"
#include "ui/shell/command_line.h"
#include "ui/shell/first_start.h"
#include "ui/shell/settings_file.h"
#include "ui/shell/shared_style.h"
#include "ui/shell/shell_testing.h"
#include "ui/shell/window_title.h"
#include "ui/typeset/fontpalette.h"

namespace {

using namespace shelltest;

TEST(CommandLine, ExactlyOneArgumentIsTheDocumentWhateverItLooksLike) {
  const struct {
    std::vector<std::string> args;
    std::optional<std::string> document;
  } rows[] = {
      {{}, std::nullopt},
      {{"a.vexil"}, "a.vexil"},
      // Names the toolkit would take for its own options are documents here.
      {{"-style"}, "-style"},
      {{"-platform"}, "-platform"},
      {{"--xvfb"}, "--xvfb"},
      {{""}, ""},
      {{"a.vexil", "b.vexil"}, std::nullopt},
      {{"-style", "fusion"}, std::nullopt},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(ui::DocumentArgument(r.args), r.document) << r.args.size();
  }
}

TEST(WindowTitle, NamesTheFileAndMarksUnsavedChanges) {
  const struct {
    const char* path;
    bool modified;
    const char* title;
  } rows[] = {
      {"", false, "Zentrivo"},
      {"", true, "Zentrivo - *"},
      {"/home/u/a.vexil", false, "Zentrivo - a.vexil"},
      {"/home/u/a.vexil", true, "Zentrivo - * a.vexil"},
      {"a.vexil", true, "Zentrivo - * a.vexil"},
  };
  // Only the last part of the path is shown, and the mark stands between the dash and the name:
  // /home/u/a.vexil with changes reads "Zentrivo - * a.vexil".
  for (const auto& r : rows) EXPECT_EQ(ui::WindowTitle(r.path, r.modified), r.title) << r.path;
}

TEST(SharedStyle, SizesAndSpacingAreTakenIntoThePreferencesRanges) {
  // NaN compares false with both bounds, so a plain range check would let it through; its row
  // wants the lower bound, 0.25, while 1e300 ends at the upper one, 2.5.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int math;
    double spacing;
    int input;
    int mathWant;
    double spacingWant;
    int inputWant;
  } rows[] = {
      {32, 1.0, 24, 32, 1.0, 24},     {0, 0, 0, 5, 0.25, 5},        {-7, -1, -1, 5, 0.25, 5},
      {151, 2.6, 400, 150, 2.5, 150}, {5, 0.25, 150, 5, 0.25, 150}, {150, 2.5, 5, 150, 2.5, 5},
      {40, nan, 24, 40, 0.25, 24},    {40, 1e300, 24, 40, 2.5, 24},
  };
  for (const auto& r : rows) {
    // The three fields go through one call but are bounded separately, sizes to 5..150 and spacing
    // to 0.25..2.5: in the row {40, nan, 24} only the spacing changes.
    ui::EditorSettings in;
    in.MathSize = r.math;
    in.MathSpacing = r.spacing;
    in.InputSize = r.input;
    const ui::EditorSettings out = ui::StyleEditorSettings(in);
    EXPECT_EQ(out.MathSize, r.mathWant) << r.math;
    EXPECT_EQ(out.MathSpacing, r.spacingWant) << r.spacing;
    EXPECT_EQ(out.InputSize, r.inputWant) << r.input;
  }
}

// Points the user's folders at a private folder for the test.
class UserFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
      const char* old = getenv(name);
      // nullopt keeps "was not set" apart from every set value, so that TearDown can unset the
      // variable again instead of leaving it defined.
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    pkg_ = qt::CreatePkg().pkg;
  }
  void TearDown() override {
    // The Pkg goes first, then the deletions it deferred are carried out, so that no widget of
    // this test is still there when the next one counts top-level widgets.
    pkg_.dispose();
    varnel_testing::flushDeferredDeletions();
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  std::string configFile(const std::string& name) const {
    // Only builds the path: a test that writes the file itself has to create config/Zentrivo
    // first.
    return dir_ / ("config/Zentrivo/" + name);
  }

  // Declared first and so destroyed last: the folder outlives the ShellUi and the Pkg.
  TempFolder dir_;
  RecordingShellUi ui_;
  qt::Pkg pkg_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(UserFolders, AnEmptySettingsObjectTypesetsAtTheSmallestSize) {
  fs::create_directories(dir_ / "config/Zentrivo");
  writeFile(configFile("settings.json"), "{}");
  const ui::Settings settings = ui::LoadSettings(std::nullopt).Settings;
  // The missing size is loaded as 0, not as the default 32; it is raised to 5 only on the way into
  // the style.
  ASSERT_EQ(settings.Editor.MathSize, 0);
  const ui::Style style = ui::LoadSharedStyle(settings, pkg_);
  EXPECT_EQ(style.FontPalette.Size, 5);
  // Compared with a palette made from both lower bounds, so the test need not know how Spacing is
  // derived from them.
  EXPECT_EQ(style.FontPalette.Spacing, ui::LoadFontPalette(5, 0.25, {}, pkg_).Spacing);
  EXPECT_FALSE(style.SwapEnclosureBracketBrace);
  EXPECT_TRUE(style.ImeInputFont.ref) << "the input popup's font at the least size";
  // The settings keep what was stored.
  EXPECT_EQ(readFile(configFile("settings.json")), "{}");
  EXPECT_TRUE(ui_.errors.empty());
}

TEST_F(UserFolders, JapaneseBracketsSwapBracketsAndBraces) {
  ui::Settings settings = ui::DefaultSettings();
  EXPECT_FALSE(ui::LoadSharedStyle(settings, pkg_).SwapEnclosureBracketBrace);
  EXPECT_EQ(ui::LoadSharedStyle(settings, pkg_).FontPalette.Size, 32);
  settings.Editor.Brackets.V = "japanese";
  EXPECT_TRUE(ui::LoadSharedStyle(settings, pkg_).SwapEnclosureBracketBrace);
  // An unknown value behaves like the default and swaps nothing.
  settings.Editor.Brackets.V = "klingon";
  EXPECT_FALSE(ui::LoadSharedStyle(settings, pkg_).SwapEnclosureBracketBrace);
}

// Every input popup measures its text with the style's input font: it is
// made at the input size (taken into the preferences' range).
TEST_F(UserFolders, TheInputPopupFontFollowsTheInputSize) {
  const auto height = [this](int size) {
    ui::Settings settings = ui::DefaultSettings();
    settings.Editor.InputSize = size;
    const ui::Style style = ui::LoadSharedStyle(settings, pkg_);
    EXPECT_NE(style.ImeInputFont.ref, nullptr);
    // Measured on a laid-out text, so the test sees the font's real size and not just the number
    // handed on.
    return qt::CreateGlyphRun("ghj|123", style.ImeInputFont, pkg_).BoundingRect().height;
  };
  const double h24 = height(24);
  EXPECT_GT(h24, 10);
  EXPECT_NEAR(height(48), 2 * h24, 1);
  EXPECT_NEAR(height(0), height(5), 0.01);
}

TEST_F(UserFolders, TheDisclaimerShowsAtTheFirstStartOnly) {
  // The toolkit lives for the whole test process, so the window is counted against what is already
  // there.
  const int before = varnel_testing::topLevelWidgetCount();
  EXPECT_TRUE(ui::ShowDisclaimerOnFirstStart(pkg_));
  varnel_testing::processPendingEvents();
  EXPECT_EQ(varnel_testing::topLevelWidgetCount(), before + 1);
  EXPECT_EQ(readFile(configFile("info.json")), "{\n\t\"disclaimer_version\": 1\n}");
  // The next start.
  EXPECT_FALSE(ui::ShowDisclaimerOnFirstStart(pkg_));
  EXPECT_EQ(varnel_testing::topLevelWidgetCount(), before + 1);
  EXPECT_TRUE(ui_.errors.empty());
}

TEST_F(UserFolders, RecordingTheDisclaimerKeepsUnknownMembers) {
  fs::create_directories(dir_ / "config/Zentrivo");
  writeFile(configFile("info.json"), "{\"later\": [1, 2], \"disclaimer_version\": 0}");
  EXPECT_TRUE(ui::ShowDisclaimerOnFirstStart(pkg_));
  // The old version 0 is below 1, so the terms show and the record is rewritten: "later" keeps its
  // array but now comes second, and the layout uses tabs.
  EXPECT_EQ(readFile(configFile("info.json")),
            "{\n\t\"disclaimer_version\": 1,\n\t\"later\": [\n\t\t1,\n\t\t2\n\t]\n}");
  // A newer program's terms count as seen.
  writeFile(configFile("info.json"), "{\"disclaimer_version\": 3}");
  // 3 is above 1, so nothing is shown and nothing written: the file even keeps its one-line
  // layout.
  EXPECT_FALSE(ui::ShowDisclaimerOnFirstStart(pkg_));
  EXPECT_EQ(readFile(configFile("info.json")), "{\"disclaimer_version\": 3}");
}

}  // namespace
