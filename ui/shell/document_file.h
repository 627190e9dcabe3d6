#pragma once
// The open document and its file. While a document with a path is open its
// file is held with the exclusive lock, so no other copy of the program can
// open it. A save never writes over the only copy: the new bytes go to a
// temporary file, locked from the start, that takes the document's name in
// one rename, while an auto-backup beside the document keeps the old ones.
// The save goes to the held file only: when its name has moved on (a link
// repointed, the file replaced or removed) it is refused. The lock keeps
// out only the programs that honour it: a save is refused once, too, when
// another program wrote the held file in place since the last open or save
// (its size or modification time differs); the save after that message
// writes over it. Each open and save sweeps away what killed saves left.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/document/data.h"
#include "ui/shell/file_stamp.h"
#include "util/file.h"
#include "util/system_calls.h"

namespace ui {

// Documents larger than this are refused on opening.
inline constexpr std::size_t kMaxDocumentSize = 64 * 1024 * 1024;

// What the last open or save left in a document's held file, to tell a
// write of another program in place (a text editor keeps the file).
struct HeldFileState {
  FileStamp Stamp;
  // The user was told that another program wrote the file: the next save
  // writes over it.
  bool ChangeShown = false;
};

struct File {
  // The record as last read from or written to the file.
  ui::Data Data;
  // The file's bytes as last read or written: what the auto-backup keeps.
  std::string Content;
  // Empty for a new document that was never saved.
  std::string Path;
  // The held file; shared by the copies of this record, and replaced in
  // place by a save. Null for a new document.
  std::shared_ptr<util::File> Handle;
  // The file holds what this program cannot write back (a newer version's
  // document, or formulas with operators it does not know): it is never
  // overwritten, saving goes through Save As.
  bool KeepFile = false;
  // What the last open or save left in the held file; shared by the copies
  // of this record, as the handle is. Null for a new document.
  std::shared_ptr<HeldFileState> Held = nullptr;
};

// A new document: the blank record, no content, no path, no file.
File BlankFile();

// What the document files use of the world, replaceable in tests.
struct DocumentIo {
  util::SystemCalls* calls = &util::RealSystemCalls();
  // The digits 0 to 4 in a random order, for the backup's name.
  std::function<std::array<int, 5>()> backupOrder;
  // The Unix time in seconds.
  std::function<std::int64_t()> clock;
};
// The real system calls, a random order and the system clock.
const DocumentIo& RealDocumentIo();

// Why a file is opened: to read it, or to write the current document over
// it (Save As), which a file that must be kept refuses.
enum class OpenPurpose { Read, Overwrite };

// Opens an existing document exclusively and reads it; failures are shown
// (ShowError) and give none.
std::optional<File> Open(const std::string& path, OpenPurpose purpose = OpenPurpose::Read);

// Creates the file when it is missing (an existing one is not truncated),
// then opens it. `created` tells whether this call made the file.
std::optional<File> CreateOpen(const std::string& path, OpenPurpose purpose, bool* created);

// Writes the data over the file, with auto-backup: true on success, when
// `file` holds the new data, bytes and handle. Failures are shown; when the
// document's file is as it was, nothing of the save stays beside it. A file
// without a path is a programming error.
bool Save(File& file, const ui::Data& data, const DocumentIo& io = RealDocumentIo());

// Makes `next` the current document, closing the old one's file.
void Replace(File& current, File next);

// Removes a file that Save As created and left empty, when the path still
// names the held file.
void RemoveIfCreatedEmpty(const File& file);

}  // namespace ui
