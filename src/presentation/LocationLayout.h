#pragma once

// A chosen arrangement of locations along one station axis: a root layout
// (a named object of the presentation settings) holds main layouts, one per
// main location, that follow each other along the axis; a main layout holds
// side layouts for the locations that branch off its location, each either
// stacked onto the main location's stations (through stackStation and
// scale) or inserted at its branching station as a stretch of its own.
// MakeSpans turns a layout, a location or a list of locations into the
// stretches a location axis lays out from left to right.

#include "domain/Object.h"

#include <optional>
#include <tuple>
#include <vector>

namespace hl::domain {
class Location;
}

namespace hl::presentation {

class LocationLayout : public domain::Object {
public:
    static const boost::uuids::uuid& ClassId();

    // A new root layout.
    explicit LocationLayout(domain::Object* parent);
    // A new main layout (under a root layout) or side layout (under a main
    // layout) for the location; refused under a side layout before anything
    // joins the tree.
    LocationLayout(LocationLayout& parent, const domain::Location& location);
    LocationLayout(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    LocationLayout(const LocationLayout& other);
    ~LocationLayout() override = default;

    const char* GetClassName() const override { return "hl::presentation::LocationLayout"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    void ManageState(serialization::Memento& memento) override;
    void RestoreSubjects() override;
    // Copies the whole tree of child layouts.
    domain::Object* Clone() const override;
    bool IsPresent(const domain::Object& object) const override;
    bool IsInvisible() const override;
    bool ManageChildIndexes() const override { return true; }

    const domain::Location* location() const { return m_location.GetValueRef(); }
    double scale() const { return m_scale.GetValueRef(); }
    double stationParent() const { return m_stationParent.GetValueRef(); }
    const std::optional<double>& stackStation() const { return m_stackStation.GetValueRef(); }

    // Fails NEGATIVE_OR_ZERO for 0 or less (within 1e-9 of 0).
    void SetScale(double scale);
    void SetStationParent(double station) { m_stationParent.SetValueImpl(station); }
    void SetStackStation(const std::optional<double>& station) { m_stackStation.SetValueImpl(station); }

    bool IsRoot() const;
    bool IsMainLocation() const;
    bool IsSideLocation() const;

    // The child layouts; under a main or side layout by stationParent.
    std::vector<LocationLayout*> GetChildLayouts() const;
    const domain::Location* GetFirstLocation() const;
    // Replaces the side layouts of a main layout by one per location joined
    // to its location.
    void GenerateSideLocations();
    bool ContainsLocation(const domain::Location& location) const;

private:
    void SetScaleValue(const double& scale);

    serialization::StaticReadValueProperty<const domain::Location*, "location"> m_location {this, nullptr};
    serialization::StaticValueProperty<double, "scale", serialization::DefaultGet,
        serialization::CustomSet<&LocationLayout::SetScaleValue>>
        m_scale {this, 1.0};
    serialization::StaticValueProperty<double, "stationParent"> m_stationParent {this, 0.0};
    serialization::StaticValueProperty<std::optional<double>, "stackStation"> m_stackStation {this};
};

// One stretch of a location axis: the locations that share it, each mapped
// linearly over the whole stretch from its start to its end station, and its
// share of the axis length.
struct LocationSpan {
    using Part = std::tuple<const domain::Location*, double, double>;

    std::vector<Part> parts;
    double size = 0.0;
};

using LocationSpans = std::vector<LocationSpan>;

// The spans of a root layout, normalised to sizes that add up to 1.
LocationSpans MakeSpans(const LocationLayout& config);
// One span per location, in order; the list must not be empty.
LocationSpans MakeSpans(const std::vector<const domain::Location*>& locations);
// A layout, a single location (one span of size 1), or anything else (none).
LocationSpans MakeSpans(const domain::Object* activeLocation);

// Station mapping of a stacked side layout: its own stations to the main
// location's and back.
double ToParentStation(double station, const LocationLayout& side);
double ToChildStation(double station, const LocationLayout& side);

} // namespace hl::presentation
