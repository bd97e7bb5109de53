#pragma once

// A stored optional int that editors may also set with a plain int (or an
// optional of the optional), as they hand out numbers.

#include "serialization/StaticProperty.h"

#include <any>
#include <optional>

namespace hl::domain {

template <serialization::PropertyName Name, class Set = serialization::DefaultSet,
    class Editable = serialization::DefaultEditable>
class OptionalIntProperty
    : public serialization::StaticValueProperty<std::optional<int>, Name, serialization::DefaultGet, Set, Editable> {
    using Base = serialization::StaticValueProperty<std::optional<int>, Name, serialization::DefaultGet, Set, Editable>;

public:
    using Base::Base;

    bool SetValue(const std::any& value) override
    {
        if (const int* number = std::any_cast<int>(&value)) {
            return this->SetValueImpl(std::optional<int>(*number));
        }
        return Base::SetValue(value);
    }
};

} // namespace hl::domain
