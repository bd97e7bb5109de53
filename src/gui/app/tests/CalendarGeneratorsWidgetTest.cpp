/*
 * Builds a calendar in a sample plan and drives its generator panel as a user would: pressing
 * buttons, dragging over preview days, editing cells and answering modal dialogs. The results are
 * then read back from the calendar, the table and the document's undo steps. A test fills the
 * calendar, calls Show, and then acts through helpers that work on the panel shown last. Handlers
 * for modal dialogs are armed before the action that opens them. Stored ranges end on the
 * exclusive next day, while the table shows the last day included, so many expected dates differ
 * by one.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "PanelEditing.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/dialogs/CalendarGeneratorsWidget.h"
#include "gui/dialogs/ExceptionGeneratorDialog.h"
#include "gui/dialogs/GeneratorsTableWidget.h"
#include "gui/dialogs/ObjectDialog.h"
#include "gui/dialogs/WorkWeekGeneratorDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/widgets/CalendarWidget.h"
#include "gui/widgets/NumberEdit.h"

#include "date/ExceptionGenerator.h"
#include "date/Interval.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"
#include "domain/Project.h"
#include "domain/tests/SampleProject.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::gui::CalendarGeneratorsWidget;
using hl::gui::GeneratorsTableWidget;

constexpr int SECONDS_PER_HOUR = 3600;

// Hours are whole hours of the day and are stored as seconds: 8 and 16 become 28800 and 57600. The
// range covers all of 2024, since its end, 1 January 2025, is exclusive.
std::unique_ptr<hl::date::WorkWeekGenerator> MakeWeek(const std::string& name, int fromHour, int toHour)
{
    auto week = std::make_unique<hl::date::WorkWeekGenerator>();
    week->SetName(name);
    week->SetBegin(Date(2024, 1, 1));
    week->SetEnd(Date(2025, 1, 1));
    // Counts through the enumerators from Monday to Friday, so these must stay consecutive.
    // Saturday and Sunday get no span, which the weekend colouring test depends on.
    for (int day = hl::date::MON; day <= hl::date::FRI; ++day) {
        week->AddWorkTimeSpan(static_cast<hl::date::WeekDay>(day), fromHour * SECONDS_PER_HOUR, toHour * SECONDS_PER_HOUR);
    }
    return week;
}

// Covers 10 May 2024 alone, because the end on 11 May is exclusive. No work time is added to it.
std::unique_ptr<hl::date::ExceptionGenerator> MakeHoliday(const std::string& name)
{
    auto holiday = std::make_unique<hl::date::ExceptionGenerator>();
    holiday->SetName(name);
    holiday->SetBegin(Date(2024, 5, 10));
    holiday->SetEnd(Date(2024, 5, 11));
    return holiday;
}

// A calendar of its own in the sample plan, edited on the "Work times" tab
// of its object dialog; the week starts on Monday.
class CalendarGeneratorsTest : public ::testing::Test {
protected:
    CalendarGeneratorsTest()
    {
        // Everything is set up in one edit step, before a test takes its undo count. Tests
        // therefore compare against a count taken later, not against zero.
        m_document.Edit(QStringLiteral("Calendar"), [this] {
            auto& project = m_document.GetProject();
            hl::domain::test::SetByName(project, "firstDayOfWeek", hl::date::MON);
            m_calendar = hl::serialization::Create<hl::domain::Calendar>(static_cast<hl::domain::Object*>(&project));
            m_calendar->SetName("Site");
            // A new calendar works around the clock; these start empty.
            m_calendar->ClearGenerators();
        });
    }

    // Appends work weeks of 08:00-16:00 ('W') and one-day holidays ('H')
    // of those names.
    void AddGenerators(std::initializer_list<std::pair<char, const char*>> generators)
    {
        // One edit step holds the whole list, however many generators it has. Index -1 appends, so
        // the table rows follow the order of the list; a kind other than 'W' gives a holiday.
        m_document.Edit(QStringLiteral("Generators"), [&] {
            for (const auto& [kind, name] : generators) {
                if (kind == 'W') {
                    m_calendar->InsertGenerator(MakeWeek(name, 8, 16), -1);
                } else {
                    m_calendar->InsertGenerator(MakeHoliday(name), -1);
                }
            }
        });
    }

    // The panel alone, each action its own step; in the calendar's object
    // dialog, whose open transaction the hour fields edit in.
    CalendarGeneratorsWidget& Show(bool inDialog = false)
    {
        // Drops the earlier window first, so a test may call Show again, as the calculation test
        // does in its loop. m_panel points into one of these two owners and has to be set anew
        // below.
        m_dialog.reset();
        m_alone.reset();
        QWidget* window = nullptr;
        if (inDialog) {
            m_dialog = std::make_unique<hl::gui::ObjectDialog>(*m_calendar, nullptr);
            // The panel is taken from the tab in front, so this depends on the dialog opening on
            // the generators' tab.
            m_panel = qobject_cast<CalendarGeneratorsWidget*>(m_dialog->GetTabWidget()->currentWidget());
            window = m_dialog.get();
        } else {
            m_alone = std::make_unique<CalendarGeneratorsWidget>(m_calendar, nullptr);
            m_panel = m_alone.get();
            window = m_panel;
        }
        window->resize(900, 480);
        window->show();
        // The window has to be on screen and laid out before tests click buttons or ask the
        // preview where a day lies.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_NE(m_panel, nullptr);
        QCoreApplication::processEvents();
        return *m_panel;
    }

    // Reads the description through the global document accessor, not through m_document, so it
    // needs no fixture instance.
    static QString LastStep() { return hl::gui::GetDocument()->GetLastChangeDescription(); }

    // The generators' names in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& generator : m_calendar->GetGenerators()) {
            names.push_back(generator->GetName());
        }
        return names;
    }

    GeneratorsTableWidget& Table() { return *m_panel->GetTable(); }
    void Press(const QString& text) { ClickButton(*m_panel, text); }

    // Searches all nested buttons and clicks the first whose text matches exactly. Events are
    // processed before returning, so checks that follow see the updated panel. A missing button
    // fails the test but does not stop it.
    static void ClickButton(QWidget& parent, const QString& text)
    {
        for (auto* button : parent.findChildren<QPushButton*>()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    // Drags over the preview's days as the user does.
    void MarkDays(const Date& from, const Date& to)
    {
        // Both days need a cell on the page of the month of `from`. The page is switched and the
        // viewport rendered before any day rectangle is asked for, so the positions belong to the
        // month now shown.
        hl::gui::CalendarWidget& preview = *m_panel->GetPreview();
        preview.setCurrentPage(from.GetYear(), from.GetMonth());
        QWidget* viewport = preview.GetDayViewport();
        viewport->grab();
        // `buttons` is the state during the event: the left button is held for press and move, and
        // nothing is held at release. sendEvent delivers at once, so an event on the stack is
        // enough.
        const auto send = [viewport](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        const QPoint start = preview.GetDayRect(from).center();
        const QPoint end = preview.GetDayRect(to).center();
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, end, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    }

    // Runs the add menu's entry with the dialog answered.
    template <class Dialog>
    void Add(const std::function<void(Dialog*)>& answer)
    {
        // The answer must be armed first, because the call below opens a modal dialog and does not
        // return until that is closed. The Dialog type also picks the action: the work week dialog
        // leads to AddWorkWeek, another type to AddException.
        test::AnswerNextModal<Dialog>(answer);
        if constexpr (std::is_same_v<Dialog, hl::gui::WorkWeekGeneratorDialog>) {
            m_panel->AddWorkWeek();
        } else {
            m_panel->AddException();
        }
        QCoreApplication::processEvents();
    }

    // Declared ahead of the widgets because members are destroyed in reverse order: the dialog and
    // the panel go while the document and its calendar still exist.
    test::SampleViewDocument m_document;
    hl::domain::Calendar* m_calendar = nullptr;
    std::unique_ptr<hl::gui::ObjectDialog> m_dialog;
    std::unique_ptr<CalendarGeneratorsWidget> m_alone;
    // Not owned: it is either m_alone itself or a tab inside m_dialog, and is valid only after
    // Show.
    CalendarGeneratorsWidget* m_panel = nullptr;
};

// With no days marked in the preview, the new generator takes the current week. The expected start
// is today rounded down to Monday, matching the first day of the week set in the fixture; on a
// Wednesday that is two days back. The end is seven days later and exclusive.
TEST_F(CalendarGeneratorsTest, AddWithoutARangeCoversThisWeek)
{
    Show();
    const int steps = m_document.GetUndoCount();
    Add<hl::gui::WorkWeekGeneratorDialog>([](auto* dialog) { dialog->accept(); });
    ASSERT_EQ(m_calendar->GetGenerators().size(), 1U);
    const hl::date::Generator& week = *m_calendar->GetGenerators().front();
    EXPECT_EQ(week.GetName(), "New work week");
    const Date monday = hl::date::RoundDown(Date::Now(), hl::date::Interval::Week, hl::date::MON);
    Date nextMonday = monday;
    nextMonday.AddDays(7);
    EXPECT_EQ(week.GetBegin(), monday);
    EXPECT_EQ(week.GetEnd(), nextMonday);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), QStringLiteral("Add work week"));
    EXPECT_EQ(Table().GetString(0, 0), QStringLiteral("Work week"));
    EXPECT_EQ(Table().GetString(0, 1), QStringLiteral("New work week"));
}

// Dragging from 3 to 5 May and from 5 back to 3 May must give the same range. The stored end is 6
// May, the day after the last marked one, while the finish column shows 5 May.
TEST_F(CalendarGeneratorsTest, AddCoversTheMarkedDaysDraggedEitherWay)
{
    Show();
    MarkDays(Date(2024, 5, 3), Date(2024, 5, 5));
    Add<hl::gui::ExceptionGeneratorDialog>([](auto* dialog) { dialog->accept(); });
    MarkDays(Date(2024, 5, 5), Date(2024, 5, 3));
    Add<hl::gui::WorkWeekGeneratorDialog>([](auto* dialog) { dialog->accept(); });
    ASSERT_EQ(m_calendar->GetGenerators().size(), 2U);
    for (const auto& generator : m_calendar->GetGenerators()) {
        EXPECT_EQ(generator->GetBegin(), Date(2024, 5, 3));
        EXPECT_EQ(generator->GetEnd(), Date(2024, 5, 6));
    }
    EXPECT_EQ(LastStep(), QStringLiteral("Add work week"));
    EXPECT_EQ(Table().GetString(0, 0), QStringLiteral("Exception"));
    EXPECT_EQ(Table().GetData(0, 2).toDate(), QDate(2024, 5, 3));
    EXPECT_EQ(Table().GetData(0, 3).toDate(), QDate(2024, 5, 5));
    test::SaveScreenshot(*m_panel, QStringLiteral("CalendarGeneratorsWidget-marked-range"));
}

TEST_F(CalendarGeneratorsTest, CancelledDialogsChangeNothing)
{
    AddGenerators({{'W', "Day shift"}});
    Show();
    // The archive text covers the document's saved content, so it catches a change that leaves the
    // undo count alone.
    const std::string before = test::GetArchiveText(m_document.GetDocument());
    const int steps = m_document.GetUndoCount();
    Add<hl::gui::ExceptionGeneratorDialog>([](auto* dialog) { dialog->reject(); });
    test::SelectRows(Table(), {0});
    test::AnswerNextModal<hl::gui::WorkWeekGeneratorDialog>([](auto* dialog) {
        // setText does not emit editingFinished, so it is emitted by hand to make the dialog take
        // the new name. The rejection then has a real change to discard.
        dialog->GetNameEdit()->setText(QStringLiteral("Changed"));
        Q_EMIT dialog->GetNameEdit()->editingFinished();
        dialog->reject();
    });
    Press(QStringLiteral("Edit"));
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(test::GetArchiveText(m_document.GetDocument()), before);
}

// Rows 1 and 3 are both holidays, so the dialog type alone would not tell them apart; the name "B"
// inside the dialog does. The edited generator must stay at index 1 rather than move to the end.
TEST_F(CalendarGeneratorsTest, EditTakesTheLowestSelectedRowAndKeepsItsPlace)
{
    AddGenerators({{'W', "A"}, {'H', "B"}, {'W', "C"}, {'H', "D"}});
    Show();
    test::SelectRows(Table(), {1, 3});
    test::AnswerNextModal<hl::gui::ExceptionGeneratorDialog>([](auto* dialog) {
        EXPECT_EQ(dialog->GetNameEdit()->text(), QStringLiteral("B"));
        dialog->GetNameEdit()->setText(QStringLiteral("B2"));
        Q_EMIT dialog->GetNameEdit()->editingFinished();
        dialog->accept();
    });
    Press(QStringLiteral("Edit"));
    EXPECT_EQ(Names(), (std::vector<std::string> {"A", "B2", "C", "D"}));
    EXPECT_EQ(LastStep(), QStringLiteral("Modify generator"));
}

TEST_F(CalendarGeneratorsTest, MovesStopAtTheEndsAndStillCommit)
{
    AddGenerators({{'W', "A"}, {'H', "B"}, {'H', "C"}});
    Show();
    const int steps = m_document.GetUndoCount();
    // Nothing moves, so the committed step is empty and leaves no trace.
    test::SelectRows(Table(), {0});
    Press(QStringLiteral("Move up"));
    EXPECT_EQ(Names(), (std::vector<std::string> {"A", "B", "C"}));
    EXPECT_EQ(m_document.GetUndoCount(), steps);

    // The last stays; the one above it moves below it.
    test::SelectRows(Table(), {1, 2});
    Press(QStringLiteral("Move down"));
    EXPECT_EQ(Names(), (std::vector<std::string> {"A", "C", "B"}));
    EXPECT_EQ(LastStep(), QStringLiteral("Move generator down"));
    // Rows 1 and 2 are now C and B. C passes A first, giving C, A, B; then B passes A, giving C,
    // B, A. The selected rows keep their order among themselves.
    test::SelectRows(Table(), {1, 2});
    Press(QStringLiteral("Move up"));
    EXPECT_EQ(Names(), (std::vector<std::string> {"C", "B", "A"}));
    EXPECT_EQ(LastStep(), QStringLiteral("Move generator up"));
}

TEST_F(CalendarGeneratorsTest, TwoCellsOfOneRowRemoveOneGenerator)
{
    AddGenerators({{'W', "A"}, {'H', "B"}, {'H', "C"}});
    Show();
    Table().clearSelection();
    // Selects columns 0 and 1 of row 1. Removing once per selected cell would delete B and then C,
    // which has moved up into row 1; the row must count once.
    Table().Select(1, 0, 1, 1);
    Press(QStringLiteral("Remove"));
    EXPECT_EQ(Names(), (std::vector<std::string> {"A", "C"}));
    EXPECT_EQ(LastStep(), QStringLiteral("Delete generator"));
    EXPECT_EQ(Table().GetRowCount(), 2);
}

TEST_F(CalendarGeneratorsTest, CellEditsReplaceTheGenerator)
{
    AddGenerators({{'H', "B"}});
    Show();
    test::EditCell(Table(), 0, 1, QStringLiteral("Fair"));
    // Column 3 takes the last day included, so 20 May is stored as an end of 21 May. The generator
    // is fetched from the calendar again for each check, not kept across edits.
    test::EditCell(Table(), 0, 3, QDate(2024, 5, 20));
    ASSERT_EQ(Names(), std::vector<std::string> {"Fair"});
    EXPECT_EQ(m_calendar->GetGenerators().front()->GetEnd(), Date(2024, 5, 21));
    EXPECT_EQ(LastStep(), QStringLiteral("Edit generator"));
    // A finish on the start day: a one-day generator.
    test::EditCell(Table(), 0, 3, QDate(2024, 5, 10));
    EXPECT_EQ(m_calendar->GetGenerators().front()->GetEnd(), Date(2024, 5, 11));
    EXPECT_EQ(Table().GetData(0, 2).toDate(), Table().GetData(0, 3).toDate());
}

TEST_F(CalendarGeneratorsTest, HoursMustBePositive)
{
    Show(true);
    // Index 1 is the hours per week; the fields run day, week, month, year from 0 to 3.
    hl::gui::NumberEdit& week = *m_panel->GetHoursEdit(1);
    const double before = m_calendar->hoursPerWorkWeek();
    // Zero is refused by the calendar; an empty field is no 0 hours.
    for (const auto& [text, message] : {std::pair {QStringLiteral("0"), QStringLiteral("Value must be positive")},
             std::pair {QString(), QStringLiteral("A number is needed")}}) {
        SCOPED_TRACE(text.toStdString());
        // The text goes into the inner line edit, but the signal is emitted on the number field
        // itself, which triggers the commit.
        week.findChild<QLineEdit*>()->setText(text);
        Q_EMIT week.editingFinished();
        const std::vector<QString> texts = test::TakeMessageBoxTexts();
        // Only the end of the message is compared, so other text may stand before it.
        EXPECT_NE(std::find_if(texts.begin(), texts.end(), [&](const QString& shown) { return shown.endsWith(message); }),
            texts.end());
        // A refused entry leaves the calendar's value alone but stays in the field, so the user
        // can correct it.
        EXPECT_EQ(m_calendar->hoursPerWorkWeek(), before);
        EXPECT_EQ(week.findChild<QLineEdit*>()->text(), text);
    }
    week.findChild<QLineEdit*>()->setText(QStringLiteral("37.5"));
    Q_EMIT week.editingFinished();
    EXPECT_EQ(m_calendar->hoursPerWorkWeek(), 37.5);
}

// The first work week has 8 hours on 5 days: 40 a week, 160 for four weeks and 2080 for 52. "Long
// days" would give 12 a day and must not count, nor must the holiday placed before both. Without a
// work week the hours are those of the full clock: 24, 168, 720 for 30 days and 8760 for 365.
TEST_F(CalendarGeneratorsTest, CalculateUsesTheFirstWorkWeekOnly)
{
    struct Case {
        const char* name;
        bool withWeek;
        std::vector<double> hours;
    };
    for (const Case& c : {Case {"work week", true, {8, 40, 160, 2080}}, Case {"exceptions", false, {24, 168, 720, 8760}}}) {
        SCOPED_TRACE(c.name);
        m_document.Edit(QStringLiteral("Generators"), [&] {
            m_calendar->ClearGenerators();
            m_calendar->InsertGenerator(MakeHoliday("H"), -1);
            if (c.withWeek) {
                m_calendar->InsertGenerator(MakeWeek("Day shift", 8, 16), -1);
                m_calendar->InsertGenerator(MakeWeek("Long days", 6, 18), -1);
            }
            // 5 matches neither expected day value, so the 8 or 24 checked below has to come from
            // the calculation.
            m_calendar->SetHoursPerWorkDay(5);
        });
        Show();
        const int steps = m_document.GetUndoCount();
        Press(QStringLiteral("Calculate"));
        EXPECT_EQ((std::vector<double> {m_calendar->hoursPerWorkDay(), m_calendar->hoursPerWorkWeek(),
                      m_calendar->hoursPerWorkMonth(), m_calendar->hoursPerWorkYear()}),
            c.hours);
        // An empty field turns into -1 and fails the comparison instead of throwing.
        EXPECT_EQ(m_panel->GetHoursEdit(3)->GetValue().value_or(-1), c.hours[3]);
        EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
        EXPECT_EQ(LastStep(), QStringLiteral("Calculate time periods"));
    }
}

// 11 May 2024 is a Saturday, without hours in the Monday to Friday week, and must be drawn
// reddish: full red with less green. 14 May lies inside the marked days, 13 to 15 May, and must be
// light grey. Each sample is taken two pixels in from the cell's top left corner.
TEST_F(CalendarGeneratorsTest, PreviewShowsTheCalendarsWeekends)
{
    AddGenerators({{'W', "Day shift"}});
    Show(true);
    MarkDays(Date(2024, 5, 13), Date(2024, 5, 15));
    hl::gui::CalendarWidget& preview = *m_panel->GetPreview();
    const QImage image = preview.GetDayViewport()->grab().toImage();
    const QColor saturday = image.pixelColor(preview.GetDayRect(Date(2024, 5, 11)).topLeft() + QPoint(2, 2));
    EXPECT_EQ(saturday.red(), 255);
    EXPECT_LT(saturday.green(), 200);
    EXPECT_EQ(image.pixelColor(preview.GetDayRect(Date(2024, 5, 14)).topLeft() + QPoint(2, 2)),
        QColor(Qt::lightGray));
    test::SaveScreenshot(*m_panel, QStringLiteral("CalendarGeneratorsWidget-weekends"));
}

} // namespace
