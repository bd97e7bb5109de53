/*
 * Keeps the drawing order, the focus and the filters of a view consistent while they are edited,
 * restored or lose the objects they refer to. The list property holds the order; the entry set and
 * the three kind counts are derived from it, so code that changes the list also adjusts them or
 * calls RebuildIndex. Recorded edits of the order run NotifyChange, the change in place, the index
 * if membership changed, then the changed signal. Objects given to Watch are followed until they
 * end, when OnWatchedDestroyed resets the references to them and takes them off the list.
 */
#include "presentation/ViewSettings.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/GraphicsObject.h"
#include "presentation/Image.h"
#include "presentation/Map.h"
#include "presentation/Settings.h"
#include "serialization/Exception.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>

namespace hl::presentation {

namespace {

// The root location of the object's project; none outside a project.
domain::Location* FindRootLocation(const domain::Object* object)
{
    const domain::Project* project = domain::Object::FindProject(object);
    return project != nullptr ? project->rootLocation() : nullptr;
}

} // namespace

const boost::uuids::uuid& ViewSettings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("67315d46-98d6-416d-9a1c-373ee1b49300");
    return id;
}

ViewSettings::ViewSettings(domain::Object* parent)
    : domain::Object(parent)
{
    m_activeLocation.SetValueDirect(GetDefaultActiveLocation());
    m_activeFilter.SetValueDirect(GetDefaultFilter());
    RebuildIndex();
}

ViewSettings::ViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
    RebuildIndex();
}

ViewSettings::ViewSettings(const ViewSettings& other)
    : domain::Object(other)
{
    m_activeLocation.SetValueDirect(other.activeLocation());
    m_activeFilter.SetValueDirect(other.activeFilter());
    m_activeHighlight.SetValueDirect(other.activeHighlight());
    RebuildIndex();
}

bool ViewSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* ViewSettings::Clone() const
{
    return serialization::Create<ViewSettings>(*this);
}

// Walks the location tree depth first, parents before children, with an explicit stack. The root's
// own tasks are not looked at; the root is returned only when none of its direct children is a
// location. Null means there is no project or no root.
domain::Object* ViewSettings::GetDefaultActiveLocation() const
{
    const domain::Project* project = FindProject(this);
    if (project == nullptr || project->rootLocation() == nullptr) {
        return nullptr;
    }
    domain::Location* root = project->rootLocation();
    // The first location that holds tasks, so that a plan whose tasks lie on
    // sections opens showing them; the first location when none does.
    domain::Location* first = nullptr;
    std::vector<domain::Location*> pending;
    // Pushed last to first so that the stack pops them in list order. The variable first is
    // overwritten on every push and so ends as the first child: for children A and B, pending is
    // B, A and first is A.
    for (auto child = root->children().rbegin(); child != root->children().rend(); ++child) {
        if ((*child)->IsKindOf(domain::Location::ClassId())) {
            pending.push_back(static_cast<domain::Location*>(*child));
            first = pending.back();
        }
    }
    while (!pending.empty()) {
        domain::Location* location = pending.back();
        pending.pop_back();
        if (!location->GetTasks().empty()) {
            return location;
        }
        for (auto child = location->children().rbegin(); child != location->children().rend(); ++child) {
            if ((*child)->IsKindOf(domain::Location::ClassId())) {
                pending.push_back(static_cast<domain::Location*>(*child));
            }
        }
    }
    return first != nullptr ? static_cast<domain::Object*>(first) : root;
}

Filter* ViewSettings::GetDefaultFilter() const
{
    // The settings root that owns this view first: a copied root has a
    // default filter of its own.
    if (const auto* root = dynamic_cast<const Settings*>(parent()); root != nullptr && root->defaultFilter()) {
        return root->defaultFilter();
    }
    // Without such a parent the project's settings supply the filter; the result is null when
    // there is no project, no settings root or no default.
    const domain::Project* project = FindProject(this);
    if (project == nullptr) {
        return nullptr;
    }
    const Settings* settings = FindSettings(*project);
    return settings != nullptr ? settings->defaultFilter() : nullptr;
}

domain::Object* ViewSettings::GetActiveLocationOrRoot() const
{
    return activeLocation() != nullptr ? activeLocation() : FindRootLocation(this);
}

void ViewSettings::SetActiveLocation(domain::Object* location)
{
    m_activeLocation.SetValueImpl(location != nullptr ? location : FindRootLocation(this));
}

// The setter behind the activeLocation property: a value set through the property gets the same
// null rule as in SetActiveLocation, but is stored directly.
void ViewSettings::SetActiveLocationValue(domain::Object* const& location)
{
    m_activeLocation.SetValueDirect(location != nullptr ? location : FindRootLocation(this));
}

