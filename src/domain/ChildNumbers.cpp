/*
 * Answers from a map filled in one walk over the children and reused until Clear drops it or
 * another class is asked for.
 */
#include "domain/ChildNumbers.h"

#include "domain/Object.h"

namespace hl::domain {

int ChildNumbers::Find(const std::list<Object*>& children, const Object& child, const boost::uuids::uuid& classId)
{
    // Only one class is held at a time: questions that alternate between two classes walk the list
    // each time.
    if (!m_built || m_classId != classId) {
        m_numbers.clear();
        m_count = 0;
        for (const Object* each : children) {
            if (each->GetClassId() == classId) {
                m_numbers.emplace(each, ++m_count);
            }
        }
        m_classId = classId;
        m_built = true;
    }
    const auto found = m_numbers.find(&child);
    return found != m_numbers.end() ? found->second : m_count + 1;
}

void ChildNumbers::Clear() noexcept
{
    if (!m_built) {
        return;
    }
    m_built = false;
    m_numbers.clear();
}

} // namespace hl::domain
