// The document file as other processes see it: a save killed at any moment
// (and the sweep of what it left), a save over the file-size limit, and a
// second copy trying to open it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <random>
#include <thread>

#include "ui/document/data_json.h"
#include "ui/shell/document_backup.h"
#include "ui/shell/document_file.h"
#include "ui/shell/shell_testing.h"
#include "util/file_names.h"

namespace {

using namespace shelltest;


class DocumentProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    oldBytes_ = ui::EncodeData(BulkyData(2 * 1024 * 1024, 'o')).value;
    newBytes_ = ui::EncodeData(BulkyData(2 * 1024 * 1024 + 4096, 'n')).value;
    olderBytes_ = ui::EncodeData(BulkyData(1024, 'e')).value;
    doc_ = dir_ / "doc.vexil";
    source_ = dir_ / "source.vexil";
    writeFile(source_, newBytes_);
  }

  std::string probe() const { return HelperPath("shell_probe"); }

  // What earlier killed saves would have left: a partial temporary, a
  // backup of the document as it is, and an older version from an hour ago.
  void plantDebris() {
    writeFile(dir_ / util::TemporaryName("doc.vexil", "killedaa", util::NameMax(dir_.path())),
              newBytes_.substr(0, 1000));
    writeFile(dir_ / "__auto_backup_01234123_doc.vexil", oldBytes_);
    const std::string older = dir_ / "__auto_backup_43210123_doc.vexil";
    writeFile(older, olderBytes_);
    const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, older.c_str(), anHourAgo, 0);
  }

  // After a kill: the document is the old or the new version, and the next
  // open leaves one backup beside it, whole: the newest version that is not
  // the document's. Then the document and the debris are laid out anew.
  void checkAndReset(const std::string& when) {
    SCOPED_TRACE(when);
    const std::string bytes = readFile(doc_);
    const bool isNew = bytes == newBytes_;
    EXPECT_TRUE(isNew || bytes == oldBytes_) << "torn document, " << bytes.size() << " bytes";
    {
      // What the open sweeps (reading the record would only slow the many
      // rounds down).
      util::Result<util::File> held = util::ExclusiveOpen(doc_);
      ASSERT_EQ(held.err, nullptr) << held.err->Error();
      const ui::File opened{ui::BlankData(), bytes, doc_,
                            std::make_shared<util::File>(std::move(held.value))};
      ui::SweepDebris(opened, doc_, util::RealSystemCalls());
    }
    int backups = 0;
    for (const std::string& name : dir_.names()) {
      if (name.starts_with("__auto_backup_")) {
        ++backups;
        const std::string kept = readFile(dir_ / name);
        EXPECT_TRUE(kept == olderBytes_ || (isNew && kept == oldBytes_))
            << name << ", " << kept.size() << " bytes";
      } else {
        EXPECT_TRUE(name == "doc.vexil" || name == "source.vexil") << "left: " << name;
      }
    }
    EXPECT_EQ(backups, 1);
    for (const std::string& name : dir_.names()) {
      if (name != "source.vexil") fs::remove(dir_ / name);
    }
    writeFile(doc_, oldBytes_);
    plantDebris();
  }

  TempFolder dir_;
  RecordingShellUi ui_;
  std::string doc_, source_, oldBytes_, newBytes_, olderBytes_;
};

