#pragma once
// The per-user records: the preferences of settings.json and what the
// program has already shown once (info.json). Both are read into an empty
// record, not onto the defaults, since their files leave zero members out:
// a file that is not empty replaces the defaults whole. Members this
// program does not know are kept, in the order read, and written back
// after the known ones.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qt/font.h"
#include "ui/document/stored_enum.h"

namespace ui {

// Members of a file that no field names: each name with its value as JSON
// text.
using UnknownMembers = std::vector<std::pair<std::string, std::string>>;

struct FontSetting {
  // The toolkit's default font; Custom counts only when this is false.
  bool Default = false;
  // Family, points, and the bridge's style (0 normal) and weight (100 to
  // 1000, 400 normal).
  qt::Font Custom;

  // The custom font when it is chosen.
  std::optional<qt::Font> TryLoad() const;

  friend bool operator==(const FontSetting&, const FontSetting&) = default;
};

// "international" or "japanese": the order of nested brackets.
using BracketsSetting = StoredEnum<"ui.BracketsSetting">;

// Stored in the settings object itself, not in a member of its own.
struct EditorSettings {
  std::int32_t MathSize = 0;
  double MathSpacing = 0;
  std::int32_t InputSize = 0;
  FontSetting MsgFont;
  BracketsSetting Brackets;

  friend bool operator==(const EditorSettings&, const EditorSettings&) = default;
};

// The evaluation time limit.
struct Timeout {
  bool Enabled = false;
  std::int32_t Seconds = 0;

  // Milliseconds: -1 when disabled, else the seconds clamped into 1 to 900.
  int Load() const;

  friend bool operator==(const Timeout&, const Timeout&) = default;
};

struct Settings {
  FontSetting UiFont;
  EditorSettings Editor;
  ui::Timeout Timeout;
  UnknownMembers Unknown;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The system fonts, 32 and 1.0 for mathematics, 24 for the input popup,
// international brackets, and 10 seconds.
Settings DefaultSettings();

struct Info {
  // The disclaimer the user has seen; 0 for none.
  std::int16_t DisclaimerVersion = 0;
  UnknownMembers Unknown;

  friend bool operator==(const Info&, const Info&) = default;
};

}  // namespace ui
