/*
 * Checks the conversions between property values and the texts shown for them, in both directions.
 * The fixture builds one sample document, and the tests change its objects through edit steps and
 * read the stored values back. The first test calls converters directly with typed texts,
 * including some that must be refused; the second looks at automatic names; the last finds
 * converters by property name in the PropertyManager and runs a round trip. Rows of a table share
 * the fixture's objects, so a row sees what earlier rows left behind and their order matters.
 */
#include "ValueTextTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Exception.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/PropertyOptionTexts.h"
#include "gui/framework/PropertyStringLists.h"
#include "gui/framework/SortedTexts.h"

#include "domain/HaulResource.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace hl::gui {
namespace {

// A sample plan with the objects the text forms are shown on: materials
// 'Gravel' (t) and 'clay' (no unit), a truck, resources A, B (holding A)
// and 'Crew', locations 'North road', 'South road' and 'East' and a filter.
class PropertyTextFormsTest : public ::testing::Test {
protected:
    PropertyTextFormsTest()
    {
        // This runs in the constructor's body, after the member initialisers, so the pointers set
        // here are not reset to null. The fixture deletes none of these objects; the pointers are
        // for use while m_document lives.
        m_document.Edit("Text form objects", [this] {
            domain::Project& project = m_document.GetProject();
            auto* root = static_cast<domain::Object*>(&project);
            gravel = serialization::Create<domain::Material>(root);
            gravel->SetName("Gravel");
            gravel->SetUnit("t");
            clay = serialization::Create<domain::Material>(root);
            clay->SetName("clay");
            // With an empty unit the capacity text ends in the blank that would separate the unit,
            // as in "clay: 3 " below.
            clay->SetUnit("");
            truck = serialization::Create<domain::HaulResource>(root);
            truck->SetName("Truck");
            resourceA = serialization::Create<domain::Resource>(root);
            resourceA->SetName("A");
            // B is created holding one unit of A, the link that the cycle case depends on.
            resourceB = serialization::Create<domain::Resource>(root, domain::ResourceUnits {{resourceA, 1.0}});
            resourceB->SetName("B");
            crew = serialization::Create<domain::Resource>(root);
            crew->SetName("Crew");
            for (const char* name : {"North road", "South road", "East"}) {
                auto* location = serialization::Create<domain::Location>(project.rootLocation());
                location->SetName(name);
                // The order matters to the tests: index 0 is 'North road', 1 is 'South road' and 2
                // is 'East'.
                locations.push_back(location);
            }
            filter = serialization::Create<presentation::Filter>(static_cast<domain::Object*>(GetSettings()));
        });
    }

    // An exception thrown by the edit reaches the caller. The refusal cases rely on this, and on
    // the old value still being there afterwards.
    void Edit(const std::function<void()>& edit) { m_document.Edit("Edit", edit); }

