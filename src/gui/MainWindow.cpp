/*
 * Builds the main window, swaps the document it holds and takes it down again. Build prepares data
 * paths, registrations, settings and translation before it creates the user interface, then shows
 * the window and sets the first document state. Changes of document go through SetDocument, which
 * keeps the title, the "Document" context and the commands in step. Closing releases the document
 * and saves the settings before the exit notice is sent.
 */
#include "gui/MainWindow.h"

#include "gui/Accessors.h"
#include "gui/ActionManager.h"
#include "gui/ApplicationSettings.h"
#include "gui/ClassIdTranslator.h"
#include "gui/ContextManager.h"
#include "gui/DocumentHandle.h"
#include "gui/ProgressDialog.h"
#include "gui/UsageStatistics.h"
#include "gui/Registrations.h"
#include "gui/ValueTypes.h"

#include "dock/CentralDropArea.h"
#include "dock/Frame.h"
#include "dock/FloatingWindow.h"
#include "geometry/CoordinateSystemManager.h"
#include "utils/Logging.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QTranslator>

#include <unicode/putil.h>

namespace hl::gui {

namespace {

// The settings store of the program's former name, read once and emptied.
const QString kFormerOrganizationName = QStringLiteral("Ostrel");
const QString kFormerApplicationName = QStringLiteral("Ostrel Project");

} // namespace

// C++ does not run the destructor of an object whose constructor throws, so the handler itself
// repeats the global clean-up that the destructor would do.
MainWindow::MainWindow(const StartupOptions& options)
    : m_options(options)
{
    HL_LOG(trace) << "MainWindow: Create";
    try {
        Build();
    } catch (...) {
        // A window that failed to build leaves no command and no global
        // pointer to itself behind.
        ActionManager::GetInstance().Clear();
        SetMainWindow(nullptr);
        throw;
    }
}

void MainWindow::Build()
{
    // ICU has to be told its data directory before its other functions are used, hence the place
    // at the very start.
    u_setDataDirectory(GetDataPath(QStringLiteral(".")).toUtf8().constData());
    RegisterClasses();
    RegisterCustomTypes();
    SetMainWindow(this);
    setWindowTitle(QCoreApplication::applicationName());
    ClassIdTranslator::GetTable();
    if (!m_options.locale.isEmpty()) {
        // Affects QLocale objects made by default from here on, so it comes before the widgets are
        // created.
        QLocale::setDefault(QLocale(m_options.locale));
    }
    // Values from the former store must be in the current one before the language is read from the
    // settings on the next line.
    MigrateSettings();
    // tr() returns the text for the translator installed at that moment, so toolbars, ribbon and
    // panes created earlier would keep their untranslated labels.
    LoadTranslation(GetApplicationSettings().language);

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
    setAcceptDrops(true);

    geometry::CoordinateSystemManager::SetDataFilePath(GetDataPath(QStringLiteral("proj.db")).toUtf8().toStdString());
    geometry::CoordinateSystemManager::GetInstance();

    // Set even for a maximized start, as this is the size the window returns to when it is
    // restored.
    resize(1024, 700);
    if (m_options.maximized) {
        showMaximized();
    } else {
        show();
    }
    UsageStatistics::GetInstance().Start(GetApplicationSettings().telemetry, GetApplicationSettings().clientId);

    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    // With a zero interval the timer fires once control is back in the event loop, and starting it
    // several times before that gives a single timeout.
    m_updateTimer->setInterval(0);

    if (!m_options.file.isEmpty()) {
        Open(m_options.file);
    } else {
        // Setting no document still matters at start-up: it clears the "Document" context and
        // brings the commands up to date.
        SetDocument(nullptr);
    }
}

// The document goes first, while the central area, the commands and the global window pointer
// still exist. The central area is deleted here because Qt would otherwise delete it as a child
// only after this class's members are gone.
MainWindow::~MainWindow()
{
    HL_LOG(trace) << "MainWindow: Destroy";
    SetDocument(nullptr);
    delete m_centralArea;
    m_centralArea = nullptr;
    for (auto* floating : findChildren<dock::FloatingWindow*>()) {
        floating->close();
    }
    ActionManager::GetInstance().Clear();
    SetMainWindow(nullptr);
}

// Takes ownership, and the previous document is destroyed by the assignment, before the title and
// contexts change. Null means that no document is open.
void MainWindow::SetDocument(std::unique_ptr<DocumentHandle> document)
{
    m_document = std::move(document);
    const QString applicationName = QCoreApplication::applicationName();
    if (m_document) {
        const QString fileName = m_document->GetFileName();
        const QString name = fileName.isEmpty() ? tr("Unnamed project") : QFileInfo(fileName).fileName();
        // A file "/work/road.abc" gives "road.abc - " and the application name. The two-argument
        // form of arg fills both places in one pass, so a "%2" within the file name stays as it
        // is.
        setWindowTitle(QStringLiteral("%1 - %2").arg(name, applicationName));
        ContextManager::GetInstance().AddContext(QStringLiteral("Document"));
    } else {
        setWindowTitle(applicationName);
        ContextManager::GetInstance().RemoveContext(QStringLiteral("Document"));
    }
    // The commands follow the contexts even when the set of active contexts
    // did not change, as for a window built after another one.
    ActionManager::GetInstance().UpdateActions();
    if (m_repeatAction) {
        // Sets the last action again after the commands were updated, so the repeat command is
        // refreshed for the new document state.
        SetLastAction(m_lastActionId);
    }
}

bool MainWindow::CloseDocument()
{
    SetDocument(nullptr);
    return true;
}

void MainWindow::SaveSettings()
{
    SaveApplicationSettings(GetApplicationSettings());
}

void MainWindow::Open(const QString& fileName)
{
    HL_LOG(info) << "MainWindow: Open " << fileName.toStdString() << " is not available yet";
    SetDocument(nullptr);
}

// A false from CloseDocument keeps the window open and skips everything below. Otherwise the
// settings are already saved when the exit notice is sent.
void MainWindow::closeEvent(QCloseEvent* event)
{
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
    event->acceptProposedAction();
}

// Considers just the first URL of the drop and passes it to Open if it is a local file; a drop
// without URLs is ignored.
void MainWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty()) {
        return;
    }
    const QUrl url = data->urls().constFirst();
    if (url.isLocalFile()) {
        Open(url.toLocalFile());
    }
}

