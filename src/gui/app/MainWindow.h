#pragma once

#include "gui/app/StartupOptions.h"
#include "gui/framework/BackgroundProgress.h"
#include "gui/framework/DocumentWindow.h"
#include "gui/framework/ObjectSet.h"
#include "gui/framework/Shell.h"

#include "signals/Observer.h"

#include <QMainWindow>

#include <boost/uuid/uuid.hpp>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTranslator;

namespace hl::dock {
class CentralDropArea;
class DockWidget;
}
namespace hl::ribbon {
class Ribbon;
class RibbonGroup;
}

namespace hl::gui {

class DateSpanWidget;
class Document;
class DocumentCommands;
class DocumentView;
class DocumentViewManager;
class DocumentHandle;
class FindWidget;
class GraphicsListWidget;
class HaulWidget;
class MessageWidget;
class PositionIndicatorWidget;
class ProjectView;
class QuickAccessToolbar;
class PropertyWidget;
class QuantityWidget;
class ReportWidget;
class Server;
class View;
class ZoomIndicatorWidget;

// The program's single main window: the ribbon with every command, the
// quick access toolbar, the panes docked around the central area and the
// status bar. It is built in a fixed order, shown by its constructor, and
// takes its commands out of the registry when it goes. Its document and the
// file commands on it are kept by its DocumentCommands.
class MainWindow : public QMainWindow,
                   public signals::Observer,
                   public DocumentWindow,
                   public BackgroundProgressListener,
                   public Shell {
    Q_OBJECT

public:
    explicit MainWindow(const StartupOptions& options);
    ~MainWindow() override;

    const StartupOptions& GetStartupOptions() const { return m_options; }
    QMainWindow* GetWindow() override { return this; }
    const QString& GetWorkingDirectory() const override;

    // Installs the open project, or none: the title, the "Document" context
    // and the commands that follow it.
    void SetDocument(std::unique_ptr<DocumentHandle> document);
    DocumentHandle* GetDocumentHandle() const { return m_document.get(); }
    // The open project of the file commands, or null.
    Document* GetDocument() const;
    DocumentCommands* GetDocumentCommands() const { return m_commands; }
    // The local endpoint, once the event loop started it; null before and
    // when the options ask for none.
    Server* GetServer() const { return m_server; }

    void BeforeDocumentReplaced(Document* old) override;
    void AfterDocumentReplaced(Document* current) override;
    void SetStatusMessage(const QString& text) override;
    void UpdateViews() override;
    // Enables the cloud site commands by the current document's connection.
    void UpdateCloudActions();

    // The default arrangement of the panes.
    void ResetWindowLayout();
    void FindNext();
    void FindPrevious();
    // The command that Repeat runs again; Undo, Redo and Repeat never become it.
    void SetLastAction(const QString& id);
    void Repeat();

    void SetMessageCounts(int warnings, int informations) override;
    void SetProgressText(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetZoom(double zoom);

    // Named window layouts (MainWindowSettings.cpp): asks for a name and
    // saves the dock arrangement under it; rebuilds the menu of
    // "ApplyWindowLayout"; applies a layout file.
    void SaveWindowLayout(QWidget* parent);
    void UpdateWindowLayoutMenu(QWidget* parent);
    void ApplyWindowLayout(const QString& path);

    // Runs the updater and acts on its answer (MainWindowUpdates.cpp); a
    // silent check runs at most once a day.
    void CheckForUpdates(bool silent);

    // Removes all recorded progress in one step each (MainWindowActuals.cpp).
    void DeleteActualHauls(QWidget* parent);
    void DeleteActuals(QWidget* parent);

    // The views (MainWindowViews.cpp). The active view is any view of the
    // window, the project explorer too; the view manager keeps the active
    // document view.
    View* GetActiveView() const override { return m_activeView; }
    DocumentView* GetActiveDocumentView() const override;
    DocumentViewManager* GetDocumentViewManager() const { return m_viewManager; }
    ProjectView* GetProjectExplorer() const { return m_projectExplorer; }
    PositionIndicatorWidget* GetPositionIndicator() const override { return m_positionIndicator; }
    // The dock of the open view of the id, made by the factory when there is
    // none yet; an open one is raised.
    dock::DockWidget* NewDocumentView(const boost::uuids::uuid& id, const std::function<DocumentView*()>& factory);
    // The dock of the view opened or raised for the id, or null when the id
    // names nothing that can be shown.
    dock::DockWidget* OpenView(const boost::uuids::uuid& id) override;
    View* FindView(const boost::uuids::uuid& id) const override;
    void SetActiveView(View* view);
    void OnSelectionChanged(const ObjectSet& selection);
    void OnActiveDocumentViewChanged();
    // A new object of the class in one step "New %1"; with useSelection the
    // active view's selection is its context.
    void NewObject(const boost::uuids::uuid& classId, bool useSelection);
    // The "Insert %1" command: the active document view, then the active
    // view, may enter their insert mode; otherwise the object is made at
    // once. Unchecking a checkable one leaves the insert mode.
    void Insert(const QString& commandId, const boost::uuids::uuid& classId, bool checked);
    void NotifyBackgroundProgressStarted() override;
    void NotifyBackgroundProgressFinished() override;
    int GetBackgroundProgressCount() const { return m_backgroundProgressCount; }

    ribbon::Ribbon* GetRibbon() const { return m_ribbon; }
    ribbon::RibbonGroup* GetPanesGroup() const { return m_panesGroup; }
    QuickAccessToolbar* GetQuickAccessToolbar() const { return m_quickAccessToolbar; }
    FindWidget* GetFindPane() const { return m_findPane; }
    DateSpanWidget* GetDateSpanWidget() const { return m_dateSpanWidget; }
    QAction* GetOpenRecentAction() const { return m_openRecentAction; }
    dock::CentralDropArea* GetCentralArea() const { return m_centralArea; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The construction steps, in their order.
    void Build();
    void MigrateSettings();
    void LoadTranslation(const QString& language);
    void CreateQuickAccessToolbar();
    // Undoes (redoes) up to the count of steps, fewer when the history ends.
    void Undo(int count);
    void Redo(int count);
    void CreateRibbon();
    void CreateFileMenu(QMenu* menu);
    void CreateHomeTab();
    void CreateInsertTab();
    void CreateProjectTab();
    void CreateDataTab();
    void CreateViewTab();
    void AddInsertCommands(const boost::uuids::uuid& classId, ribbon::RibbonGroup* group, const QString& context);
    void AddVisibilityCommands(const boost::uuids::uuid& classId, ribbon::RibbonGroup* group,
                               const QString& context);
    // A plain command of a ribbon group, registered and enabled by its
    // contexts, whose work another file of the window binds (RebindCommand).
    QAction* AddUnboundCommand(ribbon::RibbonGroup* group, const QString& id, const QString& icon,
                               const QString& text, const QStringList& contexts, const QKeySequence& shortcut);
    void CreatePanes();
    template <class T>
    std::pair<T*, dock::DockWidget*> CreatePanel(const QString& objectName, const QString& title);
    void CreateStatusBar();
    bool CloseDocument();
    // The window's state between runs (MainWindowSettings.cpp).
    void RestoreSettings();
    void FitFirstStartToScreen();
    void SaveSettings();
    void SaveProjectDockState(const Document& document);
    void RestoreProjectDockState(const Document& document);
    // The work of the ribbon's commands, bound after the ribbon is built
    // (MainWindowCommands*.cpp).
    void ConnectProjectCommands();
    void ConnectFileCommands();
    // The cloud site commands (MainWindowCloudCommands.cpp).
    void ConnectCloudCommands();
    void DeleteHauls();
    // The developer tab, built only in debug mode (MainWindowDebugTab.cpp).
    void CreateDebugTab();
    // After the updater started an installer: asks to save, then quits.
    void QuitForInstaller();
    void Open(const QString& fileName);
    // Rebuilds the "Open recent" sub-menu from the recent files.
    void UpdateRecentFilesMenu();
    void StartServer();
    // Makes the view manager and connects the views' commands and the
    // window's reactions to focus and clipboard.
    void SetUpViews();
    void ConnectViewCommands();
    // Runs the command on the active view, when there is one.
    void ForwardToActiveView(const std::function<void(View&)>& command);
    void OnFocusChanged(QWidget* old, QWidget* now);
    // The handle, the title given, the "Document" context and the commands.
    void InstallDocument(std::unique_ptr<DocumentHandle> document, const QString& title);

    std::unique_ptr<DocumentHandle> m_document;
    DocumentCommands* m_commands = nullptr;
    Server* m_server = nullptr;
    PropertyWidget* m_propertyPane = nullptr;
    QuantityWidget* m_quantityPane = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    dock::CentralDropArea* m_centralArea = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QuickAccessToolbar* m_quickAccessToolbar = nullptr;
    dock::DockWidget* m_projectExplorerDock = nullptr;
    View* m_activeView = nullptr;
    QAction* m_openRecentAction = nullptr;
    dock::DockWidget* m_propertyDock = nullptr;
    dock::DockWidget* m_quantityDock = nullptr;
    dock::DockWidget* m_haulDock = nullptr;
    ProjectView* m_projectExplorer = nullptr;
    HaulWidget* m_haulPane = nullptr;
    QAction* m_selectModeAction = nullptr;
    QAction* m_zoomModeAction = nullptr;
    QAction* m_panModeAction = nullptr;
    QAction* m_splitModeAction = nullptr;
    StartupOptions m_options;
    PositionIndicatorWidget* m_positionIndicator = nullptr;
    ZoomIndicatorWidget* m_zoomIndicator = nullptr;
    dock::DockWidget* m_graphicsDock = nullptr;
    GraphicsListWidget* m_graphicsPane = nullptr;
    QProgressBar* m_backgroundProgressBar = nullptr;
    int m_backgroundProgressCount = 0;
    DateSpanWidget* m_dateSpanWidget = nullptr;
    QTranslator* m_translator = nullptr;
    QLabel* m_statusLabel = nullptr;
    ribbon::RibbonGroup* m_panesGroup = nullptr;
    FindWidget* m_findPane = nullptr;
    dock::DockWidget* m_findDock = nullptr;
    MessageWidget* m_analysisPane = nullptr;
    dock::DockWidget* m_analysisDock = nullptr;
    ReportWidget* m_reportPane = nullptr;
    dock::DockWidget* m_reportDock = nullptr;
    QToolButton* m_warningCountButton = nullptr;
    QToolButton* m_informationCountButton = nullptr;
    QAction* m_calculateTimingsAction = nullptr;
    QAction* m_repeatAction = nullptr;
    QString m_lastActionId;
    QTimer* m_updateTimer = nullptr;
    ribbon::Ribbon* m_ribbon = nullptr;
    QActionGroup* m_modeGroup = nullptr;
    DocumentViewManager* m_viewManager = nullptr;
    // The object made by the last NewObject, by id: an undo in between must
    // not leave a pointer behind. Shown and cleared by the next update.
    boost::uuids::uuid m_newObjectId {};
};

} // namespace hl::gui
