#pragma once
// The auto-backup of a document, and the sweep of what killed saves left
// beside it. A backup is never partial: it is a hard link to the file it
// keeps, or, where the file system has none, a copy written in full before
// it takes its name. Each running copy holds the files of its save with the
// exclusive lock, so a sweep knows by the lock what a running save still
// needs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits.h>
#include <string>
#include <string_view>

#include "ui/shell/document_file.h"
#include "util/file_replace.h"

namespace ui {

// "__auto_backup_", the order's digits, the time modulo 100000 in decimal,
// "_" and the document's file name, cut to fit nameMax bytes.
std::string BackupName(const std::array<int, 5>& order, std::int64_t unixSeconds,
                       std::string_view documentName, std::size_t nameMax = NAME_MAX);

// Whether name is a BackupName of the document's file name.
bool IsBackupOf(std::string_view name, std::string_view documentName,
                std::size_t nameMax = NAME_MAX);

// A backup made for one save: empty when none could be made.
struct Backup {
  std::string path;
  // Deletes it; writes "failed to delete backup file " and the message to
  // standard error when it cannot.
  std::function<void()> remove;
};

// The backup of `target`, the document's file (the held file, which it must
// still be): a hard link to it, else a copy of `file.Content`. When neither
// can be made, "failed to create backup file " and the message go to
// standard error and the backup is empty.
Backup MakeBackup(const File& file, const std::string& target, const DocumentIo& io);

// Writes the auto-backup of the file's content and gives the function that
// removes it (one that does nothing when no backup could be written).
std::function<void()> CreateBackup(const File& file, const DocumentIo& io = RealDocumentIo());

// Beside `target`, the file of the open document (held as `file`): removes
// the temporaries of its saves and its backups that no running copy holds,
// except the newest backup whose content differs from the document's.
void SweepDebris(const File& file, const std::string& target, util::SystemCalls& calls);

}  // namespace ui
