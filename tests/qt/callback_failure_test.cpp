// A handler's failure ends the program as a fatal error instead of
// unwinding through the toolkit.

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/callback_entry.h"
#include "qt/callback_registry.h"
#include "util/panic.h"

namespace {

// Checks that a callback which panics or throws ends the process with its message on stderr. Each
// helper registers a failing callback and sets it off, through a button click or directly through
// callback_caller_impl, and EXPECT_DEATH runs the helper in a child process and matches what that
// child prints.
void clickPanickingButton() {
  void* button = varnel_testing::makeWidget("QPushButton");
  qt::Registration r = qt::makeCallback([] { util::Panic("invalid usage"); });
  QtConnect(button, "clicked(bool)", qt::callbackCaller, r.id);
  varnel_testing::clickButton(button);
}

TEST(CallbackFailureDeathTest, PanicInASignalHandlerIsFatal) {
  EXPECT_DEATH(clickPanickingButton(), "fatal error: invalid usage");
}

void throwFromACallback() {
  // An int carries no message, so the report can only say "unknown exception".
  qt::Registration r = qt::makeCallback([] { throw 42; });
  callback_caller_impl(r.id);
}

TEST(CallbackFailureDeathTest, AnyExceptionIsFatal) {
  EXPECT_DEATH(throwFromACallback(), "fatal error: unknown exception");
}

}  // namespace

namespace {

void failWithHook() {
  // Set inside the helper, so the hook exists only in the child process and does not reach other
  // tests.
  qt::SetFatalErrorHook([](std::string_view text) {
    // A string_view need not end in a null character, so the precision limits the print to its
    // size.
    std::fprintf(stderr, "crash log <%.*s>\n", static_cast<int>(text.size()), text.data());
  });
  qt::Registration r = qt::makeCallback([] { util::Panic("assertion failed"); });
  callback_caller_impl(r.id);
}

TEST(CallbackFailureDeathTest, HookSeesTheTextBeforeTheEnd) {
  EXPECT_DEATH(failWithHook(), "fatal error: assertion failed\ncrash log <assertion failed>");
}

}  // namespace
