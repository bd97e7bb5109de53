/*
 * Checks the conversion of whole archives by writing records, importing them and then looking at
 * the resulting objects, the task names or the error text. Most tests go through HauloraImport,
 * which gives each import a fresh manager; those that need their own manager or a file cut at a
 * chosen length call HauloraInputArchive directly. Objects are found again by their archive
 * number, so the numbers in a test tie its records to its expectations. The cases cover references
 * in either order, records shared by many others, cancelling, damaged files and a round trip
 * through the saved text.
 */
#include "HauloraImportFixture.h"

#include "domain/Calendar.h"
#include "domain/Location.h"
#include "domain/Task.h"
#include "presentation/TextBox.h"
#include "serialization/ObjectManager.h"
#include "utils/Exception.h"

#include <gtest/gtest.h>

namespace hl::importexport {
namespace {

using test::AddHauloraFont;
using test::AddHauloraIntRefMap;
using test::AddHauloraObject;
using test::AddHauloraPlainLocation;
using test::AddHauloraProject;
using test::HauloraArchiveWriter;
using test::HauloraBytes;
using test::HauloraErrorOf;
using test::HauloraImport;
using test::HauloraProjectRecord;
using test::HauloraRecord;

// A note shown as a task of the "Notes" group, placed on the map view.
void AddHauloraTaskNote(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& text)
{
    // Takes four numbers: the note, its style, its font and its placement. Field 205 is true and
    // the dates are set, unlike in the note of the next test but one, which is only a text box.
    // Field 203 is 0, so the note is linked to no location.
    HauloraRecord& note = AddHauloraObject(writer, number, 132, "note")
                              .Text(200, text)
                              .Ref(202, number + 1)
                              .Ref(203, 0)
                              .Text(204, "")
                              .Bool(205, true)
                              .Date(206, test::HauloraSeconds("2012-04-02 00:00:00"))
                              .Date(207, test::HauloraSeconds("2012-04-03 00:00:00"));
    // The map is added before the next record is written, while the reference to the note is
    // fresh.
    AddHauloraIntRefMap(note, 201, {{4, number + 3}});
    AddHauloraObject(writer, number + 1, 221, "style").UInt(200, 0xFFFFFF).Ref(217, number + 2);
    AddHauloraFont(writer, number + 2, {});
    AddHauloraObject(writer, number + 3, 222, "placement").Bool(204, true).Double(200, 10).Double(201, 20);
}

// Keeps the order of Tasks, so comparing the result with a list also checks that a group comes
// before its task.
std::vector<std::string> HauloraTaskNames(HauloraImport& import)
{
    std::vector<std::string> names;
    for (domain::Task* task : import.Tasks()) {
        names.push_back(task->GetName());
    }
    return names;
}

TEST(HauloraImport, DropsTheGroupsNothingWentInto)
{
    // Classes the reader has no counterpart for are passed over without an error, whether the
    // number is 249 or 999.
    HauloraArchiveWriter unknown;
    AddHauloraObject(unknown, 5, 249, "a class without counterpart");
    AddHauloraObject(unknown, 6, 999, "another one");
    HauloraImport empty;
    empty.Run(unknown);
    // Tasks throws unless there is exactly one project, so this also shows that an archive without
    // a project record still yields one.
    EXPECT_TRUE(empty.Tasks().empty());

    HauloraArchiveWriter notes;
    AddHauloraTaskNote(notes, 10, "Blasting");
    HauloraImport withNote;
    withNote.Run(notes);
    // The archive holds no record named "Notes": the import makes that group itself and keeps it
    // because the note went into it. Any other group left over would make the lists differ.
    EXPECT_EQ(HauloraTaskNames(withNote), (std::vector<std::string> {"Notes", "Blasting"}));
}

TEST(HauloraImport, CompletesObjectsMadeEarlyByAReference)
{
    // The note refers to the location; whichever record comes first, one
    // location results with its name, description and its own fields.
    const auto addNote = [](HauloraArchiveWriter& writer) {
        HauloraRecord& note = AddHauloraObject(writer, 10, 132, "note")
                                  .Text(200, "Ramp closed")
                                  .Ref(202, 11)
                                  .Ref(203, 30)
                                  .Text(204, "")
                                  .Bool(205, false)
                                  .Date(206, 0)
                                  .Date(207, 0);
        AddHauloraIntRefMap(note, 201, {{4, 13}});
        AddHauloraObject(writer, 11, 221, "style").UInt(200, 0).Ref(217, 12);
        AddHauloraFont(writer, 12, {});
        AddHauloraObject(writer, 13, 222, "placement").Bool(204, true).Double(200, 1).Double(201, 2);
    };
    // In the first pass the location precedes the note that refers to it; in the second the
    // reference is met before the location's own record.
    for (const bool noteFirst : {false, true}) {
        HauloraArchiveWriter writer;
        if (noteFirst) {
            addNote(writer);
        }
        AddHauloraPlainLocation(writer, 30, "Ramp");
        if (!noteFirst) {
            addNote(writer);
        }
        HauloraImport import;
        import.Run(writer);
        auto* location = import.Find<domain::Location>(30);
        ASSERT_NE(location, nullptr) << noteFirst;
        EXPECT_EQ(location->GetName(), "Ramp") << noteFirst;
        // The name from the archive must count as a given one, also when the object existed before
        // its record was read.
        EXPECT_FALSE(location->autoname()) << noteFirst;
        EXPECT_EQ(location->GetProperty<std::string>("custom/Description", ""), "from the archive") << noteFirst;
        // 0.5 is the default of AddHauloraPlainLocation and exact in binary, so plain equality
        // holds. The fallback 0 would show up as a failure.
        EXPECT_EQ(location->GetProperty<double>("MapView/opacity", 0), 0.5) << noteFirst;
        auto* textBox = import.Find<presentation::TextBox>(10);
        ASSERT_NE(textBox, nullptr) << noteFirst;
        // Compares pointers: the text box must link to the very object found under number 30, not
        // to a second one with equal values.
        EXPECT_EQ(textBox->link(), location) << noteFirst;
        // The root location is not counted, so 1 means that the early reference and the record led
        // to the same object.
        EXPECT_EQ(import.Project().GetLocations(true).size(), 1u) << noteFirst;
    }
}

TEST(HauloraImport, ConvertsRecordsThatManyOthersReferTo)
{
    // More locations than the reader keeps made records of at once, all
    // styled by one style record that comes last, each under the location
    // written after it: the shared records are read again as often as needed.
    constexpr std::uint64_t first = 100;
    // The locations take 100 to 5099, clear of the style at 10 and its font at 11.
    constexpr std::uint64_t count = 5000;
    constexpr std::uint64_t style = 10;
    HauloraArchiveWriter writer;
    for (std::uint64_t number = first; number < first + count; ++number) {
        AddHauloraObject(writer, number, 148, "Location " + std::to_string(number))
            .Ref(217, number + 1 < first + count ? number + 1 : 0)
            .Ref(216, style);
    }
    AddHauloraObject(writer, style, 220, "style")
        .Map(202, 7, 6, {{HauloraBytes().I32(6), HauloraBytes().U32(0x00336699)}})
        .Double(206, 0.25)
        .Ref(201, style + 1);
    test::HauloraFontRecord font;
    // Differs from the record's default of 10, so the check for 14 shows that this font was really
    // read.
    font.size = 14;
    AddHauloraFont(writer, style + 1, font);

    HauloraImport import;
    import.Run(writer);
    EXPECT_EQ(import.Project().GetLocations(true).size(), count);
    // Looks at both ends and the middle of the chain: 100, 2600 and 5099.
    for (const std::uint64_t number : {first, first + count / 2, first + count - 1}) {
        const auto* location = import.Find<domain::Location>(number);
        ASSERT_NE(location, nullptr) << number;
        EXPECT_EQ(location->GetName(), "Location " + std::to_string(number));
        // The archive keeps red in the lowest byte: 0x00336699 holds 99, 66 and 33 from the low
        // end up, which become red, green and blue, and full opacity is put in front, giving
        // 0xFF996633.
        EXPECT_EQ(location->GetProperty<serialization::Color>("color", {}).GetValue(), 0xFF996633u) << number;
        EXPECT_EQ(location->GetProperty<double>("MapView/opacity", 0), 0.25) << number;
        EXPECT_EQ(location->GetProperty<int>("fontSize", 0), 14) << number;
        const domain::Object* parent = location->parent();
        if (number + 1 < first + count) {
            EXPECT_EQ(parent, import.Find<domain::Location>(number + 1)) << number;
        } else {
            // Only 5099 gets here. Having no parent in the archive, it must lie directly under the
            // project's root location and not be left without a parent.
            EXPECT_EQ(parent, import.Project().rootLocation()) << number;
        }
    }
}

TEST(HauloraImport, StopsWhenCancelledAfterReadingTheFile)
{
    HauloraArchiveWriter writer;
    AddHauloraObject(writer, 5, 7, "anything");
    // Set before the import begins, so the result does not depend on timing.
    std::atomic<bool> cancel {true};
    HauloraImport import;
    EXPECT_THROW(import.Run(writer, &cancel), utils::UserCancelledException);

    HauloraArchiveWriter damaged;
    damaged.endMarker = false;
    // The flag is still set, yet the damage is reported and not the cancelling. The file is thus
    // read to its end before the flag is heeded.
    EXPECT_EQ(HauloraErrorOf([&] { HauloraImport().Run(damaged, &cancel); }), "the archive is cut short");
}

TEST(HauloraImport, MakesNothingBeforeTheWholeFileIsRead)
{
    HauloraArchiveWriter truncated;
    // A complete calendar record precedes the missing end marker, so there is something that could
    // have been converted too early.
    AddHauloraObject(truncated, 5, 100, "Day shift");
    truncated.endMarker = false;
    const test::HauloraTestFile file(truncated);
    serialization::StateManager manager(domain::Project::ClassId(), false);
    // Both paths share one manager: the file without an end marker must leave it empty, and so
    // must the file that does not exist.
    for (const std::string& path : {file.Path(), file.Path() + ".missing"}) {
        // Made outside the checked call, so even for a missing file the constructor must not
        // throw; the error has to come from Import.
        HauloraInputArchive archive(path);
        // Any error will do here, as only the absence of one is ruled out.
        EXPECT_NE(HauloraErrorOf([&] { archive.Import(manager, nullptr); }), "no exception") << path;
        EXPECT_TRUE(manager.GetObjectManager().GetObjects().empty()) << path;
    }
}

TEST(HauloraImport, SetsADescriptionOnlyWhenThereIsOne)
{
    HauloraArchiveWriter writer;
    AddHauloraObject(writer, 20, 100, "Day shift", "").Binary(100, test::HauloraCalendarBlock());
    AddHauloraObject(writer, 21, 100, "Night shift", "Mon to Thu").Binary(100, test::HauloraCalendarBlock());
    HauloraImport import;
    import.Run(writer);
    const domain::Calendar* day = import.Find<domain::Calendar>(20);
    const domain::Calendar* night = import.Find<domain::Calendar>(21);
    ASSERT_NE(day, nullptr);
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(day->GetName(), "Day shift");
    // An empty description must leave no property at all, not one with an empty text, hence the
    // lookup without a fallback.
    EXPECT_EQ(day->GetProperty("custom/Description"), nullptr);
    EXPECT_EQ(night->GetProperty<std::string>("custom/Description", ""), "Mon to Thu");

    HauloraArchiveWriter nameless;
    // Written with Add directly, because AddHauloraObject would put in field 101. An empty
    // description is accepted, but a record without the field is refused.
    nameless.Add(22, 100).Text(100, "No description").Binary(100, test::HauloraCalendarBlock());
    EXPECT_EQ(HauloraErrorOf([&] { HauloraImport().Run(nameless); }), "a value the record must hold is missing");
}

TEST(HauloraImport, ConvertedProjectSurvivesSaveAndOpen)
{
    HauloraArchiveWriter writer;
    HauloraProjectRecord project;
    // Refers to the calendar that is written after the project, as the row list below does with
    // the note at 40.
    project.defaultCalendar = 20;
    project.columns = {{1, 0, 120, true}, {16, 1, 80, true}};
    project.rows = {40};
    AddHauloraProject(writer, project);
    AddHauloraObject(writer, 20, 100, "Day shift").Binary(100, test::HauloraCalendarBlock());
    AddHauloraPlainLocation(writer, 30, "Ramp");
    AddHauloraTaskNote(writer, 40, "Survey");

    HauloraImport import;
    import.Run(writer);
    import.Manager().GetObjectManager().CheckObjects();
    // Taken after CheckObjects has gone over the imported objects, so the text compared below
    // comes from a state that passed those checks.
    const std::string saved = import.Save();
    // Anything that reopening drops, adds or changes in the written state shows up as a difference
    // between the two texts. The fixed time keeps the clock from causing one.
    EXPECT_EQ(HauloraImport::OpenAndSave(saved), saved);
}

} // namespace
} // namespace hl::importexport

