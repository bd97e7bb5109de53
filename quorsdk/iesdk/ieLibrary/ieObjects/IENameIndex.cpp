#include "ieObjects/IENameIndex.h"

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

void DexNameIndex::Clear() const
{
    m_positions.clear();
    m_indexed = 0;
    m_changes = ListedNameChanges();
}

void DexNameIndex::Enter(const jov_text::CJovStringW& name, std::size_t position) const
{
    if (m_match == Match::LastExact)
        m_positions.insert_or_assign(Key(name), position);
    else
        m_positions.emplace(Key(name), position);
}

std::ptrdiff_t DexNameIndex::Lookup(const jov_text::CJovStringW& name) const
{
    const auto found = m_match == Match::FirstFolded ? m_positions.find(Key(name)) : m_positions.find(name.View());
    return found == m_positions.end() ? -1 : std::ptrdiff_t(found->second);
}

} // namespace jov::ie
