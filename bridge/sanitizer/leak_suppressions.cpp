// What LeakSanitizer leaves out in the sanitizer build, for every program on
// the library (the program as a user starts it, and the tests): memory that
// the toolkit's libraries keep to the end of the process and never free.
// Each entry names the library that makes the allocation, never one whose
// frames merely lie on the way, so a leak of our own code, even one made in
// a handler that the toolkit calls, is still reported.
//
// - libfontconfig: the font configuration and the patterns that the font
//   database of the X and offscreen platforms caches from it;
// - libdbus-1: the read buffer of a desktop session's bus connection;
// - libqoffscreen: the offscreen platform's screen (its allocation comes
//   through fontconfig, so only slow unwinding shows the plug-in).
//
// The runtime looks the function up in the program itself, so the library
// hands this file to every program that links it.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n"
         "leak:libqoffscreen.so\n";
}
