#pragma once
// A list of integers kept under one key of the settings store as text: the elements in decimal,
// separated by "|" ("1|5|5|12"; the empty list is the empty text). Reading tolerates damage.

#include "framework/core/Callback.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bp {

class IntListAttrValue {
    std::vector<int32_t> m_value;

public:
    // Subscribers receive the list object itself.
    CallbackList<std::vector<int32_t>&> onChanged;
    std::string Name;
    // In the list text form.
    std::string Default;

    // Touches neither the store nor the value; the owner may still change Default before Init.
    IntListAttrValue(std::string_view name, std::string_view defaultValue);

    // The list itself: a caller that changes it calls Save afterwards.
    std::vector<int32_t>& Value() { return m_value; }
    const std::vector<int32_t>& Value() const { return m_value; }
    // Replaces the list and notifies; the store keeps the old text until the next Save.
    void SetValue(std::vector<int32_t> value);

    // Appends even a value already present.
    void Add(int32_t value);
    // Removes the first element equal to value; saves even when there is none.
    void Remove(int32_t value);
    void Clear();
    // Writes the list text and notifies.
    void Save();

    // Loads the stored text (Default when absent), then saves the normalised text back.
    void Init();
    // Notifies the current list; the store is left alone.
    void Refresh();

    static std::string Encode(const std::vector<int32_t>& list);
    // Blank pieces are dropped and pieces that are not 32-bit integers read as 0, so a damaged
    // text still gives a usable list.
    static std::vector<int32_t> Decode(std::string_view text);
};

} // namespace bp
