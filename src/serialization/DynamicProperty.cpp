/*
 * Stores, restores and changes one named value held as std::any. The name serves as the field id
 * in the memento unless Restore is given another. SetValue compares first, then logs, notifies the
 * owner, assigns and fires the changed signal, in that order.
 */
#include "serialization/DynamicProperty.h"

#include "serialization/Memento.h"
#include "serialization/ObjectPrinter.h"
#include "serialization/StateObject.h"

#include <ostream>

namespace hl::serialization {

DynamicProperty::DynamicProperty(StateObject* owner, std::string name)
    : Property(owner)
    , m_name(std::move(name))
{
}

void DynamicProperty::Store(Memento& memento)
{
    memento.Set(m_name, m_value);
}

bool DynamicProperty::Restore(Memento& memento, const std::string& fieldId)
{
    return memento.Get(fieldId.empty() ? m_name : fieldId, m_value);
}

void DynamicProperty::Clear(Memento&)
{
    m_value.reset();
}

boost::uuids::uuid DynamicProperty::GetClassId() const
{
    return {};
}

bool DynamicProperty::SetValue(const std::any& value)
{
    if (AreEqual(value, m_value)) {
        return true;
    }
    // Unlike static properties, the change is logged before it is notified.
    if (IsLogging()) {
        // The lambda captures nothing and gets the value's address as an untyped context, so the
        // cast must name the type of value.
        LogChange({[](std::ostream& stream, const void* context) {
                       ObjectPrinter printer(stream);
                       printer.PrintValue(*static_cast<const std::any*>(context), 0, "", 0);
                   },
            &value});
    }
    // The owner is told while m_value still holds the old value.
    GetOwner()->NotifyDynamicValueChange(*this);
    m_value = value;
    GetChangedSignal()();
    return true;
}

} // namespace hl::serialization
