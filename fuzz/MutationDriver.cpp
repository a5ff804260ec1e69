// A small stand-in for libFuzzer where the build has no clang: runs a target on every file of its
// corpus folders, then on a fixed number of mutations of them from a fixed seed, so a short run is
// the same run every time and can be part of the test suite.
//
//   fuzz_NAME [--runs N] [--seed S] CORPUS_DIR_OR_FILE...

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;
using Input = std::vector<uint8_t>;

// Tokens that have broken readers of numbers and structure before.
const char* const kTokens[] = {"-1",
                               "0",
                               "2147483647",
                               "2147483648",
                               "-2147483649",
                               "4294967299",
                               "1e400",
                               "1.5",
                               "[",
                               "]",
                               "{",
                               "}",
                               "\"",
                               ",",
                               "null",
                               "[0, 1, 0]",
                               "|",
                               "\n",
                               "99999999999999999999999",
                               "wait ",
                               "frames ",
                               "layout ",
                               "store-str "};

struct Rng {
    uint64_t state;
    uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
};

void Add(const fs::path& path, std::vector<Input>& corpus) {
    std::ifstream in(path, std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Input Mutate(const std::vector<Input>& corpus, Rng& rng) {
    Input out = corpus[rng.Below(corpus.size())];
    for (size_t edits = 1 + rng.Below(4); edits > 0; --edits) {
        size_t at = rng.Below(out.size() + 1);
        switch (rng.Below(5)) {
        case 0: // flip a byte
            if (!out.empty()) out[rng.Below(out.size())] ^= static_cast<uint8_t>(1u << rng.Below(8));
            break;
        case 1: // drop a run
            if (!out.empty()) {
                size_t from = rng.Below(out.size());
                out.erase(out.begin() + static_cast<long>(from),
                          out.begin() + static_cast<long>(std::min(out.size(), from + 1 + rng.Below(16))));
            }
            break;
        case 2: { // a token
            std::string t = kTokens[rng.Below(std::size(kTokens))];
            out.insert(out.begin() + static_cast<long>(at), t.begin(), t.end());
            break;
        }
        case 3: { // a piece of another input
            const Input& other = corpus[rng.Below(corpus.size())];
            if (other.empty()) break;
            size_t from = rng.Below(other.size());
            size_t len = std::min(other.size() - from, 1 + rng.Below(64));
            out.insert(out.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                       other.begin() + static_cast<long>(from + len));
            break;
        }
        default: // a digit in place of a byte
            if (!out.empty()) out[rng.Below(out.size())] = static_cast<uint8_t>('0' + rng.Below(10));
            break;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    long runs = 1000;
    uint64_t seed = 1;
    std::vector<Input> corpus;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (fs::is_directory(arg)) {
            for (const auto& entry : fs::recursive_directory_iterator(arg))
                if (entry.is_regular_file()) Add(entry.path(), corpus);
        } else if (fs::is_regular_file(arg)) {
            Add(arg, corpus);
        } else {
            std::fprintf(stderr, "%s: no corpus file or folder '%s'\n", argv[0], arg.c_str());
            return 2;
        }
    }
    if (corpus.empty()) corpus.emplace_back();
    for (const Input& input : corpus)
        LLVMFuzzerTestOneInput(input.data(), input.size());
    Rng rng{seed * 0x9E3779B97F4A7C15ull + 1};
    for (long n = 0; n < runs; ++n) {
        Input input = Mutate(corpus, rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu corpus inputs and %ld mutations ran clean\n", corpus.size(), runs);
    return 0;
}
