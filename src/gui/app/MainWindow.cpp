/*
 * Builds the main window, ties it to the open project and takes both down again. The constructor
 * runs Build, whose steps depend on their order: settings and translation first, then the file
 * commands, the widgets, the handlers, and last the document and the work left to the event loop.
 * Opening and closing go through DocumentCommands; BeforeDocumentReplaced lets go of all that
 * refers to the old project, and AfterDocumentReplaced installs a handle on the new one.
 * InstallDocument is the common end of both ways to set a handle, so title, context and command
 * states change together.
 */
#include "gui/app/MainWindow.h"

#include "gui/app/CommandBinding.h"

#include "gui/dialogs/DialogInstallation.h"
#include "gui/panels/HaulWidget.h"
#include "gui/panels/QuantityWidget.h"
#include "gui/properties/PropertyWidget.h"

#include "gui/app/DocumentCommands.h"
#include "gui/app/Server.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentHandle.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/framework/Registrations.h"
#include "gui/framework/UsageStatistics.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/ItemEditorFactory.h"

#include "dock/CentralDropArea.h"
#include "serialization/StateManager.h"
#include "dock/Frame.h"
#include "dock/FloatingWindow.h"
#include "geometry/CoordinateSystemManager.h"
#include "utils/Logging.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>

#include <unicode/putil.h>

namespace hl::gui {

namespace {

// The settings store of the program's former name, read once and emptied.
const QString kFormerOrganizationName = QStringLiteral("Ostrel");
const QString kFormerApplicationName = QStringLiteral("Ostrel Project");

// The open project as the window's history commands see it.
class MainWindowDocumentHistory : public DocumentHandle {
public:
    // Keeps only a reference: the document must outlive this handle, which is why
    // BeforeDocumentReplaced resets it first.
    explicit MainWindowDocumentHistory(Document& document)
        : m_document(document)
    {
    }

