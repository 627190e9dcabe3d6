#include "ui/shell/document_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>

#include "support/long_names.h"
#include "ui/document/data_json.h"
#include "ui/shell/document_backup.h"
#include "ui/shell/shell_testing.h"
#include "util/file_names.h"
#include "util/file_replace.h"
#include "util/system_error.h"
#include "util/utf8.h"

namespace {

using namespace shelltest;

// How the message of a failed save begins and, where the document's file
// is as it was, ends.
std::string cannotSaveText(const std::string& path) {
  return "「" + path + "」を保存できませんでした：";
}
constexpr const char* kUnchangedEnding = "\nドキュメントのファイルは変更されていません。";

// A fixed order (3, 1, 0, 2, 4 first, then 0 to 4) and a fixed time.
ui::DocumentIo fixedIo(util::SystemCalls& calls) {
  ui::DocumentIo io;
  io.calls = &calls;
  io.backupOrder = [n = 0]() mutable {
    return n++ == 0 ? std::array<int, 5>{3, 1, 0, 2, 4} : std::array<int, 5>{0, 1, 2, 3, 4};
  };
  io.clock = [] { return std::int64_t{1700000123} - 100000 * 17000; };
  return io;
}

std::string encodeDocument(const ui::Data& data) {
  return ui::EncodeData(data).value;
}

class DocumentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    oldData_ = ui::BlankData();
    newData_ = BulkyData(1000, 'n');
    path_ = dir_ / "a.vexil";
    writeFile(path_, encodeDocument(oldData_));
  }

  ui::File open() {
    std::optional<ui::File> f = ui::Open(path_);
    EXPECT_TRUE(f.has_value()) << (ui_.errors.empty() ? "" : ui_.errors.back());
    return f ? std::move(*f) : ui::BlankFile();
  }

  TempFolder dir_;
  RecordingShellUi ui_;
  std::string path_;
  ui::Data oldData_, newData_;
};

TEST(BackupName, DigitsThenTimeModuloThenName) {
  struct Case {
    std::array<int, 5> order;
    std::int64_t time;
    const char* want;
  } cases[] = {
      {{3, 1, 0, 2, 4}, 123, "__auto_backup_31024123_a.vexil"},
      {{3, 1, 0, 2, 4}, 1700000123, "__auto_backup_31024123_a.vexil"},
      {{4, 3, 2, 1, 0}, 100000, "__auto_backup_432100_a.vexil"},
      {{0, 1, 2, 3, 4}, 99999, "__auto_backup_0123499999_a.vexil"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::BackupName(c.order, c.time, "a.vexil"), c.want);
    EXPECT_TRUE(ui::IsBackupOf(c.want, "a.vexil"));
  }
  struct Other {
    const char* name;
    const char* doc;
  } others[] = {
      {"__auto_backup_31024123_a.vexil", "b.vexil"},
      {"__auto_backup_11024123_a.vexil", "a.vexil"},    // a digit twice
      {"__auto_backup_31025123_a.vexil", "a.vexil"},    // a digit above 4
      {"__auto_backup_31024_a.vexil", "a.vexil"},       // no time
      {"__auto_backup_31024012_a.vexil", "a.vexil"},    // a leading zero
      {"__auto_backup_31024123456_a.vexil", "a.vexil"}, // six digits of time
      {"__auto_backup_31024123a.vexil", "a.vexil"},
      {"__auto_backup_31024123_a.vexil", "a.vexi"},
  };
  for (const auto& o : others) EXPECT_FALSE(ui::IsBackupOf(o.name, o.doc)) << o.name;
}

