/*
 * Hashing, comparison and storage for a flat table with linear probing. Find clears it when the
 * shared rename count has moved, reserves room for the whole list, then enters the names not yet
 * indexed.
 */
#include "ieObjects/IENameIndex.h"

#include <algorithm>
#include <atomic>
#include <cwctype>

namespace jov::ie {

namespace {
std::atomic<std::uint64_t> g_listedNameChanges{0};
}

std::uint64_t ListedNameChanges()
{
    return g_listedNameChanges.load(std::memory_order_relaxed);
}

void CountListedNameChange()
{
    g_listedNameChanges.fetch_add(1, std::memory_order_relaxed);
}

std::u16string DexNameIndex::Key(const jov_text::CJovStringW& name) const
{
    std::u16string key(name.View());
    if (m_match == Match::FirstFolded)
        for (char16_t& ch : key)
            ch = char16_t(std::towlower(static_cast<wint_t>(ch)));
    return key;
}

bool DexNameIndex::SameKey(const jov_text::CJovStringW& a, const jov_text::CJovStringW& b) const
{
    return m_match == Match::FirstFolded ? Key(a) == Key(b) : a.View() == b.View();
}

// Must fold exactly as SameKey does, or equal names would start at different slots and be missed.
std::uint64_t DexNameIndex::Hash(const jov_text::CJovStringW& name) const
{
    if (m_match == Match::FirstFolded) {
        const std::u16string key = Key(name);
        return std::hash<std::u16string_view>{}(key);
    }
    return std::hash<std::u16string_view>{}(name.View());
}

// Keeps the capacity; zeroing m_indexed makes the next Find enter the whole list again.
void DexNameIndex::Clear() const
{
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_count = 0;
    m_indexed = 0;
    m_changes = ListedNameChanges();
}

// Free slots are what end a probe. From 16 slots, 8 names fit; 9 need 18, so capacity doubles to
// 32.
void DexNameIndex::Reserve(std::size_t count) const
{
    if (count * 2 <= m_slots.size())
        return;
    std::size_t capacity = m_slots.empty() ? 16 : m_slots.size();
    while (capacity < count * 2)
        capacity *= 2;
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    // Works as a modulo because capacity stays a power of two.
    m_mask = capacity - 1;
    // The hashes are kept: the names are not read again.
    for (const Slot& entry : old) {
        if (entry.position == 0)
            continue;
        std::size_t slot = entry.hash & m_mask;
        while (m_slots[slot].position != 0)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = entry;
    }
}

} // namespace jov::ie
