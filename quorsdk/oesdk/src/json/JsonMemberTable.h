#pragma once

#include "json/JsonTypes.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace jov::cloud::json {

// The members of an object under a fixed list of names, found in one pass
// over the object's members: large lists of records of one kind are read
// without searching every object once per field. For each name the answer is
// what FindPresentMember gives: the first member of that name, or nullptr
// when there is none, when that member is null, or when the value is not an
// object.
class JsonMemberTable
{
public:
    static constexpr std::size_t MaxNames = 64;

    // At most MaxNames names; the names must outlive the table.
    JsonMemberTable(std::initializer_list<std::u16string_view> names);

    std::size_t Size() const { return m_names.size(); }
    // `found` holds Size() entries, in the order of the names.
    void Find(const Value& object, const Value** found) const;

private:
    std::vector<std::u16string_view> m_names;
    std::vector<std::vector<std::uint8_t>> m_namesByLength;   // positions of the names of each length
};

} // namespace jov::cloud::json
