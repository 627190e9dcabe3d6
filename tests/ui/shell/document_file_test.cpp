#include "ui/shell/document_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "ui/document/data_json.h"
#include "ui/shell/shell_testing.h"
#include "util/file_replace.h"
#include "util/system_error.h"

namespace {

using namespace shelltest;

constexpr const char* kInUse = "File is already open in this or another program";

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

std::string encode(const ui::Data& data) {
  return ui::EncodeData(data).value;
}

class DocumentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    oldData_ = ui::BlankData();
    newData_ = BulkyData(1000, 'n');
    path_ = dir_ / "a.vexil";
    writeFile(path_, encode(oldData_));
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
  for (const auto& c : cases) EXPECT_EQ(ui::BackupName(c.order, c.time, "a.vexil"), c.want);
}

TEST_F(DocumentFiles, SaveReplacesTheFileAndLeavesNothingBehind) {
  ui::File file = open();
  ASSERT_TRUE(ui::Save(file, newData_, fixedIo(util::RealSystemCalls())));
  EXPECT_EQ(readFile(path_), encode(newData_));
  EXPECT_EQ(file.Content, encode(newData_));
  EXPECT_EQ(dir_.names(), std::vector<std::string>{"a.vexil"}) << "no backup, no temporary";
  EXPECT_TRUE(ui_.errors.empty());
  EXPECT_EQ(util::ExclusiveOpen(path_).err->Error(), kInUse) << "the new file is held";

  // The handle is the new file's: a second save goes through it.
  ASSERT_TRUE(ui::Save(file, oldData_, fixedIo(util::RealSystemCalls())));
  EXPECT_EQ(readFile(path_), encode(oldData_));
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

// Each step of the save failing in turn: the document's bytes stay, the
// temporary goes, the backup stays with the old bytes and the message says
// the step and where the backup is.
TEST_F(DocumentFiles, AFailedStepLeavesTheDocumentAsItWas) {
  using util::SysCall;
  struct Case {
    SysCall call;
    int nth;
    int code;
    const char* step;
  } cases[] = {
      {SysCall::Open, 2, EACCES, "create "},
      {SysCall::Open, 2, ENOSPC, "create "},
      {SysCall::Fchmod, 2, EPERM, "set permissions of "},
      {SysCall::Write, 2, ENOSPC, "write "},
      {SysCall::Write, 2, EFBIG, "write "},
      {SysCall::Fsync, 2, EIO, "fsync "},
      {SysCall::Lock, 1, EAGAIN, "lock "},
      {SysCall::Rename, 1, EXDEV, "rename "},
  };
  const std::string old = readFile(path_);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(util::SysCallName(c.call)) + " " + std::to_string(c.nth));
    ui_.errors.clear();
    ui::File file = open();
    FailingCalls calls(c.call, c.nth, c.code);
    EXPECT_FALSE(ui::Save(file, newData_, fixedIo(calls)));
    EXPECT_EQ(readFile(path_), old);
    EXPECT_EQ(file.Content, old);
    const std::string backup = dir_ / "__auto_backup_31024123_a.vexil";
    EXPECT_EQ(dir_.names(), (std::vector<std::string>{"__auto_backup_31024123_a.vexil",
                                                      "a.vexil"}));
    EXPECT_EQ(readFile(backup), old);
    ASSERT_EQ(ui_.errors.size(), 1u);
    EXPECT_NE(ui_.errors[0].find(c.step), std::string::npos) << ui_.errors[0];
    EXPECT_NE(ui_.errors[0].find(util::SystemErrorText(c.code)), std::string::npos);
    EXPECT_NE(ui_.errors[0].find(backup), std::string::npos) << ui_.errors[0];
    EXPECT_EQ(util::ExclusiveOpen(path_).err->Error(), kInUse) << "still held";
    fs::remove(backup);
  }
}

