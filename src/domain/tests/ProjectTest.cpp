/*
 * Pins down how a project behaves as the root of a document: its four fixed objects, the rules
 * that tie its settings together, loading of older files, and cloning. Most tests change
 * properties by name through Set inside Document::Edit and then read the typed getters, so they
 * cover the property layer and the stored state together. The file format tests save a document,
 * edit the XML text of single objects and open the result. CheckObjects closes many of the tests
 * as a consistency check over the whole document.
 */
#include "SampleProject.h"

#include "domain/Baseline.h"
#include "domain/Exception.h"
#include "serialization/Exception.h"
#include "serialization/ObjectManager.h"
#include "serialization/StringConversion.h"
#include "serialization/Transaction.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// The std::any holds exactly T, so callers spell out the property's type, as in std::string("m")
// or std::optional<double>(limit). A failed ASSERT_TRUE leaves only this helper, and the calling
// test goes on. A true result does not prove that the value was taken: an invalid start date is
// accepted here and yet changes nothing, so tests read the value back.
template <class T>
void Set(Object& object, const std::string& property, const T& value)
{
    ASSERT_TRUE(object.GetProperty(property)->SetValue(std::any(value))) << property;
}

// Reads through the property instead of the typed getter. std::any_cast throws std::bad_any_cast
// unless T is exactly the type the property holds.
template <class T>
T Get(const Object& object, const std::string& property)
{
    return std::any_cast<T>(object.GetPropertyValue(property));
}

} // namespace

TEST(Project, NewProjectHoldsItsFixedObjectsAndDefaults)
{
    Document document;
    Project& project = document.GetProject();
    ASSERT_NO_THROW(document.CheckObjects());
    // The order of the children is part of the check: null calendar, null material, root location,
    // root task.
    const std::vector<Object*> children(project.children().begin(), project.children().end());
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], project.nullCalendar());
    EXPECT_EQ(children[1], project.nullMaterial());
    EXPECT_EQ(children[2], project.rootLocation());
    EXPECT_EQ(children[3], project.rootTask());
    EXPECT_EQ(project.defaultCalendar(), project.nullCalendar());
    EXPECT_TRUE(project.nullCalendar()->IsDefault());
    EXPECT_EQ(project.status(), TaskStatus::Unknown);
    EXPECT_EQ(project.stationResolution(), 20.0);
    EXPECT_EQ(project.dependencyCalendar(), DependencyCalendar::Successor);
    EXPECT_TRUE(project.autoFinishTime());
    EXPECT_TRUE(project.autoLevelResources());
    EXPECT_TRUE(project.generateWBS());
    EXPECT_EQ(project.startTime(), date::Date(2000, 1, 1));
    EXPECT_EQ(project.finishTime(), project.startTime()) << "no task has a finish yet";
    EXPECT_EQ(project.firstDayOfWeek(), date::SUN);
    EXPECT_EQ(project.timeResolution(), date::Interval::Second);
    EXPECT_FALSE(project.IsCloneable());
    EXPECT_TRUE(project.IsPresent(*project.rootTask()));
}

// The root location is a fixed object like the other three, whatever the
// object base says of locations in general.
TEST(Project, RootLocationIsInvisibleWithIdZero)
{
    auto document = MakeSampleDocument();
    Project& project = document->GetProject();
    EXPECT_TRUE(project.rootLocation()->IsInvisible());
    EXPECT_EQ(project.rootLocation()->id(), 0);
    EXPECT_FALSE(project.rootLocation()->GetProperty("name")->IsEditable());
    // Invisible must hold for the root location and for no other location, so both directions are
    // tested in one comparison.
    for (const Location* location : FindObjects<Location>(document->GetManager())) {
        EXPECT_EQ(location->IsInvisible(), location == project.rootLocation());
    }
    // The counter stands at the number of visible locations: the root location has id 0 and uses
    // up no number.
    EXPECT_EQ(project.classSequences().at(Location::ClassId()), 3) << "Road and its two sections";
    auto opened = Document::Open(document->Save());
    EXPECT_EQ(opened->GetProject().rootLocation()->id(), 0);
    EXPECT_NO_THROW(opened->CheckObjects());
}

