/*
 * Ties the preferences window to the settings file through one SettingsSync, shared by the
 * binding's build callback and the reload closure, so both go by the same last seen file. A
 * finished transaction on the committed state stores its value; a reload that finds other content
 * sets the context, which builds the binding again over it.
 */
#include "ui/shell/settings_binding.h"

#include <memory>
#include <optional>
#include <utility>

#include "qt/application.h"
#include "qt/switch_context_states.h"
#include "qt/toolkit.h"
#include "ui/optsetup/optsetup.h"
#include "ui/shell/settings_sync.h"

namespace ui {

SettingsStates UseSettings(const SettingsWindow& window, const qt::Pkg& pkg) {
  auto sync = std::make_shared<SettingsSync>();
  Settings first = sync->Start();
  auto [output, context] = qt::UseSwitchContextStates<Settings>(
      std::move(first), {}, pkg, [window, sync](const Settings& value, const qt::Pkg& scope) {
        const qt::State<Settings> committed = optSetup<Settings>(
            value, scope, window.opt(), [window](const Settings& v, const qt::Pkg& sub) {
              return rawSetup(window, v, sub);
            });
        committed.OnTxnFinish(scope, [sync, committed] { sync->Committed(committed.Val()); });
        return committed;
      });
  // Without a value from Activated the context stays as it is, so an unchanged or unreadable file
  // does not disturb the window.
  auto reload = [sync, context = context] {
    if (std::optional<Settings> read = sync->Activated()) context.Set(std::move(*read));
  };
  return {output, context, std::move(reload)};
}

void ReloadSettingsOnActivation(const SettingsStates& settings, const qt::Pkg& pkg) {
  qt::OnAppStateChange(pkg, [reload = settings.Reload] {
    if (qt::AppIsActive()) reload();
  });
}

}  // namespace ui
