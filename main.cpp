// orvane: start-up and shut-down of the program. Start-up brings up the
// toolkit, the preferences and the shared display style, the windows that
// live for the whole run, the application-wide shortcuts and the one quit
// stream, then opens the first document in a per-document context that
// every Open in place builds anew (ui/shell/program_startup.h).

#include "ui/shell/program_startup.h"

int main(int argc, char** argv) {
  return ui::RunProgram(ui::ProgramArguments(argc, argv));
}
