/*
 * Checks how mementos store pointers to live objects as ids and resolve them again. The fixture
 * creates two nodes and a leaf in a state manager; tests store references to them, and Validating
 * supplies the object manager that finds the live object for an id. The first tests cover stored
 * order, class checks, null and unknown ids, and mementos that cannot resolve at all. The last one
 * runs the same steps with and without an earlier state to store against and demands equal fields,
 * or a refusal from both.
 */
#include "ExpectFailure.h"

#include "LiveTestObjects.h"
#include "MementoTestAccess.h"

#include "serialization/Exception.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/ObjectPrinter.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // Done before any object is created, since the tests depend on these classes being
        // registered.
        RegisterLiveTestClasses();
        // By id the order is low, leaf, high, which differs from the order of creation, so a store
        // that merely kept creation order would fail the sorting checks.
        m_low = Create<TestNode>(m_manager, test::MakeId("00000000-0000-0000-0000-0000000000a1"));
        m_high = Create<TestNode>(m_manager, test::MakeId("f0000000-0000-0000-0000-0000000000a2"));
        m_leaf = Create<TestLeaf>(m_manager, test::MakeId("80000000-0000-0000-0000-0000000000a3"));
    }

    Memento Validating()
    {
        // Unlike the memento from Restoring, this one gets an object manager, without which a
        // stored id cannot be turned into a pointer.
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
    // A null pointer is stored as the nil id, so it stays a real element and counts towards the
    // size of 4.
    EXPECT_TRUE(FieldValueAs<boost::uuids::uuid>("objects[0]").is_nil());
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("objects[1]"), m_low->GetObjectId());
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("objects[2]"), m_leaf->GetObjectId());
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("objects[3]"), m_high->GetObjectId());

    EXPECT_TRUE(LessByObjectId(nullptr, m_low));
    EXPECT_FALSE(LessByObjectId(m_low, nullptr));
    EXPECT_TRUE(LessByObjectId(m_low, m_high));
    // An object is not less than itself, which sorting needs from its comparison.
    EXPECT_FALSE(LessByObjectId(m_high, m_high));

    std::unordered_map<const TestNode*, double> weights{{m_high, 2.0}, {m_low, 1.0}};
    Storing().Set("weights", weights);
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("weights[0][0]"), m_low->GetObjectId());
    // The keys compare as pointers, so equality proves that the very same live objects were found,
    // not equal copies.
    EXPECT_EQ(Validating().Get<decltype(weights)>("weights"), weights);
}

TEST_F(MementoReferenceTest, ReferencesResolveToTheirOwnClassOnly)
{
    Memento store = Storing();
    store.Set("node", m_low);
    // Stored through a base pointer, yet readable as a TestLeaf below: what counts is the class of
    // the live object, not the pointer type used for storing.
    store.Set("leaf", static_cast<const StateObject*>(m_leaf));
    store.Set("null", static_cast<TestNode*>(nullptr));
    store.Set("unknown", test::MakeId("11111111-0000-0000-0000-000000000000"));
    // The leaf at index 0 makes the whole read into a vector of nodes throw; it is not skipped as
    // a missing element would be.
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
    // A reference to the wrong class leaves the target as it was.
    EXPECT_EQ(node, m_high);
    std::vector<TestNode*> nodes;
    EXPECT_THROW(memento.Get("leaves", nodes), Exception);

    EXPECT_TRUE(memento.Get("null", node));
    EXPECT_EQ(node, nullptr);
    node = m_high;
    // An id without a live object gives null, just as a stored null does; only the return value,
    // false here and true there, tells the two apart.
    EXPECT_FALSE(memento.Get("unknown", node));
    EXPECT_EQ(node, nullptr);
}

TEST_F(MementoReferenceTest, ReferencesNeedAReadingMementoWithAnObjectManager)
{
    Memento store = Storing();
    store.Set("node", m_low);
    StateObject* object = nullptr;
    // A storing memento refuses to resolve references, and a restoring one without an object
    // manager does too; the expected texts differ, so each call must fail at its own check.
    ExpectFailure([&] { store.RestoreField("node", object); }, "false");
    ExpectFailure([&] { Restoring().RestoreField("node", object); }, "m_objectManager");
}

TEST_F(MementoReferenceTest, PrinterShowsObjectsByTheirPrintedForm)
{
    std::ostringstream stream;
    ObjectPrinter(stream).Print(static_cast<const StateObject*>(m_low));
    std::ostringstream expected;
    // The name printed is that of the pointer's static type, StateObject after the cast, not the
    // node's own class; the rest comes from the object's stream operator.
    expected << "<hl::serialization::StateObject at " << *m_low << ">\n";
    EXPECT_EQ(stream.str(), expected.str());
    EXPECT_NE(stream.str().find("00000000-0000-0000-0000-0000000000a1"), std::string::npos);
}

