// LeakSanitizer options for every program that links the driver: slow
// unwinding shows the whole stack of a leak (the suppressions of the
// library, bridge/sanitizer/, name the toolkit's libraries by their
// frames). Settings in LSAN_OPTIONS still win.

extern "C" const char* __lsan_default_options() {
  return "fast_unwind_on_malloc=0:print_suppressions=0";
}
