// A step amended with changes alone while it holds nothing yet, as the step
// of a transaction that made no nested step: the history records the
// changes at the step itself. It must hold exactly what committing a new
// step below and squashing that into the step holds: the same stored states
// in every node, the same marks, the same steps. So must a step whose new
// values of single dynamic properties are stored by themselves, beside one
// that stores all dynamic properties of those objects again.

#include "LiveTestObjects.h"
#include "SnapshotDescription.h"

#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

boost::uuids::uuid MakeId(int number)
{
    boost::uuids::uuid id {};
    id.data[0] = 0x42;
    id.data[14] = static_cast<std::uint8_t>(number >> 8);
    id.data[15] = static_cast<std::uint8_t>(number);
    return id;
}

// One document run through a scripted session of steps, each opened and
// ended as a transaction does, the end either amending the step or
// committing below it and squashing.
class Session {
public:
    // With storeDynamicWhole, an object whose dynamic property gets a new
    // value has all its dynamic properties stored again, as after a removal.
    explicit Session(bool squashed, bool storeDynamicWhole = false)
        : m_squashed(squashed)
        , m_storeDynamicWhole(storeDynamicWhole)
    {
        RegisterLiveTestClasses();
        m_manager.SetFixedCurrentTime(m_time);
    }

    void Run(unsigned seed, int stepCount)
    {
        Step("create", [this] {
            for (int i = 0; i < 20; ++i) {
                TestNode* node = Make();
                node->m_value.SetValueImpl(i);
                SetDynamic(*node, "Task/row", i);
            }
        });
        std::mt19937 random(seed);
        auto pick = [&]() -> TestNode* {
            const std::vector<TestNode*> live = GetLive();
            return live.empty() ? nullptr : live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random)];
        };
        for (int step = 0; step < stepCount; ++step) {
            m_time += boost::posix_time::seconds(1);
            m_manager.SetFixedCurrentTime(m_time);
            const int kind = std::uniform_int_distribution<int>(0, 13)(random);
            if (kind == 0 && CanUndoBeyondCreation()) {
                // Later steps start a branch here.
                m_history.Undo();
                if (CanUndoBeyondCreation() && step % 2 == 0) {
                    m_history.Undo();
                    m_history.Redo();
                }
                continue;
            }
            const int count = 1 + step % 5;
            Step("step " + std::to_string(step), [&] {
                for (int k = 0; k < count; ++k) {
                    TestNode* node = pick();
                    if (node == nullptr) {
                        return;
                    }
                    switch (kind) {
                    case 1:
                        SetDynamic(*node, "Task/row", step + k);
                        break;
                    case 2:
                        node->RemoveDynamicProperty("Task/row");
                        break;
                    case 3:
                        node->m_value.SetValueImpl(step % 3);
                        break;
                    case 4: {
                        // Changed and changed back.
                        const int value = node->m_value.GetValueRef();
                        node->m_value.SetValueImpl(value + 1);
                        node->m_value.SetValueImpl(value);
                        break;
                    }
                    case 5:
                        node->m_numbers.SetValueImpl(std::vector<int>(static_cast<std::size_t>(step % 4), step));
                        break;
                    case 6:
                        if (k == 0) {
                            Make()->m_value.SetValueImpl(step);
                        }
                        break;
                    case 7:
                        if (k == 0 && GetLive().size() > 5) {
                            node->Destroy();
                        }
                        break;
                    case 8:
                        // Dynamic properties added and removed: a state with
                        // fewer fields than the one before.
                        SetDynamic(*node, "custom/" + std::to_string(step % 3), step);
                        if (step % 2 != 0) {
                            node->RemoveDynamicProperty("custom/" + std::to_string((step + 1) % 3));
                        }
                        break;
                    case 9:
                        if (k == 0 && step % 2 == 0) {
                            // Destroyed and made again under its id.
                            const boost::uuids::uuid id = node->GetObjectId();
                            node->Destroy();
                            Create<TestNode>(m_manager, id)->m_value.SetValueImpl(step);
                        }
                        break;
                    case 10: {
                        // A position changed and changed back, or twice.
                        const int row = node->GetProperty<int>("Task/row", 0);
                        SetDynamic(*node, "Task/row", row + 1);
                        SetDynamic(*node, "Task/row", step % 2 == 0 ? row : row + 2);
                        break;
                    }
                    case 11:
                        // A value stored as a container, or a plain one in its place.
                        if (step % 2 == 0) {
                            SetDynamic(*node, "Task/row", std::vector<std::any> {std::any(step), std::any(k)});
                        } else {
                            SetDynamic(*node, "Task/row", std::string("row ") + std::to_string(step));
                        }
                        break;
                    default:
                        SetDynamic(*node, "GanttView/row", -step - k);
                        node->m_weight.SetValueImpl(step * 0.5);
                        break;
                    }
                }
            });
        }
    }

    // Steps that set a row position on every one of many objects, as a sort
    // of a large grid does: some objects get their first one, most a new
    // value, some the value they had; one step changes more of some objects.
    void RunRowSteps(int objectCount)
    {
        Step("create", [&] {
            for (int i = 0; i < objectCount; ++i) {
                TestNode* node = Make();
                node->m_value.SetValueImpl(i);
                if (i % 3 != 0) {
                    SetDynamic(*node, "Task/row", i);
                }
            }
        });
        const auto setRows = [&](const std::string& message, int turn) {
            m_time += boost::posix_time::seconds(1);
            m_manager.SetFixedCurrentTime(m_time);
            Step(message, [&] {
                const std::vector<TestNode*> live = GetLive();
                const int count = static_cast<int>(live.size());
                for (int j = 0; j < count; ++j) {
                    TestNode& node = *live[static_cast<std::size_t>(j)];
                    if ((j + turn) % 7 == 0 && node.GetProperty("Task/row") != nullptr) {
                        SetDynamic(node, "Task/row", node.GetProperty<int>("Task/row", 0));
                    } else {
                        SetDynamic(node, "Task/row", turn % 2 == 0 ? j : count - 1 - j);
                    }
                    if (turn == 2 && j % 10 == 0) {
                        node.m_value.SetValueImpl(-j);
                    }
                }
            });
        };
        setRows("sort descending", 1);
        setRows("sort ascending", 2);
        setRows("sort descending again", 3);
        m_history.Undo();
        m_history.Undo();
        m_history.Redo();
        setRows("sort on a branch", 5);
    }

    std::string Describe() const
    {
        std::ostringstream out;
        DescribeSnapshotTree(out, m_history.GetInitial(), 0);
        out << "head '" << m_history.GetHead().GetName() << "'\n";
        DescribeSnapshotTree(out, m_history.GetFullSnapshot(), 0);
        return out.str();
    }

