#pragma once
// The preferences window: edits the per-user Settings through the
// OK/Cancel/Apply binding. Start-up creates it once and binds it with
//
//   ui::optSetup<ui::Settings>(value, pkg, window.opt(),
//                              std::bind_front(ui::rawSetup, window));
//
// The font choosers ask the font dialog through the ShellUi.

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "ui/document/settings.h"
#include "ui/optsetup/optsetup.h"

namespace ui {

struct SettingsWidgets {
  qt::RadioButton UiFontDefault, UiFontCustom;
  qt::Label UiFont;
  qt::PushButton UiFontSelect;
  qt::SpinBox MathSize;
  qt::DoubleSpinBox MathSpacing;
  qt::SpinBox InputSize;
  qt::RadioButton MsgFontDefault, MsgFontCustom;
  qt::Label MsgFont;
  qt::PushButton MsgFontSelect;
  qt::ComboBox Brackets;
  qt::CheckBox TimeoutEnabled;
  qt::SpinBox TimeoutSeconds;
  qt::PushButton Ok, Cancel, Apply;
};
ZENTRIVO_WIDGET_RECORD(SettingsWidgets, UiFontDefault, UiFontCustom, UiFont, UiFontSelect,
                       MathSize, MathSpacing, InputSize, MsgFontDefault, MsgFontCustom, MsgFont,
                       MsgFontSelect, Brackets, TimeoutEnabled, TimeoutSeconds, Ok, Cancel, Apply)

using SettingsWindow = OptionWindow<SettingsWidgets>;

// The window of the form "settingsWindow", hidden, made an option window.
SettingsWindow CreateSettingsWindow(const qt::Pkg& pkg);

// Sets every widget from the value and gives the State of what they show.
// The controls take the value within their ranges, so a stored size of 0
// shows, and is committed, as 5. Members the program does not know pass
// through unchanged.
qt::State<Settings> rawSetup(const SettingsWindow& w, const Settings& value, const qt::Pkg& pkg);

// One font chooser: the default and custom radio buttons, the label naming
// the custom font ("Sans 10pt", empty for the default) drawn in it, and the
// button that opens the font dialog. Choosing the default font keeps a
// custom one to come back to: "Sans" at the default size, normal style and
// weight.
qt::State<FontSetting> SetupFontSetting(qt::RadioButton defaultButton, qt::RadioButton customButton,
                                        qt::Label label, qt::PushButton select,
                                        FontSetting value, const qt::Pkg& pkg);

}  // namespace ui
