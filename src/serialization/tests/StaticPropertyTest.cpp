/*
 * Drives the properties of a live TestNode through their untyped interface, where a value arrives
 * as std::any, and compares the outcome with the typed value, the change signal, the log and the
 * history. The fixture creates and commits one node before each test, so whatever is pending
 * afterwards comes from that test. Storing and restoring are tried on snapshots built by hand,
 * apart from the history. The last two tests need no fixture: they check property names and paths
 * as plain text.
 */
#include "LiveTestObjects.h"
#include "LogCapture.h"

#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

class StaticPropertyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterLiveTestClasses();
        m_node = Create<TestNode>(m_manager);
        m_node->m_value.GetChangedSignal().Connect(m_observer, [this] { ++m_signals; });
        // Takes the creation of the node into the history; without it IsChangesPending would
        // already be true before a test made its first edit.
        m_history.Commit("create");
    }

    StateManager m_manager {boost::uuids::uuid {}, true};
    // Bound to a reference that m_manager hands out, so it has to stay declared after m_manager.
    HistoryManager& m_history = m_manager.GetHistoryManager();
    TestNode* m_node = nullptr;
    hl::signals::Observer m_observer;
    int m_signals = 0;
};

} // namespace

TEST_F(StaticPropertyTest, SettingTheCurrentValueLeavesNoTrace)
{
    LogCapture log;
    // The node starts at 0, so true here means that the type was accepted, not that anything
    // changed.
    EXPECT_TRUE(m_node->m_value.SetValue(std::any(0)));
    EXPECT_FALSE(m_history.IsChangesPending());
    EXPECT_EQ(m_signals, 0);
    EXPECT_EQ(log.GetText(), "");
    EXPECT_TRUE(m_history.Commit("nothing").created.empty());
    EXPECT_TRUE(m_history.GetHead().GetChildren().empty());
}

TEST_F(StaticPropertyTest, SettingANewValueNotifiesLogsAndSignals)
{
    LogCapture log;
    EXPECT_TRUE(m_node->m_value.SetValue(std::any(4)));
    EXPECT_TRUE(m_history.IsChangesPending());
    EXPECT_EQ(m_signals, 1);
    // The node is streamed into the expected text as well, so the test does not depend on how a
    // node is printed.
    std::ostringstream expected;
    expected << *m_node << ": value = 4\n";
    EXPECT_EQ(log.GetText(), expected.str());
}

TEST_F(StaticPropertyTest, TypedDispatchTakesOnlyTheDeclaredType)
{
    struct Case {
        std::any value;
        bool taken;
        int result;
    };
    // Nothing is converted: 2.0 and 2u are refused although both would fit an int. An optional is
    // unwrapped when it holds an int and refused when empty.
    const Case cases[] = {
        {std::any(2.0), false, 0},
        {std::any(std::string("2")), false, 0},
        {std::any(), false, 0},
        {std::any(std::optional<int>()), false, 0},
        {std::any(2u), false, 0},
        {std::any(std::optional<int>(7)), true, 7},
        {std::any(9), true, 9},
    };
    for (const Case& c : cases) {
        // Back to 0 before each case, so a refused value must leave 0 and cannot pass on what an
        // earlier case stored, such as the 7 before the 9.
        m_node->m_value.SetValueDirect(0);
        EXPECT_EQ(m_node->m_value.SetValue(c.value), c.taken) << c.value.type().name();
        EXPECT_EQ(m_node->m_value.GetValueRef(), c.result) << c.value.type().name();
    }
}

TEST_F(StaticPropertyTest, ReadOnlyKinds)
{
    // The two members differ in type, and the braced list needs one common type, hence the casts
    // to the base.
    for (Property* property : {static_cast<Property*>(&m_node->m_counter), static_cast<Property*>(&m_node->m_doubled)}) {
        EXPECT_FALSE(property->SetValue(std::any(3))) << property->GetName();
        EXPECT_FALSE(property->IsEditable());
        EXPECT_TRUE(property->IsReadOnly());
        EXPECT_FALSE(property->IsDynamic());
    }
    EXPECT_FALSE(m_history.IsChangesPending());
    EXPECT_EQ(m_node->m_counter.GetValueRef(), 7);
    // The doubled value is worked out from m_value when read: 21 gives 42.
    m_node->m_value.SetValueImpl(21);
    EXPECT_EQ(std::any_cast<int>(m_node->m_doubled.GetValue()), 42);

    // A read value property is stored and restored, a proxy is skipped.
    Snapshot stored(Snapshot::Tag {}, "stored", nullptr, 1);
    stored.StoreObject(*m_node);
    const SnapshotObject& object = stored.GetObject(m_node->GetObjectId());
    EXPECT_NE(object.GetField("counter"), nullptr);
    EXPECT_EQ(object.GetField("doubled"), nullptr);
    EXPECT_EQ(object.GetField("label"), nullptr);
}