    QString GetFileName() const override { return m_document.GetFileName(); }
    bool CanUndo() const override { return m_document.CanUndo(); }
    bool CanRedo() const override { return m_document.CanRedo(); }
    void Undo() override { m_document.Undo(); }
    void Redo() override { m_document.Redo(); }
    serialization::HistoryManager* GetHistory() const override
    {
        // The address of a member reached by reference, so it is never null while the document
        // lives.
        return &m_document.GetStateManager().GetHistoryManager();
    }

private:
    Document& m_document;
};

// The two flags come from the command line, the list length from the stored settings.
DocumentCommands::Options MakeDocumentCommandOptions(const StartupOptions& options)
{
    DocumentCommands::Options result;
    result.noConfirm = options.noconfirm;
    result.noLock = options.nolock;
    result.recentFileCount = GetApplicationSettings().recentFileCount;
    return result;
}

} // namespace

MainWindow::MainWindow(const StartupOptions& options)
    : DocumentWindow(this)
    , m_options(options)
{
    HL_LOG(trace) << "MainWindow: Create";
    try {
        Build();
    } catch (...) {
        // A window that failed to build leaves no command and no global
        // pointer to itself behind.
        ActionManager::GetInstance().Clear();
        // The destructor does not run when the constructor throws, so the global state is undone
        // here before the exception goes on.
        SetMainWindow(nullptr, nullptr);
        throw;
    }
}

void MainWindow::Build()
{
    // ICU takes its data folder from here, so it is set before anything below can use ICU.
    u_setDataDirectory(GetDataPath(QStringLiteral(".")).toUtf8().constData());
    RegisterClasses();
    RegisterCustomTypes();
    InstallItemEditorFactory();
    InstallDialogs();
    SetMainWindow(this, this);
    setWindowTitle(QCoreApplication::applicationName());
    ClassIdTranslator::GetTable();
    if (!m_options.locale.isEmpty()) {
        // Affects only QLocale objects made by default from here on, hence before any widget is
        // built.
        QLocale::setDefault(QLocale(m_options.locale));
    }
    // Old settings are copied before the lines below ask for the language and the recent file
    // count.
    MigrateSettings();
    // Must come before the toolbar, ribbon and panes are created: their texts are translated once,
    // when tr() is called.
    LoadTranslation(GetApplicationSettings().language);

    m_commands = new DocumentCommands(*this, MakeDocumentCommandOptions(m_options), this);
    m_commands->SetWorkingDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // The signal may come before the ribbon has made its menu; UpdateRecentFilesMenu then returns
    // without doing anything.
    connect(m_commands, &DocumentCommands::RecentFilesChanged, this, &MainWindow::UpdateRecentFilesMenu);

    m_centralArea = new dock::CentralDropArea();
    setCentralWidget(m_centralArea);

    CreateQuickAccessToolbar();
    addToolBarBreak(Qt::TopToolBarArea);
    connect(&ActionManager::GetInstance(), &ActionManager::Triggered, this, &MainWindow::SetLastAction);
    connect(&ActionManager::GetInstance(), &ActionManager::Triggered, this,
            [](const QString& id) { UsageStatistics::GetInstance().SendAction(id); });

    CreateRibbon();
    CreatePanes();
    CreateStatusBar();
    SetUpViews();
    ConnectProjectCommands();
    ConnectFileCommands();
    if (m_options.debug) {
        CreateDebugTab();
    }
    // Runs after all the handlers are connected, the debug tab's included; earlier it would report
    // commands that are merely not bound yet.
    for (const QString& id : FindUnboundCommands()) {
        HL_LOG(error) << "MainWindow: the command " << id.toStdString() << " has no handler";
    }
    setAcceptDrops(true);

    // The path of the data file has to be known before the manager is first asked for; the call
    // below is made for its effect, its result is not used.
    geometry::CoordinateSystemManager::SetDataFilePath(GetDataPath(QStringLiteral("proj.db")).toUtf8().toStdString());
    geometry::CoordinateSystemManager::GetInstance();

    // The default size, set before RestoreSettings so that a stored geometry can replace it.
    resize(1024, 700);
    RestoreSettings();
    if (m_options.maximized) {
        showMaximized();
    } else {
        show();
    }
    UsageStatistics::GetInstance().Start(GetApplicationSettings().telemetry, GetApplicationSettings().clientId);

    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(0);

    m_commands->AddRecentFile(QString());
    if (!m_options.file.isEmpty()) {
        Open(m_options.file);
    } else {
        m_commands->SetDocument(nullptr);
    }
    m_commands->RecoverAutoSave();
    // With a project opened from the command line or recovered, GetDocument is not null and no
    // dialog comes. The conditions are tested now, but the dialog itself waits until the event
    // loop runs, after the constructor has returned.
    if (!GetDocument() && !QApplication::activeModalWidget() && !m_options.nodialog) {
        QTimer::singleShot(0, this, [this] { m_commands->ShowStartupDialog(); });
    }
    if (!m_options.noserver) {
        QTimer::singleShot(0, this, &MainWindow::StartServer);
    }
    if (!m_options.noupdate && GetApplicationSettings().autoUpdate) {
        QTimer::singleShot(0, this, [this] { CheckForUpdates(true); });
    }
}

void MainWindow::StartServer()
{
    // A repeated call keeps the server that already runs.
    if (!m_server) {
        m_server = new Server(*m_commands, this);
    }
}

// Runs only for a window whose Build finished, so m_commands is set. The order matters: users of
// the document and the commands go before what they use, and the global registry and window
// pointers are cleared last.
MainWindow::~MainWindow()
{
    HL_LOG(trace) << "MainWindow: Destroy";
    // Another window may have become the listener since; its registration is left alone.
    if (GetBackgroundProgressListener() == this) {
        SetBackgroundProgressListener(nullptr);
    }
    // The server was given a reference to the commands, so it goes while they still exist, not
    // later with the window's other children.
    delete m_server;
    m_server = nullptr;
    // Dropped without asking: a close that should ask went through closeEvent.
    m_commands->SetDocument(nullptr);
    SetDocument(nullptr);
    delete m_centralArea;
    m_centralArea = nullptr;
    for (auto* floating : findChildren<dock::FloatingWindow*>()) {
        floating->close();
    }
    ActionManager::GetInstance().Clear();
    SetMainWindow(nullptr, nullptr);
}

// For a handle that does not come from DocumentCommands. A file "C:/work/road.xml" gives the title
// "road.xml - " and the application name; a handle without a file name is shown as "Unnamed
// project".
void MainWindow::SetDocument(std::unique_ptr<DocumentHandle> document)
{
    const QString applicationName = QCoreApplication::applicationName();
    QString title = applicationName;
    if (document) {
        const QString fileName = document->GetFileName();
        const QString name = fileName.isEmpty() ? tr("Unnamed project") : QFileInfo(fileName).fileName();
        title = QStringLiteral("%1 - %2").arg(name, applicationName);
    }
    // A handle of its own has no file commands following its changes: its
    // history commands stay open to it and the history decides.
    const bool present = document != nullptr;
    for (const char* id : {"Save", "Undo", "Redo"}) {
        ActionManager::GetInstance().SetEnabled(QString::fromLatin1(id), present);
    }
    InstallDocument(std::move(document), title);
}

Document* MainWindow::GetDocument() const
{
    // Null as well while Build has not made the commands yet, so early callers need no check of
    // their own.
    return m_commands ? m_commands->GetDocument() : nullptr;
}

const QString& MainWindow::GetWorkingDirectory() const
{
    // Unlike GetDocument this has no fallback: it may be called only once the commands exist.
    return m_commands->GetWorkingDirectory();
}

// Called with the old project still alive, or null when there was none. The dock state is saved
// first, while the views are still open; after that the handle, the panes and the views let go of
// the project. The null checks allow for parts of the window not built yet.
void MainWindow::BeforeDocumentReplaced(Document* old)
{
    if (old) {
        SaveProjectDockState(*old);
    }
    // The handle must not outlive the document it reads, nor a view the
    // objects it shows.
    m_document.reset();
    if (m_propertyPane) {
        m_propertyPane->SetObjects(nullptr, {});
    }
    // The panes forget the objects and the filter of the old project.
    if (m_quantityPane) {
        m_quantityPane->SetSelection({}, nullptr);
    }
    if (m_haulPane) {
        m_haulPane->SetSelection({}, nullptr);
    }
    if (m_viewManager) {
        // Before the views are closed, so that the active view does not point to a closed one.
        SetActiveView(nullptr);
        m_viewManager->CloseAllViews();
    }
}

void MainWindow::AfterDocumentReplaced(Document* current)
{
    // A null project gives a null handle, which removes the "Document" context in InstallDocument.
    InstallDocument(current ? std::make_unique<MainWindowDocumentHistory>(*current) : nullptr, m_commands->MakeTitle());
    if (current) {
        RestoreProjectDockState(*current);
    }
}

void MainWindow::SetStatusMessage(const QString& text)
{
    // Text that comes before the status bar is created is dropped.
    if (m_statusBar) {
        m_statusBar->showMessage(text);
    }
}

void MainWindow::InstallDocument(std::unique_ptr<DocumentHandle> document, const QString& title)
{
    // The former handle is destroyed here, before the title and the contexts change.
    m_document = std::move(document);
    setWindowTitle(title);
    if (m_document) {
        ContextManager::GetInstance().AddContext(QStringLiteral("Document"));
    } else {
        ContextManager::GetInstance().RemoveContext(QStringLiteral("Document"));
    }
    UpdateCloudActions();
    // The commands follow the contexts even when the set of active contexts
    // did not change, as for a window built after another one.
    ActionManager::GetInstance().UpdateActions();
    if (m_repeatAction) {
        SetLastAction(m_lastActionId);
    }
}

bool MainWindow::CloseDocument()
{
    return m_commands->CloseDocument();
}

void MainWindow::Open(const QString& fileName)
{
    m_commands->Open(fileName);
}

void MainWindow::UpdateRecentFilesMenu()
{
    // The entry is the menu's own action and goes with it: the menu stays
    // and only its entries are replaced.
    QMenu* menu = m_openRecentAction ? m_openRecentAction->menu() : nullptr;
    if (!menu) {
        return;
    }
    // Deletes the old entries too, since the menu owns the actions it made.
    menu->clear();
    const QFileIconProvider icons;
    const QStringList files = m_commands->GetRecentFiles();
    for (const QString& file : files) {
        const QFileInfo info(file);
        QAction* entry = menu->addAction(icons.icon(info), info.fileName());
        // The entry shows the bare file name; the full path tells two files of the same name
        // apart.
        entry->setToolTip(file);
        // The name is captured by value, because the list it comes from ends with this method.
        connect(entry, &QAction::triggered, this, [this, file] { Open(file); });
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A cancelled save keeps the window open, and neither the settings nor the exit statistics are
    // touched.
    if (!CloseDocument()) {
        event->ignore();
        return;
    }
    SaveSettings();
    ProgressDialog closing(tr("Closing..."), this);
    closing.Run([] { UsageStatistics::GetInstance().SendExit(); });
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Every drag is accepted here; what it carries is looked at only in dropEvent.
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty()) {
        return;
    }
    // Only the first item counts: of three dropped files one is opened, and if the first is not a
    // local file nothing is.
    const QUrl url = data->urls().constFirst();
    if (url.isLocalFile()) {
        Open(url.toLocalFile());
    }
}

void MainWindow::MigrateSettings()
{
    QSettings current;
    QSettings former(QSettings::NativeFormat, QSettings::UserScope, kFormerOrganizationName, kFormerApplicationName);
    // The "geometry" key marks a store that was in use. Its values overwrite equal keys of the
    // current store.
    if (former.value(QStringLiteral("geometry")).isValid()) {
        HL_LOG(info) << "MainWindow: MigrateSettings";
        for (const QString& key : former.allKeys()) {
            current.setValue(key, former.value(key));
        }
    }
    // Emptied whether or not anything was copied, so the next start finds no "geometry" and does
    // not overwrite newer settings.
    former.clear();
}

void MainWindow::LoadTranslation(const QString& language)
{
    // The texts in the code are English already and need no translator.
    if (language == QLatin1String("en")) {
        return;
    }
    if (!m_translator) {
        m_translator = new QTranslator(this);
    }
    // The language names a folder below the data path: "de" loads "de/gui.qm". A failure is logged
    // and shown, but does not stop the start.
    if (!m_translator->load(GetDataPath(language + QStringLiteral("/gui.qm")))) {
        HL_LOG(warning) << "MainWindow: Unable to load translation file " << language.toStdString();
        QMessageBox::critical(this, QString(), tr("Unable to load translation file"), QMessageBox::Ok);
    }
    QCoreApplication::installTranslator(m_translator);
}

} // namespace hl::gui
