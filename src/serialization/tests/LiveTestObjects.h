#pragma once

// Small persisted classes for the tests of live objects, history and
// transactions, and helpers around them.

#include "serialization/StateObject.h"
#include "serialization/StaticProperty.h"

#include <boost/uuid/uuid.hpp>

#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace hl::serialization::test {

// Registers the classes below once; every test that makes them calls it.
void RegisterLiveTestClasses();

boost::uuids::uuid MakeId(const char* text);

// A node of a tree: destroyed with its parent, referencing it.
class TestNode : public StateObject {
public:
    static boost::uuids::uuid ClassId();

    TestNode(StateManager& manager, const boost::uuids::uuid& objectId);
    explicit TestNode(StateManager& manager);
    TestNode(StateManager& manager, TestNode* parent);

    const char* GetClassName() const override { return "hl::serialization::test::TestNode"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override { return classId == ClassId(); }
    void Initialize() override;
    void RestoreSubjects() override;
    StateObjectSet GetReferencedObjects() const override;

    TestNode* GetParent() const { return m_parent.GetValueRef(); }
    void SetParent(TestNode* parent) { m_parent.SetValueImpl(parent); }

    // Refuses negative limits.
    void SetLimit(int limit);
    int GetDoubled() const { return m_value.GetValueRef() * 2; }
    std::string GetLabel() const { return "#" + m_name.GetValueRef(); }
    void SetLabel(const std::string& label);

    StaticValueProperty<int, "value"> m_value {this, 0};
    StaticValueProperty<std::string, "name"> m_name {this};
    StaticValueProperty<double, "weight"> m_weight {this, 0.0};
    StaticValueProperty<std::vector<int>, "numbers"> m_numbers {this};
    StaticValueProperty<TestNode*, "parent"> m_parent {this, nullptr};
    StaticValueProperty<int, "limit", DefaultGet, CustomSet<&TestNode::SetLimit>> m_limit {this, 0};
    StaticReadValueProperty<int, "counter"> m_counter {this, 7};
    StaticReadProxyProperty<int, "doubled", CustomGet<&TestNode::GetDoubled>> m_doubled {this};
    StaticProxyProperty<std::string, "label", CustomGet<&TestNode::GetLabel>, CustomSet<&TestNode::SetLabel>>
        m_label {this};

    // Derived state, set up by Initialize.
    int m_initializeCount = 0;
    // When set, Initialize fails: a restore that cannot complete.
    static bool s_failInitialize;
};

// A leaf without properties of its own.
class TestLeaf : public StateObject {
public:
    static boost::uuids::uuid ClassId();

    TestLeaf(StateManager& manager, const boost::uuids::uuid& objectId);
    explicit TestLeaf(StateManager& manager);

    const char* GetClassName() const override { return "hl::serialization::test::TestLeaf"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
};

// A leaf whose one rule is that its value is not negative.
class TestRuledLeaf : public StateObject {
public:
    static boost::uuids::uuid ClassId();

    TestRuledLeaf(StateManager& manager, const boost::uuids::uuid& objectId);
    explicit TestRuledLeaf(StateManager& manager);
    ~TestRuledLeaf() override { --s_alive; }

    const char* GetClassName() const override { return "hl::serialization::test::TestRuledLeaf"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    void CheckObject() const override;

    StaticValueProperty<int, "value"> m_value {this, 0};
    // How many leaves of this class exist in the process.
    static inline int s_alive = 0;
};

// A leaf that counts in its own stored state how often it was validated:
// every restore of it leaves it changed once more after the restore.
class TestValidatedLeaf : public StateObject {
public:
    static boost::uuids::uuid ClassId();

    TestValidatedLeaf(StateManager& manager, const boost::uuids::uuid& objectId);
    explicit TestValidatedLeaf(StateManager& manager);

    const char* GetClassName() const override { return "hl::serialization::test::TestValidatedLeaf"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    void ManageState(Memento& memento) override;

    StaticValueProperty<int, "value"> m_value {this, 0};
    StaticValueProperty<int, "validations"> m_validations {this, 0};
};

// A leaf that, when validated, destroys the object named by the id it holds
// as text (the id is no reference: validation orders nothing by it), if
// that object is still there. Counts its validations in the process.
class TestPruningLeaf : public StateObject {
public:
    static boost::uuids::uuid ClassId();

    TestPruningLeaf(StateManager& manager, const boost::uuids::uuid& objectId);

    const char* GetClassName() const override { return "hl::serialization::test::TestPruningLeaf"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    void ManageState(Memento& memento) override;

    StaticValueProperty<std::string, "prey"> m_prey {this};
    static inline int s_validations = 0;
};

// A leaf that, when restored, makes a node under the id it holds as text
// if none lives under it: an object a restore did not reach, which a later
// reference to that id finds.
class TestSpawningLeaf : public StateObject {
public:
    static boost::uuids::uuid ClassId();

    TestSpawningLeaf(StateManager& manager, const boost::uuids::uuid& objectId);

    const char* GetClassName() const override { return "hl::serialization::test::TestSpawningLeaf"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    void ManageState(Memento& memento) override;

    StaticValueProperty<std::string, "spawn"> m_spawn {this};
    StaticValueProperty<TestNode*, "next"> m_next {this, nullptr};
};

// Leaves gathered two ways: a set, stored by id, and a list in its order.
class TestGroup : public StateObject {
public:
    static boost::uuids::uuid ClassId();

    TestGroup(StateManager& manager, const boost::uuids::uuid& objectId);
    explicit TestGroup(StateManager& manager);

    const char* GetClassName() const override { return "hl::serialization::test::TestGroup"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }

    StaticValueProperty<int, "value"> m_value {this, 0};
    StaticValueProperty<std::unordered_set<TestLeaf*>, "members"> m_members {this};
    StaticValueProperty<std::list<TestLeaf*>, "order"> m_order {this};
    StaticValueProperty<std::string, "name"> m_name {this};
};

} // namespace hl::serialization::test
