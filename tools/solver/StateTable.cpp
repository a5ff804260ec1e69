/*
 * Stores fixed-size keys back to back and numbers them in insertion order, so an index stays valid
 * while the table grows. A separate slot array, probed linearly, maps hashes to those indices.
 * Growing rebuilds only the slots, from the saved hashes.
 */
#include "tools/solver/StateTable.h"

#include <cstring>

namespace bp::tools {

StateTable::StateTable(size_t keySize, size_t expected) : m_keySize(keySize) {
    size_t capacity = 1024;
    // Doubling keeps the capacity a power of two, which masking needs: 1024 expected keys give
    // 2048 slots.
    while (capacity < expected * 2)
        capacity *= 2;
    m_slots.assign(capacity, 0);
    m_mask = capacity - 1;
    m_keys.reserve(expected * keySize);
    m_hashes.reserve(expected);
}

uint64_t StateTable::Hash(const uint8_t* key, size_t size) {
    // Keys are padded to whole words; a multiply-xorshift per word is plenty for cell coordinates.
    uint64_t h = 0x243f6a8885a308d3ULL ^ size;
    // Reads 8 bytes at a time, so a size of 12 would read 4 bytes past the key.
    for (size_t i = 0; i < size; i += 8) {
        uint64_t w;
        std::memcpy(&w, key + i, 8);
        h = (h ^ w) * 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29;
    }
    h *= 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 31);
}

std::pair<uint32_t, bool> StateTable::Insert(const uint8_t* key) {
    uint64_t h = Hash(key, m_keySize);
    for (size_t slot = h & m_mask;; slot = (slot + 1) & m_mask) {
        uint32_t entry = m_slots[slot];
        if (entry == 0) {
            uint32_t index = static_cast<uint32_t>(m_hashes.size());
            m_slots[slot] = index + 1;
            m_hashes.push_back(h);
            // May reallocate, invalidating pointers obtained from Key().
            m_keys.insert(m_keys.end(), key, key + m_keySize);
            // Staying at most half full guarantees the empty slot that ends a probe.
            if (m_hashes.size() * 2 > m_slots.size()) Grow();
            return {index, true};
        }
        if (m_hashes[entry - 1] == h && std::memcmp(Key(entry - 1), key, m_keySize) == 0)
            return {entry - 1, false};
    }
}

void StateTable::Grow() {
    std::vector<uint32_t> slots(m_slots.size() * 2, 0);
    size_t mask = slots.size() - 1;
    for (size_t i = 0; i < m_hashes.size(); ++i) {
        size_t slot = m_hashes[i] & mask;
        // Stored keys are distinct, so no comparison is needed.
        while (slots[slot] != 0)
            slot = (slot + 1) & mask;
        slots[slot] = static_cast<uint32_t>(i + 1);
    }
    m_slots.swap(slots);
    m_mask = mask;
}

} // namespace bp::tools
