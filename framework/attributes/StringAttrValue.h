#pragma once
// A text kept under one key of the settings store: every write goes to the store at once and is
// announced to the subscribers.

#include "framework/attributes/StoredValue.h"

namespace bp {

class StringAttrValue : public StoredValue<std::string, TextForm> {
public:
    StringAttrValue(std::string_view name, std::string_view defaultValue)
        : StoredValue(name, std::string(defaultValue)) {}
};

} // namespace bp
