// The main window's views: opening and raising document views, the active
// view and the panes that follow it, the full update after every change of
// the document, new objects, the view commands and background jobs.

#include "gui/app/MainWindow.h"


#include "gui/app/CommandBinding.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/ParentLookup.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/framework/ScopedCursor.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/View.h"
#include "gui/graphics/AddHaulDialog.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/ZoomIndicatorWidget.h"
#include "gui/map/MapView.h"
#include "gui/panels/HaulWidget.h"
#include "gui/panels/QuantityWidget.h"
#include "gui/panels/ReportWidget.h"
#include "gui/properties/PropertyWidget.h"
#include "gui/views/ChartView.h"
#include "gui/views/GanttView.h"
#include "gui/views/GraphicsListWidget.h"
#include "gui/views/MassCurveView.h"
#include "gui/views/MassHaulView.h"
#include "gui/views/MessageWidget.h"
#include "gui/views/ObjectGridView.h"
#include "gui/views/ProjectView.h"
#include "gui/views/ReportView.h"
#include "gui/views/ResourceGraphView.h"
#include "gui/views/TimeLocationView.h"
#include "gui/widgets/DateSpanWidget.h"

#include "dock/CentralDropArea.h"
#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "dock/Frame.h"
#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/Chart.h"
#include "presentation/Ellipse.h"
#include "presentation/Image.h"
#include "presentation/Line.h"
#include "presentation/Polygon.h"
#include "presentation/Rectangle.h"
#include "presentation/TextBox.h"
#include "presentation/ChartViewSettings.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/LocationLayout.h"
#include "presentation/MassCurve.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/ProjectViewSettings.h"
#include "presentation/Report.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

namespace hl::gui {

namespace {

// The report a report view shows: the view's id is the report's object id.
presentation::Report* GetViewReport(const DocumentView* view)
{
    return view ? dynamic_cast<presentation::Report*>(FindObject(view->GetId())) : nullptr;
}

} // namespace

void MainWindow::SetUpViews()
{
    m_viewManager = new DocumentViewManager(this);
    connect(m_viewManager, &DocumentViewManager::ActiveViewChanged, this, &MainWindow::OnActiveDocumentViewChanged);
    connect(m_projectExplorer, &View::SelectionChanged, this,
            [this](const ObjectSet& selection) { OnSelectionChanged(selection); });
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::OnFocusChanged);
    if (QClipboard* clipboard = QApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, [clipboard] {
            if (clipboard->ownsClipboard()) {
                HL_LOG(debug) << "Clipboard: " << clipboard->text().toStdString();
            }
        });
    }
    SetBackgroundProgressListener(this);
    ConnectViewCommands();
}

void MainWindow::ForwardToActiveView(const std::function<void(View&)>& command)
{
    if (m_activeView) {
        command(*m_activeView);
    }
}

