#pragma once

// A type of truck: how fast it drives, how much of each material one load
// carries, how long loading and unloading add to every trip, how far it may
// haul and on which road classes it may drive. Distances and speeds are in
// the project's length unit (speeds per second), capacities in the unit of
// their material.

#include "date/TimeDuration.h"
#include "domain/Material.h"
#include "domain/Object.h"
#include "domain/Quantity.h"

#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace hl::domain {

class Location;

class HaulResource : public Object {
public:
    // Material to the amount of it in one load.
    using Capacities = std::unordered_map<const Material*, double>;
    // Road classes, compared as exact texts.
    using Exceptions = std::set<std::string>;

    static const boost::uuids::uuid& ClassId();

    explicit HaulResource(Object* parent);
    HaulResource(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // The stored values as they are; the colour comes with the dynamic properties.
    HaulResource(const HaulResource& other);

    const char* GetClassName() const override { return "hl::domain::HaulResource"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Gives a truck read without a colour a random one.
    void ManageState(serialization::Memento& memento) override;
    // Watches the materials it has capacities for.
    void RestoreSubjects() override;
    Object* Clone() const override;

    double speed() const { return m_speed.GetValueRef(); }
    const date::TimeDuration& extraDuration() const { return m_extraDuration.GetValueRef(); }
    const Capacities& capacities() const { return m_capacities.GetValueRef(); }
    bool suitable() const { return m_suitable.GetValueRef(); }
    const std::optional<double>& maxDistance() const { return m_maxDistance.GetValueRef(); }
    const Exceptions& exceptions() const { return m_exceptions.GetValueRef(); }

    bool HasCapacity(const Material& material) const;
    // 0 for a material the truck does not carry.
    double GetCapacity(const Material& material) const;
    // Whether the truck may drive on the location's road class.
    bool IsSuitable(const Location& location) const;

    // The setters behind the properties of the same names. A speed of 0 or
    // less and any capacity of 0 or less throw NEGATIVE_OR_ZERO, a negative
    // extra duration NEGATIVE and a not-a-date-time one IS_NULL; a distance
    // limit of 0 or less is no limit.
    void SetSpeed(const double& speed);
    void SetExtraDuration(const date::TimeDuration& duration);
    void SetCapacities(const Capacities& capacities);
    void SetMaximumHaulDistance(const std::optional<double>& distance);

    // The speed in the project's speed unit (see SpeedUnit).
    double GetSpeedInUserUnit() const;
    void SetSpeedInUserUnit(const double& value);
    Quantity get_speedInUserUnit_u() const;
    // A quantity in a unit other than the speed unit throws INCOMPATIBLE_UNITS.
    void set_speedInUserUnit_u(const Quantity& quantity);
    bool is_editable_speedInUserUnit_u() const;
    // No value without a limit.
    Quantity get_maxDistance_u() const;
    // No value clears the limit; a unit that does not convert to the
    // project's length unit throws INCOMPATIBLE_UNITS.
    void set_maxDistance_u(const Quantity& quantity);
    bool is_editable_maxDistance_u() const;

private:
    double GetSpeedFactor() const;
    std::string GetSpeedUnitText() const;

    serialization::StaticValueProperty<double, "speed", serialization::DefaultGet,
        serialization::CustomSet<&HaulResource::SetSpeed>>
        m_speed {this, 100.0 / 9.0};
    serialization::StaticValueProperty<date::TimeDuration, "extraDuration", serialization::DefaultGet,
        serialization::CustomSet<&HaulResource::SetExtraDuration>>
        m_extraDuration {this, date::TimeDuration::FromSeconds(0)};
    serialization::StaticValueProperty<Capacities, "capacities", serialization::DefaultGet,
        serialization::CustomSet<&HaulResource::SetCapacities>>
        m_capacities {this};
    serialization::StaticValueProperty<bool, "suitable"> m_suitable {this, true};
    serialization::StaticValueProperty<std::optional<double>, "maxDistance", serialization::DefaultGet,
        serialization::CustomSet<&HaulResource::SetMaximumHaulDistance>>
        m_maxDistance {this};
    serialization::StaticValueProperty<Exceptions, "exceptions"> m_exceptions {this};
    serialization::StaticProxyProperty<double, "speedInUserUnit",
        serialization::CustomGet<&HaulResource::GetSpeedInUserUnit>,
        serialization::CustomSet<&HaulResource::SetSpeedInUserUnit>>
        m_speedInUserUnit {this};
    serialization::StaticProxyProperty<Quantity, "maxDistance_u", serialization::CustomGet<&HaulResource::get_maxDistance_u>,
        serialization::CustomSet<&HaulResource::set_maxDistance_u>,
        serialization::CustomEditable<&HaulResource::is_editable_maxDistance_u>>
        m_maxDistance_u {this};
    serialization::StaticProxyProperty<Quantity, "speedInUserUnit_u",
        serialization::CustomGet<&HaulResource::get_speedInUserUnit_u>,
        serialization::CustomSet<&HaulResource::set_speedInUserUnit_u>,
        serialization::CustomEditable<&HaulResource::is_editable_speedInUserUnit_u>>
        m_speedInUserUnit_u {this};
};

} // namespace hl::domain
