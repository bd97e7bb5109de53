/*
 * Implements a chart definition whose state lives in properties and whose readers combine them.
 * Changes to the set of areas all pass through ChangeLocations, which records the change, replaces
 * the set and runs RestoreSubjects to follow the areas it now holds. A destroyed area comes back
 * through RemoveLocation along the same path. The two dependent switches are stored as set but
 * read as false while the drawn series do not allow them.
 */
#include "presentation/Chart.h"

#include "serialization/Memento.h"
#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& Chart::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("0033eb86-2320-4182-9f50-2f8ecfc4671d");
    return id;
}

Chart::Chart(domain::Object* parent)
    : domain::Object(parent)
{
}

Chart::Chart(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

Chart::Chart(const Chart& other)
    : domain::Object(other)
{
    m_unit.SetValueDirect(other.unit());
    m_materials.CopyFrom(other.m_materials);
    m_locations.SetValueDirect(other.locations());
    m_plannedQuantities.SetValueDirect(other.plannedQuantities());
    m_actualQuantities.SetValueDirect(other.actualQuantities());
    m_plannedHauls.SetValueDirect(other.plannedHauls());
    m_actualHauls.SetValueDirect(other.actualHauls());
    // The getter is read, not the stored flag: if the other has the flag on but planned hauls off,
    // the copy stores false, and turning planned hauls on later brings facility hauls back only in
    // the other.
    m_includeFacilityHauls.SetValueDirect(other.IsIncludeFacilityHauls());
    m_stackTypes.SetValueDirect(other.IsStackTypes());
    m_cumulative.SetValueDirect(other.cumulative());
}

bool Chart::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* Chart::Clone() const
{
    return serialization::Create<Chart>(*this);
}

void Chart::SetMaterialFactor(const domain::Material& material, double factor)
{
    m_materials.SetMaterialFactor(material, factor);
}

void Chart::RemoveMaterial(const domain::Material& material)
{
    m_materials.RemoveMaterial(material);
}

template <class Edit>
void Chart::ChangeLocations(Edit&& edit)
{
    // The change is announced before the set is replaced. The edit works on a copy, so the stored
    // set is swapped as a whole.
    NotifyChange();
    Locations changed = locations();
    edit(changed);
    m_locations.SetValueDirect(std::move(changed));
    RestoreSubjects();
}

void Chart::AddLocation(const domain::Object& location)
{
    ChangeLocations([&](Locations& set) { set.insert(&location); });
}

void Chart::RemoveLocation(const domain::Object& location)
{
    ChangeLocations([&](Locations& set) { set.erase(&location); });
}

void Chart::ClearLocations()
{
    ChangeLocations([](Locations& set) { set.clear(); });
}

bool Chart::IsIncludeFacilityHaulsEditable() const
{
    return plannedHauls();
}

bool Chart::IsIncludeFacilityHauls() const
{
    // The stored flag is left alone while planned hauls are off, so it takes effect again when
    // they return.
    return plannedHauls() && m_includeFacilityHauls.GetValueRef();
}

bool Chart::IsStackTypesEditable() const
{
    // With all four series on, as in a new chart, the sum is 4 and stacking is off; with none on
    // it is 0 and equally off.
    const int on = int(plannedQuantities()) + int(actualQuantities()) + int(plannedHauls()) + int(actualHauls());
    return on == 1;
}

bool Chart::IsStackTypes() const
{
    return IsStackTypesEditable() && m_stackTypes.GetValueRef();
}

void Chart::ManageState(serialization::Memento& memento)
{
    domain::Object::ManageState(memento);
    // The former names are read only on a restore, after the base class has handled the memento;
    // other operations do nothing with them here.
    if (memento.GetOperation() == serialization::Memento::RESTORE) {
        m_materials.RestoreFormer(memento, "materialTypes");
        m_plannedQuantities.Restore(memento, "plannedAmounts");
        m_actualQuantities.Restore(memento, "actualAmounts");
    }
}

void Chart::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    m_materials.Follow(*this);
    for (const domain::Object* location : locations()) {
        // The set may hold null entries, which have no signal to connect to.
        if (location != nullptr) {
            location->GetDestroyedSignal().Connect(*this, [this, location] { RemoveLocation(*location); });
        }
    }
}

} // namespace hl::presentation
