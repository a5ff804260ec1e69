#pragma once
// What the stored attributes of one value share (BoolAttrValue, IntAttrValue, StringAttrValue): a
// value kept under one key of the settings store, every write going to the store at once and being
// announced to the subscribers. `Form` says how the value is kept in the store (Read and Write).

#include "framework/core/Callback.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace bp {

template <class T, class Form> class StoredValue {
    T m_value{};

public:
    // Numbers and switches are handed out by value, texts by reference.
    using Passed = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

    CallbackList<Passed> onChanged;
    std::string Name;
    T Default;

    // Touches neither the store nor the value; the owner may still change Default before Init.
    template <class D>
    StoredValue(std::string_view name, D&& defaultValue)
        : Name(name), Default(std::forward<D>(defaultValue)) {}

    Passed Value() const { return m_value; }
    // Writes the store and notifies even when the value is unchanged.
    void SetValue(T value) {
        m_value = std::move(value);
        Form::Write(Name, m_value);
        onChanged.Invoke(m_value);
    }

    // Loads the stored value (Default when absent) and writes it back, so the key exists from the
    // first launch on, then notifies.
    void Init() {
        m_value = Form::Read(Name, Default);
        SetValue(m_value);
    }
    // Notifies the current value; the store is left alone.
    void Refresh() { onChanged.Invoke(m_value); }
};

// How each kind of value is kept in the settings store.
struct SwitchForm { // the integer 1 or 0; any non-zero integer reads as true
    static bool Read(const std::string& key, bool defaultValue);
    static void Write(const std::string& key, bool value);
};
struct IntForm {
    static int32_t Read(const std::string& key, int32_t defaultValue);
    static void Write(const std::string& key, int32_t value);
};
struct TextForm {
    static std::string Read(const std::string& key, const std::string& defaultValue);
    static void Write(const std::string& key, const std::string& value);
};

} // namespace bp
