/*
 * Resolves the font and timeout settings to usable values and supplies the defaults.
 */
#include "ui/document/settings.h"

#include <algorithm>

namespace ui {

std::optional<qt::Font> FontSetting::TryLoad() const {
  if (Default) return std::nullopt;
  return Custom;
}

int Timeout::Load() const {
  if (!Enabled) return -1;
  // Clamping before multiplying rules out overflow: 0 seconds gives 1000, 5000 gives 900000.
  return std::clamp(Seconds, 1, 900) * 1000;
}

Settings DefaultSettings() {
  Settings s;
  s.UiFont.Default = true;
  s.Editor.MathSize = 32;
  s.Editor.MathSpacing = 1.0;
  s.Editor.InputSize = 24;
  s.Editor.MsgFont.Default = true;
  s.Editor.Brackets.V = "international";
  s.Timeout = {true, 10};
  return s;
}

}  // namespace ui
