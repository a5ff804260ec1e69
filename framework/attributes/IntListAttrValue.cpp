/*
 * Holds a list of integers and converts it to and from its stored text. Add(), Remove(), Clear()
 * and Init() all end in Save(), which encodes, stores and then notifies; SetValue() and Refresh()
 * notify without storing.
 */
#include "framework/attributes/IntListAttrValue.h"

#include "engine/store/SettingsStore.h"
#include "framework/utils/NumberText.h"

#include <algorithm>
#include <utility>

namespace bp {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view piece) {
    while (!piece.empty() && IsBlank(piece.front()))
        piece.remove_prefix(1);
    while (!piece.empty() && IsBlank(piece.back()))
        piece.remove_suffix(1);
    return piece;
}

// Decimal digits with an optional leading sign; anything else, or a value outside 32 bits, is 0.
int32_t ParseOrZero(std::string_view piece) {
    int32_t value = 0;
    // The parser's result decides, so nothing depends on what a failed parse leaves in value.
    return TryParseInt32(piece, value) ? value : 0;
}

} // namespace

IntListAttrValue::IntListAttrValue(std::string_view name, std::string_view defaultValue)
    : Name(name), Default(defaultValue) {}

void IntListAttrValue::SetValue(std::vector<int32_t> value) {
    m_value = std::move(value);
    onChanged.Invoke(m_value);
}

void IntListAttrValue::Add(int32_t value) {
    m_value.push_back(value);
    Save();
}

void IntListAttrValue::Remove(int32_t value) {
    // Taking 5 out of 5|7|5 leaves 7|5.
    auto first = std::find(m_value.begin(), m_value.end(), value);
    if (first != m_value.end()) m_value.erase(first);
    Save();
}

void IntListAttrValue::Clear() {
    m_value.clear();
    Save();
}

void IntListAttrValue::Save() {
    engine::Settings::SetString(Name, Encode(m_value));
    onChanged.Invoke(m_value);
}

void IntListAttrValue::Init() {
    // Default goes through the same decoding as stored text. A stored "1||x| 5" loads as 1, 0, 5
    // and is saved back as "1|0|5".
    m_value = Decode(engine::Settings::GetString(Name, Default));
    Save();
}

void IntListAttrValue::Refresh() {
    onChanged.Invoke(m_value);
}

std::string IntListAttrValue::Encode(const std::vector<int32_t>& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += '|';
        text += std::to_string(list[i]);
    }
    return text;
}

std::vector<int32_t> IntListAttrValue::Decode(std::string_view text) {
    std::vector<int32_t> list;
    size_t start = 0;
    // Start may equal the size, as after the bar in "1|"; the piece is then empty and dropped. The
    // last piece moves start past the size, which ends the loop.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) bar = text.size();
        std::string_view piece = Trim(text.substr(start, bar - start));
        if (!piece.empty()) list.push_back(ParseOrZero(piece));
        start = bar + 1;
    }
    return list;
}

} // namespace bp
