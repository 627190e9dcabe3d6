#pragma once
// Keeping one running copy's preferences in step with settings.json: the
// copy writes the file when its user commits preferences, and takes over
// the file's content whenever it becomes the active application after
// another copy (or anybody) changed the file. Rebuilding from what was
// read writes nothing.

#include <optional>

#include "ui/document/settings.h"
#include "ui/shell/settings_file.h"

namespace ui {

class SettingsSync {
 public:
  // The first preferences: any existing file counts as changed.
  Settings Start();
  // Writes the committed preferences; on success the new file is the one
  // last seen.
  void Committed(const Settings& settings);
  // The file's content when it is not the file last seen (read or
  // written); none otherwise, and after a failure (shown), which leaves the
  // last seen file as it was, so the next activation reads again.
  std::optional<Settings> Activated();

 private:
  std::optional<FileStamp> lastSeen_;
};

}  // namespace ui