// A list of references stored against an earlier state adds its elements in
// one go, which the memento's quick check for ids already stored leaves out:
// the fields stored after it must come out as a store without an earlier
// state gives them, and an id stored twice must still be refused.
TEST_F(MementoReferenceTest, FieldsAfterAListStoredAgainstAnEarlierStateAreCheckedAsEver)
{
    struct Step {
        std::string id;
        // Zero marks a number, so a step cannot describe an empty list.
        std::size_t references; // a list of that many nulls, else a number
    };
    const auto numbers = [](const char* prefix, std::size_t count) {
        std::vector<Step> steps;
        for (std::size_t i = 0; i < count; ++i) {
            steps.push_back({prefix + std::to_string(i), 0});
        }
        return steps;
    };
    const auto join = [](std::vector<std::vector<Step>> parts) {
        std::vector<Step> steps;
        for (auto& part : parts) {
            steps.insert(steps.end(), part.begin(), part.end());
        }
        return steps;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool refused;
    };
    // Each refused case ends with the step that repeats an id: one from before the list, after it,
    // between two lists, or the list's own. In the last case "m[07]" differs as text from the
    // element "m[7]", so it is a field of its own and accepted.
    const std::vector<Case> cases {
        {"fields after the list", join({numbers("a", 3), {{"m", 300}}, numbers("f", 60)}), false},
        {"more fields after it than are walked", join({{{"m", 300}}, numbers("f", 90)}), false},
        {"a field stored twice after it", join({numbers("a", 3), {{"m", 300}}, numbers("f", 20), {{"a1", 0}}}),
            true},
        {"a field after it stored twice", join({{{"m", 300}}, numbers("f", 20), {{"f7", 0}}}), true},
        {"two lists", join({numbers("a", 2), {{"m", 300}}, numbers("f", 20), {{"n", 200}}, numbers("g", 30)}),
            false},
        {"a field between two lists stored twice",
            join({{{"m", 300}}, numbers("f", 20), {{"n", 200}}, numbers("g", 10), {{"f3", 0}}}), true},
        {"the list's own id again", join({{{"m", 300}}, numbers("f", 5), {{"m", 0}}}), true},
        {"an element's id with another spelling", join({{{"m", 300}}, numbers("f", 5), {{"m[07]", 0}}}), false},
    };
    const auto store = [](Snapshot& snapshot, SnapshotObject& object, const SnapshotObject* earlier,
                           const std::vector<Step>& steps) {
        Memento memento = MementoTestAccess::Make(snapshot, object, Memento::STORE);
        if (earlier != nullptr) {
            MementoTestAccess::StoreAgainst(memento, *earlier);
        }
        // Numbers count up in step order, so a field that went missing or changed places shows in
        // the comparison. No case has more than 90 numbers in an accepted store, which keeps the
        // 8-bit counter from wrapping.
        std::uint8_t value = 0;
        for (const Step& step : steps) {
            if (step.references != 0) {
                memento.Set(step.id, std::vector<const StateObject*>(step.references, nullptr));
            } else {
                memento.Set(step.id, value++);
            }
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier state: the lists one element longer, each id once, shared.
        Snapshot earlierSnapshot(Snapshot::Tag {}, "earlier", nullptr, 1);
        SnapshotObject& earlier = earlierSnapshot.AddObject(MakeId(1), MakeId(2), 1, m_object.GetCreationTime(),
            m_object.GetModificationTime());
        std::vector<Step> longer;
        for (const Step& step : c.steps) {
            // Repeated ids are dropped, or storing the earlier state would itself throw. As the
            // repeat comes last in its case, the other numbers stay the same as in the later
            // store.
            if (std::none_of(longer.begin(), longer.end(), [&](const Step& s) { return s.id == step.id; })) {
                // One element more, 301 against 300, so the later list cannot simply be taken over
                // whole: its count differs while its elements match.
                longer.push_back({step.id, step.references != 0 ? step.references + 1 : 0});
            }
        }
        store(earlierSnapshot, earlier, nullptr, longer);
        earlierSnapshot.ShareObject(MakeId(2), nullptr);
        const SnapshotObject& shared = earlierSnapshot.GetObject(MakeId(2));

        // Stored without an earlier state, this object is the yardstick for the later one.
        Snapshot plain(Snapshot::Tag {}, "plain", nullptr, 1);
        SnapshotObject& expected = plain.AddObject(MakeId(1), MakeId(2), 1, m_object.GetCreationTime(),
            m_object.GetModificationTime());
        Snapshot laterSnapshot(Snapshot::Tag {}, "later", nullptr, 1);
        SnapshotObject& later = laterSnapshot.AddObject(MakeId(1), MakeId(2), 1, m_object.GetCreationTime(),
            m_object.GetModificationTime());
        if (c.refused) {
            EXPECT_THROW(store(plain, expected, nullptr, c.steps), std::exception);
            EXPECT_THROW(store(laterSnapshot, later, &shared, c.steps), std::exception);
            // Both stores stopped partway, so there are no complete objects to compare.
            continue;
        }
        store(plain, expected, nullptr, c.steps);
        store(laterSnapshot, later, &shared, c.steps);
        // The elements equal to the earlier ones name the earlier bytes: the
        // list went in one go.
        EXPECT_EQ(later.GetField("m[0]")->GetData(), shared.GetField("m[0]")->GetData());
        // The loop reads both objects by the same index, so it must not run when the counts
        // differ. Comparing by position also checks the order of the fields.
        ASSERT_EQ(later.GetFieldCount(), expected.GetFieldCount());
        for (std::size_t i = 0; i < expected.GetFieldCount(); ++i) {
            EXPECT_EQ(later.GetFieldAt(i), expected.GetFieldAt(i)) << expected.GetFieldAt(i).GetId();
        }
    }
}
