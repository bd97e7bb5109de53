#pragma once

// What the mass-haul diagram tests share: the sample plan shown in a
// mass-haul view over all its locations, tasks and hauls made on it, and the
// ways to reach the diagram's items.

#include "GraphicalViewTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/views/MassHaulView.h"

#include <QPoint>
#include <QPointF>
#include <QSize>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class QWindow;

namespace hl::domain {
class Haul;
class Location;
class Material;
class Task;
}

namespace hl::gui {
class MassHaulHaul;
class MassHaulRect;
class MassHaulTask;
}

namespace hl::gui::test {

// The view with its context menu reachable.
class TestMassHaulView : public MassHaulView {
public:
    using MassHaulView::AddContextMenuItems;
    using MassHaulView::MassHaulView;
};

// A mass-haul view opened afresh on the plan, shown at a size and built:
// what the view kept from earlier edits cannot reach it.
struct FreshMassHaulView {
    explicit FreshMassHaulView(const QSize& size);
    // A manager holds one view of a kind.
    DocumentViewManager manager;
    MassHaulView view {manager};
};

class MassHaulViewFixture : public ::testing::Test {
protected:
    MassHaulViewFixture();
    void TearDown() override;

    // Runs the edit as one step and rebuilds the view.
    void Edit(const QString& description, const std::function<void()>& edit);
    void Rebuild();

    // A task of the material over the stations of the road.
    domain::Task* AddTask(domain::Material& material, double from, double to, double density = 10.0);
    // A haul over the tasks' whole station ranges along one location.
    domain::Haul* AddHaul(domain::Task& source, domain::Task& destination, double quantity, double distance);
    domain::Haul* AddHaul(domain::Task& source, double sourceStart, double sourceEnd, domain::Task& destination,
        double quantity, double distance);

    double X(const domain::Location& location, double station) const;
    QPoint WidgetAt(const QPointF& scenePoint) const;
    QWindow* Window();
    QPoint WindowFromWidget(const QPoint& widgetPoint);

    MassHaulTask* TaskItemOf(const domain::Task& task) const;
    // Whether the last build took the task's record back rather than made
    // it anew.
    bool IsRecordKept(const domain::Task& task) const;
    std::vector<MassHaulRect*> RectsOf(const domain::Object& object) const;
    std::vector<MassHaulHaul*> Arrows() const;
    QString LastStep() const;

    domain::Project& Project() { return m_document.GetProject(); }
    domain::Material& Rock() { return *m_document.GetSample().rock; }
    domain::Material& FillMaterial() { return *m_document.GetSample().fill; }
    domain::Location& Road() { return *m_document.GetSample().road; }

    bool m_applicationReady;
    SampleViewDocument m_document;
    DocumentViewManager m_manager;
    TestMassHaulView m_view;
};

} // namespace hl::gui::test
