/*
 * Exercises loading and storing of the preferences and the start-up info, two JSON files in a
 * private user folder. Most tests put a file, link, FIFO or device in place, call the load or
 * store functions, and then compare the returned values, the bytes and modes on disk, the names
 * left in the folder and the recorded error boxes. A load or a successful store of the preferences
 * yields a stamp, and a later load given that stamp reads the file only if it has changed since.
 * Tests with two SettingsSync objects, or with a second process, check the same rule between
 * running copies. The last two tests need no files: they cover the timeout limits and the text
 * form of numbers.
 */
#include "ui/shell/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "ui/document/strict_json.h"
#include "ui/shell/settings_json.h"
#include "ui/shell/settings_sync.h"
#include "ui/shell/shell_testing.h"
#include "util/file.h"
#include "util/file_names.h"

namespace {

using namespace shelltest;

// Gives bare file names in the order the directory yields them, which is unspecified. Callers that
// expect more than one name therefore sort the result or only count it.
std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    out.push_back(entry.path().filename().string());
  }
  return out;
}

// Points the user's folders at a private folder for the test.
class UserFiles : public ::testing::Test {
 protected:
  std::string settingsPath() const { return dir_ / "config/Zentrivo/settings.json"; }
  std::string infoPath() const { return dir_ / "config/Zentrivo/info.json"; }
  void makeFolder() const { fs::create_directories(dir_ / "config/Zentrivo"); }
  // Reads the settings or the info file and writes it back, as a run does:
  // both keep to the defaults where the file cannot be used.
  static void loadAndStore(bool settings) {
    // Passing no stamp makes LoadSettings read the file whatever was loaded before. The outcome of
    // StoreInfo is not checked here; callers see its failure in ui_.errors.
    if (settings) {
      EXPECT_EQ(ui::LoadSettings(std::nullopt).Settings, ui::DefaultSettings());
      EXPECT_FALSE(ui::StoreSettings(ui::DefaultSettings()));
    } else {
      EXPECT_EQ(ui::LoadInfo(), ui::Info{});
      ui::StoreInfo({1, {}});
    }
  }

  // The folder comes first because the environment is built from its path; destruction runs in
  // reverse, so the environment is restored before the folder goes.
  TempFolder dir_;
  UserFolderEnv env_{dir_.path()};
  RecordingShellUi ui_;
};

TEST_F(UserFiles, FirstStartCreatesThePrivateFolderAndAnEmptyFile) {
  ::testing::internal::CaptureStderr();
  ui::LoadedSettings first = ui::LoadSettings(std::nullopt);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing to read";
  EXPECT_EQ(first.Settings, ui::DefaultSettings());
  // With no earlier stamp the load counts as a change, even though the file was only just made and
  // holds nothing. The stamp it returns is what lets the second load below skip reading.
  EXPECT_TRUE(first.Changed);
  ASSERT_TRUE(first.Stamp);
  EXPECT_EQ(permissions(dir_ / "config/Zentrivo"), 0700u);
  EXPECT_EQ(permissions(settingsPath()), 0600u);
  EXPECT_EQ(readFile(settingsPath()), "");

  // Nothing changed since: nothing is read.
  ui::LoadedSettings again = ui::LoadSettings(first.Stamp);
  EXPECT_FALSE(again.Changed);

  EXPECT_EQ(ui::LoadInfo(), ui::Info{});
  EXPECT_EQ(readFile(infoPath()), "");
  ui::StoreInfo({1, {}});
  // The stored text is indented with tabs and has no newline at its end; the comparison is byte
  // for byte.
  EXPECT_EQ(readFile(infoPath()), "{\n\t\"disclaimer_version\": 1\n}");
  EXPECT_EQ(ui::LoadInfo().DisclaimerVersion, 1);
  EXPECT_TRUE(ui_.errors.empty());
}

