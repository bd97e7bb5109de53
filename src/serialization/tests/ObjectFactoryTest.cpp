#include "LiveTestObjects.h"
#include "LogCapture.h"

#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/PropertyInfo.h"
#include "serialization/PropertyTableSizeHint.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"

#include <boost/uuid/random_generator.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

class ObjectFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterLiveTestClasses(); }

    ObjectFactory& m_factory = ObjectFactory::GetInstance();
};

// Registered by the test itself, so that its prototype is made while the log
// is captured.
class LateClass : public StateObject {
public:
    static boost::uuids::uuid ClassId() { return MakeId("f0e1d2c3-b4a5-4697-8899-aabbccddeeff"); }
    LateClass(StateManager& manager, const boost::uuids::uuid& objectId)
        : StateObject(manager, objectId)
    {
    }
    const char* GetClassName() const override { return "LateClass"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 3; }
};

class Nameless : public StateObject {
public:
    using StateObject::StateObject;
    const char* GetClassName() const override { return m_name; }
    boost::uuids::uuid GetClassId() const override { return MakeId("11111111-2222-4333-8444-777777777777"); }
    int GetClassVersion() const override { return 1; }
    static inline const char* m_name = nullptr;
};

class Unregistered : public StateObject {
public:
    using StateObject::StateObject;
    const char* GetClassName() const override { return "Unregistered"; }
    boost::uuids::uuid GetClassId() const override { return MakeId("11111111-2222-4333-8444-555555555555"); }
    int GetClassVersion() const override { return 1; }
};

class PointsAtUnregistered : public StateObject {
public:
    using StateObject::StateObject;
    const char* GetClassName() const override { return "PointsAtUnregistered"; }
    boost::uuids::uuid GetClassId() const override { return MakeId("11111111-2222-4333-8444-666666666666"); }
    int GetClassVersion() const override { return 1; }
    StaticValueProperty<Unregistered*, "other"> m_other {this, nullptr};
};

} // namespace

TEST_F(ObjectFactoryTest, RegisteringAClassIdTwiceFailsAndKeepsTheFirst)
{
    try {
        m_factory.Register<TestLeaf>(TestNode::ClassId());
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "class id already registered: " + FormatUuid(TestNode::ClassId()));
    }
    EXPECT_STREQ(m_factory.GetClassName(TestNode::ClassId()), "hl::serialization::test::TestNode");
    EXPECT_EQ(m_factory.GetClassIdOf<TestNode>(), TestNode::ClassId());
    EXPECT_EQ(m_factory.GetClassIdOf<const TestLeaf>(), TestLeaf::ClassId());
    EXPECT_TRUE(m_factory.GetClassIdOf<Unregistered>().is_nil());
}

TEST_F(ObjectFactoryTest, ClassWithoutANameIsRefused)
{
    // Its objects could be made but never saved.
    const boost::uuids::uuid classId = MakeId("11111111-2222-4333-8444-777777777777");
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        Nameless::m_name = name;
        try {
            m_factory.Register<Nameless>(classId);
            FAIL() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "class without a name: " + FormatUuid(classId));
        }
        EXPECT_FALSE(m_factory.IsRegistered(classId));
        EXPECT_TRUE(m_factory.GetClassIdOf<Nameless>().is_nil());
    }
}

TEST_F(ObjectFactoryTest, PrototypeIsCreatedQuietlyOutsideAnyDocument)
{
    StateManager document(boost::uuids::uuid {}, true);
    {
        LogCapture log;
        m_factory.Register<LateClass>(LateClass::ClassId());
        EXPECT_EQ(log.GetText().find("Create"), std::string::npos);
    }
    StateObject* prototype = m_factory.GetPrototype(LateClass::ClassId());
    ASSERT_NE(prototype, nullptr);
    EXPECT_TRUE(prototype->IsCreated());
    EXPECT_EQ(prototype->GetClassId(), LateClass::ClassId());
    EXPECT_EQ(&prototype->GetStateManager().GetObjectManager(), &prototype->GetStateManager().GetObjectManager());
    EXPECT_NE(&prototype->GetStateManager(), &document);
    EXPECT_EQ(m_factory.GetClassVersion(LateClass::ClassId()), 3);
    EXPECT_EQ(m_factory.GetPrototype(MakeId("00000000-0000-4000-8000-00000000dead")), nullptr);
}

TEST_F(ObjectFactoryTest, EveryRegisteredClassCanBeCreatedByItsClassId)
{
    const auto classIds = m_factory.GetClassIds();
    EXPECT_NE(std::find(classIds.begin(), classIds.end(), TestNode::ClassId()), classIds.end());
    EXPECT_NE(std::find(classIds.begin(), classIds.end(), TestLeaf::ClassId()), classIds.end());
    StateManager document(boost::uuids::uuid {}, false);
    for (const auto& classId : classIds) {
        const auto objectId = boost::uuids::random_generator()();
        StateObject* object = document.GetObjectManager().CreateObject(classId, objectId);
        ASSERT_NE(object, nullptr) << FormatUuid(classId);
        EXPECT_EQ(object->GetClassId(), classId);
        EXPECT_EQ(document.GetObjectManager().GetObject(objectId), object);
        EXPECT_STREQ(object->GetClassName(), m_factory.GetClassName(classId));
    }
}

