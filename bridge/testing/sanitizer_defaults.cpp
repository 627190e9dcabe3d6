// LeakSanitizer options for every program that links the driver: slow
// unwinding shows the whole stack of a leak (the suppressions of the
// library, bridge/sanitizer/, name the toolkit's libraries by their
// frames). Settings in LSAN_OPTIONS still win.

extern "C" const char* __lsan_default_options() {
  return "fast_unwind_on_malloc=0:print_suppressions=0";
}

// The runtime's own weak __lsan_default_options satisfies a reference to
// that name when the program is linked, so the archive member would be
// left out: the link asks for this name instead (bridge/testing/CMakeLists.txt).
extern "C" const int varnel_testing_sanitizer_options = 1;
