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
    try {
        action();
    } catch (const serialization::Exception& error) {
        return static_cast<int>(error.GetCode());
    }
    return -1;
}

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
    EXPECT_EQ(settings.children().size(), 17u);
    for (const domain::Object* child : children) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->parent(), &settings) << child->GetClassName();
    }
    EXPECT_EQ(settings.defaultFilter()->id(), 0);
    EXPECT_EQ(settings.GetFilters(), std::vector<Filter*>({settings.defaultFilter()}));
    EXPECT_TRUE(settings.GetLocationLayouts().empty());
    EXPECT_EQ(settings.ganttViewSettings()->columns(),
        ObjectGridViewSettings::Columns(
            {"name", "duration", "startTime", "finishTime", "quantity_u", "predecessors", "successors"}));
    EXPECT_EQ(settings.materialGridViewSettings()->columns().at(1), "unit") << "until the next validation";
    EXPECT_EQ(std::any_cast<std::int32_t>(settings.printSettings()->GetPropertyValue("layoutPageSizeWidth")), 595);
    EXPECT_EQ(std::any_cast<std::int32_t>(settings.printSettings()->GetPropertyValue("layoutPageSizeHeight")), 842);
    EXPECT_EQ(std::any_cast<double>(settings.printSettings()->GetPropertyValue("layoutPageMarginsTop")), 36.0);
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
    EXPECT_NE(settings.taskGridViewSettings(), settings.ganttViewSettings());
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
        EXPECT_EQ(FrameworkCode([&] { Edit([&] { child->Destroy(); }); }),
            static_cast<int>(serialization::ExceptionCode::Indestructible))
            << child->GetClassName();
    }
    EXPECT_EQ(settings.children().size(), 17u);
    document->CheckObjects();
    const auto rootId = settings.GetObjectId();
    Edit([&] { settings.Destroy(); });
    EXPECT_EQ(document->GetManager().GetObjectManager().GetObject(rootId), nullptr);
}

TEST_F(SettingsRootTest, LocationsJoinTheMapViewBelowItsDrawings)
{
    MapViewSettings& map = *settings.mapViewSettings();
    for (const domain::Location* location : project.GetLocations(true)) {
        EXPECT_GE(map.GetGraphicsObjectIndex(location), 0) << location->GetName();
    }
    domain::Location* first = nullptr;
    Edit([&] { first = serialization::Create<domain::Location>(project.rootLocation()); });
    EXPECT_EQ(map.GetGraphicsObjectIndex(first), static_cast<int>(map.graphicsObjects().size()) - 1)
        << "without drawings it stays last";
    Rectangle* shape = nullptr;
    Edit([&] { shape = serialization::Create<Rectangle>(0.0, 0.0, 1.0, 1.0, map); });
    domain::Location* second = nullptr;
    Edit([&] { second = serialization::Create<domain::Location>(project.rootLocation()); });
    EXPECT_EQ(map.GetGraphicsObjectIndex(second) + 1, map.GetGraphicsObjectIndex(shape));
    document->CheckObjects();
}

TEST_F(SettingsRootTest, MissingMapLocationsAreAppendedOnLoadInTreeOrder)
{
    const std::string nil = "00000000-0000-0000-0000-000000000000";
    const std::string text
        = domain::test::EditObject(document->Save(), settings.mapViewSettings()->GetObjectId(), [&](const std::string& element) {
              return domain::test::ReplaceField(element, "graphicsObjects",
                  "<graphicsObjects type=\"container\">\n  <graphicsObjects type=\"uuid\">" + nil
                      + "</graphicsObjects>\n</graphicsObjects>");
          });
    const auto reopened = OpenDocument(text);
    Settings& root = GetSettings(*reopened);
    std::vector<boost::uuids::uuid> expected {boost::uuids::uuid {}};
    for (const domain::Location* location : reopened->GetProject().GetLocations(true)) {
        expected.push_back(location->GetObjectId());
    }
    std::vector<boost::uuids::uuid> order;
    for (const domain::Object* entry : root.mapViewSettings()->graphicsObjects()) {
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
        for (auto at = element.find(from); at != std::string::npos; at = element.find(from, at)) {
            element.replace(at, from.size(), "materialTypeGridViewSettings");
        }
        return domain::test::ReplaceField(element, "chartViewSettings", "");
    });
    // The old chart view settings are gone from the file.
    text = domain::test::EditObject(text, chartId, [](const std::string&) { return std::string(); });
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
    EXPECT_EQ(root.materialGridViewSettings()->GetObjectId(), materialGridId);
    EXPECT_EQ(root.materialGridViewSettings()->columns(),
        ObjectGridViewSettings::Columns({"name", "massUsage", "sources", "destinations", "refiningSources"}))
        << "validation drops the unit column";
    ASSERT_NE(root.chartViewSettings(), nullptr) << "a missing child is made anew";
    EXPECT_NE(root.chartViewSettings()->GetObjectId(), chartId);
    EXPECT_TRUE(root.chartViewSettings()->showLabels());
}

TEST_F(SettingsRootTest, ColumnsLoseFormerUnitColumnsOnLoad)
{
    Edit([&] {
        ASSERT_TRUE(settings.taskGridViewSettings()->GetProperty("columns")->SetValue(
            std::any(ObjectGridViewSettings::Columns {"name", "unit", "unit", "duration"})));
    });
    const auto reopened = OpenDocument(document->Save());
    EXPECT_EQ(GetSettings(*reopened).taskGridViewSettings()->columns(),
        ObjectGridViewSettings::Columns({"name", "duration"}));
}

TEST_F(SettingsRootTest, ACloneCopiesEveryChild)
{
    Settings* copy = nullptr;
    Edit([&] { copy = static_cast<Settings*>(settings.Clone()); });
    const std::vector<domain::Object*> original = Referenced(settings);
    const std::vector<domain::Object*> copied = Referenced(*copy);
    for (std::size_t i = 0; i < copied.size(); ++i) {
        ASSERT_NE(copied[i], nullptr) << i;
        EXPECT_NE(copied[i], original[i]);
        EXPECT_EQ(copied[i]->parent(), copy);
        EXPECT_EQ(copied[i]->GetClassId(), original[i]->GetClassId());
    }
    EXPECT_EQ(copy->defaultFilter()->id(), 0);
    Edit([&] { copy->Destroy(); });
}

} // namespace
} // namespace hl::presentation::test
