/*
 * Checks the settings root of a document: the children it owns and refers to, what it repairs when
 * a file is opened, and what a clone shares with its original. The load tests save the document,
 * edit the stored text of one object, open the result as a second document and compare it by ids
 * and values. Referenced supplies the root's children in a fixed order for the tests on ownership,
 * deletion and cloning. Changes to the objects run inside Edit, while saving and opening stay
 * outside it.
 */
#include "PresentationFixture.h"

#include "domain/Baseline.h"
#include "domain/Location.h"
#include "presentation/Rectangle.h"
#include "serialization/Exception.h"
#include "serialization/ObjectManager.h"
#include "serialization/StringConversion.h"

#include <algorithm>

namespace hl::presentation::test {
namespace {

using SettingsRootTest = PresentationFixture;

// The code of the framework exception the action throws; -1 for none.
int FrameworkCode(const std::function<void()>& action)
{
    // An exception of another type is not caught here; it reaches GoogleTest and fails the calling
    // test, so it cannot be mistaken for a framework code.
    try {
        action();
    } catch (const serialization::Exception& error) {
        return static_cast<int>(error.GetCode());
    }
    return -1;
}

// The clone test compares two of these lists index by index, so the order must stay the same for
// every root. A getter without a child puts a null into the list, which callers check before using
// the entry. A child added to the root belongs here too, and the expected count of 17 changes with
// it.
std::vector<domain::Object*> Referenced(const Settings& root)
{
    return {root.defaultFilter(), root.projectViewSettings(), root.ganttViewSettings(), root.massHaulViewSettings(),
        root.timeLocationViewSettings(), root.massCurveViewSettings(), root.resourceGraphViewSettings(),
        root.mapViewSettings(), root.chartViewSettings(), root.taskGridViewSettings(), root.materialGridViewSettings(),
        root.resourceGridViewSettings(), root.haulResourceGridViewSettings(), root.locationGridViewSettings(),
        root.intersectionGridViewSettings(), root.usageBreakGridViewSettings(), root.printSettings()};
}

TEST_F(SettingsRootTest, ANewRootOwnsItsSeventeenChildren)
{
    const std::vector<domain::Object*> children = Referenced(settings);
    // The count and the parent check work together: the loop shows that the referenced objects are
    // children of the root, and the count leaves no room for further children beside the
    // seventeen.
    EXPECT_EQ(settings.children().size(), 17u);
    for (const domain::Object* child : children) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->parent(), &settings) << child->GetClassName();
    }
    EXPECT_EQ(settings.defaultFilter()->id(), 0);
    // The default filter is an ordinary entry of the filter list, and the only one until a user
    // filter is created.
    EXPECT_EQ(settings.GetFilters(), std::vector<Filter*>({settings.defaultFilter()}));
    EXPECT_TRUE(settings.GetLocationLayouts().empty());
    EXPECT_EQ(settings.ganttViewSettings()->columns(),
        ObjectGridViewSettings::Columns(
            {"name", "duration", "startTime", "finishTime", "quantity_u", "predecessors", "successors"}));
    EXPECT_EQ(settings.materialGridViewSettings()->columns(),
        ObjectGridViewSettings::Columns({"name", "unit", "massUsage", "sources", "destinations", "refiningSources"}));
    // std::any_cast needs the exact type and throws on another one, so these lines also pin the
    // page size to 32-bit integers and the margin to a double.
    EXPECT_EQ(std::any_cast<std::int32_t>(settings.printSettings()->GetPropertyValue("layoutPageSizeWidth")), 595);
    EXPECT_EQ(std::any_cast<std::int32_t>(settings.printSettings()->GetPropertyValue("layoutPageSizeHeight")), 842);
    EXPECT_EQ(std::any_cast<double>(settings.printSettings()->GetPropertyValue("layoutPageMarginsTop")), 36.0);
    // The reference to a child cannot be cleared through its property: SetValue returns false for
    // null and the old child stays.
    Edit([&] {
        EXPECT_FALSE(settings.GetProperty("printSettings")->SetValue(std::any(static_cast<serialization::StateObject*>(nullptr))));
    });
    EXPECT_NE(settings.printSettings(), nullptr);
    document->CheckObjects();
}

