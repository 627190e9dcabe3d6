#pragma once
// settings.json and info.json in the folder "Zentrivo" of the user's
// configuration folder. Several running copies share them without a lock:
// each write replaces the file whole (a temporary file, fsync, rename), so
// a reader sees the old file or the new one, and a copy takes over the
// file's content when it is not the file it last read or wrote. Failures
// are shown in error boxes, one after another, and the program goes on
// with the defaults. What killed writes left is swept when a file is first
// read.

#include <optional>
#include <string>

#include "ui/document/settings.h"
#include "ui/shell/file_stamp.h"
#include "util/system_calls.h"

namespace ui {

// "<configuration folder>/Zentrivo", or empty when the platform has no
// configuration folder.
std::string ConfigFolder();

struct LoadedSettings {
  ui::Settings Settings;
  // The file's stamp; none after a failure.
  std::optional<FileStamp> Stamp;
  // Whether the file was read (or found empty): its stamp is not `since`.
  bool Changed = false;
};

// Reads settings.json unless it is still the file of `since`; a missing
// file (and folder) is created empty, and an empty file gives the defaults.
// Without `since` it first removes the temporaries of killed writes.
// Writes "read settings" to standard error when it reads. Any failure gives
// the defaults, unchanged.
LoadedSettings LoadSettings(const std::optional<FileStamp>& since);

// Replaces settings.json; the new file's stamp, or none after a failure.
std::optional<FileStamp> StoreSettings(const Settings& settings,
                                       util::SystemCalls& calls = util::RealSystemCalls());

// info.json, created empty when missing; the empty record after a failure.
Info LoadInfo();
void StoreInfo(const Info& info, util::SystemCalls& calls = util::RealSystemCalls());

// The largest settings or info file read.
inline constexpr std::size_t kMaxSettingsSize = 1024 * 1024;

}  // namespace ui
