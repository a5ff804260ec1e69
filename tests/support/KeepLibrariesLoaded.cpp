// Under the address sanitizer a library loaded at run time (the GL driver GLFW and Mesa open, and
// what that opens in turn) stays mapped to the end of the process. LeakSanitizer finds what is
// still reachable from a library's data, and names its code in a report, only while it is mapped:
// unloaded at exit, all a driver still holds would count as leaks of an "<unknown module>", which
// no suppression can tell apart from a leak of this program's own. So dlclose, which GLFW and the
// GL libraries call as they shut down, unloads nothing in a sanitized test program or blockpark.
#if defined(__SANITIZE_ADDRESS__)
#define BP_KEEP_LIBRARIES_LOADED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BP_KEEP_LIBRARIES_LOADED
#endif
#endif

#ifdef BP_KEEP_LIBRARIES_LOADED
#include <dlfcn.h>

extern "C" int dlclose(void* /*handle*/) noexcept {
    return 0;
}
#endif