TEST_F(SettingsRootTest, GridSettingsByClass)
{
    EXPECT_EQ(Settings::GetObjectGridClassIds().size(), 7u);
    EXPECT_EQ(settings.GetObjectGridViewSettings(domain::Location::ClassId()), settings.locationGridViewSettings());
    EXPECT_EQ(settings.GetObjectGridViewSettings(domain::Task::ClassId()), settings.taskGridViewSettings());
    // The Gantt view also has a column list, but a lookup by the task class must lead to the
    // grid's settings.
    EXPECT_NE(settings.taskGridViewSettings(), settings.ganttViewSettings());
    // A baseline has no grid, and the lookup answers with a runtime error, not a null pointer.
    // Without a throw, control reaches ADD_FAILURE.
    try {
        settings.GetObjectGridViewSettings(domain::Baseline::ClassId());
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("false"), std::string::npos) << error.what();
    }
}

TEST_F(SettingsRootTest, NoReferencedChildIsDestroyedAlone)
{
    // All seventeen, the resource graph and grid settings included: a
    // destroyed one would leave its reference dangling.
    for (domain::Object* child : Referenced(settings)) {
        // Edit sits inside the guarded call, so the exception passes through it before
        // FrameworkCode turns it into a number. The document has to remain usable after each
        // refusal, as the next child is tried on the same one.
        EXPECT_EQ(FrameworkCode([&] { Edit([&] { child->Destroy(); }); }),
            static_cast<int>(serialization::ExceptionCode::Indestructible))
            << child->GetClassName();
    }
    EXPECT_EQ(settings.children().size(), 17u);
    document->CheckObjects();
    // The children are protected one by one, yet the root can be destroyed as a whole. The id is
    // kept beforehand because settings must not be touched afterwards; looking up a deleted object
    // gives null.
    const auto rootId = settings.GetObjectId();
    Edit([&] { settings.Destroy(); });
    EXPECT_EQ(document->GetManager().GetObjectManager().GetObject(rootId), nullptr);
}

TEST_F(SettingsRootTest, LocationsJoinTheMapViewBelowItsDrawings)
{
    MapViewSettings& map = *settings.mapViewSettings();
    // The existing locations, nested ones included, must already be in the map's list; a negative
    // index would mean that one is absent.
    for (const domain::Location* location : project.GetLocations(true)) {
        EXPECT_GE(map.GetGraphicsObjectIndex(location), 0) << location->GetName();
    }
    domain::Location* first = nullptr;
    Edit([&] { first = serialization::Create<domain::Location>(project.rootLocation()); });
    // The index starts at zero, so the last place is the size less one.
    EXPECT_EQ(map.GetGraphicsObjectIndex(first), static_cast<int>(map.graphicsObjects().size()) - 1)
        << "without drawings it stays last";
    Rectangle* shape = nullptr;
    Edit([&] { shape = serialization::Create<Rectangle>(0.0, 0.0, 1.0, 1.0, map); });
    domain::Location* second = nullptr;
    Edit([&] { second = serialization::Create<domain::Location>(project.rootLocation()); });
    // A new location goes directly before the first drawing, not to the end. If the shape stood at
    // index 5, the new location takes 5 and the shape moves to 6.
    EXPECT_EQ(map.GetGraphicsObjectIndex(second) + 1, map.GetGraphicsObjectIndex(shape));
    document->CheckObjects();
}

TEST_F(SettingsRootTest, MissingMapLocationsAreAppendedOnLoadInTreeOrder)
{
    const std::string nil = "00000000-0000-0000-0000-000000000000";
    // The stored list is cut down to a single entry with the nil id, so the map has lost its
    // locations but still holds one entry that names no object.
    const std::string text
        = domain::test::EditObject(document->Save(), settings.mapViewSettings()->GetObjectId(), [&](const std::string& element) {
              return domain::test::ReplaceField(element, "graphicsObjects",
                  "<graphicsObjects type=\"container\">\n  <graphicsObjects type=\"uuid\">" + nil
                      + "</graphicsObjects>\n</graphicsObjects>");
          });
    const auto reopened = OpenDocument(text);
    Settings& root = GetSettings(*reopened);
    // The entry without an object is kept in front, and the missing locations follow in the order
    // GetLocations gives them.
    std::vector<boost::uuids::uuid> expected {boost::uuids::uuid {}};
    for (const domain::Location* location : reopened->GetProject().GetLocations(true)) {
        expected.push_back(location->GetObjectId());
    }
    std::vector<boost::uuids::uuid> order;
    for (const domain::Object* entry : root.mapViewSettings()->graphicsObjects()) {
        // An empty entry is a null pointer after loading. It is written as a nil id here, so that
        // both lists can be compared as plain ids.
        order.push_back(entry != nullptr ? entry->GetObjectId() : boost::uuids::uuid {});
    }
    EXPECT_EQ(order, expected);
    reopened->CheckObjects();
}

