/*
 * Checks a map from objects to graphics items against a simple model, a std::map of vectors. Each
 * case feeds both through the same two callbacks, one adding an item to a single object and one
 * adding an item to many. ExpectSame then compares size, iteration and lookup. The same map goes
 * on through shrinking, clearing for a rebuild, refilling and a final clear, with a comparison
 * after each, so that state left over from an earlier stage shows up.
 */
#include "gui/graphics/GraphicalViewObjectItems.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using hl::gui::GraphicalViewObjectItems;
using Object = hl::domain::Object;

// Stand-ins that are never looked into: distinct, aligned addresses.
struct Pointers {
    // The pointers handed out point into these vectors, so neither may be resized while a case
    // runs. The cases must stay within 2000 objects and 64 items.
    std::vector<std::uint64_t> objects = std::vector<std::uint64_t>(2000);
    std::vector<std::uint64_t> items = std::vector<std::uint64_t>(64);

    Object* GetObject(std::size_t index) { return reinterpret_cast<Object*>(&objects[index]); }
    QGraphicsItem* GetItem(std::size_t index) { return reinterpret_cast<QGraphicsItem*>(&items[index]); }
    // The end is excluded: Range(0, 2000, 3) gives 0, 3 and so on up to 1998, which is 667
    // objects.
    std::vector<Object*> Range(std::size_t from, std::size_t to, std::size_t step = 1)
    {
        std::vector<Object*> range;
        for (std::size_t index = from; index < to; index += step) {
            range.push_back(GetObject(index));
        }
        return range;
    }
};

// What the map must tell: each object's items in the order they came.
class Model {
public:
    void Add(Object* object, QGraphicsItem* item) { m_items[object].push_back(item); }
    void AddToEach(QGraphicsItem* item, const std::vector<Object*>& objects)
    {
        for (Object* object : objects) {
            Add(object, item);
        }
    }
    const std::map<Object*, std::vector<QGraphicsItem*>>& Get() const { return m_items; }

private:
    std::map<Object*, std::vector<QGraphicsItem*>> m_items;
};

void ExpectSame(const GraphicalViewObjectItems& map, const Model& model, Pointers& pointers)
{
    EXPECT_EQ(map.size(), model.Get().size());
    EXPECT_EQ(map.empty(), model.Get().empty());
    // Collecting into a std::map makes the comparison independent of the order in which the tested
    // map iterates. The failing emplace reveals an object that comes up twice.
    std::map<Object*, std::vector<QGraphicsItem*>> iterated;
    for (const auto& [object, items] : map) {
        EXPECT_TRUE(iterated.emplace(object, std::vector<QGraphicsItem*>(items.begin(), items.end())).second)
            << "an object iterated twice";
    }
    EXPECT_EQ(iterated, model.Get());
    // Looks up the objects that were never added too, so a false hit is noticed. The null object
    // that some cases add is not in this range; only the size and the iteration above cover it.
    for (std::size_t index = 0; index < pointers.objects.size(); ++index) {
        Object* object = pointers.GetObject(index);
        const auto expected = model.Get().find(object);
        const auto found = map.find(object);
        // Leaves this function when just one side knows the object, so expected->second is read
        // only where an entry exists.
        ASSERT_EQ(found != map.end(), expected != model.Get().end()) << index;
        EXPECT_EQ(map.count(object), expected != model.Get().end() ? 1U : 0U) << index;
        if (found != map.end()) {
            EXPECT_EQ(found->first, object);
            EXPECT_EQ(std::vector<QGraphicsItem*>(found->second.begin(), found->second.end()), expected->second) << index;
        }
    }
}

struct Case {
    std::string name;
    // Adds the same to both.
    std::function<void(Pointers&, const std::function<void(Object*, QGraphicsItem*)>&,
        const std::function<void(QGraphicsItem*, const std::vector<Object*>&)>&)>
        fill;
};

