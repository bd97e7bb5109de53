/*
 * Describes a type of truck: its speed, extra time per trip, capacity for each material, reach and
 * the road classes it may use. The setters check a value first, then announce the change and only
 * then store it, so a refused value leaves the truck as it was. Haul::GetHaulResourceUnits divides
 * by speed and by capacity, and therefore relies on these checks. The methods for user units
 * convert on the way in and out, while the stored speed keeps its own unit.
 */
#include "domain/HaulResource.h"

#include "domain/Exception.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/RandomColor.h"
#include "domain/SpeedUnit.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

namespace hl::domain {

const boost::uuids::uuid& HaulResource::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("fd13c4a6-a04e-11e8-98d0-529269fb1459");
    return id;
}

HaulResource::HaulResource(Object* parent)
    : Object(parent)
{
}

HaulResource::HaulResource(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

HaulResource::HaulResource(const HaulResource& other)
    : Object(other)
{
    m_speed.SetValueDirect(other.speed());
    m_extraDuration.SetValueDirect(other.extraDuration());
    m_capacities.SetValueDirect(other.capacities());
    m_suitable.SetValueDirect(other.suitable());
    m_maxDistance.SetValueDirect(other.maxDistance());
    m_exceptions.SetValueDirect(other.exceptions());
}

bool HaulResource::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* HaulResource::Clone() const
{
    return serialization::Create<HaulResource>(*this);
}

void HaulResource::ManageState(serialization::Memento& memento)
{
    Object::ManageState(memento);
    // The colour is seen to only in the VALIDATE pass, after the base class has handled the
    // memento.
    if (memento.GetOperation() == serialization::Memento::VALIDATE) {
        EnsureColor(*this);
    }
}

void HaulResource::RestoreSubjects()
{
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    for (const auto& entry : capacities()) {
        const Material* material = entry.first;
        // A destroyed material takes its capacity entry with it, so no dangling key stays in the
        // map. The captured pointer serves only as the key to erase.
        material->GetDestroyedSignal().Connect(*this, [this, material] {
            NotifyChange();
            Capacities remaining = capacities();
            remaining.erase(material);
            m_capacities.SetValueDirect(remaining);
        });
    }
}

bool HaulResource::HasCapacity(const Material& material) const
{
    return capacities().count(&material) != 0;
}

double HaulResource::GetCapacity(const Material& material) const
{
    // An unlisted material gives 0. Callers that divide by the capacity must ask HasCapacity
    // first, as GetHaulResourceUnits does.
    const auto it = capacities().find(&material);
    return it != capacities().end() ? it->second : 0.0;
}

bool HaulResource::IsSuitable(const Location& location) const
{
    // The exceptions reverse the general answer. With suitable() true and class A listed, the
    // truck may go everywhere but on A; with suitable() false it may go only on A.
    const bool listed = exceptions().count(location.roadClass()) != 0;
    return suitable() ? !listed : listed;
}

void HaulResource::SetSpeed(const double& newSpeed)
{
    // The negated comparison also refuses NaN, and the tolerant one refuses positive values too
    // close to 0.
    if (!(newSpeed > 0) || utils::IsLessOrEqual(newSpeed, 0.0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE_OR_ZERO));
    }
    NotifyChange();
    m_speed.SetValueDirect(newSpeed);
}

void HaulResource::SetExtraDuration(const date::TimeDuration& duration)
{
    // The sign is asked only of a valid duration. Zero is accepted and means trips without extra
    // time.
    if (duration.IsValid() && duration.IsNegative()) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    // Not-a-date-time is no duration at all: every truck count computed
    // from it would be meaningless.
    if (duration == date::TimeDuration()) {
        HL_THROW(Exception(ExceptionCode::IS_NULL));
    }
    NotifyChange();
    m_extraDuration.SetValueDirect(duration);
}

void HaulResource::SetCapacities(const Capacities& newCapacities)
{
    // All entries are checked before anything is stored, so one bad capacity rejects the whole
    // map. An empty map passes and leaves a truck that can carry nothing.
    for (const auto& entry : newCapacities) {
        if (!(entry.second > 0) || utils::IsLessOrEqual(entry.second, 0.0)) {
            HL_THROW(Exception(ExceptionCode::NEGATIVE_OR_ZERO));
        }
    }
    NotifyChange();
    m_capacities.SetValueDirect(newCapacities);
    // Connects to the materials of the new map; without this their destruction would go unnoticed.
    RestoreSubjects();
}

void HaulResource::SetMaximumHaulDistance(const std::optional<double>& distance)
{
    NotifyChange();
    // A distance of 0 or less is not an error but removes the limit: -5 is stored as no value,
    // which GetHaulResourceUnits takes as unlimited reach.
    m_maxDistance.SetValueDirect(distance && utils::IsLessOrEqual(*distance, 0.0) ? std::nullopt : distance);
}

double HaulResource::GetSpeedFactor() const
{
    return GetSpeedUnit(GetLengthUnit(this)).factor;
}

std::string HaulResource::GetSpeedUnitText() const
{
    return GetSpeedUnit(GetLengthUnit(this)).unit;
}

double HaulResource::GetSpeedInUserUnit() const
{
    return GetSpeedFactor() * speed();
}

void HaulResource::SetSpeedInUserUnit(const double& value)
{
    // Inverse of GetSpeedInUserUnit: with a factor of 3.6, entering 36 stores 10. SetSpeed then
    // checks the converted value.
    SetSpeed(value / GetSpeedFactor());
}

Quantity HaulResource::get_speedInUserUnit_u() const
{
    return Quantity(GetSpeedInUserUnit(), GetSpeedUnitText());
}

void HaulResource::set_speedInUserUnit_u(const Quantity& quantity)
{
    // The unit table knows no speeds: only the speed unit itself converts.
    if (const std::optional<double> value = ConvertCompanionValue(quantity, GetSpeedUnitText(), nullptr)) {
        m_speedInUserUnit.SetValueImpl(*value);
    }
}

bool HaulResource::is_editable_speedInUserUnit_u() const
{
    return m_speedInUserUnit.IsEditable();
}

Quantity HaulResource::get_maxDistance_u() const
{
    if (!maxDistance()) {
        // No limit is shown as an empty quantity, not as a distance of 0.
        return {};
    }
    return Quantity(*maxDistance(), GetLengthUnit(this));
}

void HaulResource::set_maxDistance_u(const Quantity& quantity)
{
    // A conversion without a result is passed on as no value here, whereas set_speedInUserUnit_u
    // then leaves the speed alone.
    m_maxDistance.SetValueImpl(ConvertCompanionValue(quantity, GetLengthUnit(this), nullptr));
}

bool HaulResource::is_editable_maxDistance_u() const
{
    return m_maxDistance.IsEditable();
}

} // namespace hl::domain