void MainWindow::ConnectViewCommands()
{
    const auto forward = [this](const char* id, std::function<void(View&)> command) {
        RebindCommand(QString::fromLatin1(id), nullptr, this,
                      [this, command](bool) { ForwardToActiveView(command); });
    };
    forward("Copy", [](View& view) { view.Copy(); });
    forward("Cut", [](View& view) { view.Cut(); });
    forward("Paste", [](View& view) { view.OnPaste(); });
    forward("Duplicate", [](View& view) { view.Duplicate(); });
    forward("Delete", [](View& view) { view.Delete(); });
    forward("Rename", [](View& view) { view.Rename(); });
    forward("Properties", [](View& view) { view.ShowProperties(); });
    forward("GoTo", [](View& view) { view.GoTo(); });
    forward("ExpandAll", [](View& view) { view.ExpandAll(); });
    forward("CollapseAll", [](View& view) { view.CollapseAll(); });
    forward("Expand", [](View& view) { view.Expand(); });
    forward("Collapse", [](View& view) { view.Collapse(); });
    const auto forwardDocument = [this](const char* id, void (DocumentView::*command)()) {
        RebindCommand(QString::fromLatin1(id), nullptr, this, [this, command](bool) {
            if (DocumentView* view = GetActiveDocumentView()) {
                (view->*command)();
            }
        });
    };
    for (const auto& [id, command] : std::initializer_list<std::pair<const char*, void (DocumentView::*)()>> {
             {"SelectAll", &DocumentView::SelectAll},
             {"Deselect", &DocumentView::Deselect},
             {"InsertRow", &DocumentView::InsertRow},
             {"DeleteRow", &DocumentView::DeleteRow},
             {"InsertColumn", &DocumentView::InsertColumn},
             {"DeleteColumn", &DocumentView::DeleteColumn},
             {"SortAscending", &DocumentView::SortAscending},
             {"SortDescending", &DocumentView::SortDescending},
             {"ClearSort", &DocumentView::ClearSort},
             {"Indent", &DocumentView::Indent},
             {"Outdent", &DocumentView::Outdent},
             {"WrapText", &DocumentView::WrapText}}) {
        forwardDocument(id, command);
    }
    // The graphical views' modes, zoom, draw order, visibility and locks.
    const auto forwardGraphical = [this](const char* id, std::function<void(GraphicalView&)> command) {
        RebindCommand(QString::fromLatin1(id), nullptr, this, [this, command](bool) {
            if (auto* view = dynamic_cast<GraphicalView*>(GetActiveDocumentView())) {
                command(*view);
            }
        });
    };
    for (const auto& [id, mode] : std::initializer_list<std::pair<const char*, InputMode>> {
             {"SelectMode", InputMode::Select},
             {"ZoomMode", InputMode::Zoom},
             {"PanMode", InputMode::Pan},
             {"SplitMode", InputMode::Split}}) {
        forwardGraphical(id, [mode = mode](GraphicalView& view) { view.SetMode(mode); });
    }
    for (const auto& [id, command] : std::initializer_list<std::pair<const char*, void (GraphicalView::*)()>> {
             {"DefaultZoom", &GraphicalView::DefaultZoom},
             {"ZoomIn", &GraphicalView::ZoomIn},
             {"ZoomOut", &GraphicalView::ZoomOut},
             {"ZoomToSelection", &GraphicalView::ZoomToSelection},
             {"BringToFront", &GraphicalView::BringToFront},
             {"SendToBack", &GraphicalView::SendToBack},
             {"BringForward", &GraphicalView::BringForward},
             {"SendBackward", &GraphicalView::SendBackward},
             {"Show", &GraphicalView::ShowSelectedObjects},
             {"Hide", &GraphicalView::HideSelectedObjects},
             {"Lock", &GraphicalView::LockObjects},
             {"Unlock", &GraphicalView::UnlockObjects},
             {"ExportToExcel", &GraphicalView::ExportToExcel}}) {
        forwardGraphical(id, [command = command](GraphicalView& view) { (view.*command)(); });
    }
    const auto forwardCheck = [this](const char* id, void (View::*command)(bool)) {
        RebindCommand(QString::fromLatin1(id), nullptr, this, [this, command](bool checked) {
            ForwardToActiveView([command, checked](View& view) { (view.*command)(checked); });
        });
    };
    forwardGraphical("ViewSettings", [](GraphicalView& view) { view.ShowSettings(); });
    forwardCheck("Bold", &View::SetFontBold);
    forwardCheck("Italic", &View::SetFontItalic);
    forwardCheck("Underline", &View::SetFontUnderline);

    // The view commands open their kind of view; "New" and "Insert" make
    // objects of their class.
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    for (const auto& [classId, entry] : classes) {
        const QString shortName = GetShortClassName(classId);
        if (shortName.isEmpty()) {
            continue;
        }
        const boost::uuids::uuid id = classId;
        if (shortName.endsWith(QLatin1String("ViewSettings"))) {
            RebindCommand(shortName.left(shortName.size() - 8), nullptr, this, [this, id](bool) { OpenView(id); });
        }
        forwardGraphical(QStringLiteral("Show%1").arg(shortName).toLatin1().constData(),
            [id](GraphicalView& view) { view.ShowObjectsOfClass(id); });
        forwardGraphical(QStringLiteral("Hide%1").arg(shortName).toLatin1().constData(),
            [id](GraphicalView& view) { view.HideObjectsOfClass(id); });
        RebindCommand(QStringLiteral("New%1").arg(shortName), this, this, [this, id](bool) { NewObject(id, true); });
        const QString insertId = QStringLiteral("Insert%1").arg(shortName);
        RebindCommand(insertId, nullptr, this, [this, id, insertId](bool checked) { Insert(insertId, id, checked); });
    }
    // The sheets open the grid of their class's objects.
    for (const boost::uuids::uuid& classId : presentation::Settings::GetObjectGridClassIds()) {
        RebindCommand(QStringLiteral("%1View").arg(GetShortClassName(classId)), nullptr, this,
            [this, classId](bool) { OpenView(classId); });
    }
}

