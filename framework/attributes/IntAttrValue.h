#pragma once
// An integer kept under one key of the settings store: every write goes to the store at once and
// is announced to the subscribers.

#include "framework/attributes/StoredValue.h"

#include <cstdint>

namespace bp {

class IntAttrValue : public StoredValue<int32_t, IntForm> {
public:
    IntAttrValue(std::string_view name, int32_t defaultValue) : StoredValue(name, defaultValue) {}

    // Adds to the value, held at the limits of a 32-bit integer rather than wrapping.
    void Add(int64_t amount);
};

} // namespace bp
