/*
 * Stores what defines a mass curve and keeps its references valid. The ground-zero station depends
 * on the ground-zero location: it reads as 0 and cannot be edited while no location is set.
 * RestoreSubjects connects the curve to the objects it refers to, so that their destruction clears
 * the reference.
 */
#include "presentation/MassCurve.h"

#include "serialization/Memento.h"
#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& MassCurve::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("29fd4a30-537c-4615-b50a-dfba0021476d");
    return id;
}

MassCurve::MassCurve(domain::Object* parent)
    : domain::Object(parent)
{
}

MassCurve::MassCurve(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

MassCurve::MassCurve(const MassCurve& other)
    : domain::Object(other)
{
    m_unit.SetValueDirect(other.unit());
    // m_materials was built with this curve as its owner, so only the contents of the other are
    // taken over.
    m_materials.CopyFrom(other.m_materials);
    m_groundZeroLocation.SetValueDirect(other.groundZeroLocation());
    m_groundZeroStation.SetValueDirect(other.groundZeroStation());
    m_onlyMustHaulTasks.SetValueDirect(other.onlyMustHaulTasks());
}

bool MassCurve::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* MassCurve::Clone() const
{
    return serialization::Create<MassCurve>(*this);
}

void MassCurve::SetMaterialFactor(const domain::Material& material, double factor)
{
    m_materials.SetMaterialFactor(material, factor);
}

void MassCurve::RemoveMaterial(const domain::Material& material)
{
    m_materials.RemoveMaterial(material);
}

// Reads the stored value directly, since groundZeroStation() would call back into this method. A
// stored 250 without a location reads as 0.
double MassCurve::GetGroundZeroStation() const
{
    return groundZeroLocation() != nullptr ? m_groundZeroStation.GetValueRef() : 0.0;
}

bool MassCurve::IsGroundZeroStationEditable() const
{
    return groundZeroLocation() != nullptr;
}

void MassCurve::ManageState(serialization::Memento& memento)
{
    domain::Object::ManageState(memento);
    if (memento.GetOperation() == serialization::Memento::RESTORE) {
        m_materials.RestoreFormer(memento, "materialTypes");
        m_onlyMustHaulTasks.Restore(memento, "onlyMaximizeUsageTasks");
    }
}

void MassCurve::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    m_materials.Follow(*this);
    if (domain::Location* location = groundZeroLocation()) {
        location->GetDestroyedSignal().Connect(*this, [this] {
            // Resetting the station as well keeps the old value from showing up again once another
            // location is chosen.
            m_groundZeroLocation.SetValueImpl(nullptr);
            m_groundZeroStation.SetValueImpl(0.0);
        });
    }
}

} // namespace hl::presentation