void MainWindow::MigrateSettings()
{
    QSettings current;
    QSettings former(QSettings::NativeFormat, QSettings::UserScope, kFormerOrganizationName, kFormerApplicationName);
    // The "geometry" key serves as the sign that the former store holds settings; without it
    // nothing is copied. Copied values replace current ones of the same key.
    if (former.value(QStringLiteral("geometry")).isValid()) {
        HL_LOG(info) << "MainWindow: MigrateSettings";
        for (const QString& key : former.allKeys()) {
            current.setValue(key, former.value(key));
        }
    }
    // Runs whether or not anything was copied, so that old values do not overwrite newer ones at
    // the next start.
    former.clear();
}

void MainWindow::LoadTranslation(const QString& language)
{
    // The texts in the source are English already, so this language needs no translator.
    if (language == QLatin1String("en")) {
        return;
    }
    if (!m_translator) {
        // Created once and reused by later calls, as load replaces the previous contents. The
        // window owns it.
        m_translator = new QTranslator(this);
    }
    if (!m_translator->load(GetDataPath(language + QStringLiteral("/gui.qm")))) {
        HL_LOG(warning) << "MainWindow: Unable to load translation file " << language.toStdString();
        QMessageBox::critical(this, QString(), tr("Unable to load translation file"), QMessageBox::Ok);
    }
    QCoreApplication::installTranslator(m_translator);
}

} // namespace hl::gui