// Names of 240 to 255 bytes: the backup's copy of the name is cut (never
// inside a character), its digits are kept.
TEST(BackupName, FitsTheLongestNames) {
  for (const bool japanese : {false, true}) {
    for (std::size_t bytes = 240; bytes <= 255; ++bytes) {
      const std::string doc = LongName(bytes, japanese);
      SCOPED_TRACE(doc);
      const std::string name = ui::BackupName({3, 1, 0, 2, 4}, 99999, doc, 255);
      EXPECT_LE(name.size(), 255u);
      EXPECT_GE(name.size(), 253u) << "as long as allowed, but for a cut character";
      EXPECT_TRUE(name.starts_with("__auto_backup_3102499999_"));
      const std::string hash = "~" + util::NameHash(doc);
      ASSERT_TRUE(name.ends_with(hash)) << "the cut name keeps a hash of the whole";
      EXPECT_TRUE(doc.starts_with(name.substr(25, name.size() - 25 - hash.size())));
      EXPECT_TRUE(util::ValidUtf8(name));
      EXPECT_TRUE(ui::IsBackupOf(name, doc, 255));
    }
  }
  // Two long names sharing the beginning that a cut keeps get backup names
  // of their own: neither document takes the other's backups.
  const std::string a = std::string(240, 'n') + "_a.vexil", b = std::string(240, 'n') + "_b.vexil";
  const std::string backupOfA = ui::BackupName({3, 1, 0, 2, 4}, 123, a, 255);
  const std::string backupOfB = ui::BackupName({3, 1, 0, 2, 4}, 123, b, 255);
  EXPECT_NE(backupOfA, backupOfB);
  EXPECT_FALSE(ui::IsBackupOf(backupOfA, b, 255));
  EXPECT_FALSE(ui::IsBackupOf(backupOfB, a, 255));
  EXPECT_FALSE(ui::IsBackupOf("__auto_backup_31024123_" + a.substr(0, 232), a, 255))
      << "a cut without the hash is not this program's";
}

TEST_F(DocumentFiles, SaveReplacesTheFileAndLeavesNothingBehind) {
  ui::File file = open();
  ASSERT_TRUE(ui::Save(file, newData_, fixedIo(util::RealSystemCalls())));
  EXPECT_EQ(readFile(path_), encodeDocument(newData_));
  EXPECT_EQ(file.Content, encodeDocument(newData_));
  EXPECT_EQ(dir_.names(), std::vector<std::string>{"a.vexil"}) << "no backup, no temporary";
  EXPECT_TRUE(ui_.errors.empty());
  EXPECT_EQ(util::ExclusiveOpen(path_).err->Error(), kInUse) << "the new file is held";

  // The handle is the new file's: a second save goes through it.
  ASSERT_TRUE(ui::Save(file, oldData_, fixedIo(util::RealSystemCalls())));
  EXPECT_EQ(readFile(path_), encodeDocument(oldData_));
  file.Handle->Close();
  EXPECT_EQ(util::ExclusiveOpen(path_).err, nullptr);
}

TEST_F(DocumentFiles, BackupLeavesAPlantedFileOrLinkAlone) {
  const std::string planted = dir_ / "__auto_backup_31024123_a.vexil";
  const std::string victim = dir_ / "victim";
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "symbolic link" : "file");
    fs::remove(planted);
    writeFile(victim, "precious");
    if (link) {
      fs::create_symlink(victim, planted);
    } else {
      writeFile(planted, "planted");
    }
    ui::File file = open();
    ASSERT_TRUE(ui::Save(file, newData_, fixedIo(util::RealSystemCalls())));
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(fs::is_symlink(planted), link);
    if (!link) {
      EXPECT_EQ(readFile(planted), "planted");
    }
    EXPECT_EQ(dir_.names(), (std::vector<std::string>{"__auto_backup_31024123_a.vexil",
                                                      "a.vexil", "victim"}));
  }
}

// Each step of the save failing in turn, with the backup a hard link or a
// copy: the document's bytes stay, nothing of the save is left beside it,
// and the message says the step and that the document is unchanged. A
// folder that takes no new file is said so in the user's terms, not by the
// name of the hidden file the save makes there.
TEST_F(DocumentFiles, AFailedStepLeavesTheDocumentAsItWas) {
  using util::SysCall;
  const std::string noNewFiles =
      "このフォルダーには新しいファイルを作成できません。保存では、新しいファイルをドキュメントの"
      "隣に作成してから、ドキュメントと置き換えます。";
  const std::string noRoom = "ドキュメントの隣に新しいファイルを作成できません（";
  struct Case {
    SysCall call;
    int code;
    std::string says;  // after the file's name
    bool systemText;   // the system's text follows
  } cases[] = {
      {SysCall::Lstat, EIO, "look up ", true},
      {SysCall::Open, EACCES, noNewFiles, false},
      {SysCall::Open, EPERM, noNewFiles, false},
      {SysCall::Open, EROFS, noNewFiles, false},
      {SysCall::Open, ENOSPC, noRoom, true},
      {SysCall::Fchmod, EPERM, "set permissions of ", true},
      {SysCall::Write, ENOSPC, "write ", true},
      {SysCall::Write, EFBIG, "write ", true},
      {SysCall::Fsync, EIO, "fsync ", true},
      {SysCall::Lock, ENOLCK, "lock ", true},
      {SysCall::Rename, EXDEV, "rename ", true},
  };
  const std::string old = readFile(path_);
  for (const bool hardLinks : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(util::SysCallName(c.call)) + " " + util::SystemErrorText(c.code) +
                   (hardLinks ? "" : ", no hard links"));
      ui_.errors.clear();
      ui::File file = open();
      FaultyCalls calls(c.call, 1, c.code, hardLinks);
      ::testing::internal::CaptureStderr();
      EXPECT_FALSE(ui::Save(file, newData_, fixedIo(calls)));
      ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(readFile(path_), old);
      EXPECT_EQ(file.Content, old);
      EXPECT_EQ(dir_.names(), std::vector<std::string>{"a.vexil"});
      ASSERT_EQ(ui_.errors.size(), 1u);
      const std::string& text = ui_.errors[0];
      EXPECT_TRUE(text.starts_with(cannotSaveText(path_) + c.says)) << text;
      EXPECT_EQ(text.find(util::SystemErrorText(c.code)) != std::string::npos, c.systemText)
          << text;
      EXPECT_EQ(text.find("/.a.vexil."), c.says == noNewFiles || c.says == noRoom
                                             ? std::string::npos
                                             : text.find("/.a.vexil."))
          << "the hidden file is not named: " << text;
      EXPECT_TRUE(text.ends_with(kUnchangedEnding)) << text;
      EXPECT_EQ(util::ExclusiveOpen(path_).err->Error(), kInUse) << "still held";
    }
  }
}

