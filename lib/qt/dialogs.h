#pragma once
// Standard dialogs that never block: each call makes an application-modal
// dialog, shows it and returns at once; the handler runs exactly once,
// later, on the GUI thread, when the user closes the dialog. The rest of the
// program receives no user input meanwhile, but timers, tasks and results
// keep arriving. GUI thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "qt/font.h"

namespace qt {

// Message-box icons, the bridge's values.
using MsgBoxKind = int;
inline constexpr MsgBoxKind InfoMB = 1;
inline constexpr MsgBoxKind ErrorMB = 3;
inline constexpr MsgBoxKind QuestionMB = 4;

// Standard buttons, the bridge's values; a box shows an or of several and
// reports exactly one. Escape and the frame's close button report CANCEL,
// whatever buttons the box shows.
using MsgBoxBtn = int;
inline constexpr MsgBoxBtn OK = 0x400;
inline constexpr MsgBoxBtn SAVE = 0x800;
inline constexpr MsgBoxBtn YES = 0x4000;
inline constexpr MsgBoxBtn NO = 0x10000;
inline constexpr MsgBoxBtn CANCEL = 0x400000;
inline constexpr MsgBoxBtn DISCARD = 0x800000;

void ShowMsgBox(MsgBoxKind kind, MsgBoxBtn buttons, MsgBoxBtn defaultButton, std::string_view title,
                std::string_view text, std::function<void(MsgBoxBtn)> handler);

// 0: pick an existing file; 1: pick or type any file name. Any other value
// panics with an empty text.
using FileDialogKind = int;
inline constexpr FileDialogKind OpenFileDialog = 0;
inline constexpr FileDialogKind SaveFileDialog = 1;

// One entry of a dialog's file-type list, as {"SVG", {"svg"}}: extensions
// without the dot, "*" for every file.
struct FileDialogFilter {
  std::string Name;
  std::vector<std::string> Extensions;

  // "SVG (*.svg)", "All (*)", "Images (*.png *.svg)"; a filter without
  // extensions panics with an empty text.
  std::string String() const;
};

// The handler gets the chosen paths and true, or nothing and false when the
// user cancelled. The dialog opens in the home folder; a typed name without
// an extension gets the first filter's first one (not "*"). No filter
// panics with an empty text.
void ShowFileDialog(
    FileDialogKind kind, const std::vector<FileDialogFilter>& filters,
    std::function<void(const std::vector<std::string>& paths, bool accepted)> handler);
// With the one filter {name, {extension}}.
void ShowFileDialog1(
    FileDialogKind kind, std::string_view name, std::string_view extension,
    std::function<void(const std::vector<std::string>& paths, bool accepted)> handler);

// Preset with the font; the handler gets the chosen font and true, or an
// empty Font (no family, all numbers 0) and false when the user cancelled.
// The dialog's effect check boxes are disabled.
void ShowFontDialog(const Font& font, std::function<void(const Font&, bool accepted)> handler);

}  // namespace qt