TEST_F(ObjectFactoryTest, CreateInstanceOfAnUnknownClass)
{
    StateManager document(boost::uuids::uuid {}, false);
    const auto unknown = MakeId("00000000-0000-4000-8000-00000000beef");
    EXPECT_EQ(m_factory.CreateInstance(document, unknown, boost::uuids::random_generator()()), nullptr);
    EXPECT_TRUE(document.GetObjectManager().GetObjects().empty());
    EXPECT_FALSE(m_factory.IsRegistered(unknown));
    EXPECT_THROW(
        {
            try {
                m_factory.GetClassName(unknown);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "unknown class id");
                throw;
            }
        },
        std::runtime_error);

    // Not yet created: printed without its class name.
    StateObject* object = m_factory.CreateInstance(document, TestLeaf::ClassId(), MakeId("00000000-0000-4000-8000-0000000000c3"));
    std::ostringstream text;
    text << *object;
    EXPECT_EQ(text.str(), "<StateObject 00000000-0000-4000-8000-0000000000c3>");
}

TEST_F(ObjectFactoryTest, ObjectsMadeByClassIdListTheirPropertiesWithoutGrowingAndLeaveNoHintBehind)
{
    StateManager document(boost::uuids::uuid {}, false);
    StateObject* object
        = m_factory.CreateInstance(document, TestNode::ClassId(), MakeId("00000000-0000-4000-8000-0000000000c4"));
    const auto& properties = object->GetProperties().GetList();
    EXPECT_EQ(properties.size(), m_factory.GetPrototype(TestNode::ClassId())->GetProperties().size());
    EXPECT_EQ(properties.capacity(), properties.size());
    // The hint served that one table; nothing made afterwards on this thread sees it.
    EXPECT_EQ(PropertyTableSizeHint::Take(), 0u);

    {
        const PropertyTableSizeHint outer(5);
        {
            const PropertyTableSizeHint inner(7);
            EXPECT_EQ(PropertyTableSizeHint::Take(), 7u);
            EXPECT_EQ(PropertyTableSizeHint::Take(), 0u);
        }
        EXPECT_EQ(PropertyTableSizeHint::Take(), 5u);
    }
    EXPECT_EQ(PropertyTableSizeHint::Take(), 0u);
}

TEST_F(ObjectFactoryTest, RenewObjectIdsGivesEveryObjectANewId)
{
    StateManager document(boost::uuids::uuid {}, false);
    TestNode* node = Create<TestNode>(document);
    TestLeaf* leaf = Create<TestLeaf>(document);
    const auto nodeId = node->GetObjectId();
    const auto leafId = leaf->GetObjectId();
    document.GetObjectManager().RenewObjectIds();
    EXPECT_EQ(document.GetObjectManager().GetObject(nodeId), nullptr);
    EXPECT_EQ(document.GetObjectManager().GetObject(leafId), nullptr);
    EXPECT_EQ(document.GetObjectManager().GetObject(node->GetObjectId()), node);
    EXPECT_EQ(document.GetObjectManager().GetObject(leaf->GetObjectId()), leaf);
    EXPECT_NO_THROW(document.GetObjectManager().CheckObjects());
}

TEST_F(ObjectFactoryTest, PropertyInfos)
{
    const auto own = GetPropertyInfos(TestNode::ClassId(), nullptr, 1);
    std::vector<std::string> names;
    for (const auto& info : own) {
        names.push_back(info.name);
    }
    EXPECT_EQ(names, (std::vector<std::string> {"counter", "doubled", "label", "limit", "name", "numbers", "parent", "value", "weight"}));

    // TestNode refers to its own class: no depth may recurse without end.
    for (const int depth : {0, -1}) {
        EXPECT_TRUE(GetPropertyInfos(TestNode::ClassId(), nullptr, depth).empty()) << depth;
    }

    const auto deep = GetPropertyInfos(TestNode::ClassId(), nullptr, 2);
    EXPECT_TRUE(std::is_sorted(deep.begin(), deep.end(), [](const auto& a, const auto& b) { return a.name < b.name; }));
    EXPECT_EQ(std::adjacent_find(deep.begin(), deep.end(), [](const auto& a, const auto& b) { return a.name == b.name; }),
        deep.end());
    EXPECT_NE(std::find_if(deep.begin(), deep.end(), [](const auto& info) { return info.name == "parent.weight"; }),
        deep.end());
    EXPECT_EQ(std::find_if(deep.begin(), deep.end(), [](const auto& info) { return info.name == "parent.parent.weight"; }),
        deep.end());

    const auto parent = GetPropertyInfo(TestNode::ClassId(), "parent.counter", nullptr);
    ASSERT_TRUE(parent.has_value());
    EXPECT_TRUE(parent->isReadOnly);
    EXPECT_EQ(*parent->type, typeid(int));
    EXPECT_EQ(GetPropertyInfo(TestNode::ClassId(), "value.x", nullptr), std::nullopt);
    EXPECT_EQ(GetPropertyInfo(MakeId("00000000-0000-4000-8000-00000000beef"), "value", nullptr), std::nullopt);

    // Dynamic properties come from the document's objects.
    StateManager document(boost::uuids::uuid {}, false);
    TestLeaf* leaf = Create<TestLeaf>(document);
    leaf->SetDynamicProperty("custom/note", std::string("n"));
    EXPECT_EQ(GetPropertyInfo(TestLeaf::ClassId(), "custom/note", nullptr), std::nullopt);
    const auto note = GetPropertyInfo(TestLeaf::ClassId(), "custom/note", &document);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(*note->type, typeid(std::string));
    EXPECT_EQ(GetPropertyInfos(TestLeaf::ClassId(), &document, 1).size(), 1u);
}

TEST_F(ObjectFactoryTest, PointerToAnUnregisteredClassHasANilClassId)
{
    StateManager document(boost::uuids::uuid {}, false);
    auto object = std::make_unique<PointsAtUnregistered>(document, boost::uuids::random_generator()());
    EXPECT_TRUE(object->m_other.GetClassId().is_nil());
}