DocumentView* MainWindow::GetActiveDocumentView() const
{
    return m_viewManager ? m_viewManager->GetActiveView() : nullptr;
}

dock::DockWidget* MainWindow::NewDocumentView(const boost::uuids::uuid& id,
                                              const std::function<DocumentView*()>& factory)
{
    if (DocumentView* open = m_viewManager->GetView(id)) {
        // The window keeps its active view equal to the manager's whenever
        // it opens a view.
        m_viewManager->SetActiveView(open);
        SetActiveView(open);
        return GetParentDockWidget(open);
    }
    DocumentView* view = factory();
    HL_ASSERT(id == view->GetId());
    view->UpdateTitle();

    connect(view, &View::SelectionChanged, this, [this, view](const ObjectSet& selection) {
        if (m_activeView == view) {
            OnSelectionChanged(selection);
        }
    });
    connect(view, &View::Closed, this, [this, view] {
        if (m_activeView == view) {
            SetActiveView(nullptr);
        }
    });
    connect(view, &QObject::destroyed, this, [this, view] {
        if (m_activeView == view) {
            m_activeView = nullptr;
        }
    });

    auto* dockWidget = new dock::DockWidget(ToString(id), this);
    dockWidget->setWindowTitle(view->windowTitle());
    dockWidget->setWindowIcon(view->windowIcon());
    dockWidget->SetWidget(view);
    connect(view, &QObject::destroyed, dockWidget, &QObject::deleteLater);
    connect(view, &QWidget::windowTitleChanged, dockWidget, &QWidget::setWindowTitle);
    if (dock::Frame* frame = m_centralArea ? m_centralArea->GetCentralFrame() : nullptr) {
        frame->AddDockWidget(*dockWidget, -1);
        frame->SetCurrentDockWidget(*dockWidget);
    }
    m_viewManager->SetActiveView(view);
    SetActiveView(view);
    HL_ASSERT(GetActiveView() == GetActiveDocumentView());
    view->Update();
    return dockWidget;
}

dock::DockWidget* MainWindow::OpenView(const boost::uuids::uuid& id)
{
    domain::Project* project = GetProject();
    if (id.is_nil() || !project) {
        return nullptr;
    }
    if (id == presentation::ProjectViewSettings::ClassId()) {
        m_projectExplorerDock->show();
        return m_projectExplorerDock;
    }
    serialization::StateObject* object = project->GetStateManager().GetObjectManager().GetObject(id);
    // The transaction and its wait cursor end before the view opens, which
    // sets a wait cursor of its own.
    if (auto* massCurve = dynamic_cast<presentation::MassCurve*>(object)) {
        {
            const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
            GetSettings()->massCurveViewSettings()->SetProperty("massCurve", massCurve);
            transaction->Commit(tr("Set view mass curve"));
        }
        return OpenView(presentation::MassCurveViewSettings::ClassId());
    }
    if (auto* chart = dynamic_cast<presentation::Chart*>(object)) {
        {
            const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
            GetSettings()->chartViewSettings()->SetProperty("chart", chart);
            transaction->Commit(tr("Set view chart"));
        }
        return OpenView(presentation::ChartViewSettings::ClassId());
    }
    if (auto* report = dynamic_cast<presentation::Report*>(object)) {
        return NewDocumentView(id, [this, report] { return new ReportView(*m_viewManager, *report); });
    }
    if (id == presentation::TimeLocationViewSettings::ClassId()) {
        return NewDocumentView(id, [this] { return new TimeLocationView(*m_viewManager); });
    }
    if (id == presentation::MapViewSettings::ClassId()) {
        return NewDocumentView(id, [this] { return new MapView(*m_viewManager); });
    }
    if (id == presentation::MassHaulViewSettings::ClassId()) {
        return NewDocumentView(id, [this] { return new MassHaulView(*m_viewManager); });
    }
    if (id == presentation::GanttViewSettings::ClassId()) {
        return NewDocumentView(id, [this] { return new GanttView(*m_viewManager); });
    }
    if (id == presentation::MassCurveViewSettings::ClassId()) {
        return NewDocumentView(id, [this] { return new MassCurveView(*m_viewManager); });
    }
    if (id == presentation::ResourceGraphViewSettings::ClassId()) {
        return NewDocumentView(id, [this] { return new ResourceGraphView(*m_viewManager); });
    }
    if (id == presentation::ChartViewSettings::ClassId()) {
        return NewDocumentView(id, [this] { return new ChartView(*m_viewManager); });
    }
    const auto& gridClassIds = presentation::Settings::GetObjectGridClassIds();
    if (std::find(gridClassIds.begin(), gridClassIds.end(), id) != gridClassIds.end()) {
        return NewDocumentView(id, [this, id] { return new ObjectGridView(*m_viewManager, id); });
    }
    if (!PlaceholderDocumentView::CanOpen(id)) {
        return nullptr;
    }
    return NewDocumentView(id, [this, id] { return new PlaceholderDocumentView(*m_viewManager, id); });
}