TEST_F(SettingsRootTest, FormerFieldIdsAndMissingChildrenOnLoad)
{
    const auto materialGridId = settings.materialGridViewSettings()->GetObjectId();
    const auto chartId = settings.chartViewSettings()->GetObjectId();
    std::string text = document->Save();
    text = domain::test::EditObject(text, settings.GetObjectId(), [&](std::string element) {
        const std::string from = "materialGridViewSettings";
        // The search resumes at the place just replaced. This ends because the new name does not
        // contain the old one: "Type" stands between "material" and "Grid".
        for (auto at = element.find(from); at != std::string::npos; at = element.find(from, at)) {
            element.replace(at, from.size(), "materialTypeGridViewSettings");
        }
        return domain::test::ReplaceField(element, "chartViewSettings", "");
    });
    // The old chart view settings are gone from the file.
    text = domain::test::EditObject(text, chartId, [](const std::string&) { return std::string(); });
    // With its field and its own element gone, the chart's id can still occur in the root's
    // element. The line holding it is removed together with the line break before it, and the
    // break after it stays: "a", "id", "b" on three lines become "a", "b" on two.
    text = domain::test::EditObject(text, settings.GetObjectId(), [&](const std::string& element) {
        const std::string id = serialization::FormatUuid(chartId);
        std::string edited = element;
        const auto at = edited.find(id);
        if (at != std::string::npos) {
            const auto lineStart = edited.rfind('\n', at);
            const auto lineEnd = edited.find('\n', at);
            edited.erase(lineStart, lineEnd - lineStart);
        }
        return edited;
    });
    const auto reopened = OpenDocument(text);
    Settings& root = GetSettings(*reopened);
    ASSERT_NE(root.materialGridViewSettings(), nullptr);
    // The same id shows that the stored child was found under its former field name and not
    // replaced by a new one.
    EXPECT_EQ(root.materialGridViewSettings()->GetObjectId(), materialGridId);
    EXPECT_EQ(root.materialGridViewSettings()->columns(),
        ObjectGridViewSettings::Columns({"name", "unit", "massUsage", "sources", "destinations", "refiningSources"}))
        << "a material has a unit of its own";
    ASSERT_NE(root.chartViewSettings(), nullptr) << "a missing child is made anew";
    // A new id shows that the chart settings were created while loading; they start with their
    // labels shown.
    EXPECT_NE(root.chartViewSettings()->GetObjectId(), chartId);
    EXPECT_TRUE(root.chartViewSettings()->showLabels());
}

TEST_F(SettingsRootTest, ColumnsLoseFormerUnitColumnsOnLoad)
{
    Edit([&] {
        // The list is accepted with "unit" in it twice. Loading removes both entries, not just the
        // first, and leaves the order of the others alone.
        ASSERT_TRUE(settings.taskGridViewSettings()->GetProperty("columns")->SetValue(
            std::any(ObjectGridViewSettings::Columns {"name", "unit", "unit", "duration"})));
    });
    const auto reopened = OpenDocument(document->Save());
    EXPECT_EQ(GetSettings(*reopened).taskGridViewSettings()->columns(),
        ObjectGridViewSettings::Columns({"name", "duration"}));
}

// Only the material grid has a real "unit" column: it stays through any
// number of saves and openings, in the order the user chose.
TEST_F(SettingsRootTest, TheMaterialGridKeepsItsUnitColumnThroughSaveAndOpen)
{
    // The order differs from the default one and "unit_u" stands beside "unit", so neither a reset
    // to the defaults nor a removal by similar name would go unnoticed.
    const ObjectGridViewSettings::Columns chosen {"unit", "name", "unit_u", "massUsage"};
    Edit([&] {
        ASSERT_TRUE(settings.materialGridViewSettings()->GetProperty("columns")->SetValue(std::any(chosen)));
    });
    const auto once = OpenDocument(document->Save());
    // The second round starts from a file written after a load, which shows a change that would
    // only appear on repeated opening.
    const auto twice = OpenDocument(once->Save());
    for (Document* reopened : {once.get(), twice.get()}) {
        EXPECT_EQ(GetSettings(*reopened).materialGridViewSettings()->columns(), chosen);
        EXPECT_EQ(GetSettings(*reopened).resourceGridViewSettings()->columns(),
            settings.resourceGridViewSettings()->columns());
    }
    // The comparison is between the two reopened documents. The first load may still adjust
    // something, but from then on the saved text must stay identical.
    EXPECT_EQ(twice->Save(), once->Save()) << "reading changes nothing any more";
}

