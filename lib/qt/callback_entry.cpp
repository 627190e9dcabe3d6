/*
 * Runs the function registered under a callback id and turns whatever it throws into a fatal
 * error: text to stderr, then the hook if one is set, then abort.
 */
#include "qt/callback_entry.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "qt/callback_registry.h"

namespace qt {

namespace {

std::atomic<FatalErrorHook> fatalErrorHook{nullptr};

}  // namespace

void SetFatalErrorHook(FatalErrorHook hook) {
  fatalErrorHook.store(hook);
}

void FatalError(std::string_view text) noexcept {
  // The precision bounds the output, as a string_view need not end in a null byte.
  std::fprintf(stderr, "fatal error: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  if (FatalErrorHook hook = fatalErrorHook.load()) hook(text);
  std::abort();
}

}  // namespace qt

extern "C" void callback_caller_impl(std::uint64_t id) noexcept {
  // The copy keeps the function alive should it release its own id.
  qt::HandlerRef f = qt::CallbackRegistry().get(id);
  try {
    (*f)();
  } catch (const std::exception& e) {
    qt::FatalError(e.what());
  } catch (...) {
    qt::FatalError("unknown exception");
  }
}