void ViewSettings::SetActiveFilter(Filter* filter)
{
    m_activeFilter.SetValueImpl(filter != nullptr ? filter : GetDefaultFilter());
}

void ViewSettings::SetActiveFilterValue(Filter* const& filter)
{
    m_activeFilter.SetValueDirect(filter != nullptr ? filter : GetDefaultFilter());
}

void ViewSettings::SetActiveHighlight(Filter* filter)
{
    m_activeHighlight.SetValueImpl(filter);
}

void ViewSettings::ReplaceFiltersOf(const Settings& original, Filter& ownDefault)
{
    // Null and filters with another parent pass unchanged. The original's default maps to
    // ownDefault for both uses; otherwise applies only to its remaining filters, so a highlight on
    // the default is kept while one on another filter becomes null.
    const auto replacement = [&](Filter* filter, Filter* otherwise) {
        if (filter == nullptr || filter->parent() != &original) {
            return filter;
        }
        return filter == original.defaultFilter() ? &ownDefault : otherwise;
    };
    Filter* const active = replacement(activeFilter(), &ownDefault);
    Filter* const highlight = replacement(activeHighlight(), nullptr);
    // Nothing to replace: return before NotifyChange, so that no change is announced.
    if (active == activeFilter() && highlight == activeHighlight()) {
        return;
    }
    NotifyChange();
    m_activeFilter.SetValueDirect(active);
    m_activeHighlight.SetValueDirect(highlight);
    RestoreSubjects();
}

void ViewSettings::SetGraphicsObjectsValue(const GraphicsObjects& objects)
{
    m_graphicsObjects.SetValueDirect(objects);
    RebuildIndex();
}

void ViewSettings::RebuildIndex()
{
    m_entries.clear();
    m_imageCount = 0;
    m_locationCount = 0;
    m_shapeCount = 0;
    for (const domain::Object* entry : graphicsObjects()) {
        // A repeated entry is counted once, since insert reports false the second time. Null goes
        // into the set but not into the counts: null, one image and one shape give three entries,
        // image count 1 and shape count 1.
        if (m_entries.insert(entry).second) {
            CountEntry(entry, 1);
        }
    }
}

void ViewSettings::CountEntry(const domain::Object* entry, int step)
{
    // Null and maps cannot stop MoveUnder, so they are not counted. The kinds told apart here must
    // match those MoveUnder tests, or its early return would be wrong.
    if (entry == nullptr || entry->IsKindOf(Map::ClassId())) {
        return;
    }
    if (entry->IsKindOf(Image::ClassId())) {
        m_imageCount += step;
    } else if (entry->IsKindOf(domain::Location::ClassId())) {
        m_locationCount += step;
    } else {
        m_shapeCount += step;
    }
}

void ViewSettings::EmitOrderChanged()
{
    // Edits through MutableObjects go past the property's setter, so the signal is raised by hand.
    m_graphicsObjects.GetChangedSignal()();
}

bool ViewSettings::IsGraphicsObjectChild(const domain::Object& object) const
{
    return m_entries.contains(&object);
}

// Null is a valid argument and finds the view's own content: in null, A, B the result is 0 for
// null and 2 for B.
int ViewSettings::GetGraphicsObjectIndex(const domain::Object* object) const
{
    const GraphicsObjects& objects = graphicsObjects();
    const auto it = std::find(objects.begin(), objects.end(), object);
    return it == objects.end() ? -1 : boost::numeric_cast<int>(it - objects.begin());
}

void ViewSettings::AddGraphicsObject(domain::Object& object)
{
    NotifyChange();
    // The index answers what a search of the list would.
    if (m_entries.contains(&object)) {
        HL_THROW_MESSAGE("std::find(objects.begin(), objects.end(), &object) == objects.end()");
    }
    NotifyChange();
    MutableObjects().push_back(&object);
    m_entries.insert(&object);
    CountEntry(&object, 1);
    // Raised once list, set and counts agree, so a listener that asks this object sees the new
    // state.
    EmitOrderChanged();
    // Only the new entry joins the watched objects: following every entry
    // anew would cost the whole list per added entry.
    Watch(object);
}

void ViewSettings::RemoveGraphicsObject(domain::Object& object)
{
    NotifyChange();
    GraphicsObjects& objects = MutableObjects();
    if (!m_entries.contains(&object)) {
        HL_THROW_MESSAGE("std::find(objects.begin(), objects.end(), &object) != objects.end()");
    }
    NotifyChange();
    std::erase(objects, &object);
    m_entries.erase(&object);
    CountEntry(&object, -1);
    EmitOrderChanged();
    // An object that is also the focus or one of the filters stays watched, so that its end still
    // resets that reference. That test comes first because the erase would already drop the object
    // from the set.
    if (!IsWatchedOtherwise(object) && m_watched.erase(&object) > 0) {
        object.GetDestroyedSignal().Disconnect(*this);
    }
}

