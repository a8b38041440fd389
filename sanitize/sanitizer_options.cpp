// The options every program of the sanitizer build starts with, however it is run: those given
// in ASAN_OPTIONS are read after these and win.
//
// intercept_tls_get_addr=0: GCC 12's LeakSanitizer, tracking the thread-local blocks of libraries
// loaded at run time under glibc 2.36, keeps a bogus block for the main thread once a library
// with thread-local data is loaded after other threads have run (a reading thread, then the first
// shown widget's libraries), and its check at exit crashes on it. Leaks are still found.
extern "C" const char *__asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
