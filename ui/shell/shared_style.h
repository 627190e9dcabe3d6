#pragma once
// The display style every window shares, derived from the preferences.
// The sizes and the spacing are taken into the preferences window's ranges
// first: a settings file may hold anything (a file holding "{}" reads as
// size 0), and a font of size 0 shows nothing. The settings themselves keep
// what was stored.

#include "qt/pkg.h"
#include "ui/document/settings.h"
#include "ui/typeset/style.h"

namespace ui {

// The ranges of the preferences window.
inline constexpr int kMinEditorFontSize = 5;
inline constexpr int kMaxEditorFontSize = 150;
inline constexpr double kMinMathSpacing = 0.25;
inline constexpr double kMaxMathSpacing = 2.5;

// The editor settings with math size, input size and spacing in range; a
// spacing that is no number takes the smallest.
EditorSettings StyleEditorSettings(const EditorSettings& editor);

// The style of the preferences; its fonts are made in the scope.
Style LoadSharedStyle(const Settings& settings, const qt::Pkg& pkg);

}  // namespace ui