void ViewSettings::ForgetGraphicsObject(const domain::Object& object) noexcept
{
    // Erasing from the set doubles as the membership test, so a second call does nothing. Neither
    // NotifyChange nor the changed signal runs here.
    if (m_entries.erase(&object) == 0) {
        return;
    }
    std::erase(MutableObjects(), &object);
    CountEntry(&object, -1);
    if (!IsWatchedOtherwise(object) && m_watched.erase(&object) > 0) {
        object.GetDestroyedSignal().Disconnect(*this);
    }
}

// The argument to is the index the entry has afterwards, not a gap before it; the entries in
// between shift by one place.
void ViewSettings::MoveGraphicsObject(int from, int to)
{
    NotifyChange();
    GraphicsObjects& objects = MutableObjects();
    HL_ASSERT(from >= 0 && from < boost::numeric_cast<int>(objects.size()));
    HL_ASSERT(to >= 0 && to < boost::numeric_cast<int>(objects.size()));
    if (from == to) {
        return;
    }
    NotifyChange();
    const auto first = objects.begin();
    // With null, A, B, C: moving 1 to 3 rotates A past B and C and gives null, B, C, A; moving 3
    // to 1 gives null, C, A, B.
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    EmitOrderChanged();
}

// Accepts null, which moves the view's own content. The object must be listed, since an end
// iterator could not be swapped or rotated.
void ViewSettings::MoveEntry(const domain::Object* object, bool forward, bool all)
{
    NotifyChange();
    GraphicsObjects& objects = MutableObjects();
    const auto it = std::find(objects.begin(), objects.end(), object);
    HL_ASSERT(it != objects.end());
    // At the end it moves towards, the entry stays and nothing is emitted.
    if (forward ? it + 1 == objects.end() : it == objects.begin()) {
        return;
    }
    NotifyChange();
    // With null, A, B, C and the entry A: one place forward gives null, B, A, C and all the way
    // gives null, B, C, A. One place back swaps A with null, which puts it beneath the plan
    // content.
    if (!all) {
        std::iter_swap(it, forward ? it + 1 : it - 1);
    } else if (forward) {
        std::rotate(it, it + 1, objects.end());
    } else {
        std::rotate(objects.begin(), it, it + 1);
    }
    EmitOrderChanged();
}

void ViewSettings::BringForward(const domain::Object* object)
{
    MoveEntry(object, true, false);
}

void ViewSettings::BringToFront(const domain::Object* object)
{
    MoveEntry(object, true, true);
}

void ViewSettings::SendBackward(const domain::Object* object)
{
    MoveEntry(object, false, false);
}

void ViewSettings::SendToBack(const domain::Object* object)
{
    MoveEntry(object, false, true);
}

void ViewSettings::MoveUnder(const domain::Object& object, bool images, bool locations)
{
    const GraphicsObjects& objects = graphicsObjects();
    // Callers move what they have just appended: look from the end.
    const auto found = std::find(objects.rbegin(), objects.rend(), &object);
    // The distance from found to rend() is one more than the forward index: for the last of four
    // entries it is 4, which gives 3. An absent object gives -1 and fails the assertion.
    const int currentIndex = found == objects.rend() ? -1 : boost::numeric_cast<int>(objects.rend() - found) - 1;
    HL_ASSERT(currentIndex >= 0);
    // Without an entry that could stop the scan nothing moves; a long list
    // of locations in the map view then costs nothing per new entry.
    const bool isImage = object.IsKindOf(Image::ClassId());
    const bool isLocation = !isImage && object.IsKindOf(domain::Location::ClassId());
    const bool isMap = object.IsKindOf(Map::ClassId());
    // The object is in the counts itself and must not count as its own obstacle. A new image
    // beside one other image and no shapes gives 0 + (2 - 1) = 1 when images is set, and 0 when
    // neither flag is.
    const int stoppers = m_shapeCount - (!isMap && !isImage && !isLocation ? 1 : 0)
        + (images ? m_imageCount - (isImage ? 1 : 0) : 0) + (locations ? m_locationCount - (isLocation ? 1 : 0) : 0);
    if (stoppers <= 0) {
        return;
    }
    for (std::size_t index = 0; index < objects.size(); ++index) {
        const domain::Object* entry = objects[index];
        if (entry == nullptr || entry->IsKindOf(Map::ClassId())) {
            continue;
        }
        const bool entryIsImage = entry->IsKindOf(Image::ClassId());
        const bool entryIsLocation = entry->IsKindOf(domain::Location::ClassId());
        const bool stops = (entryIsImage && images) || (entryIsLocation && locations) || (!entryIsImage && !entryIsLocation);
        if (stops) {
            // Taking the stopper's index puts an object that comes from above right below it:
            // null, map, A, B, new becomes null, map, new, A, B.
            MoveGraphicsObject(currentIndex, boost::numeric_cast<int>(index));
            return;
        }
    }
}

