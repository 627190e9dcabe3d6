/*
 * Fills the preferences widgets from a Settings value and gathers what they show into one State of
 * Settings. Each control, or group of font controls, first gets its own State; the two timeout
 * States are joined into a Timeout, and rawSetup derives the whole record from all of them. The
 * bindings are made in the pkg passed in and belong to its scope.
 */
#include "ui/shell/win_settings.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "qt/control_bindings.h"
#include "qt/derived_state.h"
#include "qt/text_services.h"
#include "qt/window.h"
#include "ui/forms/forms.h"
#include "ui/forms/shell_ui.h"

namespace ui {

SettingsWindow CreateSettingsWindow(const qt::Pkg& pkg) {
  return CreateOptionWindow<SettingsWidgets>(Form("settingsWindow"), pkg);
}

qt::State<FontSetting> SetupFontSetting(qt::RadioButton defaultButton, qt::RadioButton customButton,
                                        qt::Label label, qt::PushButton select,
                                        FontSetting value, const qt::Pkg& pkg) {
  // This replacement happens once, at setup. Later switches to the default change the Default flag
  // alone, so a font picked while the window is bound comes back when the custom button is chosen
  // again.
  if (value.Default) {
    value.Custom = {"Sans", qt::DefaultFont().Size, qt::NormalS(), qt::NormalW()};
  }
  const qt::State<FontSetting> font = qt::UseState(std::move(value), {}, pkg);
  font.Watch(pkg, [=] {
    const FontSetting f = font.Val();
    // Checking one radio button unchecks the other; an exclusive button
    // cannot be unchecked by itself.
    (f.Default ? defaultButton : customButton).SetChecked(true);
    select.SetEnabled(!f.Default);
    label.SetEnabled(!f.Default);
    label.SetText(f.Default ? std::string()
                            : f.Custom.Family + " " + std::to_string(f.Custom.Size) + "pt");
    label.SetFont(f.Default ? qt::DefaultFont() : f.Custom);
  });
  // Either button toggles the default one.
  defaultButton.OnToggle(pkg, [font, defaultButton] {
    FontSetting f = font.Val();
    f.Default = defaultButton.Checked();
    font.Set(std::move(f));
  });
  // An answer that comes after the binding ended changes nothing.
  auto bound = std::make_shared<bool>(true);
  // The flag is shared because the font dialog's callback may outlive this scope; both hold the
  // cell, so reading it late is still valid.
  pkg.push([bound] { *bound = false; });
  select.OnClick(pkg, [font, bound] {
    GetShellUi().ChooseFont(font.Val().Custom, [font, bound](std::optional<qt::Font> chosen) {
      if (!chosen || !*bound) return;
      // The setting is read again when the answer comes, not when the dialog opened, so a change
      // of the radio buttons made in between is kept.
      FontSetting f = font.Val();
      f.Custom = std::move(*chosen);
      font.Set(std::move(f));
    });
  });
  return font;
}

qt::State<Settings> rawSetup(const SettingsWindow& w, const Settings& value, const qt::Pkg& pkg) {
  const SettingsWidgets& ws = *w.Window.Widgets;
  const EditorSettings& e = value.Editor;
  const qt::State<FontSetting> uiFont = SetupFontSetting(
      ws.UiFontDefault, ws.UiFontCustom, ws.UiFont, ws.UiFontSelect, value.UiFont, pkg);
  const qt::State<std::int32_t> mathSize = qt::BindSpinBox(ws.MathSize, e.MathSize, pkg);
  const qt::State<double> mathSpacing = qt::BindDoubleSpinBox(ws.MathSpacing, e.MathSpacing, pkg);
  const qt::State<std::int32_t> inputSize = qt::BindSpinBox(ws.InputSize, e.InputSize, pkg);
  const qt::State<FontSetting> msgFont = SetupFontSetting(
      ws.MsgFontDefault, ws.MsgFontCustom, ws.MsgFont, ws.MsgFontSelect, e.MsgFont, pkg);
  const qt::State<BracketsSetting> brackets =
      qt::BindComboBox<BracketsSetting>(ws.Brackets, pkg, e.Brackets,
                                        {{"世界標準", BracketsSetting{"international"}},
                                         {"日本式", BracketsSetting{"japanese"}}});
  const qt::State<bool> enabled = qt::BindCheckBox(ws.TimeoutEnabled, value.Timeout.Enabled, pkg);
  const qt::State<std::int32_t> seconds =
      qt::BindSpinBox(ws.TimeoutSeconds, value.Timeout.Seconds, pkg);
  // Switching the timeout off disables the box but does not clear it: unchecking it at 30 seconds
  // gives Timeout{false, 30}, and the 30 is there when it is switched on again.
  enabled.Watch(pkg, [enabled, box = ws.TimeoutSeconds] { box.SetEnabled(enabled.Val()); });
  const qt::State<Timeout> timeout = qt::UseState2(
      enabled, seconds, {}, pkg, [enabled, seconds] { return Timeout{enabled.Val(), seconds.Val()}; });
  // The nodes listed here must match the States read in the function below; add a new setting in
  // both places.
  return qt::UseStateN<Settings>(
      {uiFont.node(), mathSize.node(), mathSpacing.node(), inputSize.node(), msgFont.node(),
       brackets.node(), timeout.node()},
      {}, pkg, [=, unknown = value.Unknown] {
        // The values are matched to members by position: the font, the five editor settings, the
        // timeout, then the unknown members. These last have no widget and are copied from the
        // value given at setup.
        return Settings{uiFont.Val(),
                        {mathSize.Val(), mathSpacing.Val(), inputSize.Val(), msgFont.Val(),
                         brackets.Val()},
                        timeout.Val(),
                        unknown};
      });
}

}  // namespace ui