TEST_F(StaticPropertyTest, ProxyWritesThroughTheOwner)
{
    m_node->m_name.SetValueImpl("a");
    EXPECT_EQ(std::any_cast<std::string>(m_node->m_label.GetValue()), "#a");
    // The setter takes the mark off again: "#b" arrives in m_name as "b", the reverse of "a" being
    // read as "#a".
    EXPECT_TRUE(m_node->m_label.SetValue(std::any(std::string("#b"))));
    EXPECT_EQ(m_node->m_name.GetValueRef(), "b");
    EXPECT_TRUE(m_node->m_label.IsEditable());
    EXPECT_FALSE(m_node->m_label.IsReadOnly());
}

TEST_F(StaticPropertyTest, RefusingSetterLeavesTheValue)
{
    EXPECT_TRUE(m_node->m_limit.SetValue(std::any(3)));
    EXPECT_EQ(m_node->m_limit.GetValueRef(), 3);
    // Commits the 3, so the last commit compares with a state that already holds it and only the
    // refused -1 could show as a change.
    m_history.Commit("limit");
    EXPECT_THROW(m_node->m_limit.SetValue(std::any(-1)), std::invalid_argument);
    EXPECT_EQ(m_node->m_limit.GetValueRef(), 3);
    // Reported changed, but the commit finds nothing changed.
    EXPECT_TRUE(m_history.IsChangesPending());
    EXPECT_TRUE(m_history.Commit("refused").changed.empty());
}

TEST_F(StaticPropertyTest, PointerPropertiesHandOutStateObjects)
{
    TestNode* child = Create<TestNode>(m_manager, m_node);
    const std::any value = child->m_parent.GetValue();
    // An assertion that ends the test, because the any_cast below throws on another type. The
    // value is handed out as the base pointer, while GetType still names TestNode*.
    ASSERT_EQ(value.type(), typeid(StateObject*));
    EXPECT_EQ(std::any_cast<StateObject*>(value), m_node);
    EXPECT_EQ(child->m_parent.GetClassId(), TestNode::ClassId());
    EXPECT_TRUE(child->m_value.GetClassId().is_nil());
    EXPECT_FALSE(child->m_value.IsEnum());
    EXPECT_EQ(child->m_parent.GetType(), typeid(TestNode*));
    // Reconnected to the new parent.
    const auto childId = child->GetObjectId();
    // The child goes with its parent, so from here on only the id copied before may be used, not
    // the child pointer.
    m_node->Destroy();
    EXPECT_EQ(m_manager.GetObjectManager().GetObject(childId), nullptr);
}

TEST_F(StaticPropertyTest, RestoreReadsTheGivenFieldId)
{
    m_node->m_value.SetValueImpl(3);
    m_node->m_limit.SetValueImpl(8);
    m_history.Commit("set");
    Snapshot stored(Snapshot::Tag {}, "stored", nullptr, 1);
    stored.StoreObject(*m_node);
    auto memento = stored.MakeMemento(stored.GetObject(m_node->GetObjectId()));
    // A second node that was never stored, so the values it shows below come from the memento.
    TestNode probe(m_manager);
    // The id passed in picks the stored field, not the property's own name: m_value takes the 8
    // stored for "limit". An id that is not stored returns false and leaves the value alone.
    EXPECT_TRUE(probe.m_value.Restore(*memento, "limit"));
    EXPECT_EQ(probe.m_value.GetValueRef(), 8);
    EXPECT_TRUE(probe.m_value.Restore(*memento, ""));
    EXPECT_EQ(probe.m_value.GetValueRef(), 3);
    EXPECT_FALSE(probe.m_value.Restore(*memento, "absent"));
    EXPECT_EQ(probe.m_value.GetValueRef(), 3);
}

// A name that the project file could not give back is refused when the
// class is compiled.
TEST(PropertyName, OnlyNamesThatComeBackFromTheFileAreStorable)
{
    // Checked by the compiler: a wrong answer stops the build, and at run time only SUCCEED is
    // left to do.
    static_assert(PropertyName("maxConnectionDistance").IsStorableName());
    static_assert(PropertyName("custom/width.2").IsStorableName());
    static_assert(!PropertyName("ns:val").IsStorableName());
    static_assert(!PropertyName("points[0]").IsStorableName());
    static_assert(!PropertyName("a]").IsStorableName());
    SUCCEED();
}

TEST(ReplaceInPropertyPath, ReplacesPartByPart)
{
    // The pattern is matched against each part between dots, so ^ and $ mean the ends of a part:
    // "old_u.old" is replaced twice. Empty parts survive, as in "a..c".
    EXPECT_EQ(ReplaceInPropertyPath("parent.amount.value", "^amount$", "quantity"), "parent.quantity.value");
    EXPECT_EQ(ReplaceInPropertyPath("a..b", "b", "c"), "a..c");
    EXPECT_EQ(ReplaceInPropertyPath("old_u.old", "^old", "new"), "new_u.new");
    EXPECT_EQ(ReplaceInPropertyPath("", "x", "y"), "");
}
