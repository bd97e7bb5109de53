#include "LiveTestObjects.h"

#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <boost/uuid/random_generator.hpp>

#include <gtest/gtest.h>

#include <vector>

using namespace hl::serialization;
using namespace hl::serialization::test;

// Teardown destroys objects whose destruction takes others with them: each
// object must be destroyed exactly once and none visited after it is gone.
TEST(ObjectManager, TeardownSurvivesObjectsDestroyedWithOthers)
{
    RegisterLiveTestClasses();
    StateManager manager {boost::uuids::uuid {}, false};
    std::vector<TestLeaf*> leaves;
    for (int i = 0; i < 50; ++i) {
        leaves.push_back(Create<TestLeaf>(manager));
    }
    // Every leaf goes with the one before it, so whichever goes first takes
    // a run of others along.
    for (std::size_t i = 1; i < leaves.size(); ++i) {
        leaves[i]->WhenDestroyedDestroy(*leaves[i - 1]);
    }
    manager.GetObjectManager().DestroyAllObjects();
    EXPECT_TRUE(manager.GetObjectManager().GetObjects().empty());
}

namespace {

// Adds a note of its own at each check, and records how many notes the run
// of checks held before.
class CheckRecorder : public StateObject {
public:
    explicit CheckRecorder(StateManager& manager)
        : StateObject(manager, boost::uuids::random_generator()())
    {
    }

    const char* GetClassName() const override { return "CheckRecorder"; }
    boost::uuids::uuid GetClassId() const override { return boost::uuids::uuid {{1}}; }
    int GetClassVersion() const override { return 1; }
    void CheckObject() const override
    {
        StateObject::CheckObject();
        ObjectManager::CheckNotes* notes = GetStateManager().GetObjectManager().GetCheckNotes();
        seen.push_back(notes == nullptr ? -1 : static_cast<int>(notes->size()));
        if (notes != nullptr) {
            notes->emplace(this, 1.0);
        }
    }

    mutable std::vector<int> seen;
};

} // namespace

// What a check works out may serve the other checks of its run only: the
// checks of one run share its notes, a run starts with none, and a check
// outside a run has none.
TEST(ObjectManager, EachRunOfChecksHasNotesOfItsOwn)
{
    StateManager manager {boost::uuids::uuid {}, false};
    ObjectManager& objects = manager.GetObjectManager();
    auto* first = Create<CheckRecorder>(manager);
    auto* second = Create<CheckRecorder>(manager);
    EXPECT_EQ(objects.GetCheckNotes(), nullptr);
    objects.CheckObjects();
    objects.CheckRestoredObjects();
    first->CheckObject();
    EXPECT_EQ(objects.GetCheckNotes(), nullptr);
    ASSERT_EQ(first->seen.size(), 3U);
    ASSERT_EQ(second->seen.size(), 2U);
    for (std::size_t run = 0; run < 2; ++run) {
        // One of the two is checked first in each run.
        EXPECT_EQ(first->seen[run] + second->seen[run], 1) << run;
    }
    EXPECT_EQ(first->seen[2], -1);
    objects.DestroyAllObjects();
}
