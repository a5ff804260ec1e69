#pragma once
// A switch kept under one key of the settings store as the integer 1 or 0 (any non-zero integer
// reads as true); every write goes to the store at once and is announced to the subscribers.

#include "framework/attributes/StoredValue.h"

namespace bp {

class BoolAttrValue : public StoredValue<bool, SwitchForm> {
public:
    BoolAttrValue(std::string_view name, bool defaultValue) : StoredValue(name, defaultValue) {}
};

} // namespace bp