TEST_F(SettingsRootTest, ACloneCopiesEveryChild)
{
    Settings* copy = nullptr;
    Edit([&] { copy = static_cast<Settings*>(settings.Clone()); });
    const std::vector<domain::Object*> original = Referenced(settings);
    const std::vector<domain::Object*> copied = Referenced(*copy);
    // Equal positions must hold the same class but different objects, and the parent must be the
    // copy; a reference still pointing into the original fails here.
    for (std::size_t i = 0; i < copied.size(); ++i) {
        ASSERT_NE(copied[i], nullptr) << i;
        EXPECT_NE(copied[i], original[i]);
        EXPECT_EQ(copied[i]->parent(), copy);
        EXPECT_EQ(copied[i]->GetClassId(), original[i]->GetClassId());
    }
    // The id 0 marks the default filter within its own root, so two roots in one document both
    // have one.
    EXPECT_EQ(copy->defaultFilter()->id(), 0);
    Edit([&] { copy->Destroy(); });
}

// A copied root's views look through the copy's own default filter; a
// highlight on the original's default filter moves to the copy's, one on
// another filter of the original (not copied) is dropped.
TEST_F(SettingsRootTest, ACloneRefersOnlyToItsOwnFilters)
{
    Filter* userFilter = nullptr;
    // Three cases are prepared: a highlight on the default filter, which has a counterpart in the
    // copy, and a filter and a highlight on the user filter, which has none.
    Edit([&] {
        userFilter = serialization::Create<Filter>(static_cast<domain::Object*>(&settings));
        settings.mapViewSettings()->SetActiveHighlight(settings.defaultFilter());
        settings.ganttViewSettings()->SetActiveFilter(userFilter);
        settings.ganttViewSettings()->SetActiveHighlight(userFilter);
    });
    Settings* copy = nullptr;
    Edit([&] { copy = static_cast<Settings*>(settings.Clone()); });
    ASSERT_NE(copy->defaultFilter(), settings.defaultFilter());
    for (domain::Object* child : copy->children()) {
        // The root also has children that are no view settings, such as its filter. They must be
        // skipped, since the static_cast below does no check of its own.
        if (!child->IsKindOf(ViewSettings::ClassId())) {
            continue;
        }
        const auto& view = static_cast<const ViewSettings&>(*child);
        EXPECT_EQ(view.activeFilter(), copy->defaultFilter()) << child->GetClassName();
        EXPECT_NE(view.activeHighlight(), userFilter) << child->GetClassName();
    }
    EXPECT_EQ(copy->mapViewSettings()->activeHighlight(), copy->defaultFilter());
    // The two references fall back differently: a lost highlight becomes null, while a lost active
    // filter becomes the copy's default filter, as the loop has shown.
    EXPECT_EQ(copy->ganttViewSettings()->activeHighlight(), nullptr);
    EXPECT_EQ(settings.ganttViewSettings()->activeFilter(), userFilter) << "the original keeps its own";
    EXPECT_EQ(settings.mapViewSettings()->activeHighlight(), settings.defaultFilter());
    // Destroying the original's filter leaves the copy as it is.
    Edit([&] { userFilter->Destroy(); });
    EXPECT_EQ(copy->ganttViewSettings()->activeFilter(), copy->defaultFilter());
    // No filter at all means the copy's own default one.
    Edit([&] {
        // Null is accepted but not read back: activeFilter then gives the default filter of the
        // root that owns the view, here the copy and not the original.
        copy->mapViewSettings()->SetActiveFilter(nullptr);
        copy->ganttViewSettings()->SetActiveFilter(nullptr);
    });
    EXPECT_EQ(copy->mapViewSettings()->activeFilter(), copy->defaultFilter());
    EXPECT_EQ(copy->ganttViewSettings()->activeFilter(), copy->defaultFilter());
    Edit([&] { copy->Destroy(); });
}

} // namespace
} // namespace hl::presentation::test
