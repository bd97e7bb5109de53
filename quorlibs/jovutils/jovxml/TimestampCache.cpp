#include "jovxml/TimestampCache.h"

namespace jov::detail {

TimestampCache::TimestampCache(std::size_t reserve)
{
    m_values.reserve(reserve);
}

std::optional<CTime> TimestampCache::Find(const jov_text::CJovStringA& text, bool* outside) const
{
    const auto index = m_trie.Find(text.GetString(), text.GetLength(), outside);
    if (!index || *index >= m_values.size()) {
        return std::nullopt;
    }
    return m_values[*index];
}

bool TimestampCache::Insert(const jov_text::CJovStringA& text, const CTime& time)
{
    if (m_values.size() >= maxCount) {
        return false;
    }
    // One walk both finds a text that is there and adds one that is not. A
    // text with a character outside the alphabet gets no value: no lookup
    // could reach it, and it would only take one of the cache's places.
    auto* node = m_trie.MakeNode(text.GetString(), text.GetLength());
    if (node == nullptr || node->value != Trie<Iso8601DateTimeAlphabet>::noValue) {
        return false;
    }
    node->value = static_cast<std::uint16_t>(m_values.size());
    m_values.push_back(time);
    return true;
}

} // namespace jov::detail
