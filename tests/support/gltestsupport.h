#pragma once

// For the tests that run with a real GL context (tst_gl_*, under xvfb):
// include once, in the test's source file.
//
// The leak checker of sanitizer builds reports what the system's GL driver
// and the session-bus library keep until exit. The driver is unloaded before
// the report, which leaves its allocations without a module name to
// suppress them by; keepGLDriversLoaded() pins every loaded *_dri.so so the
// report can name it. Call it once a GL context has been made.

#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:_dri.so\n"
           "leak:libzstd.so\n"
           "leak:libdbus-1.so\n"
           "leak:libLLVM\n";
}

namespace KorrinTest {

inline void keepGLDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            const char *name = info->dlpi_name;
            const size_t length = name ? std::strlen(name) : 0;
            if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0) {
                // A second reference that is never dropped; NODELETE keeps the
                // mapping past the driver's own dlclose.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace KorrinTest
