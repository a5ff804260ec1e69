#pragma once
// The transposition table of the searches: packed rest states stored once, found by a 64-bit hash.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace bp::tools {

class StateTable {
public:
    explicit StateTable(size_t keySize, size_t expected = 1024);

    // The state's index (in insertion order) and whether it was new.
    std::pair<uint32_t, bool> Insert(const uint8_t* key);
    const uint8_t* Key(uint32_t index) const { return m_keys.data() + index * m_keySize; }
    size_t Size() const { return m_hashes.size(); }
    size_t KeySize() const { return m_keySize; }

    static uint64_t Hash(const uint8_t* key, size_t size);

private:
    void Grow();

    size_t m_keySize;
    std::vector<uint8_t> m_keys;
    std::vector<uint64_t> m_hashes;
    std::vector<uint32_t> m_slots; // index + 1; 0 is empty
    size_t m_mask = 0;
};

} // namespace bp::tools
