#include "domain/Object.h"

#include "domain/Exception.h"
#include "domain/Project.h"
#include "domain/NextObjectId.h"
#include "serialization/ChildPlaces.h"
#include "serialization/Memento.h"
#include "serialization/Snapshot.h"
#include "serialization/SnapshotField.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"
#include "utils/Logging.h"
#include "utils/StringConversion.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <iterator>
#include <optional>

namespace hl::domain {

namespace {

// Refuses a file whose object tree is broken:
// "The file is damaged: <class> <id> <what>."
[[noreturn]] void ThrowDamagedTree(const Object& object, const std::string& what)
{
    HL_THROW_MESSAGE("The file is damaged: " + std::string(object.GetClassName()) + " "
        + serialization::FormatUuid(object.GetObjectId()) + " " + what + ".");
}

} // namespace

namespace {

// Compares the 16 bytes as unsigned values, the first one most significant.
int CompareUuids(const boost::uuids::uuid& a, const boost::uuids::uuid& b)
{
    const auto result = std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// The number a stored state gives the object: -1 for none (a file written
// before children were numbered), null for one numbered by its place (or
// not stored there).
std::optional<int> FindStoredNumber(const Object& object, const serialization::Snapshot& stored)
{
    const auto found = stored.GetObjects().find(object.GetObjectId());
    if (found == stored.GetObjects().end()) {
        return std::nullopt;
    }
    const serialization::SnapshotField* field = found->second.GetField(serialization::ChildNumberFieldId());
    if (!field) {
        return -1;
    }
    if (field->GetType() == serialization::SnapshotField::FT_NULL) {
        return std::nullopt;
    }
    // The restore read it as a number already.
    const std::string text = serialization::FieldValueToString(*field);
    int number = -1;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// The rule that a file's numbers break when they are not the places, as
// checking the object words it.
const std::string& PlaceRule()
{
    static const std::string rule = "!ManageChildIndexes() || (*it)->childIndex() == index";
    return rule;
}

serialization::StateManager& ManagerOf(Object* parent)
{
    if (parent == nullptr) {
        HL_THROW(Exception(ExceptionCode::IS_NULL));
    }
    return parent->GetStateManager();
}

} // namespace

const boost::uuids::uuid& Object::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("06c205e9-236a-4405-900a-2e32131e8b1a");
    return id;
}

Object::Object(Object* parent)
    : StateObject(ManagerOf(parent), NextObjectId::Take())
{
    SetParent(parent);
}

Object::Object(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : StateObject(manager, objectId)
{
}

Object::Object(const Object& other)
    : StateObject(other)
{
    m_name.SetValueDirect(other.GetName());
    m_autoname.SetValueDirect(other.autoname());
    if (Project* project = FindProject(&other)) {
        m_id.SetValueDirect(project->NextClassSequence(other));
    }
    m_comment.SetValueDirect(other.comment());
    if (other.parent() != nullptr) {
        SetParent(other.parent());
    }
}

Object::~Object()
{
    DisconnectAll();
    if (Object* owner = parent()) {
        owner->RemoveChild(m_iterator);
    }
    while (!children().empty()) {
        Object* child = children().front();
        try {
            child->Destroy();
        } catch (const std::exception& error) {
            // A destructor cannot pass the refusal on; the child leaves the tree.
            HL_LOG(error) << "Destroying " << *child << " with its parent failed: " << error.what();
            child->m_parent.SetValueDirect(nullptr);
            RemoveChild(child->m_iterator);
        }
    }
}

bool Object::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId();
}

serialization::StateObjectSet Object::GetDependentObjects() const
{
    serialization::StateObjectSet objects;
    if (parent() != nullptr) {
        objects.insert(parent());
    }
    return objects;
}

Object* Object::Clone() const
{
    return serialization::Create<Object>(*this);
}

bool Object::IsPresent(const Object&) const
{
    return false;
}

bool Object::IsInvisible() const
{
    return false;
}

bool Object::IsCloneable() const
{
    return true;
}

bool Object::IsDefault() const
{
    return false;
}

bool Object::CanRemoveChild(Children::const_iterator) const
{
    return true;
}

bool Object::IsVisible() const
{
    return !IsInvisible();
}

bool Object::ManageChildIndexes() const
{
    return false;
}

void Object::NotifyCreated()
{
    StateObject::NotifyCreated();
    if (id() == 0) {
        if (Project* project = FindProject(this)) {
            m_id.SetValueDirect(project->NextClassSequence(*this));
        }
    }
}

void Object::RenumberFrom(Children::iterator position)
{
    Children& list = const_cast<Children&>(children());
    if (position == list.end()) {
        return;
    }
    int number = position == list.begin() ? 0 : (*std::prev(position))->childIndex() + 1;
    // Every later sibling of an early task that goes or comes back: the
    // numbers follow the list, which alone is reported changed.
    for (auto it = position; it != list.end(); ++it) {
        (*it)->m_childIndex = number++;
    }
}

void Object::AddChild(Object& child)
{
    NotifyChange();
    m_childNumbers.Clear();
    Children& list = const_cast<Children&>(children());
    const int last = list.empty() ? -1 : list.back()->childIndex();
    child.m_iterator = list.insert(list.end(), &child);
    if (ManageChildIndexes()) {
        child.m_childIndex = last + 1;
    }
}

void Object::MoveChild(Object& child, const Object* position)
{
    HL_ASSERT(child.parent() == this);
    HL_ASSERT(!position || position->parent() == this);
    if (&child == position) {
        return;
    }
    if (children().size() == 1 && position == nullptr) {
        return;
    }
    HL_ASSERT(children().size() >= 2);
    NotifyChange();
    m_childNumbers.Clear();
    Children& list = const_cast<Children&>(children());
    const auto follower = std::next(child.m_iterator);
    const bool upward = position != nullptr && child.childIndex() >= position->childIndex();
    const auto target = position != nullptr ? position->m_iterator : list.end();
    if (follower != target) {
        list.splice(target, list, child.m_iterator);
    }
    if (ManageChildIndexes()) {
        RenumberFrom(upward ? child.m_iterator : follower);
    }
}

void Object::RemoveChild(Children::iterator position)
{
    Children& list = const_cast<Children&>(children());
    if (position == list.end()) {
        HL_THROW(Exception(ExceptionCode::INVALID_HIERARCHY));
    }
    NotifyChange();
    m_childNumbers.Clear();
    Object* child = *position;
    const auto follower = list.erase(position);
    child->m_iterator = list.end();
    if (ManageChildIndexes()) {
        RenumberFrom(follower);
    }
}

void Object::SetParent(Object* newParent)
{
    if (newParent == nullptr) {
        HL_THROW(Exception(ExceptionCode::IS_NULL));
    }
    Object* current = parent();
    if (newParent == current) {
        return;
    }
    for (const Object* p = newParent; p != nullptr; p = p->parent()) {
        if (p == this) {
            HL_THROW(Exception(ExceptionCode::INVALID_HIERARCHY));
        }
    }
    if (current != nullptr && !current->CanRemoveChild(m_iterator)) {
        HL_THROW(Exception(ExceptionCode::FIXED_PARENT));
    }
    NotifyChange();
    if (current != nullptr) {
        current->RemoveChild(m_iterator);
    }
    newParent->AddChild(*this);
    m_parent.SetValueDirect(newParent);
}

std::string Object::GetName() const
{
    if (!autoname()) {
        return name();
    }
    const Project* project = FindProject(this);
    if (project == nullptr || !project->GetAutonameFunction()) {
        return {};
    }
    return project->GetAutonameFunction()(const_cast<Object&>(*this));
}

void Object::SetName(const std::string& text)
{
    NotifyChange();
    m_autoname.SetValueDirect(text.empty());
    m_name.SetValueDirect(text);
}

void Object::SetAutoname(bool on)
{
    NotifyChange();
    if (!on && name().empty()) {
        m_name.SetValueDirect(GetName());
    }
    m_autoname.SetValueDirect(on);
}

date::Date Object::GetCreationTimeImpl() const
{
    return date::Date(GetCreationTime());
}

date::Date Object::GetModificationTimeImpl() const
{
    if (GetModificationTime().is_special()) {
        return GetCreationTimeImpl();
    }
    return date::Date(GetModificationTime());
}

Project& Object::GetProject() const
{
    Project* project = FindProject(this);
    if (project == nullptr) {
        HL_THROW_MESSAGE("object outside a project");
    }
    return *project;
}

Project* Object::FindProject(const Object* start)
{
    for (const Object* p = start; p != nullptr; p = p->parent()) {
        if (p->IsKindOf(Project::ClassId())) {
            return const_cast<Project*>(static_cast<const Project*>(p));
        }
    }
    return nullptr;
}

bool Object::IsRoot() const
{
    return parent() == nullptr || parent()->parent() == nullptr;
}

bool Object::IsSelfOrAncestorOf(const Object& other) const
{
    for (const Object* p = &other; p != nullptr; p = p->parent()) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

std::vector<Object*> Object::GetChildrenOfClass(const boost::uuids::uuid& classId) const
{
    std::vector<Object*> result;
    for (Object* child : children()) {
        if (child->GetClassId() == classId) {
            result.push_back(child);
        }
    }
    return result;
}

int Object::GetChildNumber(const Object& child, const boost::uuids::uuid& classId) const
{
    return m_childNumbers.Find(children(), child, classId);
}

void Object::ManageState(serialization::Memento& memento)
{
    StateObject::ManageState(memento);
    m_childNumbers.Clear();
    switch (memento.GetOperation()) {
    case serialization::Memento::RESTORE: {
        // A number stored for a child of a numbering parent (a file's) is
        // read as any number is, but the place counts, which that parent's
        // restore gives: the order in which the objects are restored must
        // not matter. The parent's validation checks the file's numbers.
        std::optional<int> number;
        const std::string& numberId = serialization::ChildNumberFieldId();
        if (!memento.IsUnchanged(numberId) && memento.Get(numberId, number) && number
            && !IsNumberedByPlace()) {
            m_childIndex = *number;
        }
        Children& list = const_cast<Children&>(children());
        const bool numbering = ManageChildIndexes();
        int place = 0;
        for (auto it = list.begin(); it != list.end(); ++it) {
            (*it)->m_iterator = it;
            if (numbering) {
                (*it)->m_childIndex = place++;
            }
        }
        break;
    }
    case serialization::Memento::VALIDATE: {
        // The tree as read: each child names this object as its parent.
        for (const Object* child : children()) {
            if (child->parent() != this) {
                ThrowDamagedTree(*child, "names another parent than the object listing it among its children");
            }
        }
        if (id() == 0 && IsVisible()) {
            if (Project* project = FindProject(this)) {
                NotifyChange();
                m_id.SetValueDirect(project->NextClassSequence(*this));
            }
        } else if (id() != 0 && IsInvisible()) {
            NotifyChange();
            m_id.SetValueDirect(0);
        }
        // Only a whole stored state (a file) numbers the children of a
        // numbering parent: those of a file written before children were
        // numbered are stored again, so that the file gets their places;
        // other numbers than the places refuse the file.
        const serialization::Snapshot& stored = memento.GetSnapshot();
        // A file's number that is the place reads as null (XmlInputArchive):
        // a child of another parent takes it from the place.
        if (stored.GetParent() == nullptr && parent() && !IsNumberedByPlace()) {
            std::optional<int> number;
            if (memento.Get(serialization::ChildNumberFieldId(), number) && !number) {
                // Looked for: a damaged file may name a parent that does not
                // list the object (checking it refuses the file).
                const Children& siblings = parent()->children();
                const auto found = std::find(siblings.begin(), siblings.end(), this);
                if (found != siblings.end()) {
                    m_childIndex = static_cast<int>(std::distance(siblings.begin(), found));
                }
            }
        }
        if (ManageChildIndexes() && !children().empty() && stored.GetParent() == nullptr) {
            if (FindStoredNumber(*children().front(), stored) == -1) {
                for (Object* child : children()) {
                    child->NotifyChange();
                }
            } else {
                int place = 0;
                for (const Object* child : children()) {
                    const std::optional<int> number = FindStoredNumber(*child, stored);
                    if (number && *number != place) {
                        serialization::ThrowBrokenRule(*this, PlaceRule());
                    }
                    ++place;
                }
            }
        }
        break;
    }
    case serialization::Memento::STORE:
        // Null for a child numbered by its place: what the history stores
        // of it stays the same while earlier siblings come and go. A file
        // gets the place (XmlOutputArchive).
        if (IsNumberedByPlace()) {
            memento.Set(serialization::ChildNumberFieldId(), std::optional<int>());
        } else {
            memento.Set(serialization::ChildNumberFieldId(), m_childIndex);
        }
        break;
    case serialization::Memento::CLEAR: break;
    }
}

void Object::CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds)
{
    TakeRestoredReferences(danglingFieldIds, {});
}

void Object::TakeRestoredReferences(
    const std::vector<std::string>& danglingFieldIds, std::initializer_list<std::string_view> repaired)
{
    // The plan's own classes refuse what they cannot repair; the objects of
    // views and settings drop references to objects that are gone, as they
    // always did.
    static constexpr std::string_view planClassPrefix = "hl::domain::";
    const bool planClass = std::string_view(GetClassName()).starts_with(planClassPrefix);
    for (const std::string& fieldId : danglingFieldIds) {
        const std::string field = serialization::GetContainerFieldId(fieldId);
        if (planClass && std::find(repaired.begin(), repaired.end(), field) == repaired.end()) {
            serialization::ThrowDamagedReference(*this, field);
        }
        HL_LOG(warning) << GetClassName() << " " << serialization::FormatUuid(GetObjectId()) << ": field " << field
                        << " names no object; taken as a missing " << field;
    }
    if (!IsKindOf(Project::ClassId())) {
        RequireRestoredReference(parent(), "parent");
    }
}

void Object::RequireRestoredReference(const void* reference, const std::string& field) const
{
    if (reference == nullptr) {
        serialization::ThrowDamagedReference(*this, field);
    }
}

void Object::CheckObject() const
{
    StateObject::CheckObject();
    if (IsKindOf(Project::ClassId())) {
        HL_ASSERT(!parent());
    } else {
        HL_ASSERT(parent());
        // A walk of the parent's list for each child would make checking all
        // children of a long list quadratic: such a list answers from its
        // child numbers, built once. The parent is never its own child, so it
        // gets the number of a child that is not listed.
        const Children& siblings = parent()->children();
        constexpr std::size_t shortList = 32;
        const bool listedByNumber = siblings.size() > shortList
            && parent()->m_childNumbers.Find(siblings, *this, GetClassId())
                != parent()->m_childNumbers.Find(siblings, *parent(), GetClassId());
        if (!listedByNumber) {
            HL_ASSERT(std::find(parent()->children().begin(), parent()->children().end(), this)
                != parent()->children().end());
        }
    }
    int index = 0;
    for (auto it = children().begin(); it != children().end(); ++it, ++index) {
        HL_ASSERT((*it)->parent() == this);
        HL_ASSERT(it == (*it)->m_iterator);
        HL_ASSERT(!ManageChildIndexes() || (*it)->childIndex() == index);
    }
    HL_ASSERT(id() > 0 || IsInvisible());
    HL_ASSERT(creationTime().IsValid());
    HL_ASSERT(modificationTime().IsValid() && modificationTime() >= creationTime());
}

bool Object::Less::operator()(const Object* a, const Object* b) const
{
    HL_ASSERT(a && b);
    if (a == b) {
        return false;
    }
    if (const int byClass = CompareUuids(a->GetClassId(), b->GetClassId()); byClass != 0) {
        return byClass < 0;
    }
    if (a->id() != b->id()) {
        return a->id() < b->id();
    }
    return CompareUuids(a->GetObjectId(), b->GetObjectId()) < 0;
}

bool Object::NameLess::operator()(const Object* a, const Object* b) const
{
    HL_ASSERT(a && b);
    if (a == b) {
        return false;
    }
    const int byName = utils::NaturalCompare(a->GetName(), b->GetName(), true);
    if (byName != 0) {
        return byName < 0;
    }
    return Less()(a, b);
}

} // namespace hl::domain