TEST_F(UserFiles, TheDefaultsAreStoredAsTheGoldenFile) {
  makeFolder();
  const std::optional<ui::FileStamp> stored = ui::StoreSettings(ui::DefaultSettings());
  ASSERT_TRUE(stored);
  // Compared byte for byte, so a change to a default value, to the order of the members or to the
  // indentation has to be made in the golden file as well.
  EXPECT_EQ(readFile(settingsPath()), readFile(UI_SHELL_TEST_FILES "/default_settings.json"));
  EXPECT_EQ(permissions(settingsPath()), 0600u);
  EXPECT_EQ(dir_.names(), std::vector<std::string>{"config"});
  EXPECT_EQ(names(dir_ / "config/Zentrivo"), std::vector<std::string>{"settings.json"});

  // Our own write is not a change; a write by another copy is, even
  // within the same tick of the clock.
  EXPECT_FALSE(ui::LoadSettings(stored).Changed);
  ui::Settings other = ui::DefaultSettings();
  other.Editor.MathSize = 40;
  ASSERT_TRUE(ui::StoreSettings(other));
  ::testing::internal::CaptureStderr();
  // The stamp passed here is from the first store. The second store has replaced the file since,
  // so the stamp no longer matches and the file is read.
  ui::LoadedSettings taken = ui::LoadSettings(stored);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "read settings\n");
  EXPECT_TRUE(taken.Changed);
  EXPECT_EQ(taken.Settings.Editor.MathSize, 40);
}

// A member missing from an object reads as zero, not as its default: the math size becomes 0, not
// 32. The defaults apply only when the file is empty or cannot be used. A zero timeout is a
// disabled one, hence -1.
TEST_F(UserFiles, AnEmptyObjectMakesEveryPreferenceZero) {
  makeFolder();
  writeFile(settingsPath(), "{}");
  ui::LoadedSettings loaded = ui::LoadSettings(std::nullopt);
  EXPECT_TRUE(loaded.Changed);
  EXPECT_EQ(loaded.Settings, ui::Settings{});
  EXPECT_EQ(loaded.Settings.Editor.MathSize, 0);
  EXPECT_EQ(loaded.Settings.Editor.MathSpacing, 0.0);
  EXPECT_EQ(loaded.Settings.Timeout.Load(), -1);
  EXPECT_EQ(readFile(settingsPath()), "{}");
}

TEST_F(UserFiles, UnknownMembersSurviveInTheOrderRead) {
  makeFolder();
  writeFile(settingsPath(),
            R"({"zeta": [1, {"b": 2, "a": 1}], "math_size": 20, "alpha": {"y": null, "x": 1.5}})");
  ui::Settings s = ui::LoadSettings(std::nullopt).Settings;
  ASSERT_EQ(s.Unknown.size(), 2u);
  EXPECT_EQ(s.Unknown[0].first, "zeta");
  EXPECT_EQ(s.Unknown[1].first, "alpha");
  s.Editor.MathSize = 21;
  ASSERT_TRUE(ui::StoreSettings(s));
  // Known members come first in their fixed order, so math_size moves ahead of zeta although it
  // was read after it. The unknown ones follow in the order read, with the order inside their
  // values kept too. Plain members that are zero, such as math_spacing, are left out, while the
  // nested objects are written even when empty.
  EXPECT_EQ(readFile(settingsPath()),
            "{\n\t\"ui_font\": {\n\t\t\"custom\": {}\n\t},\n\t\"math_size\": 21,\n"
            "\t\"msg_font\": {\n\t\t\"custom\": {}\n\t},\n\t\"timeout\": {},\n"
            "\t\"zeta\": [\n\t\t1,\n\t\t{\n\t\t\t\"b\": 2,\n\t\t\t\"a\": 1\n\t\t}\n\t],\n"
            "\t\"alpha\": {\n\t\t\"y\": null,\n\t\t\"x\": 1.5\n\t}\n}");

  // The same rule for the info file: disclaimer_version moves to the front although it was read
  // second, and the two unknown members follow in their order.
  writeFile(infoPath(), R"({"seen_tips": [3], "disclaimer_version": 0, "w": true})");
  ui::Info info = ui::LoadInfo();
  info.DisclaimerVersion = 1;
  ui::StoreInfo(info);
  EXPECT_EQ(readFile(infoPath()),
            "{\n\t\"disclaimer_version\": 1,\n\t\"seen_tips\": [\n\t\t3\n\t],\n\t\"w\": true\n}");
  EXPECT_TRUE(ui_.errors.empty());
}

