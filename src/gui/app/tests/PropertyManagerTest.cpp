/*
 * Checks the property registry: how names map to display data, which classes carry which defaults,
 * how names sort, and how the texts reach tool tips and context menus. The fixture hands out the
 * shared registry as const, while tests that register names or depend on a particular locale or
 * font size build a PropertyManager of their own, so the shared one keeps its contents. Tests that
 * need object values create a sample document and change it through its Edit calls, then ask the
 * registry for the result. Many expectations are literal counts and texts, so a change to the
 * registered tables has to be matched here.
 */
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"
#include "ValueTextTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/framework/PropertyManager.h"

#include "date/Interval.h"
#include "date/WeekDay.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/TaskHaulConstraint.h"
#include "presentation/CalendarAxisInterval.h"
#include "presentation/ChartViewSettings.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/ObjectGridViewSettings.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "presentation/ViewSettings.h"
#include "serialization/Color.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace hl::gui {

// Reaches the registering operations that only the registry's own steps use.
class PropertyManagerTestAccess {
public:
    // Fixes the class to Location and the value type to bool, so a test varies just the name and
    // the text. Two calls with the same arguments therefore make an exact duplicate, which the
    // re-registration test relies on.
    static void AddLocationFlag(PropertyManager& manager, const QString& name, const QString& text)
    {
        manager.AddPresentationProperty<domain::Location, bool>(name, text, false, PropertyCategory::PRESENTATION);
    }
};

namespace {

using RegistryCategory = PropertyManager::Category;

// The static is built on the first call, not during program start, and the returned reference
// stays valid for later callers. The hidden category total depends on the length of this list:
// nine classes with three hidden categories give 27.
const std::vector<boost::uuids::uuid>& ViewSettingsClassIdsForRegistry()
{
    static const std::vector<boost::uuids::uuid> ids {
        presentation::ViewSettings::ClassId(),
        presentation::GanttViewSettings::ClassId(),
        presentation::MassHaulViewSettings::ClassId(),
        presentation::TimeLocationViewSettings::ClassId(),
        presentation::MapViewSettings::ClassId(),
        presentation::MassCurveViewSettings::ClassId(),
        presentation::ChartViewSettings::ClassId(),
        presentation::ObjectGridViewSettings::ClassId(),
        presentation::ResourceGraphViewSettings::ClassId(),
    };
    return ids;
}

// Turns a throw into a comparable string. No throw gives an empty string, so comparing with a
// non-empty message checks both that the action failed and why. Exceptions not derived from
// std::exception pass through to the test framework.
std::string RegistryErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

class PropertyRegistryTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so the application is ensured before a
    // test body first touches the registry or a widget.
    PropertyRegistryTest() { test::EnsureGuiApplication(); }

    // The const reference keeps tests from registering names in the instance they share, where an
    // extra row would shift counts such as the 261 display names expected further down.
    const PropertyManager& Registry() const { return PropertyManager::GetInstance(); }
};

