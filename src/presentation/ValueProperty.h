#pragma once

// A stored domain value. The file holds a container of two elements: the
// index of the value's kind, then the value in its own field type. An empty
// value writes only the index, as a container of one element; a container of
// two without its second element reads as empty too.

#include "domain/Value.h"
#include "serialization/Memento.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StaticProperty.h"

#include <cstdint>
#include <string>

namespace hl::presentation {

template <serialization::PropertyName Name, class Set = serialization::DefaultSet>
class ValueProperty
    : public serialization::StaticValueProperty<domain::Value, Name, serialization::DefaultGet, Set> {
    using Base = serialization::StaticValueProperty<domain::Value, Name, serialization::DefaultGet, Set>;

public:
    using Base::Base;

    void Store(serialization::Memento& memento) override
    {
        if (this->GetValueRef().index() != 0) {
            Base::Store(memento);
            return;
        }
        const std::string id(Name.m_text);
        memento.StoreContainer(id, 1);
        memento.Set(serialization::MakeIndexedFieldId(id, 0), std::uint64_t {0});
    }

    bool Restore(serialization::Memento& memento, const std::string& fieldId) override
    {
        const std::string id = fieldId.empty() ? std::string(Name.m_text) : fieldId;
        const auto count = memento.GetContainerSize(id);
        if (count && (*count == 1 || *count == 2)
            && memento.GetSnapshotObject().GetField(serialization::MakeIndexedFieldId(id, 1)) == nullptr) {
            std::uint64_t which = 0;
            if (memento.Get(serialization::MakeIndexedFieldId(id, 0), which) && which == 0) {
                this->SetValueDirect(domain::Value());
                return true;
            }
        }
        return Base::Restore(memento, fieldId);
    }
};

} // namespace hl::presentation