// Members kept as they were read are written back: at the deepest nesting
// the reader takes, both files read, write and read again to the same.
TEST_F(UserFiles, TheDeepestUnknownMembersAreWrittenBack) {
  makeFolder();
  // The object that makes up the file takes one level itself, so a member's value may nest one
  // level less than the limit: with a limit of 1000, 999 levels. The case "too deep" in the next
  // test uses the full 1000 and is refused.
  const std::size_t inner = ui::kMaxJsonDepth - 1;
  const std::string arrays = std::string(inner, '[') + std::string(inner, ']');
  std::string objects;
  // Each round opens one more object, and the closing braces are added after the innermost value
  // 1; with inner at 2 the text would be {"a":{"a":1}}.
  for (std::size_t i = 0; i < inner; ++i) objects += "{\"a\":";
  objects += "1" + std::string(inner, '}');
  for (const std::string& deep : {arrays, objects}) {
    writeFile(settingsPath(), "{\"math_size\": 20, \"zz\": " + deep + "}");
    ui::Settings s = ui::LoadSettings(std::nullopt).Settings;
    ASSERT_EQ(s.Unknown.size(), 1u);
    EXPECT_EQ(s.Unknown[0].second, deep);
    s.Editor.MathSize = 21;
    ASSERT_TRUE(ui::StoreSettings(s));
    const ui::Settings again = ui::LoadSettings(std::nullopt).Settings;
    EXPECT_EQ(again.Editor.MathSize, 21);
    // Storing lays nested values out over indented lines, but reading gives the compact text
    // again. Repeated runs therefore do not make the kept members grow.
    EXPECT_EQ(again.Unknown, s.Unknown);

    writeFile(infoPath(), "{\"zz\": " + deep + "}");
    ui::Info info = ui::LoadInfo();
    info.DisclaimerVersion = 1;
    ui::StoreInfo(info);
    const ui::Info read = ui::LoadInfo();
    EXPECT_EQ(read.DisclaimerVersion, 1);
    EXPECT_EQ(read.Unknown, info.Unknown);
    ASSERT_EQ(read.Unknown.size(), 1u);
    EXPECT_EQ(read.Unknown[0].second, deep);
  }
  EXPECT_TRUE(ui_.errors.empty());
}