namespace hl::importexport {
namespace {

TEST(HauloraImport, ADamagedArchiveIsRefusedNamingTheArchiveTheRecordAndTheDamage)
{
    // A work site whose material record the archive does not hold.
    HauloraArchiveWriter writer;
    AddHauloraPlainLocation(writer, 600, "Road");
    AddHauloraObject(writer, 20, 100, "Day shift").Binary(100, test::HauloraCalendarBlock(8));
    test::HauloraWorkPart part;
    part.location = 600;
    part.other = 100;
    test::HauloraWorkSiteRecord site;
    site.parts = {part};
    site.calendar = 20;
    // Of all the references written here, only number 31 has no record. Calendar 20 and location
    // 600 exist, and the site's own records take 41 to 45, so no other missing object can be
    // reported first.
    test::AddHauloraWorkSite(writer, 40, 7, "Clearing", site).Ref(301, 31);
    // The message must name record 40, which holds the reference, as well as the absent 31. The
    // full text also carries the archive's name, which the shorter HauloraErrorOf text in the
    // other tests lacks.
    EXPECT_EQ(test::HauloraFullErrorOf([&] { HauloraImport().Run(writer); }),
        "The archive \"project.hl5\" cannot be converted: record 40 refers to object 31, which the archive does not "
        "hold");

    // Cut short after its header.
    HauloraArchiveWriter sound;
    AddHauloraPlainLocation(sound, 600, "Road");
    AddHauloraObject(sound, 20, 100, "Day shift").Binary(100, test::HauloraCalendarBlock(8));
    const std::string whole = sound.File();
    // Two cuts at different depths, for example at 600 and 800 of 1200 bytes. Both must give the
    // same message, which names no record.
    for (const std::size_t length : {whole.size() / 2, whole.size() * 2 / 3}) {
        // Made from raw bytes and not from a writer, so the file can end in the middle of its
        // contents.
        const test::HauloraTestFile file(whole.substr(0, length));
        HauloraInputArchive archive(file.Path());
        serialization::StateManager manager(domain::Project::ClassId(), true);
        const std::string error = test::HauloraFullErrorOf([&] { archive.Import(manager, nullptr); });
        EXPECT_EQ(error, "The archive \"project.hl5\" cannot be converted: the archive is cut short") << length;
    }
}

} // namespace
} // namespace hl::importexport