// A full disk (tmpfs says ENOSPC at the write that does not fit, and at
// every one after it): the save fails only when the new bytes do not fit,
// never for the backup, and leaves nothing behind either way.
TEST_F(DocumentFiles, AFullDiskFailsOnlyTheWriteThatDoesNotFit) {
  for (const bool hardLinks : {true, false}) {
    FaultyCalls counting(util::SysCall::Write, 1 << 30, 0, hardLinks);
    {
      ui::File file = open();
      ASSERT_TRUE(ui::Save(file, newData_, fixedIo(counting)));
    }
    writeFile(path_, encodeDocument(oldData_));
    ASSERT_EQ(counting.seen(), hardLinks ? 1 : 2) << "the new bytes, then a copy of the old";
    for (int n = 1; n <= counting.seen(); ++n) {
      SCOPED_TRACE(std::string(hardLinks ? "" : "no hard links, ") + "full from write " +
                   std::to_string(n));
      ui_.errors.clear();
      ui::File file = open();
      FaultyCalls full(util::SysCall::Write, n, ENOSPC, hardLinks);
      ::testing::internal::CaptureStderr();
      const bool saved = ui::Save(file, newData_, fixedIo(full));
      const std::string diagnostics = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(saved, n > 1) << "a save that fits without its backup is made";
      EXPECT_EQ(readFile(path_), encodeDocument(saved ? newData_ : oldData_));
      EXPECT_EQ(dir_.names(), std::vector<std::string>{"a.vexil"});
      if (saved) {
        EXPECT_TRUE(diagnostics.starts_with("failed to create backup file ")) << diagnostics;
        EXPECT_TRUE(ui_.errors.empty());
      } else {
        ASSERT_EQ(ui_.errors.size(), 1u);
        EXPECT_NE(ui_.errors[0].find(std::string("No space left on device") + kUnchangedEnding),
                  std::string::npos)
            << ui_.errors[0];
      }
      writeFile(path_, encodeDocument(oldData_));
    }
  }
}

TEST_F(DocumentFiles, EncodingFailureWritesNothing) {
  ui::File file = open();
  ui::Data bad = oldData_;
  bad.GraphList.push_back(ui::BlankGraph());
  bad.GraphList.back().FunctionOffset.V = df::NaN();
  EXPECT_FALSE(ui::Save(file, bad, fixedIo(util::RealSystemCalls())));
  ASSERT_EQ(ui_.errors.size(), 1u);
  EXPECT_TRUE(ui_.errors[0].ends_with(kUnchangedEnding)) << ui_.errors[0];
  EXPECT_EQ(readFile(path_), encodeDocument(oldData_));
  EXPECT_EQ(dir_.names(), std::vector<std::string>{"a.vexil"});
}

