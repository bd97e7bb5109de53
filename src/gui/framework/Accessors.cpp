/*
 * Gives the GUI code one place to reach the main window, the shell and the current document, and
 * what hangs on them. SetMainWindow and SetCurrentDocument fill three global pointers; project,
 * settings and connection are looked up anew from the document on each call, so a result should
 * not be kept across a change of document. Without a document these lookups return null, while
 * GetDefaultFilter and StartTransaction assert instead. The rest builds data paths, names months
 * and days in the user's language, and tells which classes can be created.
 */
#include "gui/framework/Accessors.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Document.h"
#include "gui/framework/Shell.h"
#include "gui/framework/Transaction.h"

#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "presentation/Filter.h"
#include "presentation/LocationLayout.h"
#include "presentation/MassCurve.h"
#include "presentation/Settings.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace hl::gui {

namespace {

// Atomic so that other threads can read the pointers; this does not protect the objects behind
// them. Nothing here owns or deletes those objects, so whoever sets a pointer has to reset it
// before its object goes.
std::atomic<MainWindow*> g_mainWindow {nullptr};
std::atomic<Shell*> g_shell {nullptr};
std::atomic<Document*> g_currentDocument {nullptr};

// Sunday is the locale's day 7.
int ToLocaleDay(std::uint8_t day)
{
    return day == 0 ? 7 : day;
}

} // namespace

MainWindow* GetMainWindow()
{
    return g_mainWindow.load();
}

Shell* GetShell()
{
    return g_shell.load();
}

// Null until a shell is set.
QWidget* GetMainWidget()
{
    Shell* shell = GetShell();
    return shell ? shell->GetWindow() : nullptr;
}

void SetMainWindow(MainWindow* window, Shell* shell)
{
    g_mainWindow.store(window);
    g_shell.store(shell);
}

Document* GetDocument()
{
    return g_currentDocument.load();
}

void SetCurrentDocument(Document* document)
{
    g_currentDocument.store(document);
}

// Null without a document, so code that dereferences the result directly, as the baseline dialog
// does, may only run with an open project.
domain::Project* GetProject()
{
    const Document* document = GetDocument();
    return document ? document->GetProject() : nullptr;
}

presentation::Settings* GetSettings()
{
    // A null project needs no check here, as the overload returns null for it.
    return GetSettings(GetProject());
}

presentation::Settings* GetSettings(const domain::Project* project)
{
    if (!project) {
        return nullptr;
    }
    // The settings are an ordinary direct child of the project, found by type; the first one wins,
    // and deeper levels are not searched.
    for (domain::Object* child : project->children()) {
        if (auto* settings = dynamic_cast<presentation::Settings*>(child)) {
            return settings;
        }
    }
    return nullptr;
}

presentation::Filter* GetDefaultFilter()
{
    presentation::Settings* settings = GetSettings();
    HL_ASSERT(settings);
    return settings->defaultFilter();
}

importexport::VeyraConnection* GetVeyraConnection()
{
    const Document* document = GetDocument();
    return document ? document->GetVeyraConnection() : nullptr;
}

QString GetWorkingDirectory()
{
    const Shell* shell = GetShell();
    return shell ? shell->GetWorkingDirectory() : QString();
}

// Also false while no application object exists, for example before main has created it.
bool IsGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->thread() == QThread::currentThread();
}

// Compares with the thread the object lives in, which moveToThread can change.
bool IsObjectThread(const QObject& object)
{
    return object.thread() == QThread::currentThread();
}

// The caller owns the transaction and must have a project open.
std::unique_ptr<Transaction> StartTransaction(TransactionFlags flags)
{
    domain::Project* project = GetProject();
    HL_ASSERT(GetProject());
    return std::make_unique<Transaction>(project->GetStateManager().GetTransactionManager(), flags);
}

QString GetDataPath(const QString& relativePath)
{
    // Converted to forward slashes because MakeDataPath looks for "/bin".
    return MakeDataPath(QDir::fromNativeSeparators(QCoreApplication::applicationDirPath()), relativePath);
}

// Takes the program folder as an argument and touches no disk. "/opt/app/bin" with "en" gives
// "/opt/app/share/en", the 4 being the length of "/bin"; "C:/app" gives "C:/app/data/en". The
// folder must come without a trailing slash, or "/bin" is not recognised.
QString MakeDataPath(const QString& programFolder, const QString& relativePath)
{
    const QString dataFolder = programFolder.endsWith(QLatin1String("/bin"))
        ? programFolder.left(programFolder.size() - 4) + QStringLiteral("/share/")
        : programFolder + QStringLiteral("/data/");
    return dataFolder + relativePath;
}

// With fallBack set, a language whose folder or file is missing is replaced by English: for "de"
// without the asked file the path leads to "en". An empty file name checks the folder alone and
// returns it with a trailing slash. The English path is not checked, nor is any path when fallBack
// is false, so the result may not exist.
QString GetLocalizedDataPath(const QString& fileName, bool fallBack)
{
    QString language = GetApplicationSettings().language;
    if (language != QLatin1String("en") && fallBack) {
        const QFileInfo folder(GetDataPath(language));
        if (!folder.isDir() || (!fileName.isEmpty() && !QFileInfo::exists(folder.filePath() + '/' + fileName))) {
            language = QStringLiteral("en");
        }
    }
    return GetDataPath(language) + '/' + fileName;
}

// Months run from 1 to 12; for other values Qt returns an empty string. The standalone form is the
// one for a name without a day beside it, which differs in some languages.
QString GetMonthName(std::uint8_t month)
{
    return QLocale().standaloneMonthName(month, QLocale::LongFormat);
}

QString GetShortMonthName(std::uint8_t month)
{
    return QLocale().standaloneMonthName(month, QLocale::ShortFormat);
}

QString GetNarrowMonthName(std::uint8_t month)
{
    return QLocale().standaloneMonthName(month, QLocale::NarrowFormat);
}

// Days run from 0 for Sunday to 6 for Saturday, while Qt counts from 1 for Monday to 7 for Sunday:
// 3 stays Wednesday, and 0 is passed on as 7.
QString GetWeekDayName(std::uint8_t day)
{
    return QLocale().standaloneDayName(ToLocaleDay(day), QLocale::LongFormat);
}

QString GetShortWeekDayName(std::uint8_t day)
{
    return QLocale().standaloneDayName(ToLocaleDay(day), QLocale::ShortFormat);
}

QString GetNarrowWeekDayName(std::uint8_t day)
{
    return QLocale().standaloneDayName(ToLocaleDay(day), QLocale::NarrowFormat);
}

bool CanCreateObjectFromClassId(const boost::uuids::uuid& classId)
{
    // Built once, on the first call. The list is the whole rule: a class that is not in it, such
    // as the project itself, is answered with false, so a new creatable class has to be added
    // here.
    static const boost::uuids::uuid creatable[] = {
        domain::Resource::ClassId(),
        domain::Calendar::ClassId(),
        domain::Material::ClassId(),
        domain::Location::ClassId(),
        domain::Task::ClassId(),
        domain::Intersection::ClassId(),
        presentation::LocationLayout::ClassId(),
        presentation::Filter::ClassId(),
        domain::HaulResource::ClassId(),
        presentation::WmsMap::ClassId(),
        presentation::TileMap::ClassId(),
        domain::UsageBreak::ClassId(),
        presentation::MassCurve::ClassId(),
        domain::Baseline::ClassId(),
    };
    return std::find(std::begin(creatable), std::end(creatable), classId) != std::end(creatable);
}

} // namespace hl::gui
