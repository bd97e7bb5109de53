// The road template a planner starts from: chosen from the start-up's
// template command, it opens as a new project with every kind of object,
// scheduled and hauled, and every view shows its part of the plan.

#include "DocumentTestSupport.h"
#include "FileDialogTestSupport.h"
#include "MainWindowTestSupport.h"
#include "SampleProject.h"
#include "ShellTestApplication.h"

#include "gui/app/DocumentCommands.h"
#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentView.h"

#include "dock/CentralDropArea.h"
#include "dock/DockWidget.h"
#include "dock/Frame.h"

#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "haulcalc/HaulCalculator.h"
#include "presentation/Chart.h"
#include "presentation/Image.h"
#include "presentation/MassCurve.h"
#include "presentation/Report.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QVector>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <utility>

namespace {

namespace test = hl::gui::test;
using hl::domain::test::FindObjects;

using test::Command;

// Types the file's name into the dialog and takes it, as a planner does;
// tries again until the deadline, however long a loaded machine takes to
// show the dialog ready.
void ChooseByName(QFileDialog* dialog, const QString& file, QDeadlineTimer deadline)
{
    test::TypeFileName(*dialog, QFileInfo(file).fileName());
    static_cast<QDialog*>(dialog)->accept();
    if (!dialog->isVisible()) {
        return;
    }
    if (deadline.hasExpired()) {
        ADD_FAILURE() << "the file dialog took no choice";
        dialog->reject();
        return;
    }
    QTimer::singleShot(50, dialog, [dialog, file, deadline] { ChooseByName(dialog, file, deadline); });
}

class RoadTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        m_window = test::MakeTestMainWindow();
        // As a planner does: the template command, and the road in the
        // folder it opens.
        const QString road = hl::gui::GetLocalizedDataPath(QStringLiteral("Road.xml"), true);
        ASSERT_TRUE(QFileInfo::exists(road)) << road.toStdString();
        if (!m_throughTheDialog) {
            m_window->GetDocumentCommands()->SetDocument(hl::gui::Document::CreateFromTemplate(road));
            QApplication::processEvents();
            ASSERT_NE(m_window->GetDocument(), nullptr);
            return;
        }
        test::AnswerNextModal<QFileDialog>([road](QFileDialog* dialog) {
            EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()), QFileInfo(road).absoluteDir().absolutePath());
            ChooseByName(dialog, road, QDeadlineTimer(60000));
        }, QDeadlineTimer(60000)); // a loaded machine may take its time to show the dialog
        Command("NewFromTemplate")->trigger();
        QApplication::processEvents();
        ASSERT_NE(m_window->GetDocument(), nullptr);
    }
    void TearDown() override
    {
        m_window.reset();
        test::RemoveTestContexts();
    }

    hl::gui::Document& Document() const { return *m_window->GetDocument(); }
    hl::serialization::StateManager& Manager() const { return Document().GetStateManager(); }

    // The first test takes the template as a planner does; the others open
    // it directly.
    bool m_throughTheDialog = false;
    // Its own data and runtime folders: no other test's autosave copy or
    // lock is offered to it.
    test::DocumentTestAccount m_account;
    std::unique_ptr<hl::gui::MainWindow> m_window;
};

// As a planner takes it: the command, and the road in the folder it opens.
class RoadTemplateFromTheCommandTest : public RoadTemplateTest {
protected:
    RoadTemplateFromTheCommandTest() { m_throughTheDialog = true; }
};

