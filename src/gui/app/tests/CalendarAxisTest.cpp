/*
 * Checks how a calendar axis maps dates to positions, picks the intervals of its three rows, thins
 * its labels, shades the scene and answers the mouse. The fixture puts the axis on a sample view;
 * a test that needs a layout calls SetRows first and then Show, which gives axis and scene widget
 * the same width and aims the view at two dates. Results are read from the axis, from pixels
 * painted into an image, or from the project's status dates. Just one test shows the view's
 * window; the others work on hidden widgets, so resize and mouse events are sent by hand.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/SceneWidget.h"

#include "date/Interval.h"
#include "domain/Project.h"
#include "presentation/GanttViewSettings.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::gui::CalendarAxis;
using Row = hl::presentation::CalendarAxisInterval;

// The order of the members matters: the view is built on the manager and destroyed before it, and
// the document outlives both.
class CalendarAxisTest : public ::testing::Test {
protected:
    CalendarAxisTest()
        : m_view(m_manager, hl::presentation::GanttViewSettings::ClassId(), hl::gui::GraphicalView::SceneFeature)
    {
        // The view is the axis's QObject parent and deletes it, so m_axis is a plain pointer that
        // must not be deleted here.
        m_axis = new CalendarAxis(&m_view);
        m_view.SetHorizontalAxis(m_axis);
    }
    // Runs while the fixture's members still exist, because gtest calls TearDown before the
    // destructor.
    void TearDown() override { test::RemoveTestContexts(); }

    // Stores the three intervals in one edit of the view settings and then updates the axis at
    // once, so a test can read the new thickness without running the event loop. Show must follow
    // if the test depends on the layout, as it takes its height from the thickness set here.
    void SetRows(Row upper, Row middle, Row lower)
    {
        m_document.Edit("Rows", [&] {
            auto* settings = m_view.GetViewSettings();
            settings->SetProperty("calendarAxisTopInterval", upper);
            settings->SetProperty("calendarAxisMidInterval", middle);
            settings->SetProperty("calendarAxisBottomInterval", lower);
        });
        m_axis->Update();
    }

    // The axis and the scene widget side by side, the given pixels wide,
    // showing the dates.
    void Show(int width, const Date& from, const Date& to)
    {
        m_axis->resize(width, m_axis->maximumHeight() > 0 ? m_axis->maximumHeight() : 20);
        hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
        const QSize previous = sceneWidget.size();
        sceneWidget.resize(width, 200);
        // Qt holds back the resize event of a hidden widget until it is shown, so the scene widget
        // would not learn its new size. The event is therefore sent directly, with the size read
        // before the resize as the old one.
        QResizeEvent resize(sceneWidget.size(), previous);
        QApplication::sendEvent(&sceneWidget, &resize);
        // The view rectangle runs between the scene positions of the two dates and over the full
        // height from 0 to 1. The layout is updated last, when width and visible dates are both in
        // place.
        m_view.GetSceneWidget()->SetViewRect(
            QRectF(QPointF(m_axis->MapToScene(from), 0.0), QPointF(m_axis->MapToScene(to), 1.0)));
        m_axis->UpdateLayout();
    }

    // The y of 5 lies in the uppermost row, as rows are 20 pixels high. Following Qt's convention,
    // a move carries no causing button, only the buttons held down; a release therefore passes
    // NoButton for buttons, and so does a plain hover.
    void SendMouse(QEvent::Type type, int x, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(type, QPoint(x, 5), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
            Qt::NoModifier);
        QApplication::sendEvent(m_axis, &event);
    }

    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    test::SampleGraphicalView m_view;
    CalendarAxis* m_axis = nullptr;
};

TEST_F(CalendarAxisTest, TheValidDatesMapOntoZeroToOne)
{
    EXPECT_EQ(m_axis->MapToScene(Date(2000, 1, 1)), 0.0);
    EXPECT_EQ(m_axis->MapToScene(Date(2099, 12, 31, 23, 59, 59)), 1.0);
    // A default-constructed date has no position and raises an exception instead of mapping to
    // some number, so callers such as Show need valid dates.
    EXPECT_THROW(m_axis->MapToScene(Date()), std::runtime_error);
    EXPECT_EQ(m_axis->MapFromScene(0.0).toDateTime(), QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
}

TEST_F(CalendarAxisTest, AutomaticRowsChooseByTheSpaceAvailable)
{
    SetRows(Row::Automatic, Row::Automatic, Row::Automatic);
    const Date from(2024, 6, 3);
    const Date to(2024, 6, 24);
    const struct {
        int width;
        Date to;
        // Three weeks on 30000 pixels give about 1430 pixels a day and 60 an hour, enough for hour
        // labels. On 1500 pixels a day has about 71 and an hour only 3, so the rows stop at
        // weekdays. In the last case 66 years share 20 pixels, and a decade gets about 3.
        std::array<Row, 3> rows;
    } cases[] = {
        {30000, to, {Row::MonthYear, Row::Day, Row::Hour}},
        {1500, to, {Row::MonthYear, Row::Week, Row::Weekday}},
        // A narrow axis over decades: no labels fit at all.
        {20, Date(2090, 1, 1), {Row::Decade, Row::Year, Row::Half}},
    };
    for (const auto& entry : cases) {
        Show(entry.width, from, entry.to);
        EXPECT_EQ(m_axis->GetEffectiveIntervals(), entry.rows) << entry.width << " pixels";
    }
    EXPECT_EQ(m_axis->maximumHeight(), 60);
    // The loop ended on the 20 pixel axis, so the wide layout is restored before the finest
    // interval is read.
    Show(30000, from, to);
    EXPECT_EQ(m_axis->GetFinestInterval(), Row::Hour);
    EXPECT_EQ(m_axis->GetFinestDateInterval(), hl::date::Interval::Hour);
}

TEST_F(CalendarAxisTest, ConfiguredRowsKeepTheirIntervalsAndSetTheThickness)
{
    SetRows(Row::None, Row::Month, Row::Day);
    // A row set to None takes no space: two remaining rows of 20 pixels make 40, and minimum and
    // maximum agree, which fixes the thickness.
    EXPECT_EQ(m_axis->maximumHeight(), 40);
    EXPECT_EQ(m_axis->minimumHeight(), 40);
    // Days overlap on a narrow axis; configured rows stay all the same.
    Show(100, Date(2024, 1, 1), Date(2024, 12, 31));
    EXPECT_EQ(m_axis->GetEffectiveIntervals(), (std::array<Row, 3> {Row::None, Row::Month, Row::Day}));
    EXPECT_EQ(m_axis->GetFinestInterval(), Row::Day);

    // An automatic row too short for any label becomes None.
    SetRows(Row::Year, Row::Automatic, Row::None);
    Show(3, Date(2024, 1, 1), Date(2024, 12, 31));
    EXPECT_EQ(m_axis->GetEffectiveIntervals(), (std::array<Row, 3> {Row::Year, Row::None, Row::None}));
    EXPECT_EQ(m_axis->maximumHeight(), 40) << "its 20 pixels stay reserved";
}

// A configured row whose labels are wider than their cells writes only the
// labels that keep clear of each other, along either orientation.
TEST_F(CalendarAxisTest, LabelsWiderThanTheirCellsAreThinnedNeverOverlap)
{
    SetRows(Row::None, Row::Month, Row::Day);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        m_axis->SetOrientation(orientation);
        Show(300, Date(2024, 3, 1), Date(2024, 5, 1));
        // Show lays out horizontally only. For the vertical axis the sizes are swapped, with 40
        // pixels across for the two rows and 300 along the dates, and the dates go into the y
        // coordinates of the view rectangle.
        if (orientation == Qt::Vertical) {
            m_axis->resize(40, 300);
            hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
            const QSize previous = sceneWidget.size();
            sceneWidget.resize(200, 300);
            QResizeEvent resize(sceneWidget.size(), previous);
            QApplication::sendEvent(&sceneWidget, &resize);
            sceneWidget.SetViewRect(QRectF(QPointF(0.0, m_axis->MapToScene(Date(2024, 3, 1))),
                QPointF(1.0, m_axis->MapToScene(Date(2024, 5, 1)))));
            m_axis->UpdateLayout();
        }
        QImage image(m_axis->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        m_axis->Paint(painter, m_axis->rect());
        const std::vector<QRect>& labels = m_axis->GetLabelRects();
        ASSERT_GT(labels.size(), 10u) << "day numbers are still written, only fewer" << orientation;
        // March and April have 61 days on 300 pixels, under 5 pixels each, which is too little for
        // a two-digit number. The 3 added to the bound leaves room for the labels of the month
        // row, which are in the same list.
        EXPECT_LT(labels.size(), 61u + 3u) << "not every one of the 61 days gets its number" << orientation;
        for (std::size_t a = 0; a < labels.size(); ++a) {
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                EXPECT_FALSE(labels[a].intersects(labels[b])) << orientation << ": " << a << " and " << b;
            }
        }
    }
    m_axis->SetOrientation(Qt::Horizontal);
}

TEST_F(CalendarAxisTest, WithoutAnUpperRowNothingIsDrawnBehindTheScene)
{
    hl::domain::Project& project = m_document.GetProject();
    m_document.Edit("Status and calendar", [&] {
        project.SetStatusStartTime(Date(2024, 6, 10));
        project.SetStatusFinishTime(Date(2024, 6, 14));
        m_view.GetViewSettings()->SetProperty(
            "calendar", static_cast<hl::domain::Calendar*>(m_document.GetSample().workCalendar));
    });
    const auto paintBackground = [this] {
        QImage image(800, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        m_axis->DrawSceneBackground(painter, image.rect());
        return image;
    };
    // Counts the columns that are not white along one horizontal line at half the image height.
    // Zero means that nothing at all was drawn along that line.
    const auto countColoured = [](const QImage& image) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, 100) != QColor(Qt::white) ? 1 : 0;
        }
        return count;
    };
    SetRows(Row::None, Row::Month, Row::Day);
    Show(800, Date(2024, 6, 1), Date(2024, 6, 29));
    // Status period and calendar are both set by now, so an empty background comes from the
    // missing upper row and not from a lack of things to draw.
    EXPECT_EQ(countColoured(paintBackground()), 0);
    SetRows(Row::Month, Row::Day, Row::None);
    Show(800, Date(2024, 6, 1), Date(2024, 6, 29));
    const QImage drawn = paintBackground();
    // At 800 pixels for 28 days a day is about 28 pixels wide, so the four days of the status
    // period alone cover some 114 columns.
    EXPECT_GT(countColoured(drawn), 100);
    const int statusMiddle = m_axis->DateToPixel(Date(2024, 6, 12, 12));
    EXPECT_GT(drawn.pixelColor(statusMiddle, 100).green(), drawn.pixelColor(statusMiddle, 100).red())
        << "the status period is green";
    // Both days lie outside the status period, so its green does not enter the comparison of a
    // Saturday with a Tuesday. Noon keeps the sampled pixel away from the day borders.
    const int saturday = m_axis->DateToPixel(Date(2024, 6, 22, 12));
    const int tuesday = m_axis->DateToPixel(Date(2024, 6, 25, 12));
    EXPECT_LT(drawn.pixelColor(saturday, 100).lightness(), drawn.pixelColor(tuesday, 100).lightness())
        << "non-working days are shaded";

    SetRows(Row::MonthYear, Row::Day, Row::Weekday);
    m_view.resize(900, 300);
    m_view.show();
    m_view.GetSceneWidget()->SetViewRect(
        QRectF(QPointF(m_axis->MapToScene(Date(2024, 6, 1)), 0.0), QPointF(m_axis->MapToScene(Date(2024, 6, 29)), 1.0)));
    QApplication::processEvents();
    test::SaveScreenshot(m_view, QStringLiteral("calendar-axis-rows"));
}

TEST_F(CalendarAxisTest, DoubleClickingAHoveredWeekZoomsToExactlyThatWeek)
{
    SetRows(Row::WeekNumber, Row::None, Row::None);
    Show(800, Date(2024, 6, 1), Date(2024, 7, 31));
    hl::domain::Project& project = m_document.GetProject();
    const Date statusStart = project.statusStartTime();
    const Date statusFinish = project.statusFinishTime();
    const int x = m_axis->DateToPixel(Date(2024, 6, 19, 12));
    // The move without a button comes first because it sets the hovered interval that the checks
    // and the double click refer to. June 19 is a Wednesday, so the week found must start on the
    // project's first weekday before it and end exactly seven days later.
    SendMouse(QEvent::MouseMove, x, Qt::NoButton);
    const Date weekStart = m_axis->GetHoverStart();
    EXPECT_EQ(weekStart.GetDayOfWeek(), project.firstDayOfWeek());
    EXPECT_EQ(m_axis->GetHoverFinish(), weekStart + hl::date::TimeDuration::FromHours(7 * 24.0));
    EXPECT_TRUE(weekStart <= Date(2024, 6, 19, 12) && Date(2024, 6, 19, 12) < m_axis->GetHoverFinish());
    const int undoSteps = m_document.GetUndoCount();
    // Qt delivers a double click as press, release, double click, release. The leading press and
    // release look like a plain click, which must leave the status dates and the undo count alone.
    SendMouse(QEvent::MouseButtonPress, x);
    SendMouse(QEvent::MouseButtonRelease, x, Qt::NoButton);
    SendMouse(QEvent::MouseButtonDblClick, x);
    SendMouse(QEvent::MouseButtonRelease, x, Qt::NoButton);
    const QRectF view = m_view.GetSceneWidget()->GetViewRect();
    EXPECT_DOUBLE_EQ(view.left(), m_axis->MapToScene(weekStart));
    EXPECT_DOUBLE_EQ(view.right(), m_axis->MapToScene(m_axis->GetHoverFinish()));
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps) << "clicks change no status dates";
    EXPECT_EQ(project.statusStartTime(), statusStart);
    EXPECT_EQ(project.statusFinishTime(), statusFinish);
}

TEST_F(CalendarAxisTest, DraggingAcrossMonthsSetsTheStatusPeriodInOneStep)
{
    SetRows(Row::Month, Row::None, Row::None);
    Show(1200, Date(2024, 1, 1), Date(2024, 12, 31));
    const int undoSteps = m_document.GetUndoCount();
    // Both ends snap outwards to whole months: a press on March 10 gives March 1, and a release on
    // May 15 gives June 1, the exclusive end of May. The moves in between add no undo steps of
    // their own, so the drag counts as one.
    SendMouse(QEvent::MouseMove, m_axis->DateToPixel(Date(2024, 3, 10)), Qt::NoButton);
    SendMouse(QEvent::MouseButtonPress, m_axis->DateToPixel(Date(2024, 3, 10)));
    SendMouse(QEvent::MouseMove, m_axis->DateToPixel(Date(2024, 4, 20)));
    SendMouse(QEvent::MouseMove, m_axis->DateToPixel(Date(2024, 5, 15)));
    SendMouse(QEvent::MouseButtonRelease, m_axis->DateToPixel(Date(2024, 5, 15)), Qt::NoButton);
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps + 1);
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), "Change status dates");
    EXPECT_EQ(m_document.GetProject().statusStartTime(), Date(2024, 3, 1));
    EXPECT_EQ(m_document.GetProject().statusFinishTime(), Date(2024, 6, 1));
}

} // namespace
