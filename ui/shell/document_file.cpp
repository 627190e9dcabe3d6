#include "ui/shell/document_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>

#include "ui/document/data_json.h"
#include "ui/forms/shell_ui.h"
#include "ui/shell/document_backup.h"
#include "ui/shell/kept_file_notice.h"
#include "util/file_read.h"
#include "util/file_replace.h"
#include "util/panic.h"
#include "util/system_error.h"

namespace ui {

namespace {

std::array<int, 5> randomOrder() {
  thread_local std::mt19937 random{std::random_device{}()};
  std::array<int, 5> order;
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), random);
  return order;
}

std::int64_t unixSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

File BlankFile() {
  return File{BlankData(), {}, {}, nullptr, false};
}

const DocumentIo& RealDocumentIo() {
  static const DocumentIo io{&util::RealSystemCalls(), randomOrder, unixSeconds};
  return io;
}

namespace {

// An error box names the file it is about.
util::Err about(const std::string& path, const util::Err& err) {
  return util::MakeError(path + ": " + err->Error());
}

}  // namespace

std::optional<File> Open(const std::string& path, OpenPurpose purpose) {
  util::Result<util::File> opened = util::ExclusiveOpen(path);
  if (opened.err) {
    ShowError(about(path, opened.err));
    return std::nullopt;
  }
  util::Result<std::string> bytes = util::ReadRegularFile(opened.value.Fd(), kMaxDocumentSize);
  if (bytes.err) {
    ShowError(about(path, bytes.err));
    return std::nullopt;
  }
  ExprReadContext context;
  util::Result<ui::Data> data = DecodeData(bytes.value, &context);
  if (data.err) {
    ShowError(about(path, data.err));
    return std::nullopt;
  }
  const bool overwriting = purpose == OpenPurpose::Overwrite;
  const std::optional<std::string> notice =
      KeptFileNotice(data.value.Version, context, overwriting);
  const bool keep = notice.has_value();
  if (keep) {
    ShowInfo(*notice);
    if (overwriting) return std::nullopt;
  }
  auto held = std::make_shared<HeldFileState>();
  struct stat st;
  if (fstat(opened.value.Fd(), &st) == 0) held->Stamp = StampOf(st);
  File file{std::move(data.value),
            std::move(bytes.value),
            path,
            std::make_shared<util::File>(std::move(opened.value)),
            keep,
            std::move(held)};
  util::SystemCalls& calls = util::RealSystemCalls();
  if (util::Result<std::string> target = util::ResolveLinks(calls, path); !target.err) {
    SweepDebris(file, target.value, calls);
  }
  return file;
}

std::optional<File> CreateOpen(const std::string& path, OpenPurpose purpose, bool* created) {
  *created = false;
  if (path.find('\0') == std::string::npos) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) {
      close(fd);
      *created = true;
    } else if (errno != EEXIST) {
      ShowError(util::MakeError(path + ": " + util::SystemErrorText(errno)));
      return std::nullopt;
    }
  }
  std::optional<File> file = Open(path, purpose);
  if (!file && *created) {
    // Nobody else could have it yet: what this call made goes again.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
      unlink(path.c_str());
    }
  }
  return file;
}

void RemoveIfCreatedEmpty(const File& file) {
  if (!file.Handle || !file.Handle->IsOpen()) return;
  struct stat held, named;
  if (fstat(file.Handle->Fd(), &held) != 0 || held.st_size != 0) return;
  if (lstat(file.Path.c_str(), &named) != 0) return;
  if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) unlink(file.Path.c_str());
}