// After the rename the document holds the new bytes; when the folder's
// fsync then fails, the backup (a link or a copy, as private as the
// document) stays and the message names it.
TEST_F(DocumentFiles, AFailedFolderSyncAfterTheRenameKeepsTheBackup) {
  chmod(path_.c_str(), 0600);
  const std::string backup = dir_ / "__auto_backup_31024123_a.vexil";
  for (const bool hardLinks : {true, false}) {
    SCOPED_TRACE(hardLinks ? "hard link" : "copy");
    ui_.errors.clear();
    ui::File file = open();
    // The folder's fsync is the last one; a copy has two of its own first.
    FaultyCalls calls(util::SysCall::Fsync, hardLinks ? 2 : 4, EIO, hardLinks);
    EXPECT_FALSE(ui::Save(file, newData_, fixedIo(calls)));
    EXPECT_EQ(readFile(path_), encodeDocument(newData_));
    EXPECT_EQ(file.Content, encodeDocument(newData_)) << "the file holds the new bytes";
    ASSERT_EQ(ui_.errors.size(), 1u);
    EXPECT_NE(ui_.errors[0].find("fsync folder"), std::string::npos);
    EXPECT_TRUE(ui_.errors[0].ends_with("\n保存前の内容は次のファイルに残っています：" + backup))
        << ui_.errors[0];
    EXPECT_EQ(readFile(backup), encodeDocument(oldData_));
    EXPECT_EQ(permissions(backup), 0600u);
    EXPECT_EQ(util::ExclusiveOpen(path_).err->Error(), kInUse);
    file = ui::BlankFile();
    fs::remove(backup);
    writeFile(path_, encodeDocument(oldData_));
  }
}

TEST_F(DocumentFiles, PermissionsAndLinksSurviveASave) {
  fs::remove(path_);
  fs::create_directory(dir_ / "real");
  const std::string target = dir_ / "real/doc.vexil", link = dir_ / "link.vexil";
  writeFile(target, encodeDocument(oldData_));
  chmod(target.c_str(), 0600);
  fs::create_symlink("real/doc.vexil", link);

  std::optional<ui::File> file = ui::Open(link);
  ASSERT_TRUE(file);
  ASSERT_TRUE(ui::Save(*file, newData_, fixedIo(util::RealSystemCalls())));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), "real/doc.vexil");
  EXPECT_EQ(readFile(target), encodeDocument(newData_));
  EXPECT_EQ(permissions(target), 0600u);
  EXPECT_EQ(dir_.names(), (std::vector<std::string>{"link.vexil", "real"}));

  // The temporary is made beside the file itself, the backup beside the
  // link, under the link's name.
  std::vector<std::string> beside, besideLink;
  struct Looking : FaultyCalls {
    using FaultyCalls::FaultyCalls;
    std::function<void()> look;
    int Before(util::SysCall call) override {
      if (call == util::SysCall::Rename && look) std::exchange(look, nullptr)();
      return FaultyCalls::Before(call);
    }
  } looking(util::SysCall::Rename, 1, EIO);
  looking.look = [&] {
    for (const auto& e : fs::directory_iterator(dir_ / "real")) {
      beside.push_back(e.path().filename().string());
    }
    besideLink = dir_.names();
  };
  EXPECT_FALSE(ui::Save(*file, oldData_, fixedIo(looking)));
  std::sort(beside.begin(), beside.end());
  ASSERT_EQ(beside.size(), 2u);
  EXPECT_TRUE(util::IsTemporaryOf(beside[0], "doc.vexil", util::NameMax(dir_ / "real")))
      << beside[0];
  EXPECT_EQ(beside[1], "doc.vexil");
  EXPECT_EQ(besideLink, (std::vector<std::string>{"__auto_backup_31024123_link.vexil",
                                                  "link.vexil", "real"}));
  EXPECT_EQ(dir_.names(), (std::vector<std::string>{"link.vexil", "real"}));
}

// A document opened through a link keeps its backup where the user looks
// after a crash: beside the link, under its name, a hard link to the file
// or a copy written in full. The sweep of the next open finds it there.
TEST_F(DocumentFiles, TheBackupOfALinkedDocumentIsBesideTheLink) {
  fs::remove(path_);
  fs::create_directory(dir_ / "real");
  const std::string target = dir_ / "real/doc.vexil", link = dir_ / "link.vexil";
  const std::string backup = dir_ / "__auto_backup_31024123_link.vexil";
  for (const bool hardLinks : {true, false}) {
    SCOPED_TRACE(hardLinks ? "hard link" : "copy");
    writeFile(target, encodeDocument(oldData_));
    fs::create_symlink("real/doc.vexil", link);
    ui_.errors.clear();
    {
      std::optional<ui::File> file = ui::Open(link);
      ASSERT_TRUE(file);
      // The folder's fsync after the rename fails: the backup stays.
      FaultyCalls calls(util::SysCall::Fsync, hardLinks ? 2 : 4, EIO, hardLinks);
      EXPECT_FALSE(ui::Save(*file, newData_, fixedIo(calls)));
      ASSERT_EQ(ui_.errors.size(), 1u);
      EXPECT_TRUE(ui_.errors[0].ends_with("残っています：" + backup)) << ui_.errors[0];
      EXPECT_EQ(readFile(backup), encodeDocument(oldData_));
      EXPECT_EQ(readFile(target), encodeDocument(newData_));
      std::vector<std::string> real;
      for (const auto& e : fs::directory_iterator(dir_ / "real")) {
        real.push_back(e.path().filename().string());
      }
      EXPECT_EQ(real, std::vector<std::string>{"doc.vexil"});
    }
    // Opened again: a backup holding what the document holds goes, the
    // other version stays.
    const std::string same = dir_ / "__auto_backup_01234123_link.vexil";
    writeFile(same, encodeDocument(newData_));
    EXPECT_TRUE(ui::Open(link));
    EXPECT_EQ(dir_.names(), (std::vector<std::string>{"__auto_backup_31024123_link.vexil",
                                                      "link.vexil", "real"}));
    fs::remove(backup);
    fs::remove(link);
  }
}

