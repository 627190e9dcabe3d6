// What later stages hand down to earlier ones. The build links this file
// into every program that links ui (the program, the tools, the tests and
// the benchmarks), so it runs before main and before any editor is made.

#include "ui/windows/click_popups.h"

namespace {

struct handDown {
  handDown() { ui::SetupClickPopups(); }
};
const handDown wired;

}  // namespace
