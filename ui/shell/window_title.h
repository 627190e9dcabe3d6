#pragma once
// The main window's title: "Zentrivo", then, when there is anything to
// add, " - " and, joined by a blank, "*" for unsaved changes and the
// document's file name when it has a path.

#include <string>

namespace ui {

std::string WindowTitle(const std::string& path, bool modified);

}  // namespace ui
