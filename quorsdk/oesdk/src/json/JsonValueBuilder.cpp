/*
 * Builds a value from the inside out on one stack. Scalars, keys and finished containers wait
 * there until an end event folds the topmost entries into one value, so a complete parse leaves
 * exactly one entry for MoveInto.
 */
#include "json/JsonValueBuilder.h"

namespace jov::cloud::json {

bool ValueBuilder::Push(Value&& value)
{
    m_stack.push_back(std::move(value));
    return true;
}

bool ValueBuilder::String(const Ch* s, rapidjson::SizeType length, bool /*copy*/)
{
    m_stack.emplace_back(s, length, m_allocator);
    return true;
}

bool ValueBuilder::EndObject(rapidjson::SizeType count)
{
    // Keys and values alternate: {"a":1,"b":2} arrives with count 2 and folds four entries into
    // one.
    const std::size_t members = 2 * static_cast<std::size_t>(count);
    if (m_stack.size() < members)
        return false;
    Value object(rapidjson::kObjectType);
    const std::size_t first = m_stack.size() - members;
    for (std::size_t i = first; i < m_stack.size(); i += 2)
        object.AddMember(m_stack[i], m_stack[i + 1], m_allocator);
    m_stack.resize(first);
    return Push(std::move(object));
}

bool ValueBuilder::EndArray(rapidjson::SizeType count)
{
    if (m_stack.size() < count)
        return false;
    Value array(rapidjson::kArrayType);
    array.Reserve(count, m_allocator);
    const std::size_t first = m_stack.size() - count;
    for (std::size_t i = first; i < m_stack.size(); ++i)
        array.PushBack(m_stack[i], m_allocator);
    m_stack.resize(first);
    return Push(std::move(array));
}

bool ValueBuilder::MoveInto(Value& target)
{
    if (m_stack.size() != 1)
        return false;
    // Assigning a rapidjson value moves it and leaves the source null.
    target = m_stack.back();
    m_stack.clear();
    return true;
}

} // namespace jov::cloud::json
