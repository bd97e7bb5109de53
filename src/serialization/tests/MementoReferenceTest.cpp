#include "ExpectFailure.h"

#include "LiveTestObjects.h"
#include "MementoTestAccess.h"

#include "serialization/Exception.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/ObjectPrinter.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

// Live objects with known ids, and a stored object that refers to them.
class MementoReferenceTest : public ::testing::Test, protected MementoFixtureBase {
protected:
    void SetUp() override
    {
        RegisterLiveTestClasses();
        m_low = Create<TestNode>(m_manager, test::MakeId("00000000-0000-0000-0000-0000000000a1"));
        m_high = Create<TestNode>(m_manager, test::MakeId("f0000000-0000-0000-0000-0000000000a2"));
        m_leaf = Create<TestLeaf>(m_manager, test::MakeId("80000000-0000-0000-0000-0000000000a3"));
    }

    Memento Validating()
    {
        return MementoTestAccess::Make(m_snapshot, m_object, Memento::VALIDATE, &m_manager.GetObjectManager());
    }

    StateManager m_manager{boost::uuids::uuid{}, false};
    TestNode* m_low = nullptr;
    TestNode* m_high = nullptr;
    TestLeaf* m_leaf = nullptr;
};

} // namespace

TEST_F(MementoReferenceTest, UnorderedObjectsAreStoredNullFirstThenById)
{
    const std::unordered_set<const StateObject*> objects{m_high, nullptr, m_leaf, m_low};
    Storing().Set("objects", objects);
    EXPECT_EQ(Field("objects").GetSize(), 4u);
    EXPECT_TRUE(FieldValueAs<boost::uuids::uuid>("objects[0]").is_nil());
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("objects[1]"), m_low->GetObjectId());
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("objects[2]"), m_leaf->GetObjectId());
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("objects[3]"), m_high->GetObjectId());

    EXPECT_TRUE(LessByObjectId(nullptr, m_low));
    EXPECT_FALSE(LessByObjectId(m_low, nullptr));
    EXPECT_TRUE(LessByObjectId(m_low, m_high));
    EXPECT_FALSE(LessByObjectId(m_high, m_high));

    std::unordered_map<const TestNode*, double> weights{{m_high, 2.0}, {m_low, 1.0}};
    Storing().Set("weights", weights);
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("weights[0][0]"), m_low->GetObjectId());
    EXPECT_EQ(Validating().Get<decltype(weights)>("weights"), weights);
}

TEST_F(MementoReferenceTest, ReferencesResolveToTheirOwnClassOnly)
{
    Memento store = Storing();
    store.Set("node", m_low);
    store.Set("leaf", static_cast<const StateObject*>(m_leaf));
    store.Set("null", static_cast<TestNode*>(nullptr));
    store.Set("unknown", test::MakeId("11111111-0000-0000-0000-000000000000"));
    store.Set("leaves", std::vector<StateObject*>{m_leaf, m_high});

    const Memento memento = Validating();
    EXPECT_EQ(memento.Get<TestNode*>("node"), m_low);
    EXPECT_EQ(memento.Get<const TestLeaf*>("leaf"), m_leaf);
    EXPECT_EQ(memento.Get<StateObject*>("leaf"), m_leaf);

    TestNode* node = m_high;
    try {
        memento.Get("leaf", node);
        FAIL() << "a leaf was handed out as a node";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetCode(), ExceptionCode::InvalidFieldFormat);
    }
    EXPECT_EQ(node, m_high);
    std::vector<TestNode*> nodes;
    EXPECT_THROW(memento.Get("leaves", nodes), Exception);

    EXPECT_TRUE(memento.Get("null", node));
    EXPECT_EQ(node, nullptr);
    node = m_high;
    EXPECT_FALSE(memento.Get("unknown", node));
    EXPECT_EQ(node, nullptr);
}

TEST_F(MementoReferenceTest, ReferencesNeedAReadingMementoWithAnObjectManager)
{
    Memento store = Storing();
    store.Set("node", m_low);
    StateObject* object = nullptr;
    ExpectFailure([&] { store.RestoreField("node", object); }, "false");
    ExpectFailure([&] { Restoring().RestoreField("node", object); }, "m_objectManager");
}

TEST_F(MementoReferenceTest, PrinterShowsObjectsByTheirPrintedForm)
{
    std::ostringstream stream;
    ObjectPrinter(stream).Print(static_cast<const StateObject*>(m_low));
    std::ostringstream expected;
    expected << "<hl::serialization::StateObject at " << *m_low << ">\n";
    EXPECT_EQ(stream.str(), expected.str());
    EXPECT_NE(stream.str().find("00000000-0000-0000-0000-0000000000a1"), std::string::npos);
}