TEST_F(DocumentFiles, OpenTakesRegularFilesOnly) {
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  const std::string big = dir_ / "big.vexil";
  writeFile(big, "");
  fs::resize_file(big, ui::kMaxDocumentSize + 1);
  writeFile(dir_ / "bad.vexil", "{\"version\":");
  fs::create_symlink("fifo", dir_ / "to-fifo.vexil");
  // Only opened: a device of the test's own is made where a test writes.
  fs::create_symlink("/dev/null", dir_ / "to-device.vexil");
  struct Case {
    std::string path, message;
  } cases[] = {
      {dir_ / "fifo", "Not a regular file (a FIFO)"},
      {dir_ / "to-fifo.vexil", "Not a regular file (a FIFO)"},
      {dir_ / "to-device.vexil", "Not a regular file (a device)"},
      {dir_ / "folder", "Is a directory"},
      {"/dev/null", "Not a regular file (a device)"},
      {big, "File is larger than 64 MiB"},
      {dir_ / "missing.vexil", "No such file or directory"},
      {dir_ / "bad.vexil",
       "syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
       "literal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ui_.errors.clear();
    EXPECT_FALSE(ui::Open(c.path));
    ASSERT_EQ(ui_.errors.size(), 1u);
    EXPECT_TRUE(ui_.errors[0].starts_with(c.path + ": ")) << "names the file: " << ui_.errors[0];
    EXPECT_NE(ui_.errors[0].find(c.message), std::string::npos) << ui_.errors[0];
  }
}

// Saving goes to the file that was opened and is held, or nowhere: a link
// repointed, another file renamed into its place, or its name removed make
// the save fail, and neither file changes.
TEST_F(DocumentFiles, ASaveGoesOnlyToTheHeldFile) {
  const std::string a = dir_ / "a.vexil", b = dir_ / "b.vexil", link = dir_ / "link.vexil";
  const std::string moved = cannotSaveText(link) +
                            "ドキュメントを開いた後に、この名前のファイルが移動、置き換え、または"
                            "削除されました。";
  const std::string saveAs = "\n「名前を付けて保存」で別のファイルに保存できます。";
  const std::string unchanged = kUnchangedEnding + saveAs;
  const std::string gone =
      cannotSaveText(link) + "ドキュメントを開いている間に、ファイルが削除されました。" + saveAs;
  struct Case {
    const char* name;
    std::function<void()> change;
    std::string message, ending;
  } cases[] = {
      {"link repointed", [&] {
         fs::remove(link);
         fs::create_symlink("b.vexil", link);
       }, moved, unchanged},
      {"another file in its place", [&] { fs::rename(b, a); }, moved, unchanged},
      {"moved away", [&] { fs::rename(a, dir_ / "moved.vexil"); }, moved, unchanged},
      {"removed", [&] { fs::remove(a); }, gone, gone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.errors.clear();
    writeFile(a, encodeDocument(oldData_));
    writeFile(b, "{\"round_num_digits\": 5}");
    fs::remove(link);
    fs::create_symlink("a.vexil", link);
    std::optional<ui::File> file = ui::Open(link);
    ASSERT_TRUE(file);
    c.change();
    // The folder as the change left it: a name and its bytes, or its link.
    auto folder = [&] {
      std::vector<std::string> out;
      for (const std::string& name : dir_.names()) {
        const fs::path p = dir_ / name;
        out.push_back(name + "=" + (fs::is_symlink(p) ? "-> " + fs::read_symlink(p).string()
                                                       : readFile(p)));
      }
      return out;
    };
    const std::vector<std::string> before = folder();
    EXPECT_FALSE(ui::Save(*file, newData_, fixedIo(util::RealSystemCalls())));
    ASSERT_EQ(ui_.errors.size(), 1u);
    EXPECT_NE(ui_.errors[0].find(c.message), std::string::npos) << ui_.errors[0];
    EXPECT_TRUE(ui_.errors[0].ends_with(c.ending)) << ui_.errors[0];
    EXPECT_EQ(file->Content, encodeDocument(oldData_));
    EXPECT_EQ(readFile("/proc/self/fd/" + std::to_string(file->Handle->Fd())),
              encodeDocument(oldData_))
        << "the held file is unchanged";
    EXPECT_EQ(folder(), before) << "nothing written, nothing left";
    fs::remove(a);
    fs::remove(b);
    fs::remove(dir_ / "moved.vexil");
  }
}

// Another program writes the held file in place between the open and the
// save (as a text editor does, keeping the file): the save is refused with
// a message and what the other program wrote stays; the next save writes
// over it, and after that save a new write elsewhere is caught again.
TEST_F(DocumentFiles, AFileWrittenInPlaceByAnotherProgramIsNotOverwrittenSilently) {
  const std::string written = "{\"round_num_digits\": 5}";
  const std::string sameLength(encodeDocument(oldData_).size(), ' ');
  for (const std::string& other : {written, sameLength}) {
    SCOPED_TRACE(other.size());
    writeFile(path_, encodeDocument(oldData_));
    ui::File file = open();
    // Another process, writing through a descriptor of its own.
    const auto writeInPlace = [&](const std::string& bytes) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC);
        const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) ==
                                       static_cast<ssize_t>(bytes.size());
        _exit(ok ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_EQ(status, 0);
    };
    writeInPlace(other);
    ui_.errors.clear();
    EXPECT_FALSE(ui::Save(file, newData_, fixedIo(util::RealSystemCalls())));
    ASSERT_EQ(ui_.errors.size(), 1u);
    EXPECT_EQ(ui_.errors[0],
              cannotSaveText(path_) +
                  "ドキュメントを開いた後（または前回の保存の後）に、ほかのプログラムがファイルを"
                  "書き換えました。" +
                  kUnchangedEnding +
                  "\nもう一度保存すると、ほかのプログラムが書いた内容を上書きします。"
                  "「名前を付けて保存」で別のファイルに保存することもできます。");
    EXPECT_EQ(readFile(path_), other) << "what the other program wrote stays";
    EXPECT_EQ(file.Content, encodeDocument(oldData_));
    EXPECT_EQ(dir_.names(), std::vector<std::string>{"a.vexil"});

    // Told once: the next save writes over it.
    ui_.errors.clear();
    EXPECT_TRUE(ui::Save(file, newData_, fixedIo(util::RealSystemCalls())));
    EXPECT_TRUE(ui_.errors.empty()) << ui_.errors[0];
    EXPECT_EQ(readFile(path_), encodeDocument(newData_));

    // The file of that save is watched anew.
    EXPECT_TRUE(ui::Save(file, oldData_, fixedIo(util::RealSystemCalls())));
    writeInPlace(other);
    EXPECT_FALSE(ui::Save(file, newData_, fixedIo(util::RealSystemCalls())));
    EXPECT_EQ(ui_.errors.size(), 1u);
    EXPECT_EQ(readFile(path_), other);
  }
}

