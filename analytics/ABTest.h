#pragma once
// The player's A/B group: drawn once with even odds at the first start and kept in the store.

#include "framework/attributes/BoolAttrValue.h"

namespace bp {

class ABTest {
public:
    ABTest();
    BoolAttrValue UseALevel;
    // Re-seeds the engine's shared random generator from the clock's milliseconds, draws the
    // default group and loads the stored group over it.
    void Init();
};

} // namespace bp
