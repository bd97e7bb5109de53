#pragma once

// A filter rule that selects hauls by their route: in route mode the route
// must pass a location (optionally over a station) or an intersection in a
// direction; in road-class mode it must use, or avoid, locations of given
// road classes. Every object that is not a haul fails it.

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "presentation/Criterion.h"
#include "serialization/StaticProperty.h"
#include "utils/EnumNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace hl::presentation {

class RouteCriterion : public Criterion {
public:
    enum Direction : std::int32_t {
        ANY = 0,
        // Along a location towards higher stations; into an intersection
        // on its locationFrom side.
        FORWARD = 1,
        // Towards lower stations; into an intersection on its locationTo side.
        BACKWARD = 2,
    };

    friend constexpr auto EnumNames(Direction)
    {
        return std::to_array<utils::EnumName<Direction>>({{ANY, "ANY"}, {FORWARD, "FORWARD"}, {BACKWARD, "BACKWARD"}});
    }

    using RoadClasses = std::unordered_set<std::string>;

    static const boost::uuids::uuid& ClassId();

    explicit RouteCriterion(domain::Object* parent);
    RouteCriterion(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    RouteCriterion(const RouteCriterion& other);

    const char* GetClassName() const override { return "hl::presentation::RouteCriterion"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Goes with the location or intersection it names.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;
    bool IsPresent(const domain::Object& object) const override;

    domain::Object* object() const { return m_object.GetValueRef(); }
    const std::optional<double>& station() const { return m_station.GetValueRef(); }
    Direction direction() const { return m_direction.GetValueRef(); }
    const RoadClasses& roadClasses() const { return m_roadClasses.GetValueRef(); }
    bool roadClassAllow() const { return m_roadClassAllow.GetValueRef(); }
    bool useRoadClasses() const { return m_useRoadClasses.GetValueRef(); }

    // Views of object: itself when of that kind, else null.
    domain::Location* GetLocation() const;
    domain::Intersection* GetIntersection() const;
    // Name the object the route must pass; setting none while the object is
    // of the other kind changes nothing.
    void SetLocation(domain::Location* const& location);
    void SetIntersection(domain::Intersection* const& intersection);

private:
    void SetObjectView(domain::Object* object);
    bool IsRoadClassPresent(const domain::Object& haul) const;
    bool IsIntersectionPresent(const domain::Object& haul, const domain::Intersection& intersection) const;
    bool IsLocationPresent(const domain::Object& haul, const domain::Location& location) const;

    serialization::StaticValueProperty<domain::Object*, "object"> m_object {this, nullptr};
    serialization::StaticProxyProperty<domain::Location*, "location",
        serialization::CustomGet<&RouteCriterion::GetLocation>, serialization::CustomSet<&RouteCriterion::SetLocation>>
        m_location {this};
    serialization::StaticProxyProperty<domain::Intersection*, "intersection",
        serialization::CustomGet<&RouteCriterion::GetIntersection>,
        serialization::CustomSet<&RouteCriterion::SetIntersection>>
        m_intersection {this};
    serialization::StaticValueProperty<std::optional<double>, "station"> m_station {this};
    serialization::StaticValueProperty<Direction, "direction"> m_direction {this, ANY};
    serialization::StaticValueProperty<RoadClasses, "roadClasses"> m_roadClasses {this};
    serialization::StaticValueProperty<bool, "roadClassAllow"> m_roadClassAllow {this, true};
    serialization::StaticValueProperty<bool, "useRoadClasses"> m_useRoadClasses {this, false};
};

} // namespace hl::presentation