View* MainWindow::FindView(const boost::uuids::uuid& id) const
{
    if (id == presentation::ProjectViewSettings::ClassId()) {
        return m_projectExplorer;
    }
    dock::DockWidget* dockWidget = dock::DockManager::GetInstance().GetDockWidget(ToString(id));
    return dockWidget ? qobject_cast<View*>(dockWidget->GetWidget()) : nullptr;
}

void MainWindow::SetActiveView(View* view)
{
    if (view && !view->isEnabled()) {
        return;
    }
    if (view == m_activeView) {
        return;
    }
    if (m_activeView) {
        m_activeView->Deactivate();
    }
    m_activeView = view;
    if (view) {
        view->Activate();
    }
    OnSelectionChanged(view ? view->GetSelection() : ObjectSet());
    // The zoom widget follows a view that has a scene; any other shows 100%.
    auto* graphicalView = dynamic_cast<GraphicalView*>(view);
    SceneWidget* sceneWidget = graphicalView ? graphicalView->GetSceneWidget() : nullptr;
    if (m_zoomIndicator) {
        m_zoomIndicator->setEnabled(sceneWidget != nullptr);
    }
    SetZoom(sceneWidget ? sceneWidget->GetZoom() : 1.0);
    if (m_graphicsPane) {
        m_graphicsPane->SetView(graphicalView);
    }
    if (view) {
        view->UpdateActions();
    }
    HL_LOG(debug) << "MainWindow: m_activeView = " << (view ? view->GetLogName().toStdString() : std::string());
}

void MainWindow::OnSelectionChanged(const ObjectSet& selection)
{
    if (m_propertyPane) {
        m_propertyPane->SetObjects(m_activeView, selection);
    }
    // The panes show the selection under the filter of the view it comes from.
    DocumentView* documentView = GetActiveDocumentView();
    presentation::Filter* filter =
        documentView && m_activeView == documentView ? documentView->GetActiveFilter() : nullptr;
    if (m_quantityPane) {
        m_quantityPane->SetSelection(selection, filter);
    }
    if (m_haulPane) {
        m_haulPane->SetSelection(selection, filter);
    }
    if (m_graphicsPane) {
        m_graphicsPane->SelectObjects(selection);
    }
    if (selection.empty()) {
        ContextManager::GetInstance().RemoveContext(QStringLiteral("Object"));
    } else {
        ContextManager::GetInstance().AddContext(QStringLiteral("Object"));
    }
}

void MainWindow::OnActiveDocumentViewChanged()
{
    HL_LOG(trace) << "MainWindow: active document view changed";
    if (m_reportPane) {
        m_reportPane->SetReport(GetViewReport(GetActiveDocumentView()));
    }
}

void MainWindow::OnFocusChanged(QWidget* /*old*/, QWidget* now)
{
    if (!now) {
        return;
    }
    if (View* view = GetParentView(now)) {
        SetActiveView(view);
    }
}

