#include "LiveTestObjects.h"

#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <boost/core/null_deleter.hpp>
#include <boost/uuid/random_generator.hpp>

#include <mutex>
#include <stdexcept>

namespace hl::serialization::test {

bool TestNode::s_failInitialize = false;

void RegisterLiveTestClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ObjectFactory& factory = ObjectFactory::GetInstance();
        factory.Register<TestNode>(TestNode::ClassId());
        factory.Register<TestLeaf>(TestLeaf::ClassId());
        factory.Register<TestRuledLeaf>(TestRuledLeaf::ClassId());
        factory.Register<TestValidatedLeaf>(TestValidatedLeaf::ClassId());
        factory.Register<TestGroup>(TestGroup::ClassId());
        factory.Register<TestPruningLeaf>(TestPruningLeaf::ClassId());
        factory.Register<TestSpawningLeaf>(TestSpawningLeaf::ClassId());
    });
}

boost::uuids::uuid MakeId(const char* text)
{
    return ParseUuid(text);
}

boost::uuids::uuid TestNode::ClassId()
{
    return MakeId("5d1c7e0a-0c4b-4f5e-9a41-2f1b6d0e7c11");
}

TestNode::TestNode(StateManager& manager, const boost::uuids::uuid& objectId)
    : StateObject(manager, objectId)
{
}

TestNode::TestNode(StateManager& manager)
    : StateObject(manager, boost::uuids::random_generator()())
{
}

TestNode::TestNode(StateManager& manager, TestNode* parent)
    : StateObject(manager, boost::uuids::random_generator()())
    , m_parent(this, parent)
{
}

void TestNode::Initialize()
{
    if (s_failInitialize) {
        throw std::runtime_error("Initialize failed");
    }
    ++m_initializeCount;
}

void TestNode::RestoreSubjects()
{
    StateObject::RestoreSubjects();
    if (TestNode* parent = GetParent()) {
        WhenDestroyedDestroy(*parent);
    }
}

StateObjectSet TestNode::GetReferencedObjects() const
{
    if (const TestNode* parent = GetParent()) {
        return {parent};
    }
    return {};
}

void TestNode::SetLimit(int limit)
{
    if (limit < 0) {
        throw std::invalid_argument("negative limit");
    }
    m_limit.SetValueDirect(limit);
}

void TestNode::SetLabel(const std::string& label)
{
    m_name.SetValueImpl(label.substr(label.rfind('#') == 0 ? 1 : 0));
}

boost::uuids::uuid TestLeaf::ClassId()
{
    return MakeId("8a3f2b64-71d9-4c03-b5e8-93a0c4d6f212");
}

TestLeaf::TestLeaf(StateManager& manager, const boost::uuids::uuid& objectId)
    : StateObject(manager, objectId)
{
}

TestLeaf::TestLeaf(StateManager& manager)
    : StateObject(manager, boost::uuids::random_generator()())
{
}

boost::uuids::uuid TestRuledLeaf::ClassId()
{
    return MakeId("5d0c7e1a-29b4-4f6e-9a31-c2e8b7d40a5f");
}

TestRuledLeaf::TestRuledLeaf(StateManager& manager, const boost::uuids::uuid& objectId)
    : StateObject(manager, objectId)
{
    ++s_alive;
}

TestRuledLeaf::TestRuledLeaf(StateManager& manager)
    : StateObject(manager, boost::uuids::random_generator()())
{
    ++s_alive;
}

void TestRuledLeaf::CheckObject() const
{
    StateObject::CheckObject();
    HL_ASSERT(m_value.GetValueRef() >= 0);
}

boost::uuids::uuid TestValidatedLeaf::ClassId()
{
    return MakeId("8a1f3c52-6e0d-4b97-b2c4-1d5e9f07a683");
}

TestValidatedLeaf::TestValidatedLeaf(StateManager& manager, const boost::uuids::uuid& objectId)
    : StateObject(manager, objectId)
{
}

TestValidatedLeaf::TestValidatedLeaf(StateManager& manager)
    : StateObject(manager, boost::uuids::random_generator()())
{
}

void TestValidatedLeaf::ManageState(Memento& memento)
{
    StateObject::ManageState(memento);
    if (memento.GetOperation() == Memento::VALIDATE) {
        m_validations.SetValueImpl(m_validations.GetValueRef() + 1);
    }
}

boost::uuids::uuid TestPruningLeaf::ClassId()
{
    return MakeId("6b2d9e14-3a7c-4f08-9d51-c7e2a0f48b36");
}

TestPruningLeaf::TestPruningLeaf(StateManager& manager, const boost::uuids::uuid& objectId)
    : StateObject(manager, objectId)
{
}

void TestPruningLeaf::ManageState(Memento& memento)
{
    StateObject::ManageState(memento);
    if (memento.GetOperation() == Memento::VALIDATE) {
        ++s_validations;
        const std::string& prey = m_prey.GetValueRef();
        if (StateObject* object = GetStateManager().GetObjectManager().GetObject(ParseUuid(prey))) {
            object->Destroy();
        }
    }
}

boost::uuids::uuid TestSpawningLeaf::ClassId()
{
    return MakeId("d47a0e93-5c1b-4e26-8f3d-2b9c6a1e05f7");
}

TestSpawningLeaf::TestSpawningLeaf(StateManager& manager, const boost::uuids::uuid& objectId)
    : StateObject(manager, objectId)
{
}

void TestSpawningLeaf::ManageState(Memento& memento)
{
    StateObject::ManageState(memento);
    if (memento.GetOperation() == Memento::RESTORE) {
        const boost::uuids::uuid id = ParseUuid(m_spawn.GetValueRef());
        if (GetStateManager().GetObjectManager().GetObject(id) == nullptr) {
            Create<TestNode>(GetStateManager(), id);
        }
    }
}

boost::uuids::uuid TestGroup::ClassId()
{
    return MakeId("3c9e5a71-8d2f-4b60-a1e7-64f0b9c2d853");
}

TestGroup::TestGroup(StateManager& manager, const boost::uuids::uuid& objectId)
    : StateObject(manager, objectId)
{
}

TestGroup::TestGroup(StateManager& manager)
    : StateObject(manager, boost::uuids::random_generator()())
{
}

} // namespace hl::serialization::test
