// Suppressions the leak checker of the sanitizer build reads at exit: the
// process-lifetime caches of system libraries, which are not leaks of ours.
// fontconfig (under Cairo's and Pango's text, as in the playtest plot and the
// generator's pictures) keeps its font configuration until exit; gettext's
// catalogue reader (libgettextpo) keeps a few strings of each file it read.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libgettextpo.so\n";
}