// Names of 240 to 255 bytes, ASCII and Japanese: Save As makes them, Save
// replaces them, and what a failed save could not remove is swept away by
// the next open.
TEST_F(DocumentFiles, NamesUpToTheLimitAreSaved) {
  struct NoRemoval : FaultyCalls {
    NoRemoval() : FaultyCalls(util::SysCall::Unlink, 1, EPERM) {}
    int Before(util::SysCall call) override {
      if (call == util::SysCall::Rename) return EIO;
      return FaultyCalls::Before(call);
    }
  };
  fs::remove(path_);
  for (const bool japanese : {false, true}) {
    for (std::size_t bytes = 240; bytes <= 255; ++bytes) {
      const std::string name = LongName(bytes, japanese);
      const std::string path = dir_ / name;
      SCOPED_TRACE(bytes);
      bool created = false;
      std::optional<ui::File> file = ui::CreateOpen(path, ui::OpenPurpose::Overwrite, &created);
      ASSERT_TRUE(file && created);
      ASSERT_TRUE(ui::Save(*file, oldData_));
      ASSERT_TRUE(ui::Save(*file, newData_)) << (ui_.errors.empty() ? "" : ui_.errors.back());
      EXPECT_EQ(readFile(path), encodeDocument(newData_));

      // A save that can neither rename nor remove leaves its temporary and
      // its backup (a link to the document).
      NoRemoval stuck;
      ::testing::internal::CaptureStderr();
      EXPECT_FALSE(ui::Save(*file, oldData_, ui::DocumentIo{&stuck, ui::RealDocumentIo().backupOrder,
                                                            ui::RealDocumentIo().clock}));
      ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(dir_.names().size(), 3u);
      for (const std::string& n : dir_.names()) EXPECT_LE(n.size(), 255u) << n;
      file.reset();
      file = ui::Open(path);
      ASSERT_TRUE(file);
      EXPECT_EQ(dir_.names(), std::vector<std::string>{name}) << "swept";
      file.reset();
      fs::remove(path);
      ui_.errors.clear();
    }
  }
}