bool ViewSettings::IsWatchedOtherwise(const domain::Object& object) const
{
    return &object == activeLocation() || &object == activeFilter() || &object == activeHighlight();
}

void ViewSettings::Watch(domain::Object& object)
{
    // A second connection would run OnWatchedDestroyed twice for one object, for example for a
    // listed location that is also the focus.
    if (!m_watched.insert(&object).second) {
        return;
    }
    domain::Object* watched = &object;
    object.GetDestroyedSignal().Connect(*this, [this, watched] { OnWatchedDestroyed(watched); });
}

void ViewSettings::OnWatchedDestroyed(domain::Object* object)
{
    // Both answers are fixed before the setters below change any reference.
    const bool listed = m_entries.contains(object) && !object->IsKindOf(GraphicsObject::ClassId());
    const bool highlight = object == activeHighlight();
    if (object == activeLocation()) {
        SetActiveLocation(nullptr);
    }
    if (object == activeFilter()) {
        SetActiveFilter(nullptr);
    }
    if (highlight) {
        SetActiveHighlight(nullptr);
    }
    // A drawing takes itself out of the order when it ends.
    if (listed && m_entries.contains(object)) {
        // Listing is tested again after the setters because RemoveGraphicsObject throws for an
        // object that is not in the list.
        RemoveGraphicsObject(*object);
    }
}

void ViewSettings::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    // Watch skips whatever is in this set, so old entries left here would keep their objects from
    // being connected again.
    m_watched.clear();
    for (domain::Object* entry : graphicsObjects()) {
        if (entry != nullptr) {
            Watch(*entry);
        }
    }
    for (domain::Object* reference : {activeLocation(), static_cast<domain::Object*>(activeFilter()),
             static_cast<domain::Object*>(activeHighlight())}) {
        if (reference != nullptr) {
            Watch(*reference);
        }
    }
}

void ViewSettings::CheckObject() const
{
    domain::Object::CheckObject();
    const GraphicsObjects& objects = graphicsObjects();
    HL_ASSERT(std::count(objects.begin(), objects.end(), nullptr) == 1);
    for (const domain::Object* entry : objects) {
        if (const auto* go = dynamic_cast<const GraphicsObject*>(entry)) {
            HL_ASSERT(go->parent() == this);
        }
    }
    // A set drops repeats, so equal sizes prove that no entry is listed twice, which the index
    // relies on.
    HL_ASSERT(graphicsObjects().size()
        == std::unordered_set<domain::Object*>(graphicsObjects().begin(), graphicsObjects().end()).size());
    HL_ASSERT(activeLocation());
    HL_ASSERT(activeFilter());
}

void ViewSettings::ManageState(serialization::Memento& memento)
{
    domain::Object::ManageState(memento);
    RebuildIndex();
    if (memento.GetOperation() == serialization::Memento::RESTORE) {
        // Restoring dropped every subscription of this object.
        m_watched.clear();
    }
    if (memento.GetOperation() != serialization::Memento::VALIDATE) {
        return;
    }
    // Validation fills in what CheckObject demands: the null entry, a focus and a filter.
    NotifyChange();
    GraphicsObjects& objects = MutableObjects();
    if (std::find(objects.begin(), objects.end(), nullptr) == objects.end()) {
        // Whatever was stored lies above the view's own content.
        objects.insert(objects.begin(), nullptr);
        RebuildIndex();
        EmitOrderChanged();
    }
    if (activeLocation() == nullptr) {
        SetActiveLocation(GetDefaultActiveLocation());
    }
    if (activeFilter() == nullptr) {
        SetActiveFilter(GetDefaultFilter());
    }
    // The number is compared with 2 only for an object of exactly this class; a derived class that
    // returns its own id from GetClassId is passed over.
    if (GetClassId() == ClassId() && memento.GetVersion() < 2) {
        HL_THROW(serialization::Exception(serialization::ExceptionCode::UnsupportedClassVersion));
    }
}

} // namespace hl::presentation
