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
#include "ui/shell/kept_file_notice.h"
#include "ui/shell/shell_ui.h"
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

// The permission bits of the held file; a private file's copies stay private.
mode_t permissionBits(util::SystemCalls& calls, const File& file) {
  struct stat st;
  if (!file.Handle || calls.fstat(file.Handle->Fd(), &st) != 0) return 0600;
  return st.st_mode & 0777;
}

}  // namespace

File BlankFile() {
  return File{BlankData(), {}, {}, nullptr, false};
}

const DocumentIo& RealDocumentIo() {
  static const DocumentIo io{&util::RealSystemCalls(), randomOrder, unixSeconds};
  return io;
}

std::string BackupName(const std::array<int, 5>& order, std::int64_t unixSeconds,
                       std::string_view documentName) {
  std::string name = "__auto_backup_";
  for (int digit : order) name += static_cast<char>('0' + digit);
  std::int64_t rest = unixSeconds % 100000;
  if (rest < 0) rest += 100000;
  name += std::to_string(rest);
  name += '_';
  name += documentName;
  return name;
}

std::optional<File> Open(const std::string& path, OpenPurpose purpose) {
  util::Result<util::File> opened = util::ExclusiveOpen(path);
  if (opened.err) {
    ShowError(opened.err);
    return std::nullopt;
  }
  util::Result<std::string> bytes = util::ReadRegularFile(opened.value.Fd(), kMaxDocumentSize);
  if (bytes.err) {
    ShowError(bytes.err);
    return std::nullopt;
  }
  ExprReadContext context;
  util::Result<ui::Data> data = DecodeData(bytes.value, &context);
  if (data.err) {
    ShowError(data.err);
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
  return File{std::move(data.value), std::move(bytes.value), path,
              std::make_shared<util::File>(std::move(opened.value)), keep};
}

std::optional<File> CreateOpen(const std::string& path, OpenPurpose purpose, bool* created) {
  *created = false;
  if (path.find('\0') == std::string::npos) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) {
      close(fd);
      *created = true;
    } else if (errno != EEXIST) {
      ShowError(util::MakeError(util::SystemErrorText(errno)));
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

struct Backup {
  // Empty when none could be written.
  std::string path;
  std::function<void()> remove;
};

Backup makeBackup(const File& file, const DocumentIo& io) {
  util::Assert(!file.Path.empty(), "invalid usage");
  util::SystemCalls& calls = *io.calls;
  const mode_t mode = permissionBits(calls, file);
  const std::string folder = util::FolderOf(file.Path);
  const std::string name = util::BaseName(file.Path);

  // A name already taken (by anything, a planted link included) is left
  // alone: another order is tried.
  util::Result<util::File> made;
  std::string path;
  for (int attempt = 0; attempt < 32; ++attempt) {
    path = folder + "/" + BackupName(io.backupOrder(), io.clock(), name);
    made = util::WriteNew(calls, path, mode, file.Content);
    const auto sys = util::FindCause<util::SystemError>(made.err);
    if (!sys || sys->Code() != EEXIST) break;
  }
  if (made.err) {
    std::fprintf(stderr, "failed to create backup file %s\n", made.err->Error().c_str());
    return {{}, [] {}};
  }
  calls.close(made.value.Release());
  return {path, [&calls, path] {
            if (calls.unlink(path.c_str()) != 0) {
              const util::Err err = util::MakeSystemError("remove " + path, errno);
              std::fprintf(stderr, "failed to delete backup file %s\n", err->Error().c_str());
            }
          }};
}

}  // namespace

std::function<void()> CreateBackup(const File& file, const DocumentIo& io) {
  return makeBackup(file, io).remove;
}

namespace {

// The message of a failed save: the step, the system's text, and where the
// old content is kept.
util::Err saveError(const File& file, const util::Err& cause, const std::string& backup) {
  std::string text = "Could not save " + file.Path + ": " + cause->Error();
  if (!backup.empty()) text += "\nThe content from before the save is kept in " + backup;
  return util::MakeError(std::move(text));
}

}  // namespace

bool Save(File& file, const ui::Data& data, const DocumentIo& io) {
  util::Assert(!file.Path.empty() && file.Handle, "invalid usage");
  util::SystemCalls& calls = *io.calls;
  const Backup backup = makeBackup(file, io);
  util::Result<std::string> bytes = EncodeData(data);
  if (bytes.err) {
    ShowError(bytes.err);
    backup.remove();
    return false;
  }
  const mode_t mode = permissionBits(calls, file);
  util::Replaced replaced =
      util::ReplaceFile(calls, file.Path, bytes.value, {.mode = mode, .lock = true});
  if (!replaced.replaced) {
    // An empty backup (a file just made by Save As) protects nothing.
    if (file.Content.empty()) {
      backup.remove();
      ShowError(saveError(file, replaced.err, {}));
    } else {
      ShowError(saveError(file, replaced.err, backup.path));
    }
    return false;
  }
  // The new file is the document now; the old one's lock can go.
  calls.close(file.Handle->Release());
  *file.Handle = util::File(replaced.file.Release(), file.Path);
  file.Data = data;
  file.Content = std::move(bytes.value);
  file.KeepFile = false;
  if (replaced.err) {
    ShowError(saveError(file, replaced.err, backup.path));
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
