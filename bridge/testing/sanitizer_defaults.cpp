// LeakSanitizer defaults for every program that links the driver: the
// offscreen platform plug-in leaks its screen at exit, so exactly that
// library is ignored. Its allocations come through the font configuration
// library, so only slow unwinding shows the plug-in's frames. Settings in
// LSAN_OPTIONS still win.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\n";
}

extern "C" const char* __lsan_default_options() {
  return "fast_unwind_on_malloc=0:print_suppressions=0";
}