namespace {

// The messages of a save that failed or was refused: which file, why, and
// what became of it. The system's texts stay as the C library gives them.
std::string cannotSave(const File& file) {
  return "「" + file.Path + "」を保存できませんでした：";
}

constexpr const char* kUnchanged = "\nドキュメントのファイルは変更されていません。";
constexpr const char* kSaveAsRemains = "\n「名前を付けて保存」で別のファイルに保存できます。";

util::Err unchanged(const File& file, const util::Err& cause) {
  // The folder, not the hidden file the save makes in it.
  if (const auto notMade = util::FindCause<util::NewFileNotMade>(cause)) {
    const auto sys = util::FindCause<util::SystemError>(notMade);
    const int code = sys ? sys->Code() : 0;
    if (code == EACCES || code == EPERM || code == EROFS) {
      return util::MakeError(cannotSave(file) +
                             "このフォルダーには新しいファイルを作成できません。保存では、"
                             "新しいファイルをドキュメントの隣に作成してから、ドキュメントと"
                             "置き換えます。" +
                             kUnchanged);
    }
    return util::MakeError(cannotSave(file) + "ドキュメントの隣に新しいファイルを作成できません（" +
                           (sys ? util::SystemErrorText(code) : notMade->Error()) + "）。" +
                           kUnchanged);
  }
  // The name no longer names the held file.
  if (const auto refused = util::FindCause<util::ReplaceRefused>(cause);
      refused && refused->Path == file.Path) {
    return util::MakeError(cannotSave(file) +
                           "ドキュメントを開いた後に、この名前のファイルが移動、置き換え、"
                           "または削除されました。" +
                           kUnchanged + kSaveAsRemains);
  }
  return util::MakeError(cannotSave(file) + cause->Error() + kUnchanged);
}

// Whether the path, its links followed, names no file at all.
bool namesNothing(util::SystemCalls& calls, const std::string& path) {
  util::Result<std::string> target = util::ResolveLinks(calls, path);
  struct stat st;
  return !target.err && calls.lstat(target.value.c_str(), &st) != 0 && errno == ENOENT;
}

// The held file has no name left: nothing can be saved over it, but the
// document can still be written elsewhere.
util::Err removed(const File& file) {
  return util::MakeError(cannotSave(file) +
                         "ドキュメントを開いている間に、ファイルが削除されました。" +
                         kSaveAsRemains);
}

// Another program wrote the held file in place; what it wrote is still
// there, until the next save.
util::Err writtenElsewhere(const File& file) {
  return util::MakeError(cannotSave(file) +
                         "ドキュメントを開いた後（または前回の保存の後）に、ほかのプログラムが"
                         "ファイルを書き換えました。" +
                         kUnchanged +
                         "\nもう一度保存すると、ほかのプログラムが書いた内容を上書きします。"
                         "「名前を付けて保存」で別のファイルに保存することもできます。");
}

util::Err notOnDisk(const File& file, const util::Err& cause, const std::string& backup) {
  std::string text = cannotSave(file) + cause->Error();
  if (!backup.empty()) text += "\n保存前の内容は次のファイルに残っています：" + backup;
  return util::MakeError(std::move(text));
}

}  // namespace

bool Save(File& file, const ui::Data& data, const DocumentIo& io) {
  util::Assert(!file.Path.empty() && file.Handle, "invalid usage");
  util::SystemCalls& calls = *io.calls;
  util::Result<std::string> bytes = EncodeData(data);
  if (bytes.err) {
    ShowError(unchanged(file, bytes.err));
    return false;
  }
  struct stat held;
  if (calls.fstat(file.Handle->Fd(), &held) != 0) {
    ShowError(unchanged(file, util::MakeSystemError("look up the open file", errno)));
    return false;
  }
  if (held.st_nlink == 0 && namesNothing(calls, file.Path)) {
    ShowError(removed(file));
    return false;
  }
  if (file.Held && !file.Held->ChangeShown && StampOf(held) != file.Held->Stamp) {
    file.Held->ChangeShown = true;
    ShowError(writtenElsewhere(file));
    return false;
  }
  // The new file gets the held file's permission bits, and the name must
  // still be the held file's when it is replaced.
  util::Result<util::Replacement> prepared = util::PrepareReplacement(
      calls, file.Path, bytes.value,
      {.mode = held.st_mode & 0777, .lock = true, .expected = util::IdOf(held)});
  if (prepared.err) {
    ShowError(unchanged(file, prepared.err));
    return false;
  }
  SweepDebris(file, prepared.value.Target(), calls);
  // Made once the new bytes are on disk: on a full disk the backup, not the
  // save, goes without.
  const Backup backup = MakeBackup(file, prepared.value.Target(), io);
  util::Replaced replaced = prepared.value.Commit();
  if (!replaced.replaced) {
    backup.remove();
    ShowError(unchanged(file, replaced.err));
    return false;
  }
  // The new file is the document now; the old one's lock can go.
  calls.close(file.Handle->Release());
  *file.Handle = util::File(replaced.file.Release(), file.Path);
  if (!file.Held) file.Held = std::make_shared<HeldFileState>();
  *file.Held = {};
  if (struct stat now; calls.fstat(file.Handle->Fd(), &now) == 0) file.Held->Stamp = StampOf(now);
  file.Data = data;
  file.Content = std::move(bytes.value);
  file.KeepFile = false;
  if (replaced.err) {
    ShowError(notOnDisk(file, replaced.err, backup.path));
    return false;
  }
  backup.remove();
  return true;
}

void Replace(File& current, File next) {
  if (!current.Path.empty() && current.Handle) ShowError(current.Handle->Close());
  current = std::move(next);
}

}  // namespace ui
