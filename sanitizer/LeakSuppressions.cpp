// Linked into every test executable and the game in the sanitizer build. LeakSanitizer asks
// for this list at start-up: the leaks below live inside system libraries that SDL loads when it probes for a
// display (D-Bus, X11, fontconfig), not in our code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libfontconfig.so\n";
}