void MainWindow::UpdateViews()
{
    const WaitCursor waitCursor;
    if (m_viewManager) {
        for (DocumentView* documentView : m_viewManager->GetViews()) {
            const QPointer<DocumentView> view = documentView;
            view->Update();
            if (view && view->IsClosing()) {
                if (m_activeView == view) {
                    m_activeView = nullptr;
                }
                if (m_viewManager->GetActiveView() == view) {
                    m_viewManager->SetActiveView(nullptr);
                }
            }
        }
    }
    if (m_projectExplorer) {
        m_projectExplorer->Update();
    }
    if (m_graphicsPane) {
        m_graphicsPane->SetView(GetDocument() ? dynamic_cast<GraphicalView*>(m_activeView) : nullptr);
    }
    if (m_analysisPane) {
        m_analysisPane->Update();
    }
    if (m_dateSpanWidget) {
        if (const domain::Project* project = GetProject()) {
            m_dateSpanWidget->SetDates(ToQDate(project->statusStartTime()), ToQDate(project->statusFinishTime(), true));
        } else {
            m_dateSpanWidget->Clear();
        }
    }
    OnSelectionChanged(GetDocument() && m_activeView ? m_activeView->GetSelection() : ObjectSet());
    if (m_reportPane) {
        m_reportPane->SetReport(GetDocument() ? GetViewReport(GetActiveDocumentView()) : nullptr);
    }
    if (!m_newObjectId.is_nil()) {
        if (domain::Object* object = FindObject(m_newObjectId)) {
            if (m_projectExplorer) {
                m_projectExplorer->ShowObjects({object});
            }
            if (DocumentView* view = GetActiveDocumentView()) {
                view->Select({object});
            }
        }
        m_newObjectId = {};
    }
    // An edit or a step through the history changes what Repeat does.
    if (m_repeatAction) {
        SetLastAction(m_lastActionId);
    }
    update();
}

void MainWindow::NewObject(const boost::uuids::uuid& classId, bool useSelection)
{
    // Drawings are drawn with the mouse: their command enters the active
    // view's insert mode for the class.
    for (const boost::uuids::uuid& drawing : {presentation::Rectangle::ClassId(), presentation::Polygon::ClassId(),
             presentation::Image::ClassId(), presentation::Line::ClassId(), presentation::Ellipse::ClassId(),
             presentation::TextBox::ClassId()}) {
        if (classId == drawing) {
            DocumentView* view = GetActiveDocumentView();
            if (!view || !view->Insert(classId)) {
                SetStatusText(tr("Open a graphical view to draw a %1 in")
                                  .arg(ClassIdTranslator::GetTable().GetName(classId, false).toLower()));
            }
            return;
        }
    }
    ObjectSet context;
    if (useSelection && m_activeView) {
        context = m_activeView->GetSelection();
    }
    if (classId == domain::Haul::ClassId()) {
        AddHaulDialog dialog(context, nullptr);
        dialog.exec();
        return;
    }
    if (classId == domain::Location::ClassId()) {
        DocumentView* view = GetActiveDocumentView();
        if (view && view->SupportsActiveLocation()) {
            if (domain::Object* active = view->GetActiveLocation()) {
                if (auto* location = dynamic_cast<domain::Location*>(active)) {
                    context.insert(location);
                } else if (auto* layout = dynamic_cast<presentation::LocationLayout*>(active)) {
                    const std::vector<presentation::LocationLayout*> children = layout->GetChildLayouts();
                    if (!children.empty() && children.front()->location()) {
                        context.insert(const_cast<domain::Location*>(children.front()->location()));
                    }
                }
            }
        }
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    domain::Object* object = CreateObjectFromClassId(classId, context);
    m_projectExplorerDock->show();
    if (classId == presentation::Report::ClassId()) {
        m_reportDock->show();
    } else {
        m_propertyDock->show();
    }
    transaction->Commit(tr("New %1").arg(ClassIdTranslator::GetTable().GetName(classId, false)));
    m_newObjectId = object->GetObjectId();
    OpenView(m_newObjectId);
}

void MainWindow::NotifyBackgroundProgressStarted()
{
    HL_ASSERT(m_backgroundProgressCount >= 0);
    ++m_backgroundProgressCount;
    if (m_backgroundProgressBar) {
        m_backgroundProgressBar->setRange(0, 0);
        m_backgroundProgressBar->show();
    }
}

void MainWindow::NotifyBackgroundProgressFinished()
{
    --m_backgroundProgressCount;
    if (m_backgroundProgressCount < 0) {
        m_backgroundProgressCount = 0;
        HL_THROW_MESSAGE("m_backgroundProgressCount >= 0");
    }
    if (m_backgroundProgressCount == 0 && m_backgroundProgressBar) {
        m_backgroundProgressBar->hide();
    }
}

} // namespace hl::gui
