#pragma once

// What the time-location chart tests share: the sample plan shown in a
// time-location view with a day row on its calendar axis, the view rectangle
// over the weeks of the plan, and the ways to reach its items with the mouse.

#include "GraphicalViewTestSupport.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/views/TimeLocationView.h"

#include "date/Date.h"

#include <QPoint>
#include <QPointF>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class QGraphicsItem;
class QWindow;

namespace hl::domain {
class Location;
class Task;
}

namespace hl::gui {
class DependencyGraphicsItem;
class MovableLabel;
class TimeLocationActualTask;
class TimeLocationTask;
}

namespace hl::gui::test {

// The label the item paints: a label item's, or the one along a task's line;
// null for none.
const MovableLabel* FindLabelIn(const QGraphicsItem& item);

class TimeLocationViewFixture : public ::testing::Test {
protected:
    TimeLocationViewFixture();
    void TearDown() override;

    // Runs the edit as one step and rebuilds the view.
    void Edit(const QString& description, const std::function<void()>& edit);
    void Rebuild();
    // Scene y from 2024-05-06 over that many days; x over the whole axis.
    void ShowDays(double days, const date::Date& from = date::Date(2024, 5, 6));

    QWindow* Window();
    // The scene point in the window's and in the scene widget's pixels.
    QPoint At(const QPointF& scenePoint);
    QPoint WidgetAt(const QPointF& scenePoint);
    QPoint WindowFromWidget(const QPoint& widgetPoint);
    // Press, steps, release with the left button held between.
    void DragPixels(const QPoint& from, const std::vector<QPoint>& steps, Qt::KeyboardModifiers modifiers = {});

    double Y(const date::Date& date) const;
    double X(const domain::Location& location, double station) const;
    TimeLocationTask* TaskItemOf(const domain::Task& task) const;
    // The label along the task's line, else the first label item of the
    // task (a summary box's, an actual line's); null for none.
    MovableLabel* LabelOf(const domain::Task& task) const;
    TimeLocationActualTask* ActualItemOf(const domain::Task& task) const;
    // Every arrow of the scene as its own item: the arrows' layer makes those
    // of links, as for a rubber band over the whole plan; in stacking order.
    std::vector<DependencyGraphicsItem*> ArrowItems();
    // A pixel point on the task's line at the fraction of its length.
    QPoint OnLine(const domain::Task& task, double fraction);

    domain::Task& Cut() { return *m_document.GetSample().cutTask; }
    domain::Task& Fill() { return *m_document.GetSample().fillTask; }
    domain::Project& Project() { return m_document.GetProject(); }
    QString LastStep() const;

    bool m_applicationReady;
    SampleViewDocument m_document;
    DocumentViewManager m_manager;
    TimeLocationView m_view;
};

} // namespace hl::gui::test