// Whatever mix of single items and items of many objects, in whatever order,
// the map tells each object's items as a list per object would: in the order
// added, an object shared by groups or given more items later among them.
TEST(GraphicalViewObjectItemsTest, TellsEveryObjectsItemsInTheOrderTheyCame)
{
    const std::vector<Case> cases {
        {"single items", [](Pointers& p, auto add, auto) {
             // Five items are shared among 300 objects. Object 7 gets item 2 here and item 9 after
             // the loop, so its list must be 2, 9. Null is added as a key like any other.
             for (std::size_t index = 0; index < 300; ++index) {
                 add(p.GetObject(index), p.GetItem(index % 5));
             }
             add(p.GetObject(7), p.GetItem(9));
             add(nullptr, p.GetItem(3));
         }},
        {"one large group", [](Pointers& p, auto, auto addToEach) { addToEach(p.GetItem(0), p.Range(0, 1000)); }},
        {"a group below the size of one", [](Pointers& p, auto, auto addToEach) {
             // The ranges share objects 15 to 19, which must list item 1 and then item 2; the
             // others have one item.
             addToEach(p.GetItem(1), p.Range(10, 20));
             addToEach(p.GetItem(2), p.Range(15, 25));
         }},
        {"items before and after a group",
            [](Pointers& p, auto add, auto addToEach) {
                // Object 5 has an item before the group comes, so its list is 1, 0. Object 6 gets
                // more afterwards and lists 0, 2, 3. Object 999 is the last member of the group,
                // while 1500 and 1200 lie outside it, one added before and one after.
                add(p.GetObject(5), p.GetItem(1));
                add(p.GetObject(1500), p.GetItem(1));
                addToEach(p.GetItem(0), p.Range(0, 1000));
                add(p.GetObject(6), p.GetItem(2));
                add(p.GetObject(6), p.GetItem(3));
                add(p.GetObject(999), p.GetItem(2));
                add(p.GetObject(1200), p.GetItem(2));
            }},
        {"overlapping groups",
            [](Pointers& p, auto add, auto addToEach) {
                // Object 600 is even, lies between 500 and 1499 and is divisible by 3, so it is in
                // all three groups and has a single item added in between: its list is 0, 1, 2, 3.
                addToEach(p.GetItem(0), p.Range(0, 1000, 2));
                addToEach(p.GetItem(1), p.Range(500, 1500));
                add(p.GetObject(600), p.GetItem(2));
                addToEach(p.GetItem(3), p.Range(0, 2000, 3));
            }},
        {"more groups than are looked through",
            [](Pointers& p, auto add, auto addToEach) {
                // Groups of 200 start 150 apart, so neighbours share 50 objects. Object 160 is in
                // groups 0 and 1 and then gets item 20, giving 0, 1, 20.
                for (std::size_t group = 0; group < 12; ++group) {
                    addToEach(p.GetItem(group), p.Range(group * 150, group * 150 + 200));
                }
                add(p.GetObject(160), p.GetItem(20));
            }},
        {"an object given twice", [](Pointers& p, auto, auto addToEach) {
             // Object 40 is in the list twice, so item 4 must appear twice for it. Null is a
             // member of the group here.
             std::vector<Object*> objects = p.Range(0, 100);
             objects.push_back(p.GetObject(40));
             objects.push_back(nullptr);
             addToEach(p.GetItem(4), objects);
         }},
        {"a group of objects that all had items",
            [](Pointers& p, auto add, auto addToEach) {
                // With item 1 already on every member, the group brings no new object; each list
                // must read 1, 2.
                for (std::size_t index = 0; index < 100; ++index) {
                    add(p.GetObject(index), p.GetItem(1));
                }
                addToEach(p.GetItem(2), p.Range(0, 100));
            }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Made anew for each case, so no case depends on what an earlier one left in the map.
        Pointers pointers;
        GraphicalViewObjectItems map;
        Model model;
        test.fill(
            pointers,
            [&](Object* object, QGraphicsItem* item) {
                map.Add(object, item);
                model.Add(object, item);
            },
            [&](QGraphicsItem* item, const std::vector<Object*>& objects) {
                map.AddToEach(item, objects);
                model.AddToEach(item, objects);
            });
        ExpectSame(map, model, pointers);
        // Shrinking may change storage only, so the same model must still match.
        map.ShrinkToFit();
        ExpectSame(map, model, pointers);

        // A rebuild starts empty and tells only what it adds.
        map.ClearForRebuild();
        ExpectSame(map, Model(), pointers);
        Model rebuilt;
        // Object 100 is the first member of the new group and then gets an item of its own, so it
        // must list 7, 8 and nothing from before the rebuild.
        map.AddToEach(pointers.GetItem(7), pointers.Range(100, 300));
        rebuilt.AddToEach(pointers.GetItem(7), pointers.Range(100, 300));
        map.Add(pointers.GetObject(100), pointers.GetItem(8));
        rebuilt.Add(pointers.GetObject(100), pointers.GetItem(8));
        ExpectSame(map, rebuilt, pointers);
        map.clear();
        ExpectSame(map, Model(), pointers);
    }
}

} // namespace
