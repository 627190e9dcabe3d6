#include "ui/shell/document_backup.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "util/file_names.h"
#include "util/panic.h"
#include "util/system_error.h"
#include "util/temporary_sweep.h"

namespace ui {

namespace {

constexpr std::string_view kBackupStart = "__auto_backup_";

std::string backupStem(const std::array<int, 5>& order, std::int64_t unixSeconds) {
  std::string stem(kBackupStart);
  for (int digit : order) stem += static_cast<char>('0' + digit);
  std::int64_t rest = unixSeconds % 100000;
  if (rest < 0) rest += 100000;
  stem += std::to_string(rest);
  stem += '_';
  return stem;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string BackupName(const std::array<int, 5>& order, std::int64_t unixSeconds,
                       std::string_view documentName, std::size_t nameMax) {
  return util::FitName(backupStem(order, unixSeconds), documentName, "", nameMax);
}

bool IsBackupOf(std::string_view name, std::string_view documentName, std::size_t nameMax) {
  if (!name.starts_with(kBackupStart)) return false;
  std::string_view rest = name.substr(kBackupStart.size());
  // The digits 0 to 4 once each, then the time: one to five digits.
  if (rest.size() < 7) return false;
  std::array<int, 5> order;
  for (std::size_t i = 0; i < 5; ++i) {
    order[i] = rest[i] - '0';
    if (order[i] < 0 || order[i] > 4) return false;
  }
  std::array<int, 5> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  if (sorted != std::array<int, 5>{0, 1, 2, 3, 4}) return false;
  std::size_t end = 5;
  while (end < rest.size() && isDigit(rest[end])) ++end;
  if (end == 5 || end > 10 || end == rest.size() || rest[end] != '_') return false;
  const std::string_view time = rest.substr(5, end - 5);
  if (time.size() > 1 && time[0] == '0') return false;
  return name == util::FitName(name.substr(0, kBackupStart.size() + end + 1), documentName, "",
                               nameMax);
}

namespace {

// The permission bits of the held file; a private file's copies stay private.
mode_t permissionBits(util::SystemCalls& calls, const File& file) {
  struct stat st;
  if (!file.Handle || calls.fstat(file.Handle->Fd(), &st) != 0) return 0600;
  return st.st_mode & 0777;
}

std::optional<util::FileId> heldId(util::SystemCalls& calls, const File& file) {
  struct stat st;
  if (!file.Handle || !file.Handle->IsOpen() || calls.fstat(file.Handle->Fd(), &st) != 0) {
    return std::nullopt;
  }
  return util::IdOf(st);
}

// Whether the name still names that file.
bool names(util::SystemCalls& calls, const std::string& path, const util::FileId& id) {
  struct stat st;
  return calls.lstat(path.c_str(), &st) == 0 && util::IdOf(st) == id;
}

std::function<void()> remover(util::SystemCalls& calls, std::string path,
                              std::shared_ptr<util::File> copy) {
  return [&calls, path = std::move(path), copy = std::move(copy)] {
    if (calls.unlink(path.c_str()) != 0) {
      const util::Err err = util::MakeSystemError("remove " + path, errno);
      std::fprintf(stderr, "failed to delete backup file %s\n", err->Error().c_str());
    }
    // Held until it is gone: a sweep meanwhile leaves it alone.
    if (copy && copy->IsOpen()) calls.close(copy->Release());
  };
}

// A copy of the content at the path, written in full under a temporary
// name first.
util::Result<Backup> copyTo(util::SystemCalls& calls, const std::string& path, const File& file,
                            const std::string& documentName) {
  const util::ReplaceOptions options{.mode = permissionBits(calls, file),
                                     .lock = true,
                                     .expected = std::nullopt,
                                     .fresh = true,
                                     .temporaryOf = documentName};
  util::Result<util::Replacement> prepared =
      util::PrepareReplacement(calls, path, file.Content, options);
  if (prepared.err) return {{}, prepared.err};
  util::Replaced made = prepared.value.Commit();
  if (!made.replaced) return {{}, made.err};
  // A failed fsync of the folder leaves a whole backup all the same.
  auto copy = std::make_shared<util::File>(std::move(made.file));
  return {{path, remover(calls, path, std::move(copy))}, nullptr};
}

}  // namespace

Backup MakeBackup(const File& file, const std::string& target, const DocumentIo& io) {
  util::Assert(!file.Path.empty(), "invalid usage");
  util::SystemCalls& calls = *io.calls;
  // Named after the document's own name, in its folder, where a user looks
  // after a crash: for a document opened through a link, the link's.
  const std::string folder = util::FolderOf(file.Path);
  const std::string name = util::BaseName(file.Path);
  const std::size_t nameMax = util::NameMax(folder);
  const std::optional<util::FileId> held = heldId(calls, file);
  // A hard link costs no space and is never partial; a copy where the file
  // system makes none, or where the link's folder is on another one.
  bool link = held && names(calls, target, *held);
  util::Err err;
  // A name already taken (by anything, a planted link included) is left
  // alone: another order is tried.
  for (int attempt = 0; attempt < 32; ++attempt) {
    const std::string path = folder + "/" + BackupName(io.backupOrder(), io.clock(), name, nameMax);
    if (link) {
      if (calls.link(target.c_str(), path.c_str()) == 0) {
        if (names(calls, path, *held)) return {path, remover(calls, path, nullptr)};
        // The name was replaced just before: this link keeps another file.
        calls.unlink(path.c_str());
        link = false;
        continue;
      }
      err = util::MakeSystemError("link " + path, errno);
      if (util::FindCause<util::SystemError>(err)->Code() == EEXIST) continue;
      link = false;
    }
    util::Result<Backup> copied = copyTo(calls, path, file, name);
    if (!copied.err) return std::move(copied.value);
    err = copied.err;
    const auto sys = util::FindCause<util::SystemError>(err);
    if (!sys || sys->Code() != EEXIST) break;
  }
  std::fprintf(stderr, "failed to create backup file %s\n",
               err ? err->Error().c_str() : "(no free name)");
  return {{}, [] {}};
}

std::function<void()> CreateBackup(const File& file, const DocumentIo& io) {
  util::Result<std::string> target = util::ResolveLinks(*io.calls, file.Path);
  return MakeBackup(file, target.err ? file.Path : target.value, io).remove;
}

namespace {

// Whether the open file holds exactly the bytes.
bool holds(util::SystemCalls& calls, int fd, std::string_view bytes) {
  std::string chunk(std::min<std::size_t>(bytes.size() + 1, 1024 * 1024), '\0');
  std::size_t at = 0;
  for (;;) {
    const ssize_t n = calls.read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return at == bytes.size();
    const auto got = static_cast<std::size_t>(n);
    if (at + got > bytes.size() || bytes.substr(at, got) != std::string_view(chunk.data(), got)) {
      return false;
    }
    at += got;
  }
}

bool newer(const struct stat& a, const struct stat& b) {
  if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
  return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// One backup of the sweep, open and (once taken) locked.
struct FoundBackup {
  std::string path;
  int fd = -1;
  struct stat st {};
};

void forgetBackup(util::SystemCalls& calls, FoundBackup& f) {
  if (f.fd >= 0) calls.close(f.fd);
  f.fd = -1;
}

void removeBackup(util::SystemCalls& calls, FoundBackup& f) {
  util::UnlinkIfStillNamed(calls, f.path, f.st);
  forgetBackup(calls, f);
}

std::vector<std::string> backupsIn(const std::string& folder, std::string_view document,
                                   std::size_t nameMax) {
  std::vector<std::string> out;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return out;
  while (const dirent* entry = readdir(dir)) {
    if (IsBackupOf(entry->d_name, document, nameMax)) out.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

void SweepDebris(const File& file, const std::string& target, util::SystemCalls& calls) {
  const std::optional<util::FileId> held = heldId(calls, file);
  // Only beside the file that is held: the name may have moved on.
  if (!held || !names(calls, target, *held)) return;
  // The save's temporaries are made beside the file itself, the backups
  // (and a backup copy's temporaries) beside the document's own name.
  const std::string folder = util::FolderOf(file.Path);
  const std::string document = util::BaseName(file.Path);
  util::SweepTemporaries(calls, util::FolderOf(target), util::BaseName(target));
  if (folder != util::FolderOf(target) || document != util::BaseName(target)) {
    util::SweepTemporaries(calls, folder, document);
  }
  const std::size_t nameMax = util::NameMax(folder);
  FoundBackup kept;
  for (const std::string& name : backupsIn(folder, document, nameMax)) {
    FoundBackup f{folder + "/" + name};
    f.fd = util::OpenRegularForSweep(calls, f.path, f.st);
    if (f.fd < 0) continue;
    // A link to the document itself (a save killed before its rename)
    // keeps nothing else.
    if (util::IdOf(f.st) == *held) {
      removeBackup(calls, f);
      continue;
    }
    // Locked: a running copy's save still needs it.
    if (calls.lock(f.fd) != 0) {
      forgetBackup(calls, f);
      continue;
    }
    if (static_cast<std::size_t>(f.st.st_size) == file.Content.size() &&
        holds(calls, f.fd, file.Content)) {
      removeBackup(calls, f);
      continue;
    }
    // Another version of the document: only the newest is kept.
    if (kept.fd < 0) {
      kept = f;
    } else if (newer(f.st, kept.st)) {
      removeBackup(calls, kept);
      kept = f;
    } else {
      removeBackup(calls, f);
    }
  }
  forgetBackup(calls, kept);
}

}  // namespace ui
