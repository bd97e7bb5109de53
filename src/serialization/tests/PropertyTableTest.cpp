#include "LiveTestObjects.h"

#include "serialization/DynamicProperty.h"
#include "serialization/PropertyTable.h"
#include "serialization/PropertyTableSizeHint.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string_view>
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

// A table made while a prototype's table is named lists its properties
// without searching while its names are the prototype's texts in order. It
// must come out as one made without the prototype: a repeated name is
// refused, a part of a prototype's name is another name, and after a name
// off the prototype's order every name is searched again.
TEST(PropertyTable, FollowingAPrototypeListsWhatASearchWould)
{
    RegisterLiveTestClasses();
    StateManager manager(boost::uuids::uuid {}, false);
    TestNode* owner = Create<TestNode>(manager);

    static const char* const names[] = {"alpha", "alphabet", "gamma", "delta", "epsilon", "zeta"};
    std::vector<std::unique_ptr<DynamicProperty>> prototypeProperties;
    PropertyTable prototype;
    for (const char* name : names) {
        prototypeProperties.push_back(std::make_unique<DynamicProperty>(owner, name));
        ASSERT_TRUE(prototype.Add(name, *prototypeProperties.back()));
    }
    // What each object adds, as views of the texts the prototype lists, as
    // static properties name the texts of their class.
    const auto text = [&prototypeProperties](std::size_t i) { return prototypeProperties[i]->GetName(); };
    const std::vector<std::vector<std::string_view>> orders = {
        {text(0), text(1), text(2), text(3), text(4), text(5)},
        {text(0), text(1), text(1), text(2), text(3)},
        {text(0), text(0), text(1)},
        {text(0), std::string_view(text(1), 2), text(1), text(2)},
        {text(0), std::string_view(text(1), 5), text(1), text(2)},
        {text(1), text(0), text(2), text(0)},
        {text(0), text(1), text(2), text(3), text(4), text(5), text(2), text(0)},
        {text(0), text(1), "gamma", text(2), text(3)},
    };
    for (const auto& order : orders) {
        std::vector<std::unique_ptr<DynamicProperty>> properties;
        const auto build = [&](PropertyTable& table, std::vector<bool>& added) {
            for (const std::string_view name : order) {
                properties.push_back(std::make_unique<DynamicProperty>(owner, std::string(name)));
                added.push_back(table.Add(name, *properties.back()));
            }
        };
        PropertyTable searched;
        std::vector<bool> searchedAdded;
        build(searched, searchedAdded);
        PropertyTable followed;
        std::vector<bool> followedAdded;
        {
            const PropertyTableSizeHint hint(prototype.size(), &prototype);
            build(followed, followedAdded);
        }
        EXPECT_EQ(followedAdded, searchedAdded) << order.size();
        ASSERT_EQ(followed.size(), searched.size());
        for (std::size_t i = 0; i < searched.size(); ++i) {
            EXPECT_STREQ(followed.GetList()[i]->GetName(), searched.GetList()[i]->GetName());
        }
    }
}

} // namespace
} // namespace hl::serialization