// Each save first sweeps the debris of earlier ones, so the kills fall on
// the sweep too.
TEST_F(DocumentProcesses, AKilledSaveLeavesTheOldOrTheNewDocument) {
  writeFile(doc_, oldBytes_);
  plantDebris();
  Child saver({probe(), "saves", doc_, source_});
  // The pid from "ready PID".
  auto ready = [&] {
    const std::string line = saver.readLine();
    EXPECT_TRUE(line.starts_with("ready ")) << line;
    return line.starts_with("ready ") ? static_cast<pid_t>(std::stol(line.substr(6))) : -1;
  };
  // A save that ended before the kill has written its count first.
  auto reap = [&] {
    saver.writeLine("reap");
    std::string line = saver.readLine();
    if (line.starts_with("calls ")) line = saver.readLine();
    EXPECT_EQ(line, "reaped");
  };

  long calls = 0;
  saver.writeLine("save 0");
  ASSERT_GT(ready(), 0);
  const auto start = std::chrono::steady_clock::now();
  const std::string line = saver.readLine();
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(line.starts_with("calls ")) << line;
  calls = std::stol(line.substr(6));
  reap();
  EXPECT_EQ(readFile(doc_), newBytes_);
  EXPECT_EQ(dir_.names(), (std::vector<std::string>{"__auto_backup_43210123_doc.vexil", "doc.vexil",
                                             "source.vexil"}))
      << "swept, and its own backup removed";
  checkAndReset("uninterrupted");
  ASSERT_GT(calls, 10);

  // Stopped right after each system call in turn, then killed.
  for (long n = 1; n <= calls; ++n) {
    saver.writeLine("save " + std::to_string(n));
    const pid_t pid = ready();
    ASSERT_EQ(saver.readLine(), "stopped") << "call " << n;
    kill(pid, SIGKILL);
    reap();
    checkAndReset("after call " + std::to_string(n));
  }

  // Killed at random moments of the save.
  std::mt19937 random(20240611);
  const long span = std::max<long>(duration.count() * 3 / 2, 1000);
  for (int i = 0; i < 200 && !HasFailure(); ++i) {
    saver.writeLine("save 0");
    const pid_t pid = ready();
    std::this_thread::sleep_for(std::chrono::microseconds(random() % span));
    kill(pid, SIGKILL);
    reap();
    checkAndReset("random kill " + std::to_string(i));
  }
}

TEST_F(DocumentProcesses, ASaveOverTheFileSizeLimitChangesNothing) {
  writeFile(doc_, oldBytes_);
  Child child({probe(), "quit", doc_, source_, std::to_string(oldBytes_.size() + 1024)});
  const std::string out = child.readRest();
  EXPECT_EQ(child.wait(), 0);
  EXPECT_NE(out.find("error 「" + doc_ + "」を保存できませんでした："), std::string::npos) << out;
  EXPECT_NE(out.find("File too large"), std::string::npos) << out;
  EXPECT_EQ(out.find("exit"), std::string::npos) << "the program keeps running: " << out;
  EXPECT_NE(out.find("modified 1"), std::string::npos) << out;
  EXPECT_EQ(readFile(doc_), oldBytes_);
  for (const std::string& name : dir_.names()) {
    EXPECT_FALSE(name.starts_with(".doc.vexil.")) << "temporary left: " << name;
  }
}

TEST_F(DocumentProcesses, ASecondCopyNeverGetsTheOpenDocument) {
  writeFile(doc_, ui::EncodeData(ui::BlankData()).value);
  std::optional<ui::File> held = ui::Open(doc_);
  ASSERT_TRUE(held);
  {
    Child second({probe(), "open", doc_});
    EXPECT_EQ(second.readLine(), "error " + doc_ + ": " + kInUse);
    EXPECT_EQ(second.wait(), 1);
  }

  const std::string stop = dir_ / "stop";
  Child poller({probe(), "poll", doc_, stop});
  ASSERT_EQ(poller.readLine(), "polling");
  ui::Data data = ui::BlankData();
  for (int i = 0; i < 100; ++i) {
    data.RoundNumDigits = i + 1;
    ASSERT_TRUE(ui::Save(*held, data));
  }
  writeFile(stop, "");
  const std::string line = poller.readLine();
  EXPECT_EQ(poller.wait(), 0);
  EXPECT_TRUE(line.starts_with("attempts ") && line.ends_with(" opened 0")) << line;
  EXPECT_NE(line, "attempts 0 opened 0");

  held.reset();
  Child after({probe(), "open", doc_});
  EXPECT_EQ(after.wait(), 0) << "once the first copy closes, the second gets in";
}

}  // namespace
