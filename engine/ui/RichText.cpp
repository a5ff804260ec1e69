/*
 * Parses label markup in one pass from left to right. Plain characters collect in a pending
 * buffer, and each accepted tag first flushes that buffer as a run in the current style, then
 * changes the style. The open tags are the only state, and they live for a single Parse() call.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdint>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes. The length test keeps a lone quote from counting as both
// ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Puts no limit on length: no digits give 0 and true, and more than eight push the high bits out.
// The caller has to check the digit count, as ParseColor() does.
bool ParseHex(std::string_view digits, uint32_t& out) {
    out = 0;
    for (char c : digits) {
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                            : -1;
        if (d < 0) return false;
        out = out * 16 + static_cast<uint32_t>(d);
    }
    return true;
}

bool ParseSize(std::string_view v, int& out) {
    // Four digits at most keep the number under 10000, so the sum below cannot overflow.
    if (v.empty() || v.size() > 4) return false;
    int n = 0;
    for (char c : v) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        n = n * 10 + (c - '0');
    }
    if (n <= 0) return false;
    out = n;
    return true;
}

// The tags open at one point of the text. Colours and sizes are stacks, so closing an inner tag
// brings back the outer value; bold and italic need only a nesting depth.
struct Style {
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0, italic = 0;
};

} // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') {
        uint32_t v;
        std::string_view digits = value.substr(1);
        if (!ParseHex(digits, v)) return false;
        if (digits.size() == 6) {
            out = Color::Hex(v);
            return true;
        }
        if (digits.size() == 8) {
            // The last two digits are alpha: #ff000080 splits into ff0000 and 128 / 255, about
            // 0.5.
            out = Color::Hex(v >> 8, static_cast<float>(v & 0xff) / 255.f);
            return true;
        }
        return false;
    }
    static const struct {
        const char* name;
        uint32_t rgb;
    } kNames[] = {
        {"black", 0x000000},  {"white", 0xffffff},    {"red", 0xff0000},       {"green", 0x008000},
        {"lime", 0x00ff00},   {"blue", 0x0000ff},     {"yellow", 0xffff00},    {"cyan", 0x00ffff},
        {"aqua", 0x00ffff},   {"magenta", 0xff00ff},  {"fuchsia", 0xff00ff},   {"grey", 0x808080},
        {"gray", 0x808080},   {"orange", 0xffa500},   {"purple", 0x800080},    {"brown", 0xa52a2a},
        {"maroon", 0x800000}, {"navy", 0x000080},     {"olive", 0x808000},     {"teal", 0x008080},
        {"silver", 0xc0c0c0}, {"darkblue", 0x0000a0}, {"lightblue", 0xadd8e6},
    };
    std::string name = Lower(value);
    for (const auto& n : kNames)
        if (name == n.name) {
            out = Color::Hex(n.rgb);
            return true;
        }
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<TextRun> runs;
    Style style;
    std::string pending;

    // Has to run before a style change, since it stamps the waiting text with the style in force
    // now.
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun run;
        run.Text = std::move(pending);
        // A moved-from string has unspecified contents, so it is emptied explicitly before more
        // text is added.
        pending.clear();
        run.HasColor = !style.colors.empty();
        if (run.HasColor) run.TextColor = style.colors.back();
        run.Bold = style.bold > 0;
        run.Italic = style.italic > 0;
        run.Size = style.sizes.empty() ? 0 : style.sizes.back();
        // Tags that enclose nothing would otherwise split the text: "a<b></b>b" comes out as the
        // single run "ab".
        if (!runs.empty() && runs.back().SameStyle(run))
            runs.back().Text += run.Text;
        else
            runs.push_back(std::move(run));
    };

    // Applies the tag between the brackets; false leaves it as text.
    auto apply = [&](std::string_view tag) -> bool {
        // Lowercasing keeps the length, so offsets found in this copy also fit the original tag,
        // from which the values are cut.
        std::string lower = Lower(tag);
        Color color;
        int size = 0;
        if (lower == "b") {
            flush();
            ++style.bold;
        } else if (lower == "i") {
            flush();
            ++style.italic;
        } else if (lower == "/b" && style.bold > 0) {
            flush();
            --style.bold;
        } else if (lower == "/i" && style.italic > 0) {
            flush();
            --style.italic;
        } else if (lower == "/color" && !style.colors.empty()) {
            flush();
            style.colors.pop_back();
        } else if (lower == "/size" && !style.sizes.empty()) {
            flush();
            style.sizes.pop_back();
        } else if (lower.rfind("color=", 0) == 0 && ParseColor(Unquote(tag.substr(6)), color)) {
            flush();
            style.colors.push_back(color);
        } else if (lower.rfind("size=", 0) == 0 && ParseSize(Unquote(tag.substr(5)), size)) {
            flush();
            style.sizes.push_back(size);
        } else {
            return false;
        }
        return true;
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t nextOpen = text.find('<', i + 1);
            // A '<' counts as a tag only if its '>' comes before the next '<'. In "1 < 2 <b>x" the
            // first one therefore stays text and <b> still works.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
                apply(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // A rejected tag gives up just its '<' here; the characters after it are then scanned as
        // usual.
        pending += text[i++];
    }
    // Text after the last tag has no later tag to flush it.
    flush();
    return runs;
}

std::string RichText::PlainText(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text))
        out += r.Text;
    return out;
}

} // namespace engine
