#include "LiveTestObjects.h"

#include "serialization/DynamicProperty.h"
#include "serialization/PropertyTable.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hl::serialization {
namespace {

using test::RegisterLiveTestClasses;
using test::TestNode;

// A table looks names up by a short key (length and first letter) first,
// several keys at a time. Names that share their key, and names that do
// not, stand at every place of a long table: each is found as itself, a
// name of no property is not found, and a name taken is refused.
TEST(PropertyTable, FindsEveryNameWhereverItsKeyStands)
{
    RegisterLiveTestClasses();
    StateManager manager(boost::uuids::uuid {}, false);
    TestNode* owner = Create<TestNode>(manager);

    std::vector<std::string> names;
    for (int i = 0; i < 45; ++i) {
        // Every third name shares length and first letter with the others
        // of its kind; the rest differ in length.
        names.push_back(i % 3 == 0 ? "k" + std::to_string(100 + i) : "n" + std::string(static_cast<std::size_t>(i), 'x'));
    }
    std::vector<std::unique_ptr<DynamicProperty>> properties;
    PropertyTable table;
    for (const std::string& name : names) {
        properties.push_back(std::make_unique<DynamicProperty>(owner, name));
        EXPECT_TRUE(table.Add(name, *properties.back())) << name;
        // Everything listed so far is found after each addition.
        for (std::size_t i = 0; i < properties.size(); ++i) {
            ASSERT_EQ(table.Find(names[i]), properties[i].get()) << names[i] << " after " << name;
        }
    }
    ASSERT_EQ(table.size(), names.size());

    for (const char* missing : {"k999", "k10", "k1000", "n", "m", "kx", "nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}) {
        EXPECT_EQ(table.Find(missing), nullptr) << missing;
    }
    DynamicProperty again(owner, names[30]);
    EXPECT_FALSE(table.Add(names[30], again));
    EXPECT_EQ(table.Find(names[30]), properties[30].get());

    // Taking properties off keeps the others findable at their new places.
    table.Remove(*properties[0]);
    table.Remove(*properties[21]);
    EXPECT_EQ(table.Find(names[0]), nullptr);
    EXPECT_EQ(table.Find(names[21]), nullptr);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0 && i != 21) {
            EXPECT_EQ(table.Find(names[i]), properties[i].get()) << names[i];
        }
    }
}

} // namespace
} // namespace hl::serialization
