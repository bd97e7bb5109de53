#pragma once

// A stored value that the generic property interface only reads, while the
// owner changes it through its own operations (picks of an object filter,
// a chart's locations...). Each edit is recorded like a property set: the
// owner's change notification, the change-log line, the owner's
// reconnection and the changed signal.

#include "serialization/StaticProperty.h"

#include <utility>

namespace hl::presentation {

template <class T, serialization::PropertyName Name>
class OwnerEditedProperty : public serialization::StaticReadValueProperty<T, Name> {
    using Base = serialization::StaticReadValueProperty<T, Name>;

public:
    using Base::Base;

    // Runs the edit on a copy of the value and stores the result; an edit
    // that leaves the value as it was records nothing.
    template <class Change>
    void Edit(Change&& edit)
    {
        T value = this->GetValueRef();
        std::forward<Change>(edit)(value);
        if (value == this->GetValueRef()) {
            return;
        }
        this->NotifyOwnerChange();
        this->SetValueDirect(std::move(value));
        this->FinishChange(this->PrinterOf(this->GetValueRef()));
    }
};

} // namespace hl::presentation