// What killed saves leave beside a document, and what the next open does
// with it: temporaries and backups that no running copy holds go, except
// the newest backup that differs from the document; other documents'
// files, held files and links stay.
TEST_F(DocumentFiles, OpeningSweepsAwayWhatKilledSavesLeft) {
  const std::string doc = encodeDocument(oldData_);
  const std::size_t nameMax = util::NameMax(dir_.path());
  const std::string heldTemporary = util::TemporaryName("a.vexil", "held0000", nameMax);
  struct Planted {
    std::string name, bytes;
    int ageSeconds;
    bool stays;
  } planted[] = {
      {util::TemporaryName("a.vexil", "abcdefgh", nameMax), "partial", 0, false},
      {heldTemporary, "being written", 0, true},
      // The user's own files that merely look alike.
      {".a.vexil.20250101.tmp", "a draft", 0, true},
      {".a.vexil.draft001.tmp", "another draft", 0, true},
      {".a.vexil.abcdefgh.tmp", "no check", 0, true},
      {"__auto_backup_01234123_a.vexil", doc, 0, false},
      {"__auto_backup_43210123_a.vexil", "oldest", 300, false},
      {"__auto_backup_12340123_a.vexil", "newest other version", 100, true},
      {"__auto_backup_23401123_a.vexil", "older", 200, false},
      {"__auto_backup_34012123_b.vexil", "another document", 900, true},
      {util::TemporaryName("b.vexil", "abcdefgh", nameMax), "another document's", 0, true},
      {"a.vexil.abcdefgh.tmp", "not ours", 0, true},
  };
  for (const auto& p : planted) {
    writeFile(dir_ / p.name, p.bytes);
    const timespec times[2] = {{time(nullptr) - p.ageSeconds, 0}, {time(nullptr) - p.ageSeconds, 0}};
    utimensat(AT_FDCWD, (dir_ / p.name).c_str(), times, 0);
  }
  // A running save's temporary, and a link to the document itself.
  util::Result<util::File> held = util::ExclusiveOpen(dir_ / heldTemporary);
  ASSERT_EQ(held.err, nullptr);
  ASSERT_EQ(link(path_.c_str(), (dir_ / "__auto_backup_40123123_a.vexil").c_str()), 0);
  fs::create_symlink("b.vexil", dir_ / "__auto_backup_03412123_a.vexil");

  ui::File file = open();
  std::vector<std::string> want = {"__auto_backup_03412123_a.vexil", "a.vexil"};
  for (const auto& p : planted) {
    if (p.stays) want.push_back(p.name);
  }
  std::sort(want.begin(), want.end());
  EXPECT_EQ(dir_.names(), want);
  EXPECT_EQ(readFile(dir_ / "__auto_backup_12340123_a.vexil"), "newest other version");

  // A save sweeps too, and leaves that one newest other version.
  held.value.Close();
  ASSERT_TRUE(ui::Save(file, newData_, fixedIo(util::RealSystemCalls())));
  want.erase(std::find(want.begin(), want.end(), heldTemporary));
  EXPECT_EQ(dir_.names(), want);
}

