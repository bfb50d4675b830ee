// LeakSanitizer as Debian 12's clang ships it crashes ("Tracer caught signal
// 11") scanning the thread-local blocks of libcups, which printing loads at
// run time. The programs linking this leave thread-local storage out of the
// leak scan; leaks are still found and reported.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options();

extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}
