#include "LiveTestObjects.h"

#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <boost/uuid/random_generator.hpp>

#include <gtest/gtest.h>

#include <cstdint>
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

// Notes the number of the whole check that each check of it runs in.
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
        checks.push_back(GetStateManager().GetObjectManager().GetWholeCheck());
    }

    mutable std::vector<std::uint64_t> checks;
};

} // namespace

// What a check works out may serve the other checks of its run only: every
// run has a number of its own, shared by all its checks, and a check outside
// a run has none.
TEST(ObjectManager, EachWholeCheckHasANumberOfItsOwn)
{
    StateManager manager {boost::uuids::uuid {}, false};
    ObjectManager& objects = manager.GetObjectManager();
    auto* first = Create<CheckRecorder>(manager);
    auto* second = Create<CheckRecorder>(manager);
    EXPECT_EQ(objects.GetWholeCheck(), 0U);
    objects.CheckObjects();
    objects.CheckRestoredObjects();
    objects.CheckObjects();
    first->CheckObject();
    EXPECT_EQ(objects.GetWholeCheck(), 0U);
    ASSERT_EQ(first->checks.size(), 4U);
    ASSERT_EQ(second->checks.size(), 3U);
    for (std::size_t run = 0; run < 3; ++run) {
        EXPECT_NE(first->checks[run], 0U) << run;
        EXPECT_EQ(first->checks[run], second->checks[run]) << run;
        for (std::size_t earlier = 0; earlier < run; ++earlier) {
            EXPECT_NE(first->checks[run], first->checks[earlier]) << run << " " << earlier;
        }
    }
    EXPECT_EQ(first->checks[3], 0U);
    objects.DestroyAllObjects();
}