// Two documents whose long names share the beginning that a cut keeps:
// opening one takes neither the other's backups nor its temporaries, nor
// backups named as an earlier cut without the hash named them.
TEST_F(DocumentFiles, OpeningKeepsWhatBelongsToALongNameSharingItsBeginning) {
  fs::remove(path_);
  const std::string a = std::string(240, 'n') + "_a.vexil", b = std::string(240, 'n') + "_b.vexil";
  const std::size_t nameMax = util::NameMax(dir_.path());
  const std::string docA = encodeDocument(oldData_), docB = encodeDocument(newData_);
  writeFile(dir_ / a, docA);
  writeFile(dir_ / b, docB);
  const std::string ownBackup = ui::BackupName({3, 1, 0, 2, 4}, 123, a, nameMax);
  const std::string ownTemporary = util::TemporaryName(a, "killedaa", nameMax);
  const std::vector<std::string> others = {
      ui::BackupName({3, 1, 0, 2, 4}, 123, b, nameMax),
      ui::BackupName({0, 1, 2, 3, 4}, 456, b, nameMax),
      util::TemporaryName(b, "killedaa", nameMax),
      "__auto_backup_31024123_" + a.substr(0, 232),
  };
  writeFile(dir_ / ownBackup, docA);
  writeFile(dir_ / ownTemporary, "partial");
  for (const std::string& name : others) writeFile(dir_ / name, docB);
  std::optional<ui::File> file = ui::Open(dir_ / a);
  ASSERT_TRUE(file);
  std::vector<std::string> want = others;
  want.push_back(a);
  want.push_back(b);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(dir_.names(), want);
  for (const std::string& name : others) EXPECT_EQ(readFile(dir_ / name), docB) << name;
}

// Save As onto a link to a FIFO or a device node: the open refuses it and
// nothing is written to the node.
TEST_F(DocumentFiles, SaveAsOntoALinkToAFifoOrDeviceWritesNothing) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink("fifo", dir_ / "to-fifo.vexil");
  const bool device = mknod((dir_ / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  fs::create_symlink("device", dir_ / "to-device.vexil");
  for (const char* name : {"to-fifo.vexil", "to-device.vexil"}) {
    if (!device && std::string(name) == "to-device.vexil") continue;  // mknod needs root
    SCOPED_TRACE(name);
    ui_.errors.clear();
    bool created = true;
    EXPECT_FALSE(ui::CreateOpen(dir_ / name, ui::OpenPurpose::Overwrite, &created));
    EXPECT_FALSE(created);
    ASSERT_EQ(ui_.errors.size(), 1u);
    EXPECT_TRUE(ui_.errors[0].starts_with(dir_ / name + ": Not a regular file (a "))
        << ui_.errors[0];
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  if (device) {
    EXPECT_TRUE(fs::is_character_file(dir_ / "device"));
  }
}

TEST_F(DocumentFiles, NewerOrUnknownContentIsKept) {
  ui::Data newer = oldData_;
  newer.Version.v = 10011;
  writeFile(path_, encodeDocument(newer));
  std::optional<ui::File> f = ui::Open(path_);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->KeepFile);
  ASSERT_EQ(ui_.infos.size(), 1u);
  EXPECT_EQ(ui_.infos[0],
            "このファイルは新しいバージョンで作成されています。再現できない部分があるかもしれ"
            "ませんので、ご注意ください。");
  f.reset();

  ui_.infos.clear();
  EXPECT_FALSE(ui::Open(path_, ui::OpenPurpose::Overwrite));
  EXPECT_EQ(ui_.infos, std::vector<std::string>{
                           "新しいバージョンで作成されたファイルは上書きできません。"});

  // A formula with an operator this program does not know cannot be read:
  // writing the file back would lose it. The box names the line, not a
  // newer version, and the line shows the operator.
  writeFile(path_,
            "{\"version\": 10010, \"lines\": [{\"expr\": \"x\"}, {\"expr\": \"y\"}, "
            "{\"expr\": \"(+ 1 (frobnicate x))\"}]}");
  ui_.infos.clear();
  f = ui::Open(path_);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->KeepFile);
  ASSERT_EQ(ui_.infos.size(), 1u);
  EXPECT_EQ(ui_.infos[0],
            "このファイルには、このバージョンで読み込めない式があります：3 行目（演算子"
            "「frobnicate」）。\n読み込めない式は「frobnicate(□)」のように演算子の名前で表示され"
            "ます。ファイルは変更せずに残し、保存するときは名前をつけて保存します。");
  EXPECT_EQ(f->Data.Lines[2].Expr->content, "frobnicate");
  EXPECT_EQ(ui::String(f->Data.Lines[2].Expr), "(+ 1 (frobnicate x))") << "kept as stored";
  f.reset();

  ui_.infos.clear();
  EXPECT_FALSE(ui::Open(path_, ui::OpenPurpose::Overwrite));
  EXPECT_EQ(ui_.infos, std::vector<std::string>{
                           "このファイルには読み込めない式があるため、上書きできません。"});
}

}  // namespace