TEST_F(RoadTemplateFromTheCommandTest, OpensAsAnUnnamedProjectWithEveryKindOfObjectScheduledAndHauled)
{
    EXPECT_TRUE(Document().GetFileName().isEmpty());
    EXPECT_EQ(Document().GetProject()->GetName(), "Unnamed project");
    Manager().GetObjectManager().CheckObjects();

    const auto tasks = FindObjects<hl::domain::Task>(Manager());
    int work = 0;
    for (const hl::domain::Task* task : tasks) {
        // The root and the sections' sum tasks hold no quantities.
        if (task->IsRoot() || task->intervals().empty()) {
            continue;
        }
        ++work;
        EXPECT_TRUE(task->startTime().IsValid() && task->finishTime().IsValid()) << task->GetName();
        EXPECT_LT(task->startTime(), task->finishTime()) << task->GetName();
        EXPECT_FALSE(task->resourceUnits().empty()) << task->GetName() << " has a crew";
    }
    EXPECT_EQ(work, 10);
    EXPECT_GE(FindObjects<hl::domain::Dependency>(Manager()).size(), 10U);
    EXPECT_GE(FindObjects<hl::domain::Material>(Manager()).size(), 4U);
    EXPECT_GE(FindObjects<hl::domain::Resource>(Manager()).size(), 3U);
    EXPECT_GE(FindObjects<hl::domain::Intersection>(Manager()).size(), 2U);
    EXPECT_GE(FindObjects<hl::domain::Location>(Manager()).size(), 4U);
    EXPECT_FALSE(FindObjects<hl::domain::Haul>(Manager()).empty()) << "the haul calculation ran";
    EXPECT_EQ(FindObjects<hl::domain::Baseline>(Manager()).size(), 1U);
    EXPECT_EQ(FindObjects<hl::presentation::Image>(Manager()).size(), 1U) << "the map's site picture";
    EXPECT_EQ(FindObjects<hl::presentation::Report>(Manager()).size(), 1U);
    EXPECT_EQ(FindObjects<hl::presentation::Chart>(Manager()).size(), 1U);
    EXPECT_EQ(FindObjects<hl::presentation::MassCurve>(Manager()).size(), 1U);
    bool holidays = false;
    for (const hl::domain::Calendar* calendar : FindObjects<hl::domain::Calendar>(Manager())) {
        holidays = holidays || calendar->GetGenerators().size() > 1;
    }
    EXPECT_TRUE(holidays);

    // The planner's next step: the haul calculation again, on the plan as it came.
    hl::domain::Project& project = *Document().GetProject();
    hl::serialization::Transaction transaction(Manager().GetTransactionManager());
    hl::haulcalc::HaulCalculator calculator(project, *project.rootTask());
    const std::atomic<bool> cancel = false;
    const auto [cost, hauls] = calculator.Calculate(cancel);
    transaction.Commit("Calculate hauls");
    EXPECT_GT(hauls, 0);
    EXPECT_GT(cost, 0.0);
    Manager().GetObjectManager().CheckObjects();
}

TEST_F(RoadTemplateTest, EveryViewShowsThePlan)
{
    for (const char* viewCommand : {"GanttView", "TimeLocationView", "MassHaulView", "MapView", "ResourceGraphView",
             "TaskView", "LocationView", "MaterialView", "ResourceView"}) {
        SCOPED_TRACE(viewCommand);
        Command(viewCommand)->trigger();
        QApplication::processEvents();
        hl::gui::DocumentView* view = m_window->GetActiveDocumentView();
        ASSERT_NE(view, nullptr);
        // The resource graph's bars are sums over tasks, no objects of their own.
        if (QByteArray(viewCommand) != "ResourceGraphView") {
            EXPECT_GE(view->GetDisplayedObjects().size(), 3U);
        }
        m_window->grab().save(test::GetTestArtifactsFolder() + "/road-template-" + viewCommand + ".png");
    }
}

// The picture near the top of the README: the main window on the road, with
// the Gantt, time-location and mass-haul views side by side.
TEST_F(RoadTemplateTest, MainWindowPictureShowsGanttTimeLocationAndMassHaulViews)
{
    m_window->resize(1600, 1000);
    auto* area = m_window->findChild<hl::dock::CentralDropArea*>();
    ASSERT_NE(area, nullptr);
    hl::dock::Frame* central = area->GetCentralFrame();
    // The Gantt stays on the left, the time-location view goes beside it and
    // the mass haul below that, as a planner arranges them.
    QWidget* below = central;
    for (const auto& [viewCommand, side] : {std::pair {"GanttView", Qt::TopDockWidgetArea},
             std::pair {"TimeLocationView", Qt::RightDockWidgetArea}, std::pair {"MassHaulView", Qt::BottomDockWidgetArea}}) {
        Command(viewCommand)->trigger();
        QApplication::processEvents();
        if (side == Qt::TopDockWidgetArea) {
            continue;
        }
        hl::dock::DockWidget* dock = nullptr;
        for (QWidget* widget = m_window->GetActiveDocumentView(); widget && !dock; widget = widget->parentWidget()) {
            dock = qobject_cast<hl::dock::DockWidget*>(widget);
        }
        ASSERT_NE(dock, nullptr);
        central->RemoveDockWidget(*dock);
        area->AddDockWidget(*dock, side, below);
        below = dock->GetOrCreateFrame();
        QApplication::processEvents();
    }
    // Each view its share of the room.
    for (QSplitter* splitter : area->findChildren<QSplitter*>()) {
        // The dock's own splitters, not those inside the views.
        if (QByteArray(splitter->metaObject()->className()) != "hl::dock::Splitter") {
            continue;
        }
        splitter->setSizes(QVector<int>(splitter->count(), 1000).toList());
    }
    QApplication::processEvents();
    QTest::qWait(50);
    const QImage picture = m_window->grab().toImage();
    EXPECT_GE(picture.width(), 1600);
    EXPECT_TRUE(picture.save(test::GetTestArtifactsFolder() + "/road-template-main-window.png"));
}

} // namespace
