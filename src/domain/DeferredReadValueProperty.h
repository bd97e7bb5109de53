#pragma once

// A read-only stored property whose value refers to classes that are only
// declared where the owner is: storing and restoring need the complete
// classes, so they are defined apart (DeferredReadValuePropertyImpl.h) and
// instantiated explicitly in the one source that sees them:
//
//   // Task.h
//   DeferredReadValueProperty<std::vector<Dependency*>, "predecessors"> m_predecessors {this};
//   // Task.cpp
//   #include "domain/DeferredReadValuePropertyImpl.h"
//   template class DeferredReadValueProperty<std::vector<Dependency*>, "predecessors">;

#include "serialization/StaticProperty.h"

#include <any>
#include <string>

namespace hl::domain {

template <class T, serialization::PropertyName Name>
class DeferredReadValueProperty : public serialization::StaticProperty<T, Name, serialization::DefaultGet,
                                      serialization::EmptySet, serialization::DefaultEditable> {
    using Base = serialization::StaticProperty<T, Name, serialization::DefaultGet, serialization::EmptySet,
        serialization::DefaultEditable>;

public:
    explicit DeferredReadValueProperty(serialization::StateObject* owner)
        : Base(owner)
    {
    }

    void Store(serialization::Memento& memento) override;
    bool Restore(serialization::Memento& memento, const std::string& fieldId) override;
    void Clear(serialization::Memento&) override { m_value = T {}; }
    std::any GetValue() const override { return std::any(m_value); }
    bool SetValueImpl(const T&) override { return false; }

    const T& GetValueRef() const { return m_value; }
    // For the owner, after NotifyChange.
    T& GetValueForChange() { return m_value; }
    void SetValueDirect(const T& value) { m_value = value; }

private:
    T m_value {};
};

} // namespace hl::domain
