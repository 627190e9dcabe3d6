/*
 * Connects one handler to several signals within the same scope.
 */
#include "qt/input_state.h"

namespace qt {

void connectHooks(std::initializer_list<SignalHook> hooks, const Pkg& pkg, const Hook& handler) {
  for (const SignalHook& hook : hooks) hook(pkg, handler);
}

}  // namespace qt
