#pragma once
// Failure messages over one Element's scope: engine expressions written as
// S-expressions, shown back through the decompiler.

#include <string>
#include <string_view>

#include "ui/compile/compile_fixture.h"
#include "ui/compile/decompile.h"
#include "ui/eval/message.h"

namespace ui::testing {

class FailureTest : public CompileTest {
 protected:
  decompileContext Context() const {
    return decompileContext{m, nullptr, *scope, cfg, constSymbols};
  }
  // An editor tree from its text form.
  static ExprP E(std::string_view text) { return Parse(text); }
};

inline std::string Text(const MessageP& m) {
  return m ? m->String() : "(none)";
}

}  // namespace ui::testing