TEST_F(DocumentFiles, NoBackupStillSavesAndEncodingFailureWritesNothing) {
  ui::File file = open();
  FailingCalls noBackup(util::SysCall::Open, 1, EACCES);
  EXPECT_TRUE(ui::Save(file, newData_, fixedIo(noBackup)));
  EXPECT_EQ(readFile(path_), encode(newData_));
  EXPECT_TRUE(ui_.errors.empty());

  ui::Data bad = oldData_;
  bad.GraphList.push_back(ui::BlankGraph());
  bad.GraphList.back().FunctionOffset.V = df::NaN();
  EXPECT_FALSE(ui::Save(file, bad, fixedIo(util::RealSystemCalls())));
  EXPECT_EQ(ui_.errors.size(), 1u);
  EXPECT_EQ(readFile(path_), encode(newData_));
  EXPECT_EQ(dir_.names(), std::vector<std::string>{"a.vexil"}) << "the backup is removed";
}

TEST_F(DocumentFiles, AFailedFolderSyncAfterTheRenameIsReported) {
  ui::File file = open();
  FailingCalls calls(util::SysCall::Fsync, 3, EIO);
  EXPECT_FALSE(ui::Save(file, newData_, fixedIo(calls)));
  EXPECT_EQ(readFile(path_), encode(newData_));
  EXPECT_EQ(file.Content, encode(newData_)) << "the file holds the new bytes";
  ASSERT_EQ(ui_.errors.size(), 1u);
  EXPECT_NE(ui_.errors[0].find("fsync folder"), std::string::npos);
  EXPECT_EQ(util::ExclusiveOpen(path_).err->Error(), kInUse);
}

TEST_F(DocumentFiles, PermissionsAndLinksSurviveASave) {
  fs::create_directory(dir_ / "real");
  const std::string target = dir_ / "real/doc.vexil", link = dir_ / "link.vexil";
  writeFile(target, encode(oldData_));
  chmod(target.c_str(), 0600);
  fs::create_symlink("real/doc.vexil", link);

  std::optional<ui::File> file = ui::Open(link);
  ASSERT_TRUE(file);
  ASSERT_TRUE(ui::Save(*file, newData_, fixedIo(util::RealSystemCalls())));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), "real/doc.vexil");
  EXPECT_EQ(readFile(target), encode(newData_));
  EXPECT_EQ(permissions(target), 0600u);

  // A kept backup is as private as the document.
  FailingCalls calls(util::SysCall::Rename, 1, EIO);
  EXPECT_FALSE(ui::Save(*file, oldData_, fixedIo(calls)));
  const std::string backup = dir_ / "__auto_backup_31024123_link.vexil";
  EXPECT_EQ(readFile(backup), encode(newData_));
  EXPECT_EQ(permissions(backup), 0600u);
  EXPECT_EQ(fs::directory_iterator(dir_ / "real")->path().filename(), "doc.vexil")
      << "no temporary beside the target";
}

TEST_F(DocumentFiles, OpenTakesRegularFilesOnly) {
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  const std::string big = dir_ / "big.vexil";
  writeFile(big, "");
  fs::resize_file(big, ui::kMaxDocumentSize + 1);
  writeFile(dir_ / "bad.vexil", "{\"version\":");
  struct Case {
    std::string path, message;
  } cases[] = {
      {dir_ / "fifo", "Not a regular file (a FIFO)"},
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
    EXPECT_NE(ui_.errors[0].find(c.message), std::string::npos) << ui_.errors[0];
  }
}

TEST_F(DocumentFiles, NewerOrUnknownContentIsKept) {
  ui::Data newer = oldData_;
  newer.Version.v = 10011;
  writeFile(path_, encode(newer));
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
  EXPECT_EQ(ui::String(f->Data.Lines[2].Expr), "(fn!frobnicate : : ?)");
  f.reset();

  ui_.infos.clear();
  EXPECT_FALSE(ui::Open(path_, ui::OpenPurpose::Overwrite));
  EXPECT_EQ(ui_.infos, std::vector<std::string>{
                           "このファイルには読み込めない式があるため、上書きできません。"});
}

}  // namespace
