#pragma once
// Counts every GL call the renderer makes while it lives: each entry point the renderer loaded is
// swapped for one that counts and passes the call on, and put back at the end.

#include "platform/gl/GlApi.h"

namespace bp::platform {

class GlCallCounter {
public:
    GlCallCounter() {
#define BP_GL_COUNT(type, name) Hook<&gl::name, type>::Install();
        BP_GL_FUNCTIONS(BP_GL_COUNT)
#undef BP_GL_COUNT
        s_calls = 0;
    }
    ~GlCallCounter() {
#define BP_GL_RESTORE(type, name) Hook<&gl::name, type>::Remove();
        BP_GL_FUNCTIONS(BP_GL_RESTORE)
#undef BP_GL_RESTORE
    }
    GlCallCounter(const GlCallCounter&) = delete;
    GlCallCounter& operator=(const GlCallCounter&) = delete;

    int Calls() const {
        return s_calls;
    }

private:
    static inline int s_calls = 0;

    template <auto* Slot, class F> struct Hook;
    template <auto* Slot, class R, class... A> struct Hook<Slot, R (*)(A...)> {
        static inline R (*original)(A...) = nullptr;
        static R Call(A... arguments) {
            ++s_calls;
            return original(arguments...);
        }
        static void Install() {
            original = *Slot;
            *Slot = &Call;
        }
        static void Remove() { *Slot = original; }
    };
};

} // namespace bp::platform
