#include "app/EventsCommand.h"

#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "sdk/analytics/EventFile.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace bp::app {

namespace {
constexpr const char* kUsage =
    "usage: blockpark events [--last N] [--kind design|progression|resource] [--data DIR]";

// Succeeds only if the whole text is a number: "12x" stops early and fails, and "-3" parses but is
// below 1. On failure `out` keeps its old value.
bool ParseCount(std::string_view s, int& out) {
    int v = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (error != std::errc() || end != s.data() + s.size() || v < 1) return false;
    out = v;
    return true;
}
} // namespace

int EventsMain(int argc, char** argv, const std::string& defaultDataDirectory) {
    int last = 20;
    std::optional<std::string> kind;
    std::string dir = defaultDataDirectory;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--last" && hasValue) {
            if (!ParseCount(argv[++i], last)) {
                std::fprintf(stderr, "blockpark events: --last takes a whole number of at least 1\n");
                return 2;
            }
        } else if (arg == "--kind" && hasValue) {
            kind = argv[++i];
            if (*kind != "design" && *kind != "progression" && *kind != "resource") {
                std::fprintf(stderr, "blockpark events: --kind is design, progression or resource\n");
                return 2;
            }
        } else if (arg == "--data" && hasValue) {
            dir = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::puts(kUsage);
            return 0;
        } else {
            std::fprintf(stderr, "blockpark events: unknown argument '%s'\n%s\n", argv[i], kUsage);
            return 2;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "blockpark events: no data directory: name one with --data DIR\n");
        return 2;
    }
    const std::filesystem::path path = std::filesystem::path(dir) / "events.db";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "blockpark events: no event file at %s\n", path.string().c_str());
        return 1;
    }
    std::string why;
    auto file = sdk::EventFile::OpenToRead(path.string(), why);
    if (!file) {
        std::fprintf(stderr, "blockpark events: cannot read %s: %s\n", path.string().c_str(), why.c_str());
        return 1;
    }
    for (const sdk::AnalyticsEvent& e : file->Read(last, kind)) {
        std::string line = engine::DateTime::FromSeconds(e.Time).ToString() + "  " + e.Kind;
        for (const std::string& t : e.Texts)
            line += "  " + t;
        if (e.Kind == "resource") {
            char value[32];
            std::snprintf(value, sizeof value, "%g", e.Value);
            line += std::string("  ") + value;
        }
        // The file is outside text: a damaged or edited one may hold bytes that are not UTF-8.
        std::puts(engine::ValidUtf8(line).c_str());
    }
    return 0;
}

} // namespace bp::app
