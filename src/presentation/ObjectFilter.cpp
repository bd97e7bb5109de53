/*
 * Answers whether an object passes by looking first at a map of explicit picks and then at a
 * criterion held as a child object. Pick changes go through the property's Edit, which works on a
 * copy and records nothing when the result equals the stored map. RestoreSubjects ties each pick
 * to the destroyed signal of its object, since the map holds bare pointers. ManageState clears
 * null keys during validation.
 */
#include "presentation/ObjectFilter.h"

#include "presentation/Criterion.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <unordered_set>

namespace hl::presentation {

const boost::uuids::uuid& ObjectFilter::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("ea4aca43-dd85-57d9-80ac-1efc6eb661a2");
    return id;
}

ObjectFilter::ObjectFilter(domain::Object* parent)
    : domain::Object(parent)
{
}

ObjectFilter::ObjectFilter(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

ObjectFilter::ObjectFilter(const ObjectFilter& other)
    : domain::Object(other)
{
    // Takes the picks only. The criterion is a child object, not a property value, so Clone has to
    // attach a copy of it.
    m_cherries.SetValueDirect(other.cherries());
}

bool ObjectFilter::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* ObjectFilter::Clone() const
{
    auto* copy = serialization::Create<ObjectFilter>(*this);
    if (const Criterion* source = GetCriterion()) {
        // Parenting the cloned criterion to the copy is what makes the copy's GetCriterion find
        // it.
        source->Clone()->SetParent(copy);
    }
    return copy;
}

Criterion* ObjectFilter::GetCriterion() const
{
    for (domain::Object* child : children()) {
        // The class test also accepts classes derived from Criterion, and it is what makes the
        // static_cast below valid.
        if (child->IsKindOf(Criterion::ClassId())) {
            return static_cast<Criterion*>(child);
        }
    }
    return nullptr;
}

void ObjectFilter::SetCherry(const domain::Object& object, bool include)
{
    // Replaces an earlier pick of the same object; repeating the same pick leaves the map equal,
    // so no change is recorded.
    m_cherries.Edit([&](Cherries& cherries) { cherries[&object] = include; });
}

void ObjectFilter::RemoveCherry(const domain::Object& object)
{
    m_cherries.Edit([&](Cherries& cherries) { cherries.erase(&object); });
}

void ObjectFilter::SetCherries(const std::vector<const domain::Object*>& objects, std::optional<bool> include)
{
    // The whole loop runs inside one Edit, so a list of 1000 objects copies the map once and
    // records at most one change.
    m_cherries.Edit([&](Cherries& cherries) {
        for (const domain::Object* object : objects) {
            if (include) {
                cherries[object] = *include;
            } else {
                cherries.erase(object);
            }
        }
    });
}

void ObjectFilter::ClearCherries()
{
    m_cherries.Edit([](Cherries& cherries) { cherries.clear(); });
}

bool ObjectFilter::IsIncluded(const domain::Object& object) const
{
    const auto pick = cherries().find(&object);
    return pick != cherries().end() && pick->second;
}

bool ObjectFilter::IsExcluded(const domain::Object& object) const
{
    const auto pick = cherries().find(&object);
    return pick != cherries().end() && !pick->second;
}

bool ObjectFilter::IsPresent(const domain::Object& object) const
{
    // A pick settles the answer even when it is false, so an excluded object never reaches the
    // criterion.
    if (const auto pick = cherries().find(&object); pick != cherries().end()) {
        return pick->second;
    }
    const Criterion* rule = GetCriterion();
    return rule != nullptr && rule->IsPresent(object);
}

void ObjectFilter::CheckObject() const
{
    domain::Object::CheckObject();
    HL_ASSERT(!criterion() || criterion()->parent() == this);
}

void ObjectFilter::ManageState(serialization::Memento& memento)
{
    domain::Object::ManageState(memento);
    // Unresolved picks share the null key, so a single erase removes them. Without one, validation
    // records no change.
    if (memento.GetOperation() == serialization::Memento::VALIDATE && cherries().contains(nullptr)) {
        NotifyChange();
        Cherries kept = cherries();
        kept.erase(nullptr);
        m_cherries.SetValueDirect(std::move(kept));
    }
}

void ObjectFilter::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    for (const auto& [object, include] : cherries()) {
        // Null keys can still be here before validation has run, and they have no signal to
        // connect to.
        if (object == nullptr) {
            continue;
        }
        const domain::Object* picked = object;
        object->GetDestroyedSignal().Connect(*this, [this, picked] { RemoveCherry(*picked); });
    }
}

} // namespace hl::presentation
