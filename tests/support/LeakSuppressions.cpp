// Suppressions the leak checker of the sanitizer build reads at exit: the
// process-lifetime caches of system libraries, which are not leaks of ours.
// fontconfig (under Cairo's and Pango's text, as in the playtest plot and the
// generator's pictures) keeps its font configuration until exit; gettext's
// catalogue reader (libgettextpo) keeps a few strings of each file it read.

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __asan_default_options();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libgettextpo.so\n";
}

// GCC 12's runtime mistakes a dynamic TLS block that happens to sit at one
// offset in its page for an old glibc's header and reads past it, so the leak
// checker's tracer crashed at exit now and then after a test had passed (with
// the GL driver's threads). Its TLS interception is off for that reason.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
