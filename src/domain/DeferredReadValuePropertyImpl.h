#pragma once

// Storing and restoring of DeferredReadValueProperty: include where the
// classes its value refers to are complete, and instantiate there.

#include "domain/DeferredReadValueProperty.h"
#include "serialization/Memento.h"

namespace hl::domain {

template <class T, serialization::PropertyName Name>
void DeferredReadValueProperty<T, Name>::Store(serialization::Memento& memento)
{
    memento.Set(serialization::StaticFieldId<Name>(), m_value);
}

template <class T, serialization::PropertyName Name>
bool DeferredReadValueProperty<T, Name>::Restore(serialization::Memento& memento, const std::string& fieldId)
{
    return memento.Get(fieldId.empty() ? serialization::StaticFieldId<Name>() : fieldId, m_value);
}

} // namespace hl::domain
