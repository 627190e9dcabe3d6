/*
 * Supplies one constant style sheet that colours the tool bars, the menu bar and selected menu
 * items.
 */
#include "ui/shell/global_style_sheet.h"

namespace ui {

std::string_view GlobalStyleSheet() {
  // The adjacent literals join into one string with static storage, so the returned view stays
  // valid for the whole run.
  return "QToolBar, QMenuBar {"
         " color: black; background-color: #FCFCFC;"
         " border: none; border-bottom: 1px solid #DFDFDF; }\n"
         "QMenuBar { spacing: 0px; }\n"
         "QToolButton { color: black; }\n"
         "QMenuBar::item { background: transparent; border: 1px solid transparent; padding: 4px "
         "8px; }\n"
         "QMenuBar::item:selected { background: #f5f5f5; border: 1px solid lightgray; }\n"
         "QMenuBar::item:pressed { background: #ebebeb; border: 1px solid lightgray; }\n"
         "QMenu::item:selected { color: black; background-color: #e1edfa; }\n";
}

}  // namespace ui