    // Declared before the document, so the English locale is set before the document is built and
    // outlives it.
    test::DefaultLocaleScope m_locale {test::EnglishLocale()};
    test::SampleViewDocument m_document;
    domain::Material* gravel = nullptr;
    domain::Material* clay = nullptr;
    domain::HaulResource* truck = nullptr;
    domain::Resource* resourceA = nullptr;
    domain::Resource* resourceB = nullptr;
    domain::Resource* crew = nullptr;
    std::vector<domain::Location*> locations;
    presentation::Filter* filter = nullptr;
};

TEST_F(PropertyTextFormsTest, TextFormsReadAndWriteAsShown)
{
    const auto capacities = [this] { return truck->capacities(); };
    // Writes one text as the crew's whole selection, keyed by the material's id, and reads back
    // the stored rate for gravel. If the text is refused, the exception leaves through Edit and
    // the last line is not reached.
    const auto rateOf = [this](const QString& text) {
        Edit([&] { ProductionRatesFromMultiOption(*crew, MultiOptionItem {{}, {}, {{gravel->id(), text}}}); });
        return crew->productionRates().at(gravel);
    };
    // The same for the units of the crew on the sample's cut task.
    const auto unitsOf = [this](const QString& text) {
        domain::Task* task = m_document.GetSample().cutTask;
        Edit([&] { ResourceUnitsFromMultiOption(*task, MultiOptionItem {{}, {}, {{crew->id(), text}}}); });
        return task->resourceUnits().at(crew);
    };
    const auto intervalsOf = [this](const QStringList& texts) {
        Edit([&] { DistanceIntervalsFromStringList(m_document.GetProject(), texts); });
        std::vector<double> numbers;
        for (const std::any& element :
            std::any_cast<std::vector<std::any>>(m_document.GetProject().GetPropertyValue("haulDistanceCombinationIntervals"))) {
            // The property holds a vector of std::any, and the cast asks for exactly double: an
            // element stored as an int would throw instead of being converted.
            numbers.push_back(std::any_cast<double>(element));
        }
        return numbers;
    };
    const double infinity = std::numeric_limits<double>::infinity();

    const struct {
        const char* what;
        std::function<void()> check;
    } cases[] = {
        {"capacities shown in natural order with the material's unit",
            [&] {
                Edit([&] { truck->SetCapacities({{gravel, 12.0}, {clay, 3.0}}); });
                // Natural order puts clay before Gravel, although a plain comparison of character
                // codes would put the capital G first.
                EXPECT_EQ(CapacitiesToStringList(truck, truck->GetPropertyValue("capacities")),
                    QStringList({"clay: 3 ", "Gravel: 12 t"}));
            }},
        {"capacities read with a decimal comma; unknown names and texts without colon dropped",
            [&] {
                const test::DefaultLocaleScope german(test::GermanLocale());
                // Only the first text survives, with 12,5 read as 12.5 under the German locale.
                // The list replaces the earlier capacities as a whole, so the 3 for clay is gone
                // too and one entry is left.
                Edit([&] { CapacitiesFromStringList(*truck, {"Gravel: 12,5 t", "Unknown: 4", "clay 12"}); });
                ASSERT_EQ(capacities().size(), 1u);
                EXPECT_DOUBLE_EQ(capacities().at(gravel), 12.5);
            }},
        {"production rates per hour",
            [&] {
                // The unit stays m3 for the rows that follow, which is why their rate texts end in
                // m3/h.
                Edit([&] { gravel->SetUnit("m3"); });
                // Rates are stored per second and shown per hour: 0.01 x 3600 = 36.
                const domain::ProductionRates rates {{gravel, 0.01}};
                const MultiOptionItem item = ProductionRatesToMultiOption(crew, rates);
                EXPECT_EQ(item.selected.at(gravel->id()), "Gravel: 36 m3/h");
                EXPECT_EQ(item.options.at(gravel->id()), "Gravel");
                // A name without a colon stands for a stored rate of 1, not for 1 per hour, which
                // would be stored as 1/3600.
                EXPECT_DOUBLE_EQ(rateOf("Gravel"), 1.0);
                // 'Gravel:' reads as a rate of 0, which a resource refuses:
                // the error passes and the rates stay.
                EXPECT_THROW(rateOf("Gravel:"), std::exception);
                EXPECT_DOUBLE_EQ(crew->productionRates().at(gravel), 1.0);
                EXPECT_DOUBLE_EQ(rateOf("Gravel: 36 m3/h"), 0.01);
            }},
        {"resource units take a number only when nothing follows it, and refuse anything else",
            [&] {
                EXPECT_DOUBLE_EQ(unitsOf("Crew: 2"), 2.0);
                EXPECT_DOUBLE_EQ(unitsOf("Crew"), 1.0);
                // This 3 is the value that the refused texts below must leave in place.
                EXPECT_DOUBLE_EQ(unitsOf("Crew: 3"), 3.0);
                for (const char* text : {"Crew: two", "Crew: 2 men", "Crew: nan"}) {
                    EXPECT_THROW(unitsOf(text), Exception) << text;
                    EXPECT_DOUBLE_EQ(m_document.GetSample().cutTask->resourceUnits().at(crew), 3.0) << text;
                }
            }},
        {"a production rate that does not read is refused, not taken as 0",
            [&] {
                EXPECT_DOUBLE_EQ(rateOf("Gravel: 36 m3/h"), 0.01);
                // 1e999 lies beyond the largest double, about 1.8e308, so it has the form of a
                // number but no usable value.
                for (const char* text : {"Gravel: abc m3/h", "Gravel: nan", "Gravel: 1e999"}) {
                    EXPECT_THROW(rateOf(text), Exception) << text;
                    EXPECT_DOUBLE_EQ(crew->productionRates().at(gravel), 0.01) << text;
                }
            }},
        {"a capacity that does not read is refused",
            [&] {
                Edit([&] { truck->SetCapacities({{gravel, 12.0}}); });
                // An unknown name or a missing colon merely drops the text, as shown above, while
                // a known name with an unreadable number stops the whole edit.
                EXPECT_THROW(Edit([&] { CapacitiesFromStringList(*truck, {"Gravel: abc t"}); }), Exception);
                EXPECT_DOUBLE_EQ(capacities().at(gravel), 12.0);
            }},
        {"distance intervals",
            [&] {
                // The text "..." stands for the open end of the last interval and is stored as
                // infinity.
                EXPECT_EQ(intervalsOf({"0", "500", "1000", "2000", "..."}),
                    std::vector<double>({0, 500, 1000, 2000, infinity}));
                EXPECT_THROW(intervalsOf({"abc", "800"}), Exception);
                // An empty text is skipped, unlike "abc", which refuses the whole list.
                EXPECT_EQ(intervalsOf({"", "800"}), std::vector<double>({800}));
                EXPECT_EQ(intervalsOf({}), std::vector<double>());
                // The registered default value shows in the same texts, with infinity as "...".
                // The form needs no object for this, so null is passed.
                EXPECT_EQ(DistanceIntervalsToStringList(nullptr,
                              PropertyManager::GetInstance()
                                  .FindClassProperties(domain::Project::ClassId())
                                  ->value("haulDistanceCombinationIntervals")
                                  .defaultValue),
                    QStringList({"0", "500", "1000", "2000", "..."}));
            }},
        {"a location filter excludes and includes by sign",
            [&] {
                Edit([&] { LocationFilterFromStringList(*filter, {"+East"}); });
                // Minus excludes and plus includes. Five texts leave three entries: 'South' is not
                // the full name of a location, and the empty text adds nothing.
                Edit([&] { LocationFilterFromStringList(*filter, {"-North road", "+South road", "South", "", "East"}); });
                const auto* objectFilter = filter->GetFilterForClass(domain::Location::ClassId());
                ASSERT_NE(objectFilter, nullptr);
                const auto& cherries = objectFilter->cherries();
                EXPECT_EQ(cherries.size(), 3u);
                EXPECT_FALSE(cherries.at(locations[0]));
                EXPECT_TRUE(cherries.at(locations[1]));
                EXPECT_TRUE(cherries.at(locations[2]));
                // The order follows the location names and ignores the sign; sorted as raw text,
                // both plus entries would come before the minus one.
                EXPECT_EQ(ObjectFilterToStringList(filter, filter->GetPropertyValue("locationFilter")),
                    QStringList({"+East", "-North road", "+South road"}));
            }},
        {"resource units never offer a cycle",
            [&] {
                // B already holds A, so offering B to A would allow the loop A, B, A, and A itself
                // would be a loop of one. The crew has no such link. In the other direction B may
                // go on holding A.
                const OptionMap options = ResourceUnitsToMultiOption(resourceA, {}).options;
                EXPECT_FALSE(options.contains(resourceA->id()));
                EXPECT_FALSE(options.contains(resourceB->id()));
                EXPECT_TRUE(options.contains(crew->id()));
                EXPECT_TRUE(ResourceUnitsToMultiOption(resourceB, {}).options.contains(resourceA->id()));
            }},
        {"unit names by dimension",
            [&] {
                EXPECT_EQ(MakeSortedTexts(MakeUnitOptionTexts(0)),
                    QStringList({"cm", "ft", "in", "km", "m", "mi", "mm", "usft", "yd"}));
                const OptionMap lengths = MakeUnitOptionTexts(0);
                // The nine lengths have keys that match their sorted places at both ends: 0 for
                // the first name and 8 for the last.
                EXPECT_EQ(lengths.at(0), "cm");
                EXPECT_EQ(lengths.at(8), "yd");
                const QStringList masses = MakeSortedTexts(MakeUnitOptionTexts(3));
                EXPECT_TRUE(masses.contains("uston"));
                EXPECT_TRUE(masses.contains("tn"));
                EXPECT_EQ(MakeUnitOptionTexts(-1).size(), 35u);
                // Keys are given by place in the list, without sorting, so "b" keeps 0.
                EXPECT_EQ(ToOptionMap({"b", "a"}), OptionMap({{0, "b"}, {1, "a"}}));
            }},
        {"a rich comment shows as its plain text",
            [&] {
                domain::Task* task = m_document.GetSample().cutTask;
                const std::string rich = "<b>Dig</b> here<img src=\"data:image/png;base64,AAAA\"/>";
                Edit([&] { task->SetProperty("comment", rich); });
                const QStringList shown = CommentToStringList(task, task->GetPropertyValue("comment"));
                ASSERT_EQ(shown.size(), 1);
                // Only the start is compared, which leaves open what the image adds to the plain
                // text.
                EXPECT_TRUE(shown.front().startsWith("Dig here")) << shown.front().toStdString();
                // Untouched, the rich text stays with its image.
                Edit([&] { CommentFromStringList(*task, shown); });
                // Writing back exactly the text that was shown counts as no change. Otherwise
                // opening and closing an editor would replace the markup by plain text and lose
                // the image.
                EXPECT_EQ(task->comment(), rich);
                Edit([&] { CommentFromStringList(*task, {"Dig", "here"}); });
                // A changed text does replace the markup, and its lines are joined with "; ".
                EXPECT_EQ(task->comment(), "Dig; here");
            }},
        {"haul exceptions by trimmed names",
            [&] {
                domain::Task* cut = m_document.GetSample().cutTask;
                domain::Task* fill = m_document.GetSample().fillTask;
                const QString fillName = QString::fromStdString(fill->name());
                // The blanks around the name are trimmed, and the empty and the unknown text are
                // dropped, so a single exception remains.
                Edit([&] { HaulExceptionsFromStringList(*cut, {"  " + fillName + "  ", "", "No such task"}); });
                EXPECT_EQ(cut->haulExceptions(), domain::Task::Tasks({fill}));
                // The name appears although the value passed is empty, so this form reads the
                // exceptions from the task itself.
                EXPECT_EQ(HaulExceptionsToStringList(cut, {}), QStringList({fillName}));
            }},
        {"values of another type show as nothing",
            [&] {
                // A value of the wrong type must give an empty result and not a bad_any_cast. The
                // object is null as well, so the forms cannot fall back on it.
                EXPECT_TRUE(CapacitiesToStringList(nullptr, std::any(3)).isEmpty());
                EXPECT_TRUE(ObjectFilterToStringList(nullptr, std::any()).isEmpty());
                EXPECT_TRUE(ResourceUnitsToMultiOption(nullptr, std::any(1.0)).selected.empty());
            }},
    };
    for (const auto& c : cases) {
        // Adds the row's description to failures reported inside the check. An ASSERT there
        // returns from that lambda alone, so the next row still runs.
        SCOPED_TRACE(c.what);
        c.check();
    }
}

// Objects that keep their automatic name are offered and shown under the
// name the rest of the program shows, never blank.
TEST_F(PropertyTextFormsTest, AutomaticallyNamedObjectsShowTheirDisplayedName)
{
    domain::Resource* unnamed = nullptr;
    domain::Task* task = m_document.GetSample().cutTask;
    Edit([&] {
        auto* root = static_cast<domain::Object*>(&m_document.GetProject());
        unnamed = serialization::Create<domain::Resource>(root);
        task->SetProperty("resourceUnits", domain::ResourceUnits {{unnamed, 1.0}});
    });
    // No name was set on the resource, so it has to report an automatic one; without that the
    // checks below would test an ordinary name.
    ASSERT_TRUE(unnamed->autoname());
    const QString shown = QString::fromStdString(unnamed->GetName());
    // Needed for the last check, since every text starts with an empty one.
    ASSERT_FALSE(shown.isEmpty());
    const MultiOptionItem item = ResourceUnitsToMultiOption(task, task->GetPropertyValue("resourceUnits"));
    ASSERT_TRUE(item.options.contains(unnamed->id()));
    EXPECT_EQ(item.options.at(unnamed->id()), shown);
    ASSERT_TRUE(item.selected.contains(unnamed->id()));
    // Only the start is compared because a selected text can go on after the name, as in "Crew:
    // 2".
    EXPECT_TRUE(item.selected.at(unnamed->id()).startsWith(shown)) << item.selected.at(unnamed->id()).toStdString();
}

// For every property with a text form and its inverse: what the form
// shows reads back into the same value.
TEST_F(PropertyTextFormsTest, EveryConverterReadsBackWhatItWrote)
{
    domain::Task* cut = m_document.GetSample().cutTask;
    domain::Task* fill = m_document.GetSample().fillTask;
    // Each property tested below gets a value with content, since the loop refuses an empty text
    // list or selection.
    Edit([&] {
        truck->SetCapacities({{gravel, 12.0}, {clay, 3.0}});
        truck->SetProperty("exceptions", domain::HaulResource::Exceptions {"Motorway", "Bridge"});
        locations[0]->SetProperty("roadClass", std::string("Gravel road"));
        crew->SetProperty("productionRates", domain::ProductionRates {{gravel, 0.01}, {clay, 0.5}});
        crew->SetProperty("haulResources", domain::HaulResources {truck});
        cut->SetProperty("resourceUnits", domain::ResourceUnits {{crew, 2.0}, {resourceA, 0.5}});
        cut->SetProperty("haulResources", domain::HaulResources {truck});
        cut->SetProperty("haulExceptions", domain::Task::Tasks {fill});
        // The comment contains the very separator used to join lines, so it has to survive being
        // split and joined again.
        cut->SetProperty("comment", std::string("Dig; here"));
        // The elements are written as doubles, 0.0 and not 0, because they are read back with a
        // cast to exactly double.
        m_document.GetProject().SetProperty(
            "haulDistanceCombinationIntervals", std::vector<std::any> {0.0, 250.0, std::numeric_limits<double>::infinity()});
        filter->GetOrCreateFilterForClass(domain::Location::ClassId())->SetCherry(*locations[0], false);
        filter->GetOrCreateFilterForClass(domain::Location::ClassId())->SetCherry(*locations[2], true);
        filter->GetOrCreateFilterForClass(domain::Task::ClassId())->SetCherry(*fill, true);
        filter->GetOrCreateFilterForClass(domain::Material::ClassId())->SetCherry(*clay, false);
    });
    // The lambda returns a copy, not a reference, so the state taken before an edit does not
    // change with it.
    const auto cherriesOf = [this](const boost::uuids::uuid& classId) {
        return filter->GetFilterForClass(classId)->cherries();
    };

    const struct {
        serialization::StateObject* object;
        const char* property;
        std::function<std::any()> read;
    } cases[] = {
        {truck, "capacities", [&] { return std::any(truck->capacities()); }},
        {truck, "exceptions", [&] { return std::any(truck->exceptions()); }},
        {crew, "productionRates", [&] { return std::any(crew->productionRates()); }},
        {crew, "haulResources", [&] { return crew->GetPropertyValue("haulResources"); }},
        {cut, "resourceUnits", [&] { return std::any(cut->resourceUnits()); }},
        {cut, "haulResources", [&] { return cut->GetPropertyValue("haulResources"); }},
        {cut, "haulExceptions", [&] { return std::any(cut->haulExceptions()); }},
        {cut, "comment", [&] { return std::any(cut->comment()); }},
        {&m_document.GetProject(), "haulDistanceCombinationIntervals",
            [&] {
                // Unpacked into plain doubles because std::any has no comparison, so two vectors
                // of it could not be compared either.
                std::vector<double> numbers;
                for (const std::any& element : std::any_cast<std::vector<std::any>>(
                         m_document.GetProject().GetPropertyValue("haulDistanceCombinationIntervals"))) {
                    numbers.push_back(std::any_cast<double>(element));
                }
                return std::any(numbers);
            }},
        {filter, "locationFilter", [&] { return std::any(cherriesOf(domain::Location::ClassId())); }},
        {filter, "taskFilter", [&] { return std::any(cherriesOf(domain::Task::ClassId())); }},
        {filter, "materialFilter", [&] { return std::any(cherriesOf(domain::Material::ClassId())); }},
    };
    // Compares two std::any values by trying each type that the table reads. Unequal types are
    // sorted out first, so the casts of b cannot throw. A type without a branch ends in false,
    // which fails the test; a new row with a new type therefore needs a branch here.
    const auto same = [](const std::any& a, const std::any& b) {
        if (a.type() != b.type()) {
            return false;
        }
        if (const auto* x = std::any_cast<domain::HaulResource::Capacities>(&a)) {
            return *x == std::any_cast<domain::HaulResource::Capacities>(b);
        }
        if (const auto* x = std::any_cast<domain::HaulResource::Exceptions>(&a)) {
            return *x == std::any_cast<domain::HaulResource::Exceptions>(b);
        }
        if (const auto* x = std::any_cast<domain::ResourceUnits>(&a)) {
            return *x == std::any_cast<domain::ResourceUnits>(b);
        }
        if (const auto* x = std::any_cast<domain::HaulResources>(&a)) {
            return *x == std::any_cast<domain::HaulResources>(b);
        }
        if (const auto* x = std::any_cast<domain::Task::Tasks>(&a)) {
            return *x == std::any_cast<domain::Task::Tasks>(b);
        }
        if (const auto* x = std::any_cast<std::string>(&a)) {
            return *x == std::any_cast<std::string>(b);
        }
        if (const auto* x = std::any_cast<std::vector<double>>(&a)) {
            return *x == std::any_cast<std::vector<double>>(b);
        }
        if (const auto* x = std::any_cast<presentation::ObjectFilter::Cherries>(&a)) {
            return *x == std::any_cast<presentation::ObjectFilter::Cherries>(b);
        }
        return false;
    };
    const PropertyManager& registry = PropertyManager::GetInstance();
    int checked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        // The lookup goes by name alone, so crew and cut are served by the same entry for
        // haulResources.
        const PropertyData* data = registry.FindProperty(c.property);
        ASSERT_NE(data, nullptr);
        // Taken before the edit; it is the reference for the comparison of stored values at the
        // end of the loop.
        const std::any before = c.read();
        const std::any value = c.object->GetPropertyValue(c.property);
        if (data->toStringList) {
            // A form that shows texts must also have its inverse, or the round trip cannot be
            // made.
            ASSERT_TRUE(data->fromStringList);
            const QStringList texts = data->toStringList(c.object, value);
            // An empty list would read back as itself and prove nothing.
            EXPECT_FALSE(texts.isEmpty());
            Edit([&] { data->fromStringList(*c.object, texts); });
            EXPECT_EQ(data->toStringList(c.object, c.object->GetPropertyValue(c.property)), texts);
        } else {
            ASSERT_TRUE(data->toMultiOption && data->fromMultiOption);
            const MultiOptionItem item = data->toMultiOption(c.object, value);
            EXPECT_FALSE(item.selected.empty());
            Edit([&] { data->fromMultiOption(*c.object, item); });
            EXPECT_EQ(data->toMultiOption(c.object, c.object->GetPropertyValue(c.property)), item);
        }
        // Equal texts are not enough, because a text can round a number; the stored values have to
        // agree as well.
        EXPECT_TRUE(same(before, c.read()));
        ++checked;
    }
    // Twelve is the number of rows in the table, so it has to change when a row is added or
    // removed.
    EXPECT_EQ(checked, 12);
}

} // namespace
} // namespace hl::gui
