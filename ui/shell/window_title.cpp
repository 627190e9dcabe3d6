/*
 * Builds the title piece by piece: unsaved changes without a path give "Zentrivo - *", with one
 * "Zentrivo - * name".
 */
#include "ui/shell/window_title.h"

#include "util/file_replace.h"

namespace ui {

std::string WindowTitle(const std::string& path, bool modified) {
  std::string title = "Zentrivo";
  if (!modified && path.empty()) return title;
  title += " - ";
  if (modified) title += path.empty() ? "*" : "* ";
  if (!path.empty()) title += util::BaseName(path);
  return title;
}

}  // namespace ui
