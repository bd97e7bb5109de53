/*
 * Finds many named members in one pass over an object, comparing each member only with the names
 * of its own length.
 */
#include "json/JsonMemberTable.h"

#include <cstring>
#include <stdexcept>

namespace jov::cloud::json {

JsonMemberTable::JsonMemberTable(std::initializer_list<std::u16string_view> names) : m_names(names)
{
    // The lookup keeps one bit per name in a 64-bit word, which sets this limit.
    if (m_names.size() > MaxNames)
        throw std::invalid_argument("JsonMemberTable: too many names");
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const std::size_t length = m_names[i].size();
        if (length >= m_namesByLength.size())
            m_namesByLength.resize(length + 1);
        m_namesByLength[length].push_back(static_cast<std::uint8_t>(i));
    }
}

void JsonMemberTable::Find(const Value& object, const Value** found) const
{
    // Every entry is written, even when the value is no object, so callers need not clear the
    // array.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        found[i] = nullptr;
    if (!object.IsObject())
        return;
    std::uint64_t seen = 0;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const std::size_t length = it->name.GetStringLength();
        if (length >= m_namesByLength.size())
            continue;
        for (const std::uint8_t position : m_namesByLength[length]) {
            if (std::memcmp(it->name.GetString(), m_names[position].data(), length * sizeof(char16_t)) != 0)
                continue;
            // Only the first member of a name counts, null or not.
            const std::uint64_t bit = std::uint64_t(1) << position;
            if (!(seen & bit)) {
                seen |= bit;
                found[position] = it->value.IsNull() ? nullptr : &it->value;
            }
            // The first equal name ends the search, so the names must differ: a repeated one would
            // leave its later entry null.
            break;
        }
    }
}

} // namespace jov::cloud::json
