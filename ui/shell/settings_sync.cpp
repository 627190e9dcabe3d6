/*
 * Keeps the stamp of the file last read or written and hands it to LoadSettings, so that this
 * copy's own write does not come back as a change.
 */
#include "ui/shell/settings_sync.h"

namespace ui {

Settings SettingsSync::Start() {
  LoadedSettings loaded = LoadSettings(std::nullopt);
  if (loaded.Changed) lastSeen_ = loaded.Stamp;
  return std::move(loaded.Settings);
}

void SettingsSync::Committed(const Settings& settings) {
  if (std::optional<FileStamp> stamp = StoreSettings(settings)) lastSeen_ = stamp;
}

std::optional<Settings> SettingsSync::Activated() {
  LoadedSettings loaded = LoadSettings(lastSeen_);
  if (!loaded.Changed) return std::nullopt;
  lastSeen_ = loaded.Stamp;
  return std::move(loaded.Settings);
}

}  // namespace ui