private:
    bool CanUndoBeyondCreation() const
    {
        const Snapshot* parent = m_history.GetHead().GetParent();
        return m_history.CanUndo() && parent != nullptr && parent->GetParent() != nullptr;
    }

    template <class T>
    void SetDynamic(TestNode& node, const std::string& name, const T& value)
    {
        if (m_storeDynamicWhole) {
            // Removing no property tells of a change of the dynamic
            // properties and changes nothing.
            node.RemoveDynamicProperty("absent");
        }
        node.SetDynamicProperty(name, std::any(value));
    }

    TestNode* Make()
    {
        const boost::uuids::uuid id = MakeId(m_nextId++);
        m_ids.push_back(id);
        return Create<TestNode>(m_manager, id);
    }

    std::vector<TestNode*> GetLive() const
    {
        std::vector<TestNode*> live;
        for (const auto& id : m_ids) {
            if (auto* node = dynamic_cast<TestNode*>(m_manager.GetObjectManager().GetObject(id))) {
                live.push_back(node);
            }
        }
        return live;
    }

    template <class Edit>
    void Step(const std::string& message, const Edit& edit)
    {
        m_history.Commit("", CommitFlag::Amend);
        m_history.Commit("tmp", CommitFlag::AllowEmpty);
        Snapshot* step = &m_history.GetHead();
        edit();
        if (m_squashed) {
            m_history.Commit(message, CommitFlag::AllowEmpty);
            m_history.Squash(*step, m_history.GetHead());
            step->SetName(message);
        } else {
            m_history.Commit(message, CommitFlags(CommitFlag::AllowEmpty) | CommitFlag::Amend);
        }
        ASSERT_EQ(&m_history.GetHead(), step);
        if (step->IsEmpty()) {
            // Nothing changed: no step remains.
            m_history.SetHead(*step->GetParent());
            delete step;
        }
    }

    bool m_squashed;
    bool m_storeDynamicWhole;
    StateManager m_manager {boost::uuids::uuid {}, false};
    HistoryManager& m_history = m_manager.GetHistoryManager();
    boost::posix_time::ptime m_time = boost::posix_time::time_from_string("2022-02-02 10:00:00");
    std::vector<boost::uuids::uuid> m_ids;
    int m_nextId = 1;
};

TEST(AmendedStepTest, HistoryEqualsTheOneOfAStepSquashedIntoTheStep)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        Session amended(false);
        amended.Run(seed, 600);
        Session squashed(true);
        squashed.Run(seed, 600);
        const std::string expected = squashed.Describe();
        EXPECT_GT(expected.size(), 10000u);
        EXPECT_EQ(amended.Describe(), expected) << "seed " << seed;
        Session storedWhole(false, true);
        storedWhole.Run(seed, 600);
        EXPECT_EQ(storedWhole.Describe(), expected) << "seed " << seed;
    }
}

// Thousands of objects, enough for the amended step to store their new
// rows on several threads.
TEST(AmendedStepTest, RowsOfThousandsOfObjectsEqualThoseOfAStepSquashedIntoTheStep)
{
    Session amended(false);
    amended.RunRowSteps(9000);
    Session squashed(true);
    squashed.RunRowSteps(9000);
    const std::string expected = squashed.Describe();
    const std::string actual = amended.Describe();
    EXPECT_GT(expected.size(), 100000u);
    if (actual != expected) {
        const auto [differs, _] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
        const std::size_t at = static_cast<std::size_t>(differs - actual.begin());
        const std::size_t from = at > 200 ? at - 200 : 0;
        ADD_FAILURE() << "the histories differ from character " << at << ":\n"
                      << actual.substr(from, 400) << "\n---- squashed ----\n"
                      << expected.substr(from, 400);
    }
}

} // namespace
