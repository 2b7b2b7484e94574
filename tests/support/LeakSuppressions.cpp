// Suppressions the leak checker of the sanitizer build reads at exit: the
// process-lifetime caches of system libraries, which are not leaks of ours.
// fontconfig (under Cairo's text, as in the playtest plot) keeps its font
// configuration until exit.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
