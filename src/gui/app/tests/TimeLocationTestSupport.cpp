/*
 * Opens a time-location view on the sample plan and gives tests the means to aim the mouse and
 * find items. Points go from the scene to widget pixels, then to pixels of the window, where QTest
 * delivers its events. Items are found through the view's map from objects to items, and a line
 * painted by the task layer gets its item during that look-up, so TaskItemOf, LabelOf and OnLine
 * can change which items exist. Edits end in a rebuild that keeps the view rectangle.
 */
#include "TimeLocationTestSupport.h"

#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/MovableLabelItem.h"
#include "gui/views/TimeLocationActualTask.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationTaskLayerItem.h"
#include "gui/views/TimeLocationTaskLine.h"

#include "presentation/CalendarAxisInterval.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QTest>
#include <QWindow>

#include <type_traits>

namespace hl::gui::test {

namespace {

// Returns the first of the task's items whose dynamic type is T. The const_cast serves as a key,
// because the map is keyed by pointers to non-const objects. An existing item is preferred; the
// layer is asked afterwards, and just for TimeLocationTask, which is the type its Realize can
// return.
template <class T>
T* FindItemOf(const GraphicalView& view, const domain::Task& task)
{
    const auto found = view.GetObjectItems().find(const_cast<domain::Task*>(&task));
    if (found == view.GetObjectItems().end()) {
        return nullptr;
    }
    for (QGraphicsItem* item : found->second) {
        if (auto* typed = dynamic_cast<T*>(item)) {
            return typed;
        }
    }
    // A line the task layer paints has its item made when looked up.
    if constexpr (std::is_same_v<T, TimeLocationTask>) {
        for (QGraphicsItem* item : found->second) {
            if (auto* layer = dynamic_cast<TimeLocationTaskLayerItem*>(item)) {
                return layer->Realize(task);
            }
        }
    }
    return nullptr;
}

} // namespace

// The members are initialized in the order the class declares them, so m_applicationReady comes
// first and the application exists before the document, the manager and the view, a widget, are
// made. The comma expression runs the call and yields true.
TimeLocationViewFixture::TimeLocationViewFixture()
    : m_applicationReady((EnsureShellTestApplication(), true))
    , m_view(m_manager)
{
    m_document.Edit(QStringLiteral("Day row"), [this] {
        auto* settings = GetSettings()->timeLocationViewSettings();
        using presentation::CalendarAxisInterval;
        settings->SetProperty("calendarAxisTopInterval", CalendarAxisInterval::None);
        settings->SetProperty("calendarAxisMidInterval", CalendarAxisInterval::None);
        settings->SetProperty("calendarAxisBottomInterval", CalendarAxisInterval::Day);
    });
    m_view.resize(900, 700);
    m_view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    m_view.Update();
    ShowDays(35.0);
}

void TimeLocationViewFixture::TearDown()
{
    RemoveTestContexts();
}

void TimeLocationViewFixture::Edit(const QString& description, const std::function<void()>& edit)
{
    m_document.Edit(description, edit);
    Rebuild();
}

void TimeLocationViewFixture::Rebuild()
{
    // Update and the layout events it triggers may change what is in view, so the rectangle is
    // saved first and put back last. Without that, pixels worked out before a rebuild would no
    // longer fit the picture after it.
    const QRectF rect = m_view.GetSceneWidget()->GetViewRect();
    m_view.Update();
    // Layout and scheduled updates run now, not in the middle of a drag.
    QCoreApplication::processEvents();
    m_view.GetSceneWidget()->SetViewRect(rect);
}

void TimeLocationViewFixture::ShowDays(double days, const date::Date& from)
{
    // Counts calendar days, not work days: 35 days from 6 May end at 10 June. The width from 0 to
    // 1 is the whole location axis.
    const double y0 = Y(from);
    const double y1 = Y(from + date::TimeDuration::FromHours(24.0 * days));
    QCoreApplication::processEvents();
    m_view.GetSceneWidget()->SetViewRect(QRectF(0.0, y0, 1.0, y1 - y0));
}

QWindow* TimeLocationViewFixture::Window()
{
    // The handle exists once the widget has its native window, which the constructor ensures by
    // waiting for the exposure.
    return m_view.window()->windowHandle();
}

QPoint TimeLocationViewFixture::WidgetAt(const QPointF& scenePoint)
{
    return m_view.GetSceneWidget()->MapFromScene(scenePoint);
}

QPoint TimeLocationViewFixture::WindowFromWidget(const QPoint& widgetPoint)
{
    return m_view.GetSceneWidget()->mapTo(m_view.window(), widgetPoint);
}

QPoint TimeLocationViewFixture::At(const QPointF& scenePoint)
{
    return WindowFromWidget(WidgetAt(scenePoint));
}

void TimeLocationViewFixture::DragPixels(
    const QPoint& from, const std::vector<QPoint>& steps, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(Window(), Qt::LeftButton, modifiers, WindowFromWidget(from));
    // Starts at the press point, so that an empty list of steps releases where it pressed and
    // makes a click.
    QPoint last = from;
    for (const QPoint& step : steps) {
        QTest::mouseMove(Window(), WindowFromWidget(step));
        last = step;
    }
    QTest::mouseRelease(Window(), Qt::LeftButton, modifiers, WindowFromWidget(last));
}

double TimeLocationViewFixture::Y(const date::Date& date) const
{
    return m_view.GetCalendarAxis().MapToScene(date);
}

double TimeLocationViewFixture::X(const domain::Location& location, double station) const
{
    // A station the axis does not show gives -1.0, left of the axis, which begins at 0.
    return m_view.GetLocationAxis().MapStationToScene(location, station, false).value_or(-1.0);
}

TimeLocationTask* TimeLocationViewFixture::TaskItemOf(const domain::Task& task) const
{
    return FindItemOf<TimeLocationTask>(m_view, task);
}

const MovableLabel* FindLabelIn(const QGraphicsItem& item)
{
    if (const auto* label = dynamic_cast<const MovableLabelItem*>(&item)) {
        return &label->GetLabel();
    }
    if (const auto* task = dynamic_cast<const TimeLocationTask*>(&item)) {
        return task->GetLabel();
    }
    return nullptr;
}

MovableLabel* TimeLocationViewFixture::LabelOf(const domain::Task& task) const
{
    if (TimeLocationTask* item = TaskItemOf(task); item && item->GetLabel()) {
        return item->GetLabel();
    }
    MovableLabelItem* label = FindItemOf<MovableLabelItem>(m_view, task);
    return label ? &label->GetLabel() : nullptr;
}

TimeLocationActualTask* TimeLocationViewFixture::ActualItemOf(const domain::Task& task) const
{
    return FindItemOf<TimeLocationActualTask>(m_view, task);
}

std::vector<DependencyGraphicsItem*> TimeLocationViewFixture::ArrowItems()
{
    if (DependencyLayerItem* layer = m_view.GetArrowLayer()) {
        // The layer makes its arrows' items before the scene is asked, since the scene can list
        // only items that exist. The rectangle reaches from -1e9 to 1e9 both ways, past everything
        // drawn.
        layer->RealizeAt(QRectF(-1e9, -1e9, 2e9, 2e9));
    }
    std::vector<DependencyGraphicsItem*> arrows;
    const QRectF everywhere(-1e9, -1e9, 2e9, 2e9);
    for (QGraphicsItem* item : m_view.GetScene().items(everywhere, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
        if (auto* arrow = dynamic_cast<DependencyGraphicsItem*>(item)) {
            arrows.push_back(arrow);
        }
    }
    return arrows;
}

QPoint TimeLocationViewFixture::OnLine(const domain::Task& task, double fraction)
{
    const TimeLocationTask* item = TaskItemOf(task);
    EXPECT_NE(item, nullptr);
    // ASSERT macros need a function returning void, so a missing item is recorded above and
    // answered here with a null point.
    if (!item) {
        return {};
    }
    const QPainterPath path = item->GetPath();
    return WidgetAt(path.pointAtPercent(path.percentAtLength(fraction * path.length())));
}

QString TimeLocationViewFixture::LastStep() const
{
    return QString::fromStdString(
        const_cast<SampleViewDocument&>(m_document).GetDocument().GetStateManager().GetHistoryManager().GetHead().GetName());
}

} // namespace hl::gui::test
