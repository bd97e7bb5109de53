#pragma once

// A property made by name at run time on one object, holding any value. Only
// its owner creates and deletes it.

#include "serialization/Property.h"

namespace hl::serialization {

class DynamicProperty : public Property {
public:
    DynamicProperty(StateObject* owner, std::string name);

    void Store(Memento& memento) override;
    bool Restore(Memento& memento, const std::string& fieldId) override;
    void Clear(Memento& memento) override;
    const char* GetName() const override { return m_name.c_str(); }
    const std::string& GetNameString() const noexcept { return m_name; }
    std::any GetValue() const override { return m_value; }
    // Any value is taken; an equal one changes nothing.
    bool SetValue(const std::any& value) override;
    const std::type_info& GetType() const override { return m_value.type(); }
    boost::uuids::uuid GetClassId() const override;
    bool IsEnum() const override { return false; }
    bool IsEditable() const override { return true; }
    bool IsReadOnly() const override { return false; }
    bool IsDynamic() const override { return true; }

private:
    std::string m_name;
    std::any m_value;
};

} // namespace hl::serialization
