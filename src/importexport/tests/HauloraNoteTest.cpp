/*
 * Checks how archived notes become text boxes, and how the text, link, font and colours of a note
 * end up in the box's HTML. A HauloraNote describes one note, AddHauloraNote spreads it over
 * several linked records, and the import turns these into one box for each supported view that
 * shows the note. ImportHauloraNote shortens this path for tests that expect exactly one box.
 * Notes flagged as tasks also produce a task and a shared filter, and the last test follows the
 * font conversion through a location instead.
 */
#include "HauloraImportFixture.h"

#include "SampleProject.h"

#include "domain/Location.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TextBox.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <map>

namespace hl::importexport {
namespace {

using test::AddHauloraFont;
using test::AddHauloraIntRefMap;
using test::AddHauloraObject;
using test::HauloraArchiveWriter;
using test::HauloraFontRecord;
using test::HauloraImport;
using test::HauloraRecord;

// With the defaults a note is shown in one view only, kind 4, which is the map. That gives exactly
// one text box, as ImportHauloraNote requires.
struct HauloraNote {
    std::string text = "Check drainage";
    std::string link;
    bool asTask = false;
    // View kind to (shown, x, y).
    std::map<int, std::tuple<bool, double, double>> placements = {{4, {true, 1500, 250}}};
    // Archived colours keep red in the lowest byte, so 255 is red and not blue; the default is
    // white.
    std::uint32_t boxColor = 0xFFFFFF;
    HauloraFontRecord font;
};

// Writes the note as object number with its style, font and placements
// numbered after it.
void AddHauloraNote(HauloraArchiveWriter& writer, std::uint64_t number, const HauloraNote& note)
{
    std::vector<std::pair<int, std::uint64_t>> placements;
    // The style takes number + 1 and the font number + 2, so placements start at number + 3. A
    // note with one placement written as 10 fills 10 to 13, and the next note needs a number
    // beyond that.
    std::uint64_t next = number + 3;
    for (const auto& [kind, placement] : note.placements) {
        const auto& [shown, x, y] = placement;
        AddHauloraObject(writer, next, 222, "placement").Bool(204, shown).Double(200, x).Double(201, y);
        placements.emplace_back(kind, next++);
    }
    // Reference 203 is 0 because these notes belong to no bar. The two dates are the same for
    // every note and matter once it is shown as a task.
    HauloraRecord& record = AddHauloraObject(writer, number, 132, "note " + std::to_string(number))
                                .Text(200, note.text)
                                .Ref(202, number + 1)
                                .Ref(203, 0)
                                .Text(204, note.link)
                                .Bool(205, note.asTask)
                                .Date(206, test::HauloraSeconds("2012-04-02 07:00:00"))
                                .Date(207, test::HauloraSeconds("2012-04-04 15:00:00"));
    // Maps each view kind to the number of its placement record. Hidden placements are listed as
    // well; their flag in field 204 tells them apart.
    AddHauloraIntRefMap(record, 201, placements);
    AddHauloraObject(writer, number + 1, 221, "style").UInt(200, note.boxColor).Ref(217, number + 2);
    AddHauloraFont(writer, number + 2, note.font);
}

std::vector<presentation::TextBox*> HauloraTextBoxes(HauloraImport& import)
{
    return domain::test::FindObjects<presentation::TextBox>(import.Manager());
}

// Imports a single note and returns its box. The box is found in the manager of the import, so the
// import must outlive the reference. Any count other than one throws, because the ASSERT macros of
// gtest cannot be used in a function that returns a value.
presentation::TextBox& ImportHauloraNote(HauloraImport& import, const HauloraNote& note)
{
    HauloraArchiveWriter writer;
    AddHauloraNote(writer, 10, note);
    import.Run(writer);
    const auto boxes = HauloraTextBoxes(import);
    if (boxes.size() != 1) {
        throw std::runtime_error("not one text box");
    }
    return *boxes.front();
}

// A line break of \r\n becomes one <br/>, not two, and both kinds of quotes are escaped so that
// the result also fits into an attribute.
TEST(HauloraNote, ConvertsTextsAndColours)
{
    const struct {
        const char* text;
        const char* html;
    } texts[] = {
        {"a < b & c\r\nd", "a &lt; b &amp; c<br/>d"},
        {"\"quoted\" 'text' >", "&quot;quoted&quot; &apos;text&apos; &gt;"},
        {"", ""},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(HauloraInputArchive::ToHtml(t.text), t.html) << t.text;
    }
    // The bytes swap places: 0x00336699 has red 99 in the lowest byte, green 66 and blue 33, which
    // gives #996633. The top byte is ignored, so 0x7F0000FF is the same red as 0x000000FF, and the
    // converted colour is opaque in each case.
    const struct {
        std::uint32_t archived;
        const char* html;
        std::uint32_t argb;
    } colors[] = {
        {0x000000FF, "#ff0000", 0xFFFF0000},
        {0x00336699, "#996633", 0xFF996633},
        {0x7F0000FF, "#ff0000", 0xFFFF0000},
        {0x00646464, "#646464", 0xFF646464},
    };
    for (const auto& c : colors) {
        EXPECT_EQ(HauloraInputArchive::ToHtmlColor(c.archived), c.html) << c.archived;
        EXPECT_EQ(HauloraInputArchive::ToColor(c.archived).GetValue(), c.argb) << c.archived;
    }
}

TEST(HauloraNote, WritesTheTextAsHtmlInItsFont)
{
    HauloraNote note;
    note.text = "Pipe < 2 m & wet\r\nsoil";
    note.boxColor = 255;
    note.font = {"Segoe", 12, true, true, false, false, 255};
    HauloraImport import;
    const presentation::TextBox& box = ImportHauloraNote(import, note);
    EXPECT_EQ(box.text(),
        "<span style=\"font-family: Segoe;font-size: 12pt;color: #ff0000;font-weight: bold;font-style: italic;\">"
        "Pipe &lt; 2 m &amp; wet<br/>soil</span>");
    // The name is the escaped text without the span, so font settings do not show up in it.
    EXPECT_EQ(box.GetName(), "Pipe &lt; 2 m &amp; wet<br/>soil");
    EXPECT_EQ(box.color().GetValue(), 0xFFFF0000u);
    EXPECT_EQ(box.GetObjectId(), import.Id(10));
}

// The scheme of the link decides: http, https and mailto give an anchor, while the javascript link
// stays plain text behind the note. Special characters are escaped twice over, once in the href
// and once in the visible text, so a quote in the link cannot end the attribute.
TEST(HauloraNote, AnchorsOnlyWebAndMailLinks)
{
    const struct {
        const char* link;
        const char* tail;
    } links[] = {
        {"", "x</span>"},
        {"https://example.org/a?b=1&c=2", "x<br/><br/><a href=\"https://example.org/a?b=1&amp;c=2\">"
                                          "https://example.org/a?b=1&amp;c=2</a></span>"},
        {"mailto:site@example.org", "x<br/><br/><a href=\"mailto:site@example.org\">mailto:site@example.org</a></span>"},
        {"javascript:alert(1)", "x<br/><br/>javascript:alert(1)</span>"},
        {"http://a\"><script>", "x<br/><br/><a href=\"http://a&quot;&gt;&lt;script&gt;\">"
                                "http://a&quot;&gt;&lt;script&gt;</a></span>"},
    };
    for (const auto& l : links) {
        HauloraNote note;
        note.text = "x";
        note.link = l.link;
        HauloraImport import;
        // Copies the text out of the box. Only its end is compared, since the span in front
        // depends on the font.
        const std::string text = ImportHauloraNote(import, note).text();
        EXPECT_TRUE(text.ends_with(l.tail)) << l.link << ": " << text;
    }

    // The font family lands inside the style attribute, so it has to be escaped like the text.
    HauloraNote styled;
    styled.font.family = "Arial\"><b>";
    HauloraImport import;
    EXPECT_TRUE(ImportHauloraNote(import, styled).text().starts_with("<span style=\"font-family: Arial&quot;&gt;&lt;b&gt;;"));
}

// Kinds 0, 1 and 4 have a view here. Kind 2 is dropped because it is not shown, kinds 3 and 5
// although they are.
TEST(HauloraNote, PlacesOneTextBoxPerShownView)
{
    HauloraNote note;
    note.placements = {
        {0, {true, 1500, 250}},
        {1, {true, 2500, 3}},
        {2, {false, 1, 1}},
        {3, {true, 1, 1}},
        {4, {true, 1500, 250}},
        {5, {true, 1, 1}},
    };
    HauloraArchiveWriter writer;
    AddHauloraNote(writer, 10, note);
    HauloraImport import;
    import.Run(writer);
    presentation::Settings& settings = import.Settings();
    // Keyed by the parent of the box, which is the settings object of its view.
    std::map<const domain::Object*, std::pair<double, double>> places;
    for (const presentation::TextBox* box : HauloraTextBoxes(import)) {
        places[box->parent()] = {box->x(), box->y()};
    }
    // The map keeps the archived coordinates. In the other two views x is divided by 1000, so 1500
    // becomes 1.5 and 2500 becomes 2.5; the Gantt view keeps y as it is.
    const std::map<const domain::Object*, std::pair<double, double>> expected = {
        {settings.massHaulViewSettings(), {1.5, -0.5}},
        {settings.ganttViewSettings(), {2.5, 3}},
        {settings.mapViewSettings(), {1500, 250}},
    };
    EXPECT_EQ(places, expected);
}

TEST(HauloraNote, ShowsFlaggedNotesAsTasksUnderOneFilter)
{
    HauloraNote first;
    first.asTask = true;
    first.text = "Blast";
    // The copy takes over the task flag, so both notes ask for the filter and only one may be
    // created.
    HauloraNote second = first;
    second.text = "Inspect";
    HauloraArchiveWriter writer;
    AddHauloraNote(writer, 10, first);
    AddHauloraNote(writer, 20, second);
    HauloraImport import;
    import.Run(writer);

    std::vector<presentation::Filter*> filters;
    // The import may hold other filters, so the count covers only those with the name in question.
    for (presentation::Filter* filter : domain::test::FindObjects<presentation::Filter>(import.Manager())) {
        if (filter->GetName() == "Notes") {
            filters.push_back(filter);
        }
    }
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(import.Settings().mapViewSettings()->activeFilter(), filters.front());

    domain::Task* blast = import.FindTask("Blast");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->parent()->GetName(), "Notes");
    // The task starts at the date in field 206 of the note, which AddHauloraNote sets.
    EXPECT_EQ(blast->startTime(), date::Date(boost::posix_time::time_from_string("2012-04-02 07:00:00")));
    EXPECT_EQ(import.Find<presentation::TextBox>(10)->link(), blast);
}

TEST(HauloraNote, SetsFontPropertiesFromTheFontRecord)
{
    // A location's font goes through the same conversion as a note's.
    HauloraArchiveWriter writer;
    AddHauloraObject(writer, 30, 148, "Ramp").Ref(217, 0).Ref(216, 31);
    // The style (class 220) leads from the location to its font through reference 201.
    AddHauloraObject(writer, 31, 220, "style").Map(202, 7, 6, {}).Double(206, 1).Ref(201, 32);
    AddHauloraFont(writer, 32, {"", 9, false, true, true, true, 0x00FF00});
    HauloraImport import;
    import.Run(writer);
    const domain::Location* ramp = import.Find<domain::Location>(30);
    ASSERT_NE(ramp, nullptr);
    // An empty family must leave the property unset, not store an empty name.
    EXPECT_EQ(ramp->GetProperty("fontFamily"), nullptr);
    EXPECT_EQ(ramp->GetProperty<int>("fontSize", 0), 9);
    // The fallback is the opposite of the expected value, here and for the strikeout, so a
    // property that was never set fails the check.
    EXPECT_FALSE(ramp->GetProperty<bool>("fontBold", true));
    EXPECT_TRUE(ramp->GetProperty<bool>("fontStrikeout", false));
    EXPECT_EQ(ramp->GetProperty<serialization::Color>("fontColor", {}).GetValue(), 0xFF00FF00u);
}

} // namespace
} // namespace hl::importexport
