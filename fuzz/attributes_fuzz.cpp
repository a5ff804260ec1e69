// The settings store's values as the attribute types read them: whatever a damaged or older save
// holds under a key, every attribute type reads something usable, and a list read back from its
// own text is the same list.
#include "engine/store/SettingsStore.h"
#include "framework/attributes/BoolAttrValue.h"
#include "framework/attributes/IntAttrValue.h"
#include "framework/attributes/IntListAttrValue.h"
#include "framework/attributes/StringAttrValue.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    engine::Settings::Use(store.get());
    store->DeleteAll();
    // The first byte says how the value is stored: odd, as an integer of the next four bytes.
    const char* key = "Value";
    if (size > 0 && (data[0] & 1) && size >= 5) {
        int32_t v = 0;
        std::memcpy(&v, data + 1, sizeof v);
        store->SetInt(key, v);
    } else if (size > 0) {
        store->SetString(key, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    }
    bp::IntAttrValue i(key, 7);
    i.Init();
    bp::BoolAttrValue b(key, true);
    b.Init();
    bp::StringAttrValue s(key, "x");
    s.Init();
    bp::IntListAttrValue list(key, "1|2");
    list.Init();
    const std::string text = size > 0 ? std::string(reinterpret_cast<const char*>(data + 1), size - 1) : "";
    auto decoded = bp::IntListAttrValue::Decode(text);
    if (bp::IntListAttrValue::Decode(bp::IntListAttrValue::Encode(decoded)) != decoded) std::abort();
    engine::Settings::Use(nullptr);
    return 0;
}
