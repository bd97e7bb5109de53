#include "LiveTestObjects.h"

#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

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
