#pragma once
// The program's end of every bridge callback. The bridge is handed the
// address of the C forwarder together with an id; the forwarder calls
// callback_caller_impl, which runs the function registered under the id on
// the calling thread. A failure raised by that function must not unwind into
// the toolkit's C++ and C frames: it ends the program as a fatal error.

#include <cstdint>
#include <string_view>

#include "bridge/varnel.h"

extern "C" {
// Runs the function registered under the id; nothing for an unknown id.
void callback_caller_impl(std::uint64_t id) noexcept;
// The C forwarder (callback_forwarder.c).
void do_callback_caller_impl(std::uint64_t id);
}

namespace qt {

// The one callback address ever handed to the bridge.
inline const callback_t callbackCaller = &do_callback_caller_impl;

// Called with the text of a fatal error before the program aborts; the
// application shell points it at its crash log. Any thread may end up here.
using FatalErrorHook = void (*)(std::string_view text);
void SetFatalErrorHook(FatalErrorHook hook);

// Writes "fatal error: " and the text to standard error, calls the hook and
// aborts.
[[noreturn]] void FatalError(std::string_view text) noexcept;

}  // namespace qt
