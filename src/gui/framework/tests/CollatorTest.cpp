/*
 * Checks the order of project objects and plain texts: digits compare as numbers and case is
 * ignored. Objects with equal names are told apart by running id within a class and by uuid bytes
 * across classes. The fixture makes named objects through edits of one document, and the tests
 * hand them to Compare, SortedByName or the order of item cells. A collator remembers names it has
 * read, so after a rename it matters which collator is asked. The last test stands apart and
 * checks how a typed list of options is parsed.
 */
#include "ValueTextTestSupport.h"

#include "SampleProject.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/SortedTexts.h"
#include "gui/framework/ValueTypes.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace hl::gui {
namespace {

class CollatorTest : public ::testing::Test {
protected:
    template <class T>
    T* Make(const std::string& name)
    {
        // Filled inside the edit and returned afterwards, which relies on Edit running the lambda
        // before it returns.
        T* object = nullptr;
        m_document.Edit("Make", [&] {
            object = serialization::Create<T>(static_cast<domain::Object*>(&m_document.GetProject()));
            object->SetName(name);
        });
        return object;
    }

    void Rename(domain::Object& object, const std::string& name)
    {
        m_document.Edit("Rename", [&] { object.SetName(name); });
    }

    test::DefaultLocaleScope m_locale {test::EnglishLocale()};
    // The comma operator registers the classes before the document is made; m_locale stands first,
    // so it is built earlier and destroyed later.
    domain::test::Document m_document {(domain::test::RegisterClasses(), domain::test::Document())};
};

TEST_F(CollatorTest, NamesInNaturalOrderThenRunningIdThenUuid)
{
    domain::Material* task10 = Make<domain::Material>("Task 10");
    domain::Material* task2 = Make<domain::Material>("Task 2");
    // Differs from the next name only in case, so the two tie by name and the id has to decide.
    domain::Material* lowerThree = Make<domain::Material>("task 3");
    domain::Material* upperThree = Make<domain::Material>("Task 3");
    const Collator collator;
    // Character by character "Task 10" would come first, as 1 is below 2; read as numbers, 2 is
    // below 10.
    EXPECT_LT(collator.Compare(task2, task10), 0);
    EXPECT_GT(collator.Compare(task10, task2), 0);
    // Equal names of one class: the smaller running id first.
    ASSERT_LT(lowerThree->id(), upperThree->id());
    EXPECT_LT(collator.Compare(lowerThree, upperThree), 0);
    EXPECT_GT(collator.Compare(upperThree, lowerThree), 0);
    EXPECT_EQ(collator.Compare(task2, task2), 0);
    EXPECT_THROW(collator.Compare(task2, nullptr), std::runtime_error);
}

TEST_F(CollatorTest, EqualNamesOfTwoClassesOrderByUuidBytes)
{
    domain::Material* material = Make<domain::Material>("Shared");
    domain::Calendar* calendar = Make<domain::Calendar>("Shared");
    // The uuids are not fixed by the test, so the expected sign is worked out here; only signs are
    // compared, since the size of a result carries no meaning.
    const int byBytes = std::memcmp(material->GetObjectId().data, calendar->GetObjectId().data, 16);
    const Collator collator;
    EXPECT_EQ(collator.Compare(material, calendar) < 0, byBytes < 0);
    EXPECT_EQ(collator.Compare(calendar, material) < 0, byBytes > 0);
}

TEST_F(CollatorTest, SortedByNameDoesNotDependOnInputOrder)
{
    std::vector<const domain::Object*> objects;
    for (const char* name : {"b10", "B3", "a", "b2"}) {
        objects.push_back(Make<domain::Material>(name));
    }
    const std::vector<const domain::Object*> sorted = SortedByName(objects, Collator());
    std::vector<std::string> names;
    for (const domain::Object* object : sorted) {
        names.push_back(object->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"a", "b2", "B3", "b10"}));
    std::vector<const domain::Object*> reversed(objects.rbegin(), objects.rend());
    EXPECT_EQ(SortedByName(std::list<const domain::Object*>(reversed.begin(), reversed.end())), sorted);
}

TEST_F(CollatorTest, NamesAreReadOncePerCollator)
{
    domain::Material* first = Make<domain::Material>("x1");
    domain::Material* second = Make<domain::Material>("x2");
    const Collator collator;
    // Makes the collator read both names, so it has to run before the rename.
    EXPECT_LT(collator.Compare(first, second), 0);
    Rename(*first, "x3");
    // The cached name keeps its place; a new collator reads the new one.
    EXPECT_LT(collator.Compare(first, second), 0);
    EXPECT_GT(Collator().Compare(first, second), 0);
    // A copy of the collator sorts with the names it holds.
    EXPECT_EQ(SortedByName({second, first}, collator).front(), first);
}

TEST_F(CollatorTest, TextsCompareNumericallyIgnoringCase)
{
    const Collator collator;
    EXPECT_LT(collator.Compare(QString("a2"), QString("A10")), 0);
    EXPECT_LT(collator.Compare(std::string("a2"), std::string("A10")), 0);
    EXPECT_EQ(collator.Compare(QString("abc"), QString("ABC")), 0);
    EXPECT_LT(CompareNaturally("item 2", "Item 10"), 0);
    EXPECT_EQ(MakeSortedTexts({{1, "b10"}, {2, "a"}, {3, "b2"}}), QStringList({"a", "b2", "b10"}));
}

TEST_F(CollatorTest, ObjectItemCellsSortByNamesOfTheirObjects)
{
    std::vector<ObjectItem> items;
    for (const char* name : {"b10", "a", "B2", "b2"}) {
        items.push_back(ToQVariant(Make<domain::Material>(name)).value<ObjectItem>());
    }
    // A reference to no object counts as an empty name.
    items.push_back(ObjectItem {});
    const domain::Project* project = &m_document.GetProject();
    const std::vector<std::size_t> order = MakeObjectItemOrder(items, project);
    // Indices into items: 4 is the empty name, 1 is a, then 2 (B2) before 3 (b2), a tie that keeps
    // the order of creation, and 0 (b10) last.
    EXPECT_EQ(order, (std::vector<std::size_t> {4, 1, 2, 3, 0}));
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_FALSE(IsObjectItemBefore(items[order[i]], items[order[i - 1]], project)) << i;
    }
    EXPECT_TRUE(IsObjectItemBefore(items[1], items[0], project));
}

TEST(SelectedOptionsTest, PartsChooseOptionsByTextOrTextBeforeTheLastColon)
{
    const OptionMap options {{-1, "None"}, {1, "Truck"}, {2, "Loader: big"}, {3, "Dozer"}};
    struct Case {
        const char* text;
        // Holds the trimmed part as typed, not the option's own text: "truck" stays lower case
        // under key 1.
        OptionMap selected;
    };
    // "Loader: big: 3" is no option, but cut at the last colon it gives "Loader: big", key 2; a
    // cut at the first colon would give "Loader" and find nothing. None, unknown and empty parts
    // select nothing.
    const Case cases[] = {
        {"truck; DOZER", {{1, "truck"}, {3, "DOZER"}}},
        {" Truck: 2.5 ; Loader: big: 3", {{1, "Truck: 2.5"}, {2, "Loader: big: 3"}}},
        {"None; unknown;;", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseSelectedOptions(c.text, options), c.selected) << c.text;
    }
}

} // namespace
} // namespace hl::gui