TEST_F(UserFiles, BadFilesShowOneBoxAndGiveTheDefaults) {
  makeFolder();
  // The message is only the part of the box's text that tells the cases apart; the path of the
  // file comes before it. A wrong member inside an object is named by its dotted path, as in
  // ui_font.custom.size. The number 2147483648 is one more than a 32-bit signed integer can hold.
  struct Case {
    std::string name, bytes, message;
  } cases[] = {
      {"truncated", R"({"math_size": 3)", "unexpected end of input"},
      {"invalid UTF-8", "{\"brackets\": \"\xFF\"}", "invalid string"},
      {"text for a number", R"({"math_size": "32"})", "math_size: expect number"},
      {"exponent form", R"({"math_size": 1e3})", "math_size: expect integer"},
      {"too large", R"({"math_size": 2147483648})", "math_size: integer out of range"},
      {"infinite", R"({"math_spacing": 1e400})", "number overflow"},
      {"repeated", R"({"timeout": {}, "timeout": {}})", "repeated member \"timeout\""},
      {"nested wrong", R"({"ui_font": {"custom": {"size": true}}})",
       "ui_font.custom.size: expect number"},
      {"not an object", "[]", "expect object"},
      {"too deep", "{\"zz\": " + std::string(ui::kMaxJsonDepth, '[') +
                       std::string(ui::kMaxJsonDepth, ']') + "}",
       "nesting deeper than 1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(settingsPath(), c.bytes);
    // The recorder keeps the errors of earlier rounds, so it is emptied before each case to make
    // the count of one meaningful.
    ui_.errors.clear();
    ui::LoadedSettings loaded = ui::LoadSettings(std::nullopt);
    EXPECT_EQ(loaded.Settings, ui::DefaultSettings());
    // A failed read gives no stamp. The caller then has nothing to compare with at the next load,
    // so the file is tried again until it can be read.
    EXPECT_FALSE(loaded.Stamp) << "read again at the next activation";
    ASSERT_EQ(ui_.errors.size(), 1u);
    EXPECT_TRUE(ui_.errors[0].starts_with(settingsPath() + ": ")) << ui_.errors[0];
    EXPECT_NE(ui_.errors[0].find(c.message), std::string::npos) << ui_.errors[0];
    // Loading must not replace a file it could not use: the user's text stays as it was, ready to
    // be repaired by hand.
    EXPECT_EQ(readFile(settingsPath()), c.bytes);
  }

  // Files that are not files, and one that cannot be read.
  fs::remove(settingsPath());
  fs::create_directory(settingsPath());
  ui_.errors.clear();
  ui::LoadSettings(std::nullopt);
  fs::remove(settingsPath());
  // A plain open of a FIFO for reading blocks until a writer appears, so a load that opened this
  // path like a regular file would hang the test, not fail it.
  ASSERT_EQ(mkfifo(settingsPath().c_str(), 0600), 0);
  ui::LoadSettings(std::nullopt);
  EXPECT_EQ(ui_.errors, (std::vector<std::string>{settingsPath() + ": Not a regular file (a folder)",
                                                  settingsPath() + ": Not a regular file (a FIFO)"}));
  // Nor is it replaced; the message names the file once.
  ui_.errors.clear();
  EXPECT_FALSE(ui::StoreSettings(ui::DefaultSettings()));
  EXPECT_EQ(ui_.errors, std::vector<std::string>{settingsPath() + ": Not a regular file (a FIFO)"});
  EXPECT_TRUE(fs::is_fifo(settingsPath()));
  fs::remove(settingsPath());
  // Mode bits do not stop root from reading, so the check for a refused read would fail when the
  // tests run as root.
  if (geteuid() != 0) {
    writeFile(settingsPath(), "{}");
    chmod(settingsPath().c_str(), 0);
    ui_.errors.clear();
    EXPECT_EQ(ui::LoadSettings(std::nullopt).Settings, ui::DefaultSettings());
    EXPECT_EQ(ui_.errors, std::vector<std::string>{settingsPath() + ": Permission denied"});
  }
}

// settings.json and info.json as links to a FIFO or a device node: reading
// says why it cannot, writing refuses with the reason, and the node stays
// what it was.
TEST_F(UserFiles, LinksToAFifoOrADeviceAreNeverWritten) {
  makeFolder();
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // Without the right to make device nodes mknod fails, and the device rounds are skipped; the
  // FIFO rounds run for every user.
  const bool device = mknod((dir_ / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  for (const std::string node : {"fifo", "device"}) {
    if (node == "device" && !device) continue;  // mknod needs root
    const std::string kind = node == "fifo" ? "a FIFO" : "a device";
    for (const bool settings : {true, false}) {
      const std::string path = settings ? settingsPath() : infoPath();
      SCOPED_TRACE(path + " -> " + node);
      fs::remove(path);
      fs::create_symlink(dir_ / node, path);
      ui_.errors.clear();
      // One load and one store, so two errors are expected in that order. The store's message also
      // names the link's target, since that is the file it would have replaced.
      loadAndStore(settings);
      EXPECT_EQ(ui_.errors,
                (std::vector<std::string>{
                    path + ": Not a regular file (" + kind + ")",
                    path + ": replace " + (dir_ / node) + ": Not a regular file (" + kind + ")"}));
      EXPECT_TRUE(fs::is_symlink(path));
      // Removes the link itself, not the node behind it. Whatever is still in the folder after
      // that can only be something the failed store left behind.
      fs::remove(path);
      EXPECT_TRUE(names(dir_ / "config/Zentrivo").empty()) << "no temporary";
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  if (device) {
    EXPECT_TRUE(fs::is_character_file(dir_ / "device"));
  }
}

// While a box is held open, a second failure with the same text adds nothing. Once the box is
// closed the same failure may show again, which brings the count to 2.
TEST_F(UserFiles, OnlyOneErrorBoxAtATime) {
  makeFolder();
  writeFile(settingsPath(), "{");
  ui_.holdBoxes = true;
  ui::LoadSettings(std::nullopt);
  ui::LoadSettings(std::nullopt);
  EXPECT_EQ(ui_.errors.size(), 1u);
  ui_.closeBoxes();
  ui::LoadSettings(std::nullopt);
  EXPECT_EQ(ui_.errors.size(), 2u);
}

// With both files unusable, each says why, in boxes one after another,
// and so does a failed store of the accepted terms; a failure that is
// already showing is not shown twice.
TEST_F(UserFiles, EveryFailingFileGetsItsOwnBox) {
  makeFolder();
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "fifo", settingsPath());
  // Only read, and refused for writing: a device of the system serves.
  fs::create_symlink("/dev/null", infoPath());
  // Held boxes stay open until closeBoxes, so later failures have to wait their turn. The four
  // calls below give only three boxes, because the last load fails just as the first did while
  // that box is still showing.
  ui_.holdBoxes = true;
  EXPECT_EQ(ui::LoadSettings(std::nullopt).Settings, ui::DefaultSettings());
  EXPECT_EQ(ui::LoadInfo(), ui::Info{});
  ui::StoreInfo({1, {}});
  ui::LoadSettings(std::nullopt);
  const std::vector<std::string> want = {
      settingsPath() + ": Not a regular file (a FIFO)",
      infoPath() + ": Not a regular file (a device)",
      infoPath() + ": replace /dev/null: Not a regular file (a device)"};
  EXPECT_EQ(ui_.errors, std::vector<std::string>{want[0]}) << "one box at a time";
  // Each close lets the next waiting box appear, so the count goes from 1 to 2 and then to 3. The
  // close after the loop finds nothing waiting and the list stays as it is.
  for (std::size_t shown = 2; shown <= 3; ++shown) {
    ui_.closeBoxes();
    EXPECT_EQ(ui_.errors.size(), shown);
  }
  ui_.closeBoxes();
  EXPECT_EQ(ui_.errors, want);
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
}

// A link at either name to a file that does not exist yet (tools that
// keep a user's configuration files elsewhere make such links) is
// followed: reading makes the file where it points, empty and private, as
// for a missing file, and writes replace that file, the link kept. A link
// into a folder that does not exist says so and makes nothing.
TEST_F(UserFiles, ALinkToAMissingFileIsFollowedAndTheFileMade) {
  makeFolder();
  fs::create_directory(dir_ / "elsewhere");
  for (const bool settings : {true, false}) {
    const std::string path = settings ? settingsPath() : infoPath();
    const std::string target = dir_ / (settings ? "elsewhere/s.json" : "elsewhere/i.json");
    SCOPED_TRACE(path);
    // The target does not exist at this point, so the link dangles until the load makes the file
    // behind it.
    fs::create_symlink(target, path);
    ui_.errors.clear();
    if (settings) {
      const ui::LoadedSettings first = ui::LoadSettings(std::nullopt);
      EXPECT_EQ(first.Settings, ui::DefaultSettings());
      EXPECT_TRUE(first.Stamp);
    } else {
      EXPECT_EQ(ui::LoadInfo(), ui::Info{});
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ui_.errors.empty()) << ui_.errors.front();
    EXPECT_EQ(readFile(target), "");
    EXPECT_EQ(permissions(target), 0600u);
    if (settings) {
      ui::Settings s = ui::DefaultSettings();
      s.Editor.MathSize = 20;
      EXPECT_TRUE(ui::StoreSettings(s));
      EXPECT_EQ(ui::LoadSettings(std::nullopt).Settings.Editor.MathSize, 20) << "read back";
    } else {
      ui::StoreInfo({1, {}});
      EXPECT_EQ(readFile(target), "{\n\t\"disclaimer_version\": 1\n}");
    }
    // A store that renamed its temporary over the link's own name would turn the link into a
    // regular file. The target must be replaced instead, and the link must still point to the same
    // path.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), target);
    EXPECT_EQ(permissions(target), 0600u);
    EXPECT_TRUE(ui_.errors.empty());
  }
  // One target from each round, s.json and i.json; a third name would be a temporary of one of the
  // stores.
  EXPECT_EQ(names(dir_ / "elsewhere").size(), 2u) << "no temporary left";

  fs::remove(settingsPath());
  const std::string lost = dir_ / "gone/s.json";
  fs::create_symlink(lost, settingsPath());
  EXPECT_EQ(ui::LoadSettings(std::nullopt).Settings, ui::DefaultSettings());
  // The message gives both the link, which is the name the user knows, and the target that could
  // not be made. The load does not create the target's missing folder.
  EXPECT_EQ(ui_.errors, std::vector<std::string>{settingsPath() + ": create " + lost +
                                                 ": No such file or directory"});
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

// The temporaries that killed writes left (beside a link's target, where
// the writes go) are swept at the next start; the user's files that look
// alike and the temporary of a write still running stay.
TEST_F(UserFiles, TheNextStartSweepsWhatKilledWritesLeft) {
  makeFolder();
  const fs::path folder = dir_ / "config/Zentrivo";
  fs::create_directory(dir_ / "dotfiles");
  writeFile(dir_ / "dotfiles/settings.json", "{}");
  fs::create_symlink(dir_ / "dotfiles/settings.json", settingsPath());
  // A write that can neither rename nor remove its temporary leaves it as
  // a killed one does.
  struct Stuck : FaultyCalls {
    Stuck() : FaultyCalls(util::SysCall::Unlink, 1, EPERM) {}
    int Before(util::SysCall call) override {
      if (call == util::SysCall::Rename) return EIO;
      return FaultyCalls::Before(call);
    }
  } stuck;
  EXPECT_FALSE(ui::StoreSettings(ui::DefaultSettings(), stuck));
  ui::StoreInfo({1, {}}, stuck);
  const std::size_t nameMax = util::NameMax(folder);
  auto temporaries = [&](const fs::path& in, const std::string& of) {
    int n = 0;
    // IsTemporaryOf counts as 0 or 1, so the sum is the number of temporaries made for that one
    // file; other names in the folder do not matter.
    for (const std::string& name : names(in)) n += util::IsTemporaryOf(name, of, nameMax);
    return n;
  };
  // The settings are reached through a link, so their temporary lies beside the target in
  // dotfiles. The info file is not linked, and its temporary lies in the settings folder.
  ASSERT_EQ(temporaries(dir_ / "dotfiles", "settings.json"), 1);
  ASSERT_EQ(temporaries(folder, "info.json"), 1);
  const std::string running = util::TemporaryName("info.json", "held0000", nameMax);
  writeFile(folder / running, "being written");
  // Holding the file open exclusively is what marks its write as still running. The handle has to
  // live until both loads below are done, or the sweep could take the file for a leftover.
  util::Result<util::File> held = util::ExclusiveOpen((folder / running).string());
  ASSERT_EQ(held.err, nullptr);
  writeFile(dir_ / "dotfiles/.settings.json.20250101.tmp", "mine");
  writeFile(folder / ".info.json.draft001.tmp", "mine too");

  ui_.errors.clear();
  // Each load sweeps for its own file: the first clears the folder of the link's target, the
  // second the folder of info.json. Both are needed to remove the two leftovers.
  ui::LoadSettings(std::nullopt);
  ui::LoadInfo();
  EXPECT_TRUE(ui_.errors.empty());
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(names(dir_ / "dotfiles")),
            (std::vector<std::string>{".settings.json.20250101.tmp", "settings.json"}));
  // The stuck store never renamed an info.json into place; the one listed here was made by
  // LoadInfo, which creates a missing file.
  EXPECT_EQ(sorted(names(folder)), sorted({".info.json.draft001.tmp", "info.json", running,
                                           "settings.json"}));
}

TEST_F(UserFiles, WritesReplaceTheFileAndKeepALink) {
  makeFolder();
  fs::create_directory(dir_ / "dotfiles");
  writeFile(dir_ / "dotfiles/settings.json", "{}");
  // Chosen to differ from the 0600 that a newly made file gets, so the check further down can tell
  // a kept mode from a fresh one.
  chmod((dir_ / "dotfiles/settings.json").c_str(), 0644);
  fs::create_symlink(dir_ / "dotfiles/settings.json", settingsPath());
  ui::Settings s = ui::DefaultSettings();
  s.Editor.MathSpacing = 1.5;
  ASSERT_TRUE(ui::StoreSettings(s));
  EXPECT_TRUE(fs::is_symlink(settingsPath()));
  EXPECT_NE(readFile(dir_ / "dotfiles/settings.json").find("\"math_spacing\": 1.5,"),
            std::string::npos);
  EXPECT_EQ(permissions(dir_ / "dotfiles/settings.json"), 0644u) << "the file's own mode kept";

  // A value with no JSON form, or a failed write, leaves the file alone.
  const std::string before = readFile(settingsPath());
  // NaN cannot be written as JSON, so the store fails while encoding and the message names the
  // member. The next store has a valid value and fails only at the Write call, which reports a
  // full disk.
  s.Editor.MathSpacing = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(ui::StoreSettings(s));
  s.Editor.MathSpacing = 2;
  FailingCalls full(util::SysCall::Write, 1, ENOSPC);
  EXPECT_FALSE(ui::StoreSettings(s, full));
  EXPECT_EQ(readFile(settingsPath()), before);
  ASSERT_EQ(ui_.errors.size(), 2u);
  EXPECT_NE(ui_.errors[0].find("math_spacing: not a finite number"), std::string::npos);
  EXPECT_NE(ui_.errors[1].find("No space left on device"), std::string::npos);

  // Where the file system takes no locks, the write goes on unlocked.
  FailingCalls noLocks(util::SysCall::Lock, 1, ENOLCK);
  // A lock that cannot be had is not an error here: the store succeeds and the number of boxes
  // stays at 2.
  EXPECT_TRUE(ui::StoreSettings(s, noLocks));
  EXPECT_NE(readFile(settingsPath()).find("\"math_spacing\": 2,"), std::string::npos);
  EXPECT_EQ(ui_.errors.size(), 2u);

  // Without the folder nothing is written.
  fs::remove_all(dir_ / "config");
  // A store does not create the folder; only a load does. After the folder is removed, the store
  // fails and must not bring it back.
  EXPECT_FALSE(ui::StoreSettings(s));
  EXPECT_FALSE(fs::exists(dir_ / "config"));
}

TEST_F(UserFiles, EachCopyTakesOverWhatAnotherCommitted) {
  // Two objects in one process stand for two running copies. Each remembers for itself what it
  // last read or wrote, and they share nothing but the file.
  ui::SettingsSync a, b;
  a.Start();
  b.Start();
  ui::Settings changed = ui::DefaultSettings();
  changed.Editor.Brackets.V = "japanese";
  a.Committed(changed);

  ::testing::internal::CaptureStderr();
  // Activated returns settings only when there is something new to take over. It returns nothing
  // both for an unchanged file and for one that cannot be read, and only the second case adds an
  // error.
  EXPECT_EQ(b.Activated(), changed);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "read settings\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(a.Activated(), std::nullopt) << "its own write";
  EXPECT_EQ(b.Activated(), std::nullopt) << "read already";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  // A file that fails is read again at every activation.
  writeFile(settingsPath(), "{\"math_size\": }");
  EXPECT_EQ(a.Activated(), std::nullopt);
  EXPECT_EQ(a.Activated(), std::nullopt);
  EXPECT_EQ(ui_.errors.size(), 2u);
  b.Committed(ui::DefaultSettings());
  EXPECT_EQ(a.Activated(), ui::DefaultSettings()) << "repaired by the next commit";
}

TEST_F(UserFiles, CommitsOfTwoCopiesNeverLeaveABrokenFile) {
  ui::SettingsSync mine;
  // Start runs before the other process is launched, and it also makes the folder that the commits
  // need.
  ui::Settings settings = mine.Start();
  Child other({HelperPath("shell_probe"), "commits", "100"});
  for (int i = 0; i < 100; ++i) {
    settings.Editor.MathSize = i;
    mine.Committed(settings);
    // The other process may have committed in between, so the size read need not be i. What must
    // hold is that the file decodes at any moment: a reader that takes no lock sees one whole
    // version or the other, not a mixture.
    const util::Result<ui::Settings> read = ui::DecodeSettings(readFile(settingsPath()));
    ASSERT_EQ(read.err, nullptr) << read.err->Error();
  }
  EXPECT_EQ(other.readLine(), "done");
  EXPECT_EQ(other.wait(), 0);
  EXPECT_EQ(ui::DecodeSettings(readFile(settingsPath())).err, nullptr);
  EXPECT_TRUE(ui_.errors.empty());
  EXPECT_EQ(names(dir_ / "config/Zentrivo"), std::vector<std::string>{"settings.json"})
      << "no temporary left";
}

// Seconds are held between 1 and 900 and then turned into milliseconds: -5 becomes 1 and gives
// 1000, while 5000 becomes 900 and gives 900000. A disabled timeout is -1 whatever its seconds.
TEST(Timeout, LimitsInMilliseconds) {
  struct Case {
    bool enabled;
    int seconds, want;
  } cases[] = {{true, 0, 1000},     {true, -5, 1000},     {true, 1, 1000}, {true, 10, 10000},
               {true, 900, 900000}, {true, 5000, 900000}, {false, 10, -1}, {false, 0, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ((ui::Timeout{c.enabled, c.seconds}.Load()), c.want) << c.seconds;
  }
}

TEST(SettingsJson, SpacingIsTheShortestTextThatReadsBack) {
  // The comparison is for exact equality, not nearness: the text must have enough digits to lead
  // back to the same double, also for values such as 2.35 that have no exact binary form.
  for (const double x : {1.0, 1.5, 0.25, 2.35, 1e-7, 1e22}) {
    ui::Settings s;
    s.Editor.MathSpacing = x;
    const std::string text = ui::EncodeSettings(s).value;
    EXPECT_EQ(ui::DecodeSettings(text).value.Editor.MathSpacing, x) << text;
  }
  ui::Settings s;
  s.Editor.MathSpacing = 1.0;
  // A whole number is written without a decimal point. The comma in the searched text matters,
  // since without it 1.0 or 1.5 would match as well.
  EXPECT_NE(ui::EncodeSettings(s).value.find("\"math_spacing\": 1,"), std::string::npos);
}

}  // namespace
