#pragma once

// The place of each child among its parent's children of one class, counted
// from 1: built with the first question and dropped whenever the children
// change, so that numbering every child of a long list costs one walk of it
// instead of one walk per child.

#include <boost/uuid/uuid.hpp>

#include <list>
#include <unordered_map>

namespace hl::domain {

class Object;

class ChildNumbers {
public:
    ChildNumbers() = default;
    // The numbers belong to one parent: a copy starts empty.
    ChildNumbers(const ChildNumbers&) noexcept { }
    ChildNumbers& operator=(const ChildNumbers&) noexcept
    {
        Clear();
        return *this;
    }

    // The place of the child among the children of exactly that class; one
    // more than their count for a child that is not among them.
    int Find(const std::list<Object*>& children, const Object& child, const boost::uuids::uuid& classId);
    void Clear() noexcept;

private:
    bool m_built = false;
    boost::uuids::uuid m_classId {};
    int m_count = 0;
    std::unordered_map<const Object*, int> m_numbers;
};

} // namespace hl::domain
