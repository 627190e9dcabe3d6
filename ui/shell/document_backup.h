#pragma once
// The auto-backup of a document, and the sweep of what killed saves left
// beside it. A backup is named after the document's own name, in its
// folder (a link's, for a document opened through a link), and is never
// partial: a hard link to the file it keeps, or, where the file system
// makes none, a copy written in full before it takes its name. Each running
// copy holds the files of its save with the exclusive lock, so a sweep
// knows by the lock what a running save still needs; it takes only names
// that this program gives to this document's files.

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
// "_" and the document's file name; a name too long for nameMax bytes is
// cut and followed by a hash of the whole (util::FitName).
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
// still be; the target of file.Path's links): a hard link to it, else a
// copy of `file.Content`, beside file.Path under its name. When neither
// can be made, "failed to create backup file " and the message go to
// standard error and the backup is empty.
Backup MakeBackup(const File& file, const std::string& target, const DocumentIo& io);

// Writes the auto-backup of the file's content and gives the function that
// removes it (one that does nothing when no backup could be written).
std::function<void()> CreateBackup(const File& file, const DocumentIo& io = RealDocumentIo());

// For the open document (held as `file`, its file `target`): removes the
// temporaries of its saves beside the target and beside file.Path, and its
// backups beside file.Path, that no running copy holds, except the newest
// backup whose content differs from the document's. Files that only look
// like them are kept.
void SweepDebris(const File& file, const std::string& target, util::SystemCalls& calls);

}  // namespace ui
