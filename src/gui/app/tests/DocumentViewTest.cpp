/*
 * Checks how a document view names itself, prints and closes, and how its manager tracks views. A
 * placeholder view built on the manager and an object or class id stands in for real views, over a
 * sample document shared by the fixture. Changes to the document go through Edit or the view's own
 * setters, so they can be described and undone. Closing has two stages: Update marks the view, and
 * a posted deferred delete then destroys it.
 */
#include "MainWindowTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/PlaceholderDocumentView.h"

#include "dock/DockWidget.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/PrintSettings.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using hl::gui::DocumentView;
using hl::gui::PlaceholderDocumentView;
namespace test = hl::gui::test;

class DocumentViewTest : public ::testing::Test {
protected:
    // Runs while both members still exist, but after a test body's stack views are gone.
    void TearDown() override { test::RemoveTestContexts(); }

    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
};

TEST_F(DocumentViewTest, TheTitleShowsTheActiveLocationAndFilter)
{
    PlaceholderDocumentView view(m_manager, hl::presentation::GanttViewSettings::ClassId());
    EXPECT_EQ(view.windowTitle(), "Gantt View") << "the root location and the default filter add nothing";

    hl::presentation::Filter* filter = nullptr;
    hl::domain::Location* road = m_document.GetSample().road;
    m_document.Edit("Names", [&] {
        road->SetName("Road 1");
        filter = hl::serialization::Create<hl::presentation::Filter>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
        filter->SetName("Earthworks");
    });
    view.SetActiveLocation(road);
    // Checked right after the setter, because the next setter records its own change and replaces
    // this description.
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), "Set active location");
    view.SetActiveFilter(filter);
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), "Set active filter");
    EXPECT_EQ(view.windowTitle(), "Gantt View: Road 1 [Earthworks]");
}

TEST_F(DocumentViewTest, FileNamesReplaceEveryCharacterAFileNameCannotHold)
{
    const QDateTime time(QDate(2024, 3, 3), QTime(14, 5, 9));
    // Colon, slash, backslash, pipe, quotes, angle brackets, question mark and asterisk each
    // become one underscore, so <y>?* turns into _y___. Spaces, dots and square brackets stay. An
    // empty base name still leaves the leading separator.
    const struct {
        QString baseName;
        QString title;
        QString expected;
    } cases[] = {
        {"Plan", "Gantt View: Road 1", "Plan - Gantt View_ Road 1 - 2024-03-03_14-05-09.pdf"},
        {"", "Gantt View", " - Gantt View - 2024-03-03_14-05-09.pdf"},
        {"Plan", "Map View: Cut/Fill [A|B]", "Plan - Map View_ Cut_Fill [A_B] - 2024-03-03_14-05-09.pdf"},
        {"Plan", "Report: ..\\up \"x\" <y>?*", "Plan - Report_ .._up _x_ _y___ - 2024-03-03_14-05-09.pdf"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(DocumentView::MakeFileName(entry.baseName, entry.title, time, "pdf"), entry.expected);
    }
}

TEST_F(DocumentViewTest, APrintWithoutPagesPrintsTheMessageOnOnePage)
{
    PlaceholderDocumentView view(m_manager, hl::presentation::GanttViewSettings::ClassId());
    view.Update();
    // Declared before the printers, so the folder is deleted only after they have been destroyed.
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("view.pdf"));
    EXPECT_GE(view.Print(printer), 1) << "the view lists its kinds on at least one page";

    // The view is not updated after this edit, so Print itself has to pick up the new
    // magnification. The page count must then be exactly 1, not 0.
    m_document.Edit("Magnify", [] { DocumentView::GetPrintSettings()->SetProperty("magnification", 100000.0); });
    QPrinter huge(QPrinter::HighResolution);
    huge.setOutputFormat(QPrinter::PdfFormat);
    huge.setOutputFileName(folder.filePath("huge.pdf"));
    EXPECT_EQ(view.Print(huge), 1);
    EXPECT_GT(QFileInfo(folder.filePath("huge.pdf")).size(), 0);
}

TEST_F(DocumentViewTest, TheViewOfAReportRemovedByUndoClosesAtTheNextUpdate)
{
    hl::presentation::Report* report = nullptr;
    m_document.Edit("Report", [&] {
        report = hl::serialization::Create<hl::presentation::Report>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
    });
    auto* dock = new hl::dock::DockWidget("reportDock");
    // On the heap because closing deletes the view; a stack object would be destroyed twice.
    auto* view = new PlaceholderDocumentView(m_manager, report->GetObjectId());
    dock->SetWidget(view);
    QPointer<PlaceholderDocumentView> guard = view;
    m_manager.SetActiveView(view);

    m_document.GetDocument().Undo();
    view->Update();
    EXPECT_TRUE(view->IsClosing());
    // No event loop runs here, so the deferred delete has to be delivered by hand. After this line
    // only the guard may be used, as the raw view pointer dangles.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(m_manager.GetActiveView(), nullptr);
    EXPECT_EQ(m_manager.GetView(report->GetObjectId()), nullptr);
    // The dock has no parent, so the test deletes it, after the view has gone.
    delete dock;
}

TEST_F(DocumentViewTest, TheManagerKeepsOneViewPerIdAndOneActiveView)
{
    auto* dock = new hl::dock::DockWidget("ganttDock");
    auto* gantt = new PlaceholderDocumentView(m_manager, hl::presentation::GanttViewSettings::ClassId());
    dock->SetWidget(gantt);
    // Counts from before the first activation: activating gantt gives 1, repeating it adds
    // nothing, and closing all views clears the active view, giving 2.
    QSignalSpy changes(&m_manager, &hl::gui::DocumentViewManager::ActiveViewChanged);
    m_manager.SetActiveView(gantt);
    m_manager.SetActiveView(gantt);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(m_manager.GetView(hl::presentation::GanttViewSettings::ClassId()), gantt);
    // Construction registers the view under its id, so a second view with a taken id must throw
    // from the constructor.
    EXPECT_THROW(PlaceholderDocumentView(m_manager, hl::presentation::GanttViewSettings::ClassId()),
                 std::exception);

    PlaceholderDocumentView unregistered(m_manager, hl::presentation::TimeLocationViewSettings::ClassId());
    m_manager.RemoveView(unregistered);
    // Removing a view that is no longer registered must do nothing.
    m_manager.RemoveView(unregistered);

    m_manager.CloseAllViews();
    EXPECT_EQ(m_manager.GetView(hl::presentation::GanttViewSettings::ClassId()), nullptr);
    EXPECT_EQ(m_manager.GetActiveView(), nullptr);
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
