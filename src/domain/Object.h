#pragma once

// The common base of every object of the plan: its place in the project tree
// (a parent and an ordered list of children), its running id within its
// class, its stored or automatic name, a comment, read-only views of its
// identity and times, and the tree operations.

#include "date/Date.h"
#include "domain/ChildNumbers.h"
#include "domain/Properties.h"
#include "domain/RollUpBatch.h"
#include "serialization/StateObject.h"
#include "serialization/StaticProperty.h"

#include <boost/uuid/uuid.hpp>

#include <initializer_list>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace hl::domain {

class Project;

class Object : public serialization::StateObject {
public:
    // A linked list, so that positions stay valid while siblings come and go.
    using Children = std::list<Object*>;

    static const boost::uuids::uuid& ClassId();

    // A new object appended to the parent's children; the parent must not be
    // null, it supplies the state manager. The running id is given when the
    // caller announces the object (NotifyCreated).
    explicit Object(Object* parent);
    // An object read from a file, or a root: no parent, in no list.
    Object(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // The copy Clone makes: same parent (appended last), the other's name as
    // shown, a fresh running id, no children.
    Object(const Object& other);
    // Leaves the parent's list and destroys the children, first one first.
    ~Object() override;

    const char* GetClassName() const override { return "hl::domain::Object"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    void ManageState(serialization::Memento& memento) override;
    // Takes the running id once the object is fully announced.
    void NotifyCreated() override;
    serialization::StateObjectSet GetDependentObjects() const override;
    // Values read by name, as editors and views read them, see the roll-ups
    // that open transactions gathered.
    void PrepareValueRead() const override { RollUpBatch::FlushPending(); }
    // Opening a file: refuses every reference that names no object and an
    // object without a parent (the project aside).
    void CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds) override;

    virtual Object* Clone() const;
    virtual bool IsPresent(const Object& other) const;
    virtual bool IsInvisible() const;
    virtual bool IsCloneable() const;
    // Moves a child directly before the position object, or to the end.
    virtual void MoveChild(Object& child, const Object* position);
    virtual bool IsDefault() const;
    // Appends the child to the list; does not set the child's parent.
    virtual void AddChild(Object& child);
    // Unlinks the child at the position; its parent stays as it was.
    virtual void RemoveChild(Children::iterator position);
    virtual bool CanRemoveChild(Children::const_iterator position) const;
    virtual void SetParent(Object* parent);
    // The stored name, or the automatic one while autoname is on.
    virtual std::string GetName() const;
    // An empty text switches automatic naming on, any other text off.
    virtual void SetName(const std::string& name);
    virtual bool IsVisible() const;
    virtual void SetAutoname(bool autoname);
    // Whether the children are numbered by childIndex.
    virtual bool ManageChildIndexes() const;

    Object* parent() const { return m_parent.GetValueRef(); }
    const Children& children() const { return m_children.GetValueRef(); }
    const std::string& name() const { return m_name.GetValueRef(); }
    int id() const { return m_id.GetValueRef(); }
    bool autoname() const { return m_autoname.GetValueRef(); }
    int childIndex() const { return m_childIndex; }
    const std::string& comment() const { return m_comment.GetValueRef(); }
    date::Date creationTime() const { return GetCreationTimeImpl(); }
    date::Date modificationTime() const { return GetModificationTimeImpl(); }

    // The project that owns the object; fails for an object outside a project.
    Project& GetProject() const;
    // The first project met from the start object up through the parents.
    static Project* FindProject(const Object* start);
    // No parent, or a parent without one: the project, and the fixed roots under it.
    bool IsRoot() const;
    bool IsSelfOrAncestorOf(const Object& other) const;
    // Direct children of exactly that class, in child order.
    std::vector<Object*> GetChildrenOfClass(const boost::uuids::uuid& classId) const;
    // The place of a child among the children of exactly that class, 1 for
    // the first; one more than their count for an object that is no child.
    int GetChildNumber(const Object& child, const boost::uuids::uuid& classId) const;

    // By class id, then running id, then object id.
    struct Less {
        bool operator()(const Object* a, const Object* b) const;
    };
    // By shown name in natural order ignoring case ("Task 2" before
    // "Task 10"), then as Less.
    struct NameLess {
        bool operator()(const Object* a, const Object* b) const;
    };

protected:
    // Opening a file: the dangling fields of the given names are taken (the
    // class repairs them when it validates) and logged; any other dangling
    // field, and a missing parent, refuse the file.
    void TakeRestoredReferences(
        const std::vector<std::string>& danglingFieldIds, std::initializer_list<std::string_view> repaired);
    // Refuses the file when a reference the object cannot do without is null.
    void RequireRestoredReference(const void* reference, const std::string& field) const;

    // For subclasses that keep their running id elsewhere in step.
    void SetIdDirect(int id) { m_id.SetValueDirect(id); }

private:
    date::Date GetCreationTimeImpl() const;
    date::Date GetModificationTimeImpl() const;
    boost::uuids::uuid GetUuid() const { return GetObjectId(); }
    int GetChildIndex() const { return m_childIndex; }
    // Whether the parent numbers this object by its place in its list.
    bool IsNumberedByPlace() const { return parent() != nullptr && parent()->ManageChildIndexes(); }
    // Numbers the children from that position to the end.
    void RenumberFrom(Children::iterator position);

    Children::iterator m_iterator;
    // The place in a numbering parent's list, kept up by every change of the
    // list: neither stored nor reported by the history, which has the list
    // (a change of an early child's place would report all later ones).
    // Another parent keeps the number as it came (-1 unless a file says else).
    int m_childIndex = -1;
    // Dropped by every change of the children's list.
    mutable ChildNumbers m_childNumbers;

    serialization::StaticValueProperty<Object*, "parent", serialization::DefaultGet,
        serialization::CustomSet<&Object::SetParent>>
        m_parent {this, nullptr};
    serialization::StaticReadValueProperty<Children, "children"> m_children {this};
    // Shows the automatic name, but compares and stores the stored one.
    GetterValueProperty<std::string, "name", &Object::GetName, serialization::CustomSet<&Object::SetName>,
        serialization::CustomEditable<&Object::IsVisible>>
        m_name {this};
    serialization::StaticReadValueProperty<int, "id"> m_id {this, 0};
    serialization::StaticValueProperty<bool, "autoname", serialization::DefaultGet,
        serialization::CustomSet<&Object::SetAutoname>, serialization::CustomEditable<&Object::IsVisible>>
        m_autoname {this, true};
    serialization::StaticReadProxyProperty<boost::uuids::uuid, "uuid", serialization::CustomGet<&Object::GetUuid>>
        m_uuid {this};
    serialization::StaticReadProxyProperty<date::Date, "creationTime",
        serialization::CustomGet<&Object::GetCreationTimeImpl>>
        m_creationTime {this};
    // Read by name and written to files; ManageState stores it.
    serialization::StaticReadProxyProperty<int, "childIndex", serialization::CustomGet<&Object::GetChildIndex>>
        m_childIndexProperty {this};
    serialization::StaticReadProxyProperty<bool, "isDefault", serialization::CustomGet<&Object::IsDefault>>
        m_isDefault {this};
    serialization::StaticReadProxyProperty<date::Date, "modificationTime",
        serialization::CustomGet<&Object::GetModificationTimeImpl>>
        m_modificationTime {this};
    serialization::StaticValueProperty<std::string, "comment"> m_comment {this};
};

} // namespace hl::domain
