#pragma once
// The running copy's preferences: read from settings.json at start, bound
// to the preferences window, written after every commit (OK or Apply), and
// taken over from the file whenever the application becomes active after
// another copy (or anybody) changed it. Taking over rebuilds the window's
// binding over what was read, dropping an edit in progress, and writes
// nothing.
//
//   ui::SettingsStates settings = ui::UseSettings(settingsWindow, root);
//   // the shared Style and the time limit follow settings.Output
//   ui::ReloadSettingsOnActivation(settings, documentScope);

#include <functional>

#include "qt/pkg.h"
#include "qt/state.h"
#include "ui/document/settings.h"
#include "ui/shell/win_settings.h"

namespace ui {

struct SettingsStates {
  // The preferences in force: the committed value of the current binding.
  qt::State<Settings> Output;
  // What the current binding was built over.
  qt::State<Settings> Context;
  // Reads settings.json when it is not the file this copy last read or
  // wrote, and rebuilds the binding over its content.
  std::function<void()> Reload;
};

// Reads settings.json (any existing file counts) and binds the window to
// it for the life of the scope.
SettingsStates UseSettings(const SettingsWindow& window, const qt::Pkg& pkg);

// Reload whenever the application becomes the active one, until the scope
// is disposed.
void ReloadSettingsOnActivation(const SettingsStates& settings, const qt::Pkg& pkg);

}  // namespace ui
