#pragma once

// The persisted state of one view: the drawing order of what is drawn on it
// (drawings, images, map layers, other objects drawn as layers of their own,
// and one null entry that stands for the view's own plan content), the
// location it is focused on, the filter that limits what it shows and the
// filter whose objects it highlights. Base of every per-view settings class.

#include "domain/Object.h"
#include "domain/Properties.h"
#include "presentation/Filter.h"
#include "utils/EnumNames.h"

#include <array>
#include <unordered_set>
#include <vector>

namespace hl::presentation {

class Settings;

class ViewSettings : public domain::Object {
public:
    enum class DisplayMode : std::int32_t {
        PLAN = 0,
        ACTUALS = 1,
        PLAN_AND_ACTUALS = 2,
    };
    friend constexpr auto EnumNames(DisplayMode)
    {
        using enum DisplayMode;
        return std::to_array<utils::EnumName<DisplayMode>>(
            {{PLAN, "PLAN"}, {ACTUALS, "ACTUALS"}, {PLAN_AND_ACTUALS, "PLAN_AND_ACTUALS"}});
    }

    using GraphicsObjects = std::vector<domain::Object*>;

    static const boost::uuids::uuid& ClassId();

    // Needs the project's root location and its settings root with the
    // default filter.
    explicit ViewSettings(domain::Object* parent);
    ViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Same focus and filters; the drawings stay with the other object.
    ViewSettings(const ViewSettings& other);

    const char* GetClassName() const override { return "hl::presentation::ViewSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 2; }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    void ManageState(serialization::Memento& memento) override;
    void RestoreSubjects() override;
    domain::Object* Clone() const override;
    bool IsInvisible() const override { return true; }

    const GraphicsObjects& graphicsObjects() const { return m_graphicsObjects.GetValueRef(); }
    domain::Object* activeLocation() const { return m_activeLocation.GetValueRef(); }
    Filter* activeFilter() const { return m_activeFilter.GetValueRef(); }
    Filter* activeHighlight() const { return m_activeHighlight.GetValueRef(); }

    domain::Object* GetActiveLocationOrRoot() const;
    // Null stores the project's root location.
    void SetActiveLocation(domain::Object* location);
    // Null stores the project's default filter.
    void SetActiveFilter(Filter* filter);
    void SetActiveHighlight(Filter* filter);
    // For the copy of a settings root: the active filter and highlight that
    // are filters of the original root move to the copy's default filter
    // (a highlight on another of its filters is dropped), so that the copy
    // refers only to its own objects.
    void ReplaceFiltersOf(const Settings& original, Filter& ownDefault);

    // The drawing order, first entry drawn first (lowest).
    void AddGraphicsObject(domain::Object& object);
    void RemoveGraphicsObject(domain::Object& object);
    bool IsGraphicsObjectChild(const domain::Object& object) const;
    // -1 when absent.
    int GetGraphicsObjectIndex(const domain::Object* object) const;
    void MoveGraphicsObject(int from, int to);
    void BringForward(const domain::Object* object);
    void BringToFront(const domain::Object* object);
    void SendBackward(const domain::Object* object);
    void SendToBack(const domain::Object* object);
    // Moves the object just below the first entry that must cover it: a
    // drawing shape always, an image or a location when asked.
    void MoveUnder(const domain::Object& object, bool images, bool locations);

    // Takes a listed object out of the drawing order without recording a
    // change, for a drawing that ends while no change can be recorded (a
    // document being closed). Nothing happens when it is not listed.
    void ForgetGraphicsObject(const domain::Object& object) noexcept;

private:
    void SetActiveLocationValue(domain::Object* const& location);
    void SetActiveFilterValue(Filter* const& filter);
    void SetGraphicsObjectsValue(const GraphicsObjects& objects);
    domain::Object* GetDefaultActiveLocation() const;
    Filter* GetDefaultFilter() const;
    GraphicsObjects& MutableObjects() { return const_cast<GraphicsObjects&>(graphicsObjects()); }
    void RebuildIndex();
    // Moves the entry one place or all the way towards the front (forward)
    // or the back.
    void MoveEntry(const domain::Object* object, bool forward, bool all);
    // Index bookkeeping of one entry joining (+1) or leaving (-1) the list.
    void CountEntry(const domain::Object* entry, int step);
    void EmitOrderChanged();
    // Follows the end of one watched object; once per object.
    void Watch(domain::Object& object);
    bool IsWatchedOtherwise(const domain::Object& object) const;
    void OnWatchedDestroyed(domain::Object* object);

    serialization::StaticValueProperty<GraphicsObjects, "graphicsObjects", serialization::DefaultGet,
        serialization::CustomSet<&ViewSettings::SetGraphicsObjectsValue>>
        m_graphicsObjects {this, GraphicsObjects {nullptr}};
    domain::ObjectReferenceProperty<serialization::StaticValueProperty<domain::Object*, "activeLocation",
        serialization::DefaultGet, serialization::CustomSet<&ViewSettings::SetActiveLocationValue>>>
        m_activeLocation {this, nullptr};
    domain::ObjectReferenceProperty<serialization::StaticValueProperty<Filter*, "activeFilter",
        serialization::DefaultGet, serialization::CustomSet<&ViewSettings::SetActiveFilterValue>>>
        m_activeFilter {this, nullptr};
    domain::ObjectReferenceProperty<serialization::StaticValueProperty<Filter*, "activeHighlight">>
        m_activeHighlight {this, nullptr};

    // The entries of the drawing order, for lookups that do not walk it.
    std::unordered_set<const domain::Object*> m_entries;
    // How many entries of each kind MoveUnder may stop at: images,
    // locations and the drawing shapes (everything else but map layers).
    int m_imageCount = 0;
    int m_locationCount = 0;
    int m_shapeCount = 0;
    // The objects whose end this object follows now.
    std::unordered_set<const domain::Object*> m_watched;
};

} // namespace hl::presentation