TEST_F(PropertyRegistryTest, TablesHaveTheirSizesAndOrdersCountFromZero)
{
    // Held by pointer because the construction happens inside the assertion macro, while the
    // object has to outlive that statement.
    std::unique_ptr<PropertyManager> built;
    ASSERT_NO_THROW(built = std::make_unique<PropertyManager>());
    const auto& properties = built->GetProperties();

    // 219 display rows, and 42 new names of the presentation step.
    EXPECT_EQ(properties.size(), 261);
    // Indexing this map with a category that has no rows yields 0, so an empty category shows up
    // as a count mismatch and not as an exception.
    std::map<RegistryCategory, int> perCategory;
    std::vector<int> orders;
    for (const PropertyData& data : properties) {
        ++perCategory[data.category];
        orders.push_back(data.order);
    }
    // The eleven counts add up to 219. None of the view categories, PRESENTATION or FONT is
    // listed, so rows there fall into the remainder checked below.
    const std::map<RegistryCategory, int> rows {
        {RegistryCategory::ATTRIBUTES, 109},
        {RegistryCategory::GENERAL, 6},
        {RegistryCategory::LOCATION, 14},
        {RegistryCategory::QUANTITY, 16},
        {RegistryCategory::SCHEDULE, 27},
        {RegistryCategory::RESOURCES, 10},
        {RegistryCategory::ACTUALS, 8},
        {RegistryCategory::BASELINE, 7},
        {RegistryCategory::FLOAT, 7},
        {RegistryCategory::HAUL_CALCULATION, 6},
        {RegistryCategory::ADVANCED, 9},
    };
    int displayRows = 0;
    for (const auto& [category, count] : rows) {
        EXPECT_EQ(perCategory[category], count) << static_cast<int>(category);
        displayRows += count;
    }
    EXPECT_EQ(displayRows, 219);
    // What remains, 261 - 219 = 42, must be the rows in categories missing from the table above. A
    // presentation row filed under one of the eleven would break that category's count and this
    // difference.
    EXPECT_EQ(properties.size() - displayRows, 42);
    // Sorted orders must equal their indexes, which rules out gaps and duplicates at once: 0, 1,
    // 1, 3 would fail at index 2. The check stops at the first mismatch, since one gap shifts the
    // orders after it.
    std::sort(orders.begin(), orders.end());
    for (int i = 0; i < static_cast<int>(orders.size()); ++i) {
        ASSERT_EQ(orders[i], i);
    }

    // Entries are counted per class, so a name shared by several classes counts once in each. That
    // is why the total, 19 + 21 + 3 + 2 + 1 + 9 + 13 + 10 = 78, can exceed the 42 new names.
    const std::map<boost::uuids::uuid, int> classEntries {
        {domain::Location::ClassId(), 19},
        {domain::Task::ClassId(), 21},
        {domain::Intersection::ClassId(), 3},
        {domain::Dependency::ClassId(), 2},
        {domain::Haul::ClassId(), 1},
        {domain::Material::ClassId(), 9},
        {presentation::MassCurve::ClassId(), 13},
        {domain::Project::ClassId(), 10},
    };
    int entries = 0;
    for (const auto& [classId, count] : classEntries) {
        const auto* table = built->FindClassProperties(classId);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->size(), count);
        entries += count;
        // Every entry has its display data in the property table.
        for (auto it = table->constBegin(); it != table->constEnd(); ++it) {
            EXPECT_TRUE(properties.contains(it.key())) << it.key().toStdString();
            EXPECT_EQ(it->info.name, it.key().toStdString());
            EXPECT_TRUE(it->info.isReadOnly);
            // The stored default must have exactly the declared type, because std::any_cast does
            // not convert: an int default under a property declared as double would throw when it
            // is read as double.
            EXPECT_EQ(*it->info.type, it->defaultValue.type()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(entries, 78);

    // Counts over the whole category range, so an additional hidden category is noticed as well.
    // Together with the test that finds GENERAL, CUSTOM and ADVANCED hidden for these classes, a
    // total of 27 leaves no room for a fourth.
    int hidden = 0;
    for (const auto& classId : ViewSettingsClassIdsForRegistry()) {
        for (int category = 0; category < static_cast<int>(RegistryCategory::MAX); ++category) {
            hidden += built->IsCategoryHidden(classId, static_cast<RegistryCategory>(category)) ? 1 : 0;
        }
    }
    EXPECT_EQ(hidden, 27);
}

TEST_F(PropertyRegistryTest, RegisteringANameAgainKeepsTheFirstRecordOrFails)
{
    PropertyManager manager;
    // Orders count from zero, so the count before registering is the order the next new name
    // receives: with 261 rows the new one gets 261.
    const int count = manager.GetPropertyCount();
    manager.AddProperty("testName", "Test name", RegistryCategory::GENERAL);
    ASSERT_NE(manager.FindProperty("testName"), nullptr);
    EXPECT_EQ(manager.FindProperty("testName")->order, count);
    // An exact repeat is accepted silently and uses up no order number, so the count stays at one
    // more than before and the first order is kept.
    manager.AddProperty("testName", "Test name", RegistryCategory::GENERAL);
    EXPECT_EQ(manager.GetPropertyCount(), count + 1);
    EXPECT_EQ(manager.FindProperty("testName")->order, count);

    // A repeat is tolerated only when text and category both agree. This call changes the text,
    // the next one the category, and either difference alone is enough to fail.
    EXPECT_EQ(RegistryErrorOf([&] { manager.AddProperty("testName", "Other text", RegistryCategory::GENERAL); }),
        "property data already exists");
    EXPECT_EQ(RegistryErrorOf([&] { manager.AddProperty("testName", "Test name", RegistryCategory::CUSTOM); }),
        "property data already exists");
    // A registered row of the table is no exception.
    EXPECT_EQ(RegistryErrorOf([&] { manager.AddProperty("delay", "Delay", RegistryCategory::SCHEDULE); }),
        "property data already exists");

    PropertyManagerTestAccess::AddLocationFlag(manager, "testFlag", "Test flag");
    // The repeat matches the existing display data, so it passes that check and fails at the class
    // entry, hence the different message. Unlike a plain property, a presentation property cannot
    // be registered twice for a class even with identical arguments.
    EXPECT_EQ(RegistryErrorOf([&] { PropertyManagerTestAccess::AddLocationFlag(manager, "testFlag", "Test flag"); }),
        "presentation property data already exists");
    // This name already has both a display row and a Location entry. The message shows that the
    // display data is compared first: "Visible" differs from the registered "Map View: Visible".
    EXPECT_EQ(RegistryErrorOf([&] { PropertyManagerTestAccess::AddLocationFlag(manager, "MapView/visible", "Visible"); }),
        "property data already exists");
}

TEST_F(PropertyRegistryTest, FindPropertyNormalisesPathsAndCompanions)
{
    // Lookup uses the last segment of a path and drops a trailing "_u":
    // "task.location.startStation_u" ends at "startStation". "_u" alone leaves nothing to find.
    // Custom names must skip this treatment, because "custom/my.name" would otherwise be cut down
    // to "name", which is registered. Display texts are not unique: "groundZeroStation" and
    // "startStation" read the same but are separate rows in different categories.
    const struct {
        const char* name;
        const char* expectedText; // null: not registered
        RegistryCategory category;
    } cases[] = {
        {"delay", "Delay", RegistryCategory::ATTRIBUTES},
        {"startStation", "Start station", RegistryCategory::LOCATION},
        {"startStation_u", "Start station", RegistryCategory::LOCATION},
        {"route.startStation", "Start station", RegistryCategory::LOCATION},
        {"task.location.startStation_u", "Start station", RegistryCategory::LOCATION},
        {"groundZeroStation", "Start station", RegistryCategory::ATTRIBUTES},
        {"_u", nullptr, RegistryCategory::INVALID},
        {"", nullptr, RegistryCategory::INVALID},
        {"noSuchProperty", nullptr, RegistryCategory::INVALID},
        {"taskParent", "Parent", RegistryCategory::GENERAL},
        {"locationParent", "Parent", RegistryCategory::GENERAL},
        {"useSchedule", "Created scheduled hauls", RegistryCategory::HAUL_CALCULATION},
        {"extraDuration", "Load and unload duration", RegistryCategory::ATTRIBUTES},
        {"materialFilter", "Materials", RegistryCategory::ATTRIBUTES},
        {"taskFilter", "Tasks", RegistryCategory::ATTRIBUTES},
        {"maximumHaulDistance", "Maximum haul distance", RegistryCategory::HAUL_CALCULATION},
        {"maxDistance", "Maximum haul distance", RegistryCategory::ATTRIBUTES},
        {"color", "Color", RegistryCategory::PRESENTATION},
        {"MapView/visible", "Map View: Visible", RegistryCategory::MAP_VIEW},
        {"MassHaulView/drawOrder", "Mass Haul View: Draw order", RegistryCategory::MASS_HAUL_VIEW},
        {"fontSize", "Font size", RegistryCategory::FONT},
        {"decimalPlaces", "Decimal places (lengths, stations, quantities)", RegistryCategory::PRESENTATION},
        // A user's names are never registered ones, whatever they hold.
        {"custom/my.name", nullptr, RegistryCategory::INVALID},
        {"custom/name", nullptr, RegistryCategory::INVALID},
        {"custom/cost_u", nullptr, RegistryCategory::INVALID},
    };
    for (const auto& c : cases) {
        const PropertyData* data = Registry().FindProperty(c.name);
        // For names that must not be found, the category in the table is a filler and is not
        // compared.
        if (c.expectedText == nullptr) {
            EXPECT_EQ(data, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(data->displayName, c.expectedText) << c.name;
        EXPECT_EQ(data->category, c.category) << c.name;
    }
    // "delay" is the first registered row. The comparison test depends on this when it expects
    // "delay" ahead of "name".
    EXPECT_EQ(Registry().FindProperty("delay")->order, 0);
    // Compares pointers, so the companion has to resolve to the very same record and not to an
    // equal copy.
    EXPECT_EQ(Registry().FindProperty("startStation_u"), Registry().FindProperty("startStation"));
    // Both rows show "Parent" in the same category, so the order is what tells here that they are
    // two records.
    EXPECT_NE(Registry().FindProperty("taskParent")->order, Registry().FindProperty("locationParent")->order);
}

TEST_F(PropertyRegistryTest, RowsCarryTheirDisplayKindsDateRolesAndConverters)
{
    const auto& r = Registry();
    EXPECT_EQ(r.FindProperty("completion")->displayKind, PropertyData::PERCENTAGE);
    EXPECT_EQ(r.FindProperty("MapView/opacity")->displayKind, PropertyData::PERCENTAGE);
    EXPECT_EQ(r.FindProperty("x1")->displayKind, PropertyData::EXACT);
    EXPECT_EQ(r.FindProperty("hoursPerWorkYear")->displayKind, PropertyData::EXACT);
    EXPECT_EQ(r.FindProperty("creationTime")->displayKind, PropertyData::DATE_TIME);
    EXPECT_EQ(r.FindProperty("fontFamily")->displayKind, PropertyData::FONT_FAMILY);
    EXPECT_EQ(r.FindProperty("lineMarkerSymbol")->displayKind, PropertyData::SYMBOL);
    EXPECT_EQ(r.FindProperty("name")->displayKind, PropertyData::DEFAULT);
    EXPECT_EQ(r.FindProperty("startTime")->dateRole, PropertyData::RANGE_START);
    EXPECT_EQ(r.FindProperty("actualFinishTime")->dateRole, PropertyData::RANGE_FINISH);
    EXPECT_TRUE(r.FindProperty("startTime")->partnerDate);
    // Shown as a list; without its inverse it cannot be edited.
    EXPECT_TRUE(r.FindProperty("sources")->toStringList);
    EXPECT_FALSE(r.FindProperty("sources")->fromStringList);
    EXPECT_TRUE(r.FindProperty("comment")->fromStringList);
    EXPECT_TRUE(r.FindProperty("resourceUnits")->fromMultiOption);
    EXPECT_TRUE(r.FindProperty("unit")->makeOptionTexts);
    // The lookup by key 5 throws if that key is absent, so the map has to hold that key and not
    // merely six entries.
    const OptionMap lineStyles = r.FindProperty("lineStyle")->optionTexts;
    EXPECT_EQ(lineStyles.size(), 6u);
    EXPECT_EQ(lineStyles.at(5), "Dash dot dot");
}

TEST_F(PropertyRegistryTest, CategoriesHaveTheirTextsAndTheSentinelsFail)
{
    // The position in this array is the numeric value of the category, from 0 for "General" to 18
    // for "Advanced". Inserting a category in the middle of the enumeration moves the later ones
    // and requires the same insertion here.
    const char* texts[] = {"General", "Location", "Quantity", "Schedule", "Resources", "Actuals", "Baseline", "Float",
        "Attributes", "Custom", "Presentation", "Font", "Mass Haul View", "Gantt View", "Time Location View",
        "Mass Curve View", "Map View", "Haul Calculation", "Advanced"};
    for (int category = 0; category < 19; ++category) {
        EXPECT_EQ(Registry().GetCategoryString(static_cast<RegistryCategory>(category)), texts[category]);
    }
    // Values just outside 0 to 18 on both sides must throw. The expected message is the literal
    // word "false", which also differs from the empty string that RegistryErrorOf returns when
    // nothing is thrown.
    for (const int category : {-1, 19, 20, -2}) {
        EXPECT_EQ(RegistryErrorOf([&] { Registry().GetCategoryString(static_cast<RegistryCategory>(category)); }), "false")
            << category;
    }
}

TEST_F(PropertyRegistryTest, HiddenCategoriesBelongToTheViewSettingsOnly)
{
    for (const auto& classId : ViewSettingsClassIdsForRegistry()) {
        EXPECT_TRUE(Registry().IsCategoryHidden(classId, RegistryCategory::GENERAL));
        EXPECT_TRUE(Registry().IsCategoryHidden(classId, RegistryCategory::CUSTOM));
        EXPECT_TRUE(Registry().IsCategoryHidden(classId, RegistryCategory::ADVANCED));
        // The counterpart to the hidden ones: font properties have to stay visible for view
        // settings.
        EXPECT_FALSE(Registry().IsCategoryHidden(classId, RegistryCategory::FONT));
    }
    // A class that is not a view settings class has nothing hidden, so a lookup for an unlisted
    // class must answer false and not fail.
    for (int category = 0; category < 19; ++category) {
        EXPECT_FALSE(Registry().IsCategoryHidden(domain::Task::ClassId(), static_cast<RegistryCategory>(category)));
    }
}

TEST_F(PropertyRegistryTest, ComparePropertyNamesPutsRegisteredNamesFirstInRegistrationOrder)
{
    // Registered names come before unregistered ones and follow their registration order, after
    // paths and "_u" are resolved as in lookup. Unregistered names compare by character code, so
    // "Zeta" precedes "alpha" because 'Z' is 90 and 'a' is 97. Equal names give false both ways,
    // which std::sort needs from a strict ordering.
    const struct {
        const char* a;
        const char* b;
        bool before;
    } cases[] = {
        {"delay", "name", true},
        {"name", "delay", false},
        {"name", "alpha", true},
        {"alpha", "name", false},
        {"Zeta", "alpha", true},
        {"alpha", "Zeta", false},
        {"startStation_u", "endStation", true},
        {"route.endStation", "startStation", false},
        {"custom/b", "custom/a", false},
        {"custom/a", "custom/b", true},
        {"delay", "delay", false},
    };
    for (const auto& c : cases) {
        // The QString and std::string overloads must agree, or lists sorted from different string
        // types would come out in different orders.
        EXPECT_EQ(ComparePropertyNames(QString(c.a), QString(c.b)), c.before) << c.a << " " << c.b;
        EXPECT_EQ(ComparePropertyNames(std::string(c.a), std::string(c.b)), c.before) << c.a << " " << c.b;
    }
}

TEST_F(PropertyRegistryTest, OptionTextsOfTheEnumerations)
{
    const auto& r = Registry();
    const OptionMap constraints = r.GetOptionTexts<domain::Task::ConstraintType>();
    ASSERT_EQ(constraints.size(), 9u);
    // Keys are the enumeration's numeric values, not positions: this map begins at -1, so nine
    // entries do not mean keys 0 to 8.
    EXPECT_EQ(constraints.begin()->first, -1);
    EXPECT_EQ(constraints.begin()->second, "No constraint");
    const OptionMap intervals = r.GetOptionTexts<presentation::CalendarAxisInterval>();
    ASSERT_EQ(intervals.size(), 21u);
    EXPECT_EQ(intervals.at(0), "None");
    EXPECT_EQ(intervals.at(20), "Decade");
    EXPECT_FALSE(intervals.contains(21));
    EXPECT_EQ(r.GetOptionTexts<domain::Task::Order>().at(1), "High station to low station");
    EXPECT_EQ(r.GetOptionTexts<domain::Location::Direction>().at(1), "Low station to high station");
    EXPECT_EQ(r.GetOptionTexts<domain::TaskHaulConstraint>().at(0), "No constraint");
    EXPECT_EQ(r.GetOptionTexts<date::Interval>().size(), 10u);
    // A type without registered texts gives an empty map and no error, whether it is an
    // enumeration or a plain int.
    EXPECT_TRUE(r.GetOptionTexts<PropertyData::DisplayKind>().empty());
    EXPECT_TRUE(r.GetOptionTexts<int>().empty());

    const test::DefaultLocaleScope german(test::GermanLocale());
    // Built inside the German scope, since the shared instance may have been created under another
    // locale. The order of these two declarations matters.
    const PropertyManager built;
    const OptionMap days = built.GetOptionTexts<date::WeekDay>();
    ASSERT_EQ(days.size(), 7u);
    // Qt numbers days from Monday = 1 to Sunday = 7, while the option keys start with Sunday at 0.
    // Key 0 therefore maps to Qt day 7, and key 1 to Qt day 1. The literal names below also catch
    // a locale that is not really German.
    EXPECT_EQ(days.at(0), test::GermanLocale().standaloneDayName(7));
    EXPECT_EQ(days.at(0), "Sonntag");
    EXPECT_EQ(days.at(1), "Montag");
}

TEST_F(PropertyRegistryTest, PresentationDefaultsAndTheirOptionTexts)
{
    test::SampleViewDocument document;
    const auto& sample = document.GetSample();
    const auto& r = Registry();
    // The object has no value of its own yet, so the answer is the class default. GetValue returns
    // an optional, which is why the results compare directly with plain values.
    EXPECT_EQ(r.GetValue<bool>(*sample.road, "MapView/visible"), true);
    EXPECT_EQ(r.GetValue<std::string>(*sample.cutTask, "GanttView/label"), "[name]");
    EXPECT_EQ(r.GetValue<int>(document.GetProject(), "durationResolution"), 3);
    EXPECT_EQ(r.GetValue<int>(document.GetProject(), "decimalPlaces"), 0);
    EXPECT_EQ(r.GetValue<serialization::Color>(*sample.road, "colorNotStarted"), serialization::Color(0xFF808080));
    // An unregistered name gives an empty optional, whereas a registered name asked for with the
    // wrong type throws, as the next line shows for a bool read as int.
    EXPECT_EQ(r.GetValue<bool>(*sample.cutTask, "noSuchSetting"), std::nullopt);
    EXPECT_THROW(r.GetValue<int>(*sample.road, "MapView/visible"), std::bad_any_cast);
    // Reads the defaults straight from the class tables, independent of any object's values. The
    // any_cast needs the exact stored type.
    const auto* locations = r.FindClassProperties(domain::Location::ClassId());
    ASSERT_NE(locations, nullptr);
    EXPECT_DOUBLE_EQ(std::any_cast<double>(locations->value("MapView/opacity").defaultValue), 0.7);
    const auto* hauls = r.FindClassProperties(domain::Haul::ClassId());
    ASSERT_NE(hauls, nullptr);
    EXPECT_FALSE(std::any_cast<bool>(hauls->value("MassHaulView/visible").defaultValue));
    // A class without presentation properties has no table at all, so callers must expect a null
    // pointer and not an empty table.
    EXPECT_EQ(r.FindClassProperties(domain::Resource::ClassId()), nullptr);

    // An object's own value wins.
    document.Edit("Hide", [&] { sample.road->SetProperty("MapView/visible", false); });
    EXPECT_EQ(r.GetValue<bool>(*sample.road, "MapView/visible"), false);
    // The default was 0 above. After the edit the project's own 2 takes precedence.
    document.Edit("Decimals", [&] { document.GetProject().SetProperty("decimalPlaces", 2); });
    EXPECT_EQ(r.GetValue<int>(document.GetProject(), "decimalPlaces"), 2);

    // One registry row, three class tables.
    int tables = 0;
    for (const auto& classId : {domain::Location::ClassId(), domain::Task::ClassId(), domain::Intersection::ClassId(),
             domain::Dependency::ClassId(), domain::Haul::ClassId(), domain::Material::ClassId()}) {
        // The null test comes first because a class in this list could be without a table. The
        // conditional applies to the whole && expression, so each class adds 1 or 0.
        const auto* table = r.FindClassProperties(classId);
        tables += table != nullptr && table->contains("MapView/visible") ? 1 : 0;
    }
    EXPECT_EQ(tables, 3);
    EXPECT_EQ(r.GetProperties().count("MapView/visible"), 1);

    // Eleven entries cover the keys -1 to 9, with -1 standing for the automatic choice. The
    // project default of 3 checked above therefore reads as "Day".
    const OptionMap resolutions = r.FindProperty("durationResolution")->optionTexts;
    ASSERT_EQ(resolutions.size(), 11u);
    EXPECT_EQ(resolutions.at(-1), "Automatic");
    EXPECT_EQ(resolutions.at(0), "Second");
    EXPECT_EQ(resolutions.at(3), "Day");
    EXPECT_EQ(resolutions.at(9), "Decade");
}

TEST_F(PropertyRegistryTest, FontDefaultsFollowTheSettingsOfTheBuild)
{
    ApplicationSettings& settings = GetApplicationSettings();
    const int oldSize = settings.fontSize;
    settings.fontSize = 10;
    const PropertyManager built;
    // Restored before the first assertion, because a failing ASSERT returns from the test and
    // would leave the changed size in the shared settings. Reading 10 afterwards also shows that
    // the defaults are taken when the registry is built and do not follow later changes to the
    // settings.
    settings.fontSize = oldSize;
    for (const auto& classId : {domain::Location::ClassId(), domain::Material::ClassId(), domain::Task::ClassId(),
             presentation::MassCurve::ClassId()}) {
        const auto* table = built.FindClassProperties(classId);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(std::any_cast<int>(table->value("fontSize").defaultValue), 10);
    }
}

TEST_F(PropertyRegistryTest, PropertyNamesOfAClassByOptions)
{
    test::SampleViewDocument document;
    const auto& manager = document.GetDocument().GetStateManager();
    // Collects into a set, so the checks do not depend on the order of the list or on repeated
    // names. The state manager is passed along because custom names come from the document's
    // objects and not from the registry.
    const auto names = [&](const boost::uuids::uuid& classId, int options) {
        std::set<std::string> result;
        for (const auto& info : Registry().GetPropertyNames(classId, &manager, options)) {
            result.insert(info.name);
        }
        return result;
    };
    const auto hauls = domain::Haul::ClassId();
    // The option values act as follows: 0 lists the plain name, 1 adds presentation names, 2 lists
    // "quantity_u" in place of "quantity", and 4 adds paths through related objects such as
    // "source.name".
    EXPECT_TRUE(names(hauls, 0).contains("quantity"));
    EXPECT_FALSE(names(hauls, 0).contains("quantity_u"));
    EXPECT_TRUE(names(hauls, 2).contains("quantity_u"));
    EXPECT_FALSE(names(hauls, 2).contains("quantity"));
    EXPECT_TRUE(names(hauls, 1).contains("MassHaulView/visible"));
    EXPECT_FALSE(names(hauls, 0).contains("MassHaulView/visible"));
    EXPECT_FALSE(names(hauls, 0).contains("source.name"));
    EXPECT_TRUE(names(hauls, 4).contains("source.name"));

    // Custom names are the user's: "_u" at their end marks no companion.
    document.Edit("Custom", [&] {
        document.GetSample().cutTask->SetProperty("custom/cost_u", 1.5);
        document.GetSample().cutTask->SetProperty("custom/cost", 2.5);
        document.GetSample().cutTask->SetProperty("custom/my.name", std::string("x"));
    });
    const auto tasks = domain::Task::ClassId();
    // For hauls, option 2 swaps a name for its companion. Custom names must be exempt, so
    // "custom/cost" and "custom/cost_u" both appear whether or not that option is set. The dot in
    // "custom/my.name" must not make it count as a path either, as option 4 is not given here.
    for (const int options : {0, 1, 2, 3}) {
        const auto listed = names(tasks, options);
        EXPECT_TRUE(listed.contains("custom/cost_u")) << options;
        EXPECT_TRUE(listed.contains("custom/cost")) << options;
        EXPECT_TRUE(listed.contains("custom/my.name")) << options;
    }
    // The list follows the next commit.
    document.Edit("Another", [&] { document.GetSample().fillTask->SetProperty("custom/extra", 1.0); });
    EXPECT_TRUE(names(tasks, 3).contains("custom/extra"));
    // Undo takes back just the last edit, the one that introduced the name. The name must vanish
    // again, so the list has to reflect the current state and not collect names once seen.
    document.GetDocument().GetStateManager().GetHistoryManager().Undo();
    EXPECT_FALSE(names(tasks, 3).contains("custom/extra"));
}

TEST_F(PropertyRegistryTest, DisplayNamesOfPathsAndUserNames)
{
    // Segments are translated one by one and joined with " > ". An unknown last segment makes the
    // whole result empty, so no half-finished "Location > " appears. For custom names the prefix
    // is removed and the rest is kept as typed, including dots and "_u".
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"delay", "Delay"},
        {"startStation_u", "Start station"},
        {"location.startStation", "Location > Start station"},
        {"custom/my.name", "my.name"},
        {"custom/cost_u", "cost_u"},
        {"noSuchProperty", ""},
        {"location.noSuchProperty", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPropertyDisplayName(c.path), c.expected) << c.path;
    }
    EXPECT_EQ(GetCustomPropertyName("custom/Cost per m"), "Cost per m");
    EXPECT_TRUE(IsCustomProperty("custom/x"));
    // The prefix is matched with its case, so "Custom/x" is an ordinary, unregistered name.
    EXPECT_FALSE(IsCustomProperty("Custom/x"));

    const auto names = MakePropertyDisplayNames();
    // One display name per registry row, so this number has to change together with the table size
    // in the first test.
    EXPECT_EQ(names.size(), 261u);
    EXPECT_EQ(names.at("delay"), "Delay");
    EXPECT_EQ(names.at("MapView/visible"), "Map View: Visible");
}

TEST_F(PropertyRegistryTest, ToolTipsAndContextMenusShowDisplayNames)
{
    test::SampleViewDocument document;
    domain::Task* cut = document.GetSample().cutTask;
    // Asks for the properties by their internal names. The tip must show "Direction of work" for
    // "order", and the last check makes sure the internal name does not leak through.
    const QString tip = MakeToolTip(*cut, {"order", "constraintType"}, {});
    EXPECT_TRUE(tip.contains("Direction of work: ")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Constraint type: ")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("order: ")) << tip.toStdString();

    // The task's properties of the default context menu.
    DocumentViewManager views;
    PlaceholderDocumentView view(views, presentation::GanttViewSettings::ClassId());
    view.resize(300, 200);
    view.Select({cut});
    QStringList texts;
    // Must be scheduled before ShowContextMenu, which is expected to hold the test until the menu
    // closes. The timer then fires while the menu is open, copies its texts and closes it. If no
    // menu is up after 50 ms, the texts stay empty and the checks below fail.
    QTimer::singleShot(50, test::GetTestScope(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (const QAction* action : menu->actions()) {
            texts << action->text();
        }
        menu->grab().save(test::GetTestArtifactsFolder() + "/context-menu-property-names.png");
        menu->close();
    });
    view.ShowContextMenu(view.mapToGlobal(QPoint(20, 20)), nullptr);
    test::RemoveTestContexts();
    // Matches the start of an entry, for cases where only the label matters and the value after it
    // may vary.
    const auto shown = [&texts](const QString& start) {
        return std::any_of(texts.begin(), texts.end(), [&start](const QString& text) { return text.startsWith(start); });
    };
    // Enumerations read by their value texts.
    EXPECT_TRUE(texts.contains("Direction of work: Low station to high station")) << texts.join('|').toStdString();
    EXPECT_TRUE(shown("Constraint type: ")) << texts.join('|').toStdString();
    // A minus sign after the label would mean that the raw number was printed: the key for "No
    // constraint" is -1.
    EXPECT_FALSE(shown("Constraint type: -")) << texts.join('|').toStdString();
    EXPECT_FALSE(shown("order: ")) << texts.join('|').toStdString();
}

TEST_F(PropertyRegistryTest, CompatibleTypes)
{
    EXPECT_TRUE(AreCompatibleTypes(typeid(int), typeid(int)));
    EXPECT_TRUE(AreCompatibleTypes(typeid(std::optional<double>), typeid(double)));
    EXPECT_TRUE(AreCompatibleTypes(typeid(domain::Quantity), typeid(std::optional<double>)));
    // The order of the arguments matters: an optional double accepts a double, but a double does
    // not accept an optional, which may be empty. The int and double pair below shows that numeric
    // conversion does not count as compatible.
    EXPECT_FALSE(AreCompatibleTypes(typeid(double), typeid(std::optional<double>)));
    EXPECT_FALSE(AreCompatibleTypes(typeid(int), typeid(double)));
}

} // namespace
} // namespace hl::gui