TEST(Project, StartAndFinishKeepTheirOrder)
{
    Document document;
    Project& project = document.GetProject();
    document.Edit("Manual finish", [&] {
        Set(project, "autoFinishTime", false);
        // The finish becomes editable as soon as the automatic finish is off, still within the
        // same edit, which is why the flag is set first.
        EXPECT_TRUE(project.GetProperty("finishTime")->IsEditable());
        Set(project, "finishTime", date::Date(2024, 6, 30));
        // The start of 15 July lies after the finish of 30 June set just before, so the finish is
        // pushed to 15 July. The date set last wins, and the other one gives way.
        Set(project, "startTime", date::Date(2024, 7, 15));
    });
    EXPECT_EQ(project.finishTime(), date::Date(2024, 7, 15)) << "the finish follows a later start";

    // The same rule the other way round: a finish of 1 July lies before the start of 15 July and
    // pulls the start back to 1 July.
    document.Edit("Earlier finish", [&] { Set(project, "finishTime", date::Date(2024, 7, 1)); });
    EXPECT_EQ(project.startTime(), date::Date(2024, 7, 1)) << "the start follows an earlier finish";

    // An invalid date is ignored for both properties. If it were stored, the comparison of start
    // and finish would have nothing to work on.
    document.Edit("Invalid dates", [&] {
        Set(project, "startTime", date::Date());
        Set(project, "finishTime", date::Date());
    });
    EXPECT_EQ(project.startTime(), date::Date(2024, 7, 1));
    EXPECT_EQ(project.finishTime(), date::Date(2024, 7, 1));

    document.Edit("Automatic finish", [&] { Set(project, "autoFinishTime", true); });
    document.Edit("Later start", [&] { Set(project, "startTime", date::Date(2024, 8, 1)); });
    // With the automatic finish on and no finish on the root task, the finish reads as the start,
    // so it moves to 1 August along with it.
    EXPECT_EQ(Get<date::Date>(project, "finishTime"), date::Date(2024, 8, 1)) << "root task has no finish";
    // Switching the automatic finish off must not make the finish jump back to the manual 1 July
    // from before. The value read at that moment, 1 August, is kept.
    document.Edit("Freeze finish", [&] { Set(project, "autoFinishTime", false); });
    EXPECT_EQ(project.finishTime(), date::Date(2024, 8, 1)) << "the computed finish becomes the manual one";
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST(Project, SettingsWithRulesOfTheirOwn)
{
    Document document;
    Project& project = document.GetProject();
    document.Edit("Settings", [&] {
        // The flag is stored while levelling is still on. Once levelling is off it reads as false
        // and cannot be edited, but the stored value survives: switching levelling back on below
        // makes it read true without being set again.
        Set(project, "levelWithinFloat", true);
        Set(project, "autoLevelResources", false);
    });
    EXPECT_FALSE(project.levelWithinFloat());
    EXPECT_FALSE(project.GetProperty("levelWithinFloat")->IsEditable());
    document.Edit("Level", [&] { Set(project, "autoLevelResources", true); });
    EXPECT_TRUE(project.levelWithinFloat());

    // A limit of zero or less counts as no limit, and the companion property with a unit then has
    // no value either.
    for (double limit : {0.0, -5.0}) {
        document.Edit("Limit", [&] { Set(project, "maximumHaulDistance", std::optional<double>(limit)); });
        EXPECT_FALSE(project.maximumHaulDistance().has_value()) << limit;
        EXPECT_FALSE(Get<Quantity>(project, "maximumHaulDistance_u").IsValid());
    }

    Calendar* calendar = nullptr;
    document.Edit("Default calendar", [&] {
        calendar = serialization::Create<Calendar>(static_cast<Object*>(&project));
        Set(project, "defaultCalendar", calendar);
    });
    EXPECT_TRUE(calendar->IsDefault());
    // Deleting the default calendar must not leave a dangling reference, so the project falls back
    // to its null calendar. Setting a null pointer ends the same way, and defaultCalendar() does
    // not return null in either case.
    document.Edit("Delete calendar", [&] { calendar->Destroy(); });
    EXPECT_EQ(project.defaultCalendar(), project.nullCalendar());
    document.Edit("No calendar", [&] { Set(project, "defaultCalendar", static_cast<Calendar*>(nullptr)); });
    EXPECT_EQ(project.defaultCalendar(), project.nullCalendar());
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST(Project, LengthCompanionsConvertAndRefuseOtherUnits)
{
    Document document;
    Project& project = document.GetProject();
    // The plain property holds its number in the project's length unit, so the unit is set before
    // any quantity is converted: 3 km becomes 3000 with metres.
    document.Edit("Metres", [&] { Set(project, "lengthUnit", std::string("m")); });
    document.Edit("Limit", [&] { Set(project, "maximumHaulDistance_u", Quantity(3.0, "km")); });
    EXPECT_EQ(project.maximumHaulDistance(), 3000.0);
    // The value reads back in the project's unit, not in the kilometres it was given in.
    EXPECT_EQ(Get<Quantity>(project, "maximumHaulDistance_u"), Quantity(3000.0, "m"));
    document.Edit("Resolution", [&] { Set(project, "stationResolution_u", Quantity(0.5, "km")); });
    EXPECT_EQ(project.stationResolution(), 500.0);

    // A quantity in a unit that is no length is refused; nothing changes.
    for (const char* property : {"maximumHaulDistance_u", "stationResolution_u"}) {
        // The exception leaves Document::Edit and is caught outside it. ADD_FAILURE is reached
        // only if the edit accepted the value, and the checks after the loop prove that the
        // refused edits left both numbers as they were.
        try {
            document.Edit("Wrong unit", [&] { Set(project, property, Quantity(3.0, "t")); });
            ADD_FAILURE() << property << " took 3 t";
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetCode(), ExceptionCode::INCOMPATIBLE_UNITS);
        }
    }
    EXPECT_EQ(project.maximumHaulDistance(), 3000.0);
    EXPECT_EQ(project.stationResolution(), 500.0);

    // No value clears the limit and leaves the resolution alone.
    document.Edit("Clear", [&] {
        // The limit is optional and can be emptied. The resolution is a plain number with no empty
        // state, so it stays at 500.
        Set(project, "maximumHaulDistance_u", Quantity());
        Set(project, "stationResolution_u", Quantity());
    });
    EXPECT_FALSE(project.maximumHaulDistance().has_value());
    EXPECT_EQ(project.stationResolution(), 500.0);
}

TEST(Project, FixedObjectsAreIndestructible)
{
    Document document;
    Project& project = document.GetProject();
    // The saved text serves as a snapshot. Comparing it after the four refused deletions shows
    // that none of them left a trace, even in parts of the document without a check of their own.
    const std::string saved = document.Save();
    for (Object* fixed : std::vector<Object*> {
             project.nullCalendar(), project.nullMaterial(), project.rootTask(), project.rootLocation()}) {
        try {
            document.Edit("Delete", [&] { fixed->Destroy(); });
            ADD_FAILURE() << fixed->GetClassName() << " was destroyed";
        } catch (const serialization::Exception& e) {
            EXPECT_EQ(e.GetCode(), serialization::ExceptionCode::Indestructible);
        }
    }
    EXPECT_TRUE(document.Save() == saved);
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST(Project, BaselineFallsBackToTheFirstChild)
{
    Document document;
    Project& project = document.GetProject();
    // GetBaseline only looks and may return null, while GetOrCreateBaseline creates a baseline
    // when there is none.
    EXPECT_EQ(project.GetBaseline(), nullptr);
    Baseline* first = nullptr;
    Baseline* second = nullptr;
    document.Edit("Baselines", [&] {
        first = project.GetOrCreateBaseline();
        second = serialization::Create<Baseline>(static_cast<Object*>(&project));
    });
    EXPECT_EQ(project.GetBaseline(), first);
    // A baseline exists now, so nothing is created and the call works outside an edit. The first
    // child is returned although a second baseline was added after it.
    EXPECT_EQ(project.GetOrCreateBaseline(), first);
    document.Edit("Current", [&] { Set(project, "baseline", second); });
    EXPECT_EQ(project.baseline(), second);
    // The deleted baseline was the current one. The reference moves to the remaining first child
    // instead of keeping a pointer to a destroyed object.
    document.Edit("Delete", [&] { second->Destroy(); });
    EXPECT_EQ(project.baseline(), first);
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST(Project, OlderFilesLoadWithTheirDefaults)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    document->Edit("Settings", [&] {
        // Both settings differ from those of a new project, so a value that comes from the loading
        // rules can be told apart from a plain default.
        Set(project, "autoFinishTime", false);
        Set(project, "dependencyCalendar", DependencyCalendar::Predecessor);
    });
    const std::string saved = document->Save();
    const auto projectId = project.GetObjectId();
    // Turns the saved project element into one of an older format version. Fields are dropped by
    // replacing them with an empty text, or swapped for their older names and values. Only the
    // project's own element is edited; the rest of the document stays as saved.
    const auto asVersion = [&](const char* version, bool keepAutoFinish) {
        return EditObject(saved, projectId, [&](std::string e) {
            // The searched text is 11 characters long, and the count passed to replace has to
            // match it. The edit relies on the project being saved as version 3: if that number
            // changes, find returns npos and replace throws std::out_of_range.
            e.replace(e.find("version=\"3\""), 11, std::string("version=\"") + version + "\"");
            e = ReplaceField(e, "dependencyCalendar", "");
            if (!keepAutoFinish) {
                e = ReplaceField(e, "autoFinishTime", "");
            }
            e = ReplaceField(e, "stationResolution", "<stationPrecision type=\"double\">5</stationPrecision>");
            e = ReplaceField(e, "autoLevelResources", "<resourceLeveling type=\"bool\">false</resourceLeveling>");
            // The old hours have no counterpart in the project to replace, so timingsDirty serves
            // as an anchor. It is written back behind the inserted field, now as true, which lets
            // the test see that loading clears it.
            e = ReplaceField(e, "timingsDirty",
                "<hoursPerWorkDay type=\"double\">7.5</hoursPerWorkDay>\n    <timingsDirty type=\"bool\">true</timingsDirty>");
            return e;
        });
    };

    auto first = Document::Open(asVersion("1", false));
    Project& one = first->GetProject();
    // A missing flag in a version 1 file means false, although a new project starts with true. The
    // missing dependency calendar likewise becomes NullCalendar and not the Successor of a new
    // project.
    EXPECT_FALSE(one.autoFinishTime());
    EXPECT_EQ(one.dependencyCalendar(), DependencyCalendar::NullCalendar);
    // The value 5 arrives from the older field name stationPrecision, just as the levelling flag
    // below arrives from resourceLeveling.
    EXPECT_EQ(one.stationResolution(), 5.0);
    EXPECT_FALSE(one.autoLevelResources());
    EXPECT_EQ(one.defaultCalendar()->hoursPerWorkDay(), 7.5) << "the project's old hours go to the default calendar";
    EXPECT_FALSE(one.timingsDirty()) << "loading schedules";
    ASSERT_NO_THROW(first->CheckObjects());

    auto second = Document::Open(asVersion("2", true));
    EXPECT_FALSE(second->GetProject().autoFinishTime()) << "version 2 keeps its stored flag";
    EXPECT_EQ(second->GetProject().dependencyCalendar(), DependencyCalendar::NullCalendar);

    // Old hours never reach the null calendar.
    Document plain;
    // In a plain document the default calendar is the null calendar, so the old 40 hours have no
    // calendar to go to.
    const std::string withHours = EditObject(plain.Save(), plain.GetProject().GetObjectId(), [](const std::string& e) {
        return ReplaceField(e, "timingsDirty",
            "<hoursPerWorkWeek type=\"double\">40</hoursPerWorkWeek>\n    <timingsDirty type=\"bool\">false</timingsDirty>");
    });
    auto reopened = Document::Open(withHours);
    // 168 is 7 days of 24 hours: the null calendar keeps working around the clock despite the 40
    // in the file.
    EXPECT_EQ(reopened->GetProject().nullCalendar()->hoursPerWorkWeek(), 168.0);
    ASSERT_NO_THROW(reopened->CheckObjects());
}

// The project, its children, the root task and the material's own element
// all lack the null material, as in files written before there was one.
TEST(Project, FileWithoutNullMaterialGetsOne)
{
    Document document;
    const auto materialId = document.GetProject().nullMaterial()->GetObjectId();
    std::string xml = EditObject(document.Save(), document.GetProject().GetObjectId(), [&](const std::string& e) {
        std::string edited = ReplaceField(e, "nullMaterial", "");
        const std::string id = serialization::FormatUuid(materialId);
        // Removes the whole line of the child reference: from the line break before it up to, but
        // not including, the one after it. The surrounding lines stay intact and no blank line is
        // left.
        const std::size_t at = edited.find("<children type=\"uuid\">" + id);
        edited.erase(edited.rfind('\n', at), edited.find('\n', at) - edited.rfind('\n', at));
        return edited;
    });
    // An empty result takes the material's element out of the document. The child reference and
    // the nullMaterial field are already gone, and the root task's reference follows next; any of
    // them left behind would point to an object that does not exist.
    xml = EditObject(xml, materialId, [](const std::string&) { return std::string(); });
    xml = EditObject(xml, document.GetProject().rootTask()->GetObjectId(),
        [](const std::string& e) { return ReplaceField(e, "material", ""); });
    auto opened = Document::Open(xml);
    Project& project = opened->GetProject();
    ASSERT_NE(project.nullMaterial(), nullptr);
    // The null material is newly created on loading, so it has an id of its own, yet it takes the
    // usual place with number 0 and the project as parent.
    EXPECT_NE(project.nullMaterial()->GetObjectId(), materialId);
    EXPECT_EQ(project.nullMaterial()->id(), 0);
    EXPECT_EQ(project.nullMaterial()->parent(), &project);
    EXPECT_NO_THROW(opened->CheckObjects());
}

TEST(Project, ClassSequencesAreWrittenInClassIdOrder)
{
    auto document = MakeSampleDocument();
    const std::string saved = document->Save();
    const std::size_t begin = saved.find("<classSequences type=\"container\">");
    ASSERT_NE(begin, std::string::npos);
    // The search is limited to this container, since the same type attribute also occurs elsewhere
    // in the file.
    const std::string block = saved.substr(begin, saved.find("\n    </classSequences>", begin) - begin);
    std::vector<std::string> ids;
    for (std::size_t at = block.find("type=\"uuid\">"); at != std::string::npos;
         at = block.find("type=\"uuid\">", at + 1)) {
        // The searched text is 12 characters long, so the id starts 12 behind the match, and a
        // UUID in text form has 36 characters.
        ids.push_back(block.substr(at + 12, 36));
    }
    // Guards the order check below, which would also pass on an empty or incomplete list.
    EXPECT_EQ(ids.size(), document->GetProject().classSequences().size());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
}

TEST(Project, IdNamespaceIsNewWithEveryLoad)
{
    Document document;
    auto opened = Document::Open(document.Save());
    // The namespace belongs to the loaded instance and not to the file: two documents with the
    // same content still differ in it.
    EXPECT_NE(opened->GetProject().GetIdNamespace(), document.GetProject().GetIdNamespace());
    EXPECT_FALSE(opened->GetProject().GetIdNamespace().is_nil());
}

TEST(Project, StatusPeriodIsOrdered)
{
    Document document;
    Project& project = document.GetProject();
    document.Edit("Window", [&] {
        // The start is deliberately later than the finish. GetStatusPeriod swaps the two for its
        // result, while the project keeps them as set: the next check still finds 10 May as the
        // start.
        Set(project, "statusStartTime", date::Date(2024, 5, 10));
        Set(project, "statusFinishTime", date::Date(2024, 5, 1));
    });
    EXPECT_EQ(GetStatusPeriod(project), std::make_pair(date::Date(2024, 5, 1), date::Date(2024, 5, 10)));
    document.Edit("No finish", [&] { Set(project, "statusFinishTime", date::Date()); });
    // Without a finish the period shrinks to the single date of the start.
    EXPECT_EQ(GetStatusPeriod(project), std::make_pair(date::Date(2024, 5, 10), date::Date(2024, 5, 10)));
    document.Edit("No start", [&] {
        Set(project, "statusStartTime", date::Date());
        Set(project, "statusFinishTime", date::Date(2024, 5, 1));
    });
    // The reverse case is not symmetrical: without a start the period stays open at the front,
    // with an invalid date first and the finish unchanged.
    EXPECT_EQ(GetStatusPeriod(project), std::make_pair(date::Date(), date::Date(2024, 5, 1)));
}

TEST(Project, FirstDayOfWeekIsStoredAsOneByte)
{
    Document document;
    document.Edit("Week", [&] { Set(document.GetProject(), "firstDayOfWeek", date::MON); });
    const std::string saved = document.Save();
    // Type and value are compared as text because they are the file format: files already saved
    // depend on Monday being written as 1 in a uint8.
    EXPECT_NE(saved.find("<firstDayOfWeek type=\"uint8\">1</firstDayOfWeek>"), std::string::npos);
    EXPECT_EQ(Document::Open(saved)->GetProject().firstDayOfWeek(), date::MON);
}

TEST(Project, DestroyingTheProjectTakesItsWholeTreeAlong)
{
    auto document = MakeSampleDocument();
    // On their own the fixed objects refuse to be destroyed, but they must go along with the
    // project that owns them. An empty object manager shows that nothing stays behind.
    document->Edit("Close", [&] { document->GetProject().Destroy(); });
    EXPECT_TRUE(document->GetManager().GetObjectManager().GetObjects().empty());
}

// A copy holds fixed objects of its own that refer only to each other, the
// settings as the original reads them, and nothing of the original's plan;
// the original keeps everything it had.
TEST(Project, CloneCopiesTheSettingsAndHasFixedObjectsOfItsOwn)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    // The values differ from those of a new project where possible, such as a resolution of 5
    // instead of 20 or a week from Monday instead of Sunday. A setting that Clone failed to copy
    // would otherwise go unnoticed.
    document->Edit("Settings", [&] {
        Set(project, "currencySymbol", std::string("EUR"));
        Set(project, "stationResolution", 5.0);
        Set(project, "maximumHaulDistance", std::optional<double>(2500.0));
        Set(project, "firstDayOfWeek", date::MON);
        Set(project, "levelWithinFloat", true);
        Set(project, "autoLevelResources", false);
        Set(project, "statusStartTime", date::Date(2024, 5, 20));
        Set(project, "dependencyCalendar", DependencyCalendar::Predecessor);
        Set(project, "autoFinishTime", false);
        Set(project, "finishTime", date::Date(2024, 9, 30));
        // Gives the original a baseline, so that the copy having none further down means
        // something.
        project.GetOrCreateBaseline();
    });
    // The order has to match the list taken from the copy below, as the two are compared index by
    // index.
    const std::vector<Object*> fixedBefore {project.rootTask(), project.rootLocation(), project.nullCalendar(),
        project.nullMaterial()};

    Project* copy = nullptr;
    // Clone is called directly here; IsCloneable is false for a project and for its copy as well.
    document->Edit("Copy", [&] { copy = static_cast<Project*>(project.Clone()); });
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &project);
    EXPECT_FALSE(copy->IsCloneable());
    EXPECT_TRUE(copy->IsCreated());
    EXPECT_EQ(copy->parent(), nullptr);

    const std::vector<Object*> fixed {copy->rootTask(), copy->rootLocation(), copy->nullCalendar(),
        copy->nullMaterial()};
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        ASSERT_NE(fixed[i], nullptr) << i;
        EXPECT_NE(fixed[i], fixedBefore[i]) << i;
        EXPECT_EQ(fixed[i]->parent(), copy) << i;
        // The project found from each fixed object must be the copy. A link back to the original
        // would mix the two trees.
        EXPECT_EQ(&fixed[i]->GetProject(), copy) << i;
        EXPECT_TRUE(fixed[i]->IsInvisible()) << i;
        EXPECT_EQ(fixed[i]->id(), 0) << i;
    }
    // Just the four fixed objects: the sample's calendar, materials, locations and the baseline
    // are not taken over.
    EXPECT_EQ(copy->children().size(), 4u);
    EXPECT_EQ(copy->rootTask()->calendar(), copy->nullCalendar());
    EXPECT_EQ(copy->rootTask()->material(), copy->nullMaterial());
    EXPECT_EQ(copy->rootTask()->location(), copy->rootLocation());
    // The link between location and task is kept on both sides, so the back reference is checked
    // too: the copied root task is listed at the copy's root location and not at the original's.
    EXPECT_EQ(copy->rootLocation()->objects().count(copy->rootTask()), 1u);
    EXPECT_EQ(project.rootLocation()->objects().count(copy->rootTask()), 0u);
    // The original's default calendar is one of its own plan, which the copy lacks, so the copy
    // uses its null calendar.
    EXPECT_EQ(copy->defaultCalendar(), copy->nullCalendar());
    EXPECT_EQ(copy->GetBaseline(), nullptr);
    EXPECT_TRUE(copy->GetTasks(true).empty());
    EXPECT_TRUE(copy->GetLocations(true).empty());
    EXPECT_FALSE(copy->GetAutonameFunction());
    EXPECT_NE(copy->GetIdNamespace(), project.GetIdNamespace());
    EXPECT_EQ(copy->status(), TaskStatus::Unknown);

    EXPECT_FALSE(copy->rootTask()->startTime().IsValid()) << "no tasks, no timing";
    EXPECT_EQ(copy->startTime(), project.startTime());
    EXPECT_FALSE(copy->autoFinishTime());
    // The manual finish is carried over. A computed one would equal the start here, as the copy
    // has no tasks.
    EXPECT_EQ(copy->finishTime(), date::Date(2024, 9, 30));
    EXPECT_EQ(copy->lengthUnit(), "m");
    EXPECT_EQ(copy->currencySymbol(), "EUR");
    EXPECT_EQ(copy->stationResolution(), 5.0);
    EXPECT_EQ(copy->maximumHaulDistance(), std::optional<double>(2500.0));
    EXPECT_EQ(copy->firstDayOfWeek(), date::MON);
    EXPECT_FALSE(copy->autoLevelResources());
    EXPECT_FALSE(Get<bool>(*copy, "levelWithinFloat")) << "the flag as it reads, not as stored";
    EXPECT_EQ(copy->statusStartTime(), date::Date(2024, 5, 20));
    EXPECT_EQ(copy->dependencyCalendar(), DependencyCalendar::Predecessor);
    // The counters are copied although the objects they counted are not, so they do not start
    // again from the beginning.
    EXPECT_EQ(copy->classSequences(), project.classSequences());

    // The original keeps its fixed objects and their links.
    EXPECT_EQ((std::vector<Object*> {project.rootTask(), project.rootLocation(), project.nullCalendar(),
                  project.nullMaterial()}),
        fixedBefore);
    EXPECT_EQ(project.rootTask()->location(), project.rootLocation());
    // Cloning must not redirect the original's references while it sets up those of the copy.
    EXPECT_EQ(project.defaultCalendar(), sample.workCalendar);
    EXPECT_NE(project.GetBaseline(), nullptr);
    EXPECT_NO_THROW(document->CheckObjects());
}
