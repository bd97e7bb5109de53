/*
 * Opens, creates, edits, saves and recovers one project. The constructor loads the state or
 * creates it, then squashes its history to one step and only then connects the signals, so that
 * building the project does not count as an edit. From there every finished change runs through
 * Modified to OnHistoryChanged, which sets the modified flag and arms the autosave timer. Save,
 * SaveImpl and AutoSave meet in StartWrite, which checks the objects, takes a shared snapshot and
 * writes it on a pool thread. The file name, the lock and the read-only flag belong together: they
 * decide which file may be written and which autosave copy may be deleted.
 */
#include "gui/framework/Document.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/AutoSaveName.h"
#include "gui/framework/BackgroundProgress.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DeveloperSwitches.h"
#include "gui/framework/Exception.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/ProjectFile.h"
#include "gui/framework/ProjectLock.h"
#include "gui/framework/StateManagerLookup.h"
#include "gui/framework/StatusMessage.h"

#include "domain/Calendar.h"
#include "domain/HaulResource.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "geometry/CoordinateSystemManager.h"
#include "importexport/VeyraConnection.h"
#include "importexport/VeyraConnectionMock.h"
#include "presentation/MassCurve.h"
#include "presentation/PrintSettings.h"
#include "presentation/Settings.h"
#include "presentation/TileMap.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/TransactionManager.h"
#include "serialization/TransactionRuleSuspension.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QLockFile>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

namespace hl::gui {

namespace {

// The label of an object whose name is automatic: its class and its number.
std::string MakeDocumentAutoname(domain::Object& object)
{
    // A name template may itself ask for a name ("[name]", "[source]" of a
    // haul from an automatically named task): an object asked again while its
    // own name is being made gets its class and number, so no template loops.
    thread_local std::vector<const domain::Object*> naming;
    if (std::find(naming.begin(), naming.end(), &object) != naming.end()) {
        // With id 12 and the table name "Task" this gives "Task 12".
        return (ClassIdTranslator::GetTable().GetName(object.GetClassId(), false) + QLatin1Char(' ')
                + QString::number(object.id()))
            .toStdString();
    }
    naming.push_back(&object);
    // Takes the object off the list on return and also when the label throws. An entry left behind
    // would give that object its short name on this thread from then on.
    const struct Pop {
        std::vector<const domain::Object*>& list;
        ~Pop() { list.pop_back(); }
    } pop {naming};
    return GetObjectLabel(object, GetDefaultNameTemplate(object)).toStdString();
}

// Compares exact class ids, so a class with an id of its own has to be listed here to get a random
// colour from InitializeNewObject.
bool HasRandomColor(const boost::uuids::uuid& classId)
{
    return classId == domain::Location::ClassId() || classId == domain::Material::ClassId()
        || classId == domain::Resource::ClassId() || classId == domain::HaulResource::ClassId()
        || classId == domain::Task::ClassId() || classId == presentation::MassCurve::ClassId();
}

void SetPageSizeFromLocale(presentation::Settings& settings)
{
    presentation::PrintSettings* print = settings.printSettings();
    if (!print) {
        return;
    }
    // Asks the default locale. Any measurement system other than the metric one takes the second
    // value of each pair, 612 by 792.
    const bool metric = QLocale().measurementSystem() == QLocale::MetricSystem;
    print->SetProperty("layoutPageSizeWidth", metric ? 595 : 612);
    print->SetProperty("layoutPageSizeHeight", metric ? 842 : 792);
}

// Without a listener the notice is dropped. With one, each start must be followed by exactly one
// finish; m_saveWatcherOpen keeps that count right.
void NotifyWriteStarted()
{
    if (BackgroundProgressListener* listener = GetBackgroundProgressListener()) {
        listener->NotifyBackgroundProgressStarted();
    }
}

void NotifyWriteFinished()
{
    if (BackgroundProgressListener* listener = GetBackgroundProgressListener()) {
        listener->NotifyBackgroundProgressFinished();
    }
}

} // namespace

// The lock is taken before the file is read, so that the content cannot be loaded first and
// claimed by another instance afterwards. If a later step throws, the members built so far, the
// lock among them, are destroyed by the language; the destructor body does not run.
Document::Document(const QString& fileName, bool readOnly)
    // Opened by a relative name, a document is named by its full path: its
    // autosave copy, lock and Save As then find its folder from anywhere.
    : m_fileName(fileName.isEmpty() ? fileName : QFileInfo(fileName).absoluteFilePath())
    , m_readOnly(readOnly)
{
    if (fileName.isEmpty()) {
        HL_LOG(info) << "Document: Create";
        CreateProject();
    } else {
        HL_LOG(info) << "Document: Open " << m_fileName.toStdString();
        if (!readOnly) {
            m_lock = TryLock(m_fileName);
            // A file whose lock cannot be had still opens, but read-only.
            m_readOnly = m_lock == nullptr;
        }
        // The reader gets the flag only while the document is still writable; for a read-only one
        // it gets null and cannot change the flag.
        m_stateManager = Load(m_fileName, m_readOnly ? nullptr : &m_readOnly);
        // Either search may come back null: FinishConstruction refuses a file without a project,
        // but creates missing settings.
        m_project = FindFirstObject<domain::Project>(*m_stateManager);
        m_settings = FindFirstObject<presentation::Settings>(*m_stateManager);
    }
    FinishConstruction();
}

// Leaves m_settings null on purpose of the common path: FinishConstruction then adds the settings
// just as for a file that has none.
void Document::CreateProject()
{
    m_stateManager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), true);
    serialization::Transaction transaction(m_stateManager->GetTransactionManager());
    m_project = serialization::Create<domain::Project>(*m_stateManager);
    InitializeProject(*m_project);
    const QLocale locale;
    m_project->SetProperty("firstDayOfWeek", ToWeekDay(locale.firstDayOfWeek()));
    m_project->SetProperty("minimalDaysInFirstWeek", locale.country() == QLocale::UnitedStates ? 0 : 4);
    transaction.Commit(tr("New project").toStdString());
}

// The order matters. Settings are created before the created signal is connected, so
// InitializeNewObject does not see them, and the history is reset before its signal is connected,
// so neither step is noted as a change or arms the autosave.
void Document::FinishConstruction()
{
    if (!m_project) {
        throw Exception(tr("No Project object in file"));
    }
    serialization::TransactionManager& transactions = m_stateManager->GetTransactionManager();
    if (!m_settings) {
        serialization::Transaction transaction(transactions);
        m_settings = serialization::Create<presentation::Settings>(static_cast<domain::Object*>(m_project));
        SetPageSizeFromLocale(*m_settings);
        transaction.Commit(tr("New project").toStdString());
    }
    m_project->SetAutonameFunction(MakeDocumentAutoname);
    m_stateManager->SetTransactionRequired(true);
    // Folds the creation of project and settings into the single first step, so that the user
    // cannot undo them.
    ResetHistory(m_stateManager->GetHistoryManager());
    m_stateManager->GetObjectManager().GetCreatedSignal().Connect(
        *this, [this](serialization::StateObject* object) { InitializeNewObject(object); });
    transactions.GetChangedSignal().Connect(*this, [this](const serialization::DiffStats&) { Q_EMIT Modified(); });
    // The ids are noted before ObjectsChanged goes out, so a slot that starts a write already has
    // this step's objects checked.
    m_stateManager->GetHistoryManager().GetChangedSignal().Connect(*this, [this](const serialization::DiffStats& stats) {
        NoteChangedObjects(stats);
        Q_EMIT ObjectsChanged(stats);
    });
    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setSingleShot(true);
    m_autoSaveTimer->setTimerType(Qt::PreciseTimer);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &Document::AutoSave);
    // Connected during construction, ahead of any outside slot. Qt calls direct connections in the
    // order they were made, so other listeners to Modified find IsModified already up to date.
    connect(this, &Document::Modified, this, &Document::OnHistoryChanged);
    m_veyraConnection = std::make_unique<importexport::VeyraConnection>(*m_project);
    m_veyraConnectionMock = std::make_unique<importexport::VeyraConnectionMock>(*m_project);
}

// Compares the type_info objects by value, since one type may have several type_info addresses
// across shared libraries. Null tells GetService to make the service.
QObject* Document::FindService(const std::type_info& type) const
{
    for (const auto& [serviceType, service] : m_services) {
        if (*serviceType == type) {
            return service.get();
        }
    }
    return nullptr;
}

// Does not look for duplicates; GetService has searched first. Const because services are made on
// first use through a const document, which is why m_services is mutable.
void Document::AddService(const std::type_info& type, std::unique_ptr<QObject> service) const
{
    m_services.emplace_back(&type, std::move(service));
}

// Tears down in order of dependence. Signals are cut first, so nothing calls into a half-destroyed
// document. The autosave copy is handled while m_lock is still held, because RemoveAutoSave asks
// for it. Services and connections go before the state manager that owns the project they use.
Document::~Document()
{
    HL_LOG(info) << "Document: Destroy";
    DisconnectAll();
    if (m_keepAutoSave) {
        WaitForBackgroundWrites();
    } else {
        RemoveAutoSave(MakeAutoSaveName());
    }
    DropSaveWatcher();
    m_saveFuture = QFuture<void>();
    // Popping one by one guarantees that the last service made goes first; clearing the vector
    // promises no order.
    while (!m_services.empty()) {
        m_services.pop_back();
    }
    m_veyraConnectionMock.reset();
    m_veyraConnection.reset();
    m_lock.reset();
    m_stateManager.reset();
}

// The switch is read on each call, so the result may change between calls. A pointer kept by a
// caller also ends when ReplaceVeyraConnection destroys the real connection.
importexport::VeyraConnection* Document::GetVeyraConnection() const
{
    if (IsCartivoMockEnabled()) {
        return m_veyraConnectionMock.get();
    }
    return m_veyraConnection.get();
}

void Document::ReplaceVeyraConnection()
{
    // The old connection leaves the history's signal before the new one joins.
    m_veyraConnection.reset();
    ReplaceVeyraConnection(std::make_unique<importexport::VeyraConnection>(*m_project));
}

// Replaces only the real connection. While the developer switch is on, GetVeyraConnection goes on
// returning the simulated one.
void Document::ReplaceVeyraConnection(std::unique_ptr<importexport::VeyraConnection> connection)
{
    HL_ASSERT(connection);
    HL_LOG(info) << "Document: Replace cloud connection";
    m_veyraConnection = std::move(connection);
}

// Runs for each object reported by the created signal and fills in defaults. Objects outside the
// domain classes and invisible ones are left as they are.
void Document::InitializeNewObject(serialization::StateObject* stateObject)
{
    auto* object = dynamic_cast<domain::Object*>(stateObject);
    if (!object || object->IsInvisible()) {
        return;
    }
    // A colour that is already set stays.
    if (HasRandomColor(object->GetClassId()) && !object->GetProperty("color")) {
        object->SetProperty("color", ToColor(MakeRandomColor(0.0, 0.9)));
    }
    if (auto* calendar = dynamic_cast<domain::Calendar*>(object)) {
        if (!calendar->GetGenerators().empty()) {
            calendar->GetGenerators().front()->SetName(tr("(Default)").toStdString());
        }
    }
    if (auto* tileMap = dynamic_cast<presentation::TileMap*>(object)) {
        const std::string& system = m_project->coordinateSystem();
        if (!system.empty()) {
            const geometry::Rectangle bounds = geometry::CoordinateSystemManager::GetInstance().GetBounds(system);
            // An unknown system has no area: the map keeps its world bounds.
            if (bounds.GetMax().x > bounds.GetMin().x && bounds.GetMax().y > bounds.GetMin().y) {
                // The x axis is longitude and y is latitude: bounds from (5, 47) to (15, 55) give
                // west 5, south 47, east 15 and north 55.
                tileMap->SetProperty("westBoundLongitude", bounds.GetMin().x);
                tileMap->SetProperty("southBoundLatitude", bounds.GetMin().y);
                tileMap->SetProperty("eastBoundLongitude", bounds.GetMax().x);
                tileMap->SetProperty("northBoundLatitude", bounds.GetMax().y);
            }
        }
    }
}

// Changes the project without opening a transaction, so the caller provides the setting:
// CreateProject calls it inside a transaction, CreateFromTemplate under a rule suspension.
void Document::InitializeProject(domain::Project& project)
{
    project.SetName(tr("Unnamed project").toStdString());
    project.SetProperty("startTime", date::Date::Now());
}

void Document::ResetHistory(serialization::HistoryManager& history)
{
    // First merges all steps into one, then amends that step to give it the name. Nothing has
    // changed in between, so the amending commit must be allowed to be empty.
    history.Squash(history.GetInitial(), history.GetHead());
    history.Commit(tr("New project").toStdString(),
        serialization::CommitFlags(serialization::CommitFlag::AllowEmpty) | serialization::CommitFlag::Amend);
}

// Opening read-only takes no lock on the template, and clearing the name detaches the document
// from it, so a save has to name another file. The constructor has already reset the history; it
// is reset again because the new ids and the new name came after that.
std::unique_ptr<Document> Document::CreateFromTemplate(const QString& fileName)
{
    auto document = std::make_unique<Document>(fileName, true);
    document->m_fileName.clear();
    serialization::StateManager& manager = *document->m_stateManager;
    {
        serialization::TransactionRuleSuspension suspension(manager.GetTransactionManager());
        manager.GetObjectManager().RenewObjectIds();
        InitializeProject(*document->m_project);
    }
    ResetHistory(manager.GetHistoryManager());
    return document;
}

std::unique_ptr<serialization::StateManager> Document::Load(const QString& fileName, bool* readOnly)
{
    return ReadProjectFile(fileName, readOnly);
}

void Document::WriteFile(std::shared_ptr<const serialization::Snapshot> snapshot, const QString& fileName)
{
    WriteProjectFile(std::move(snapshot), fileName);
}

void Document::Save(const QString& fileName)
{
    HL_ASSERT(!fileName.isEmpty());
    // StartWrite would return a finished, empty future here, and the code below would take that
    // for a successful save. So this case must throw first.
    if (m_stateManager->GetTransactionManager().GetDepth() > 0) {
        throw Exception(tr("The project cannot be saved while a change is being made"));
    }
    const bool ownFile = fileName == m_fileName;
    // The lock file goes into the project's folder, which may be new.
    QDir(QFileInfo(fileName).absolutePath()).mkpath(QStringLiteral("."));
    // A document that holds no lock for the target takes one, also for its
    // own file (a restored copy saved back to its project).
    std::unique_ptr<QLockFile> newLock;
    if (!ownFile || !m_lock) {
        newLock = TryLock(fileName);
    }
    // A read-only document may still write its own file if the lock could be taken just now, as
    // for a recovered copy whose project is free. This test decides that, which is why StartWrite
    // is called without refuseOwnFile.
    if (ownFile && m_readOnly && !newLock) {
        throw Exception(tr("File is read-only"));
    }
    StartWrite(fileName, nullptr, false, true);
    // Rethrows an exception from the pool thread, so everything below runs only after a successful
    // write.
    m_saveFuture.waitForFinished();

    // Removes the copy under the old name. This must come before m_fileName and m_lock change: the
    // copy's name is made from the one, and the right to delete it may rest on the other.
    RemoveAutoSave(MakeAutoSaveName());
    m_fileName = fileName;
    // Three outcomes: a new lock replaces the old one and makes the document writable; another
    // file without a lock leaves it read-only; its own file under a lock already held changes
    // nothing.
    if (newLock) {
        m_lock = std::move(newLock);
        m_readOnly = false;
    } else if (!ownFile) {
        // The new file could not be locked: the old file's lock does not
        // cover it, and nothing guards the new one.
        m_lock.reset();
        m_readOnly = true;
    }
    RemoveAutoSave(MakeAutoSaveName());
    // The copy this document was recovered from is saved now, under whatever
    // name: it is not offered again.
    if (!m_recoveredAutoSave.isEmpty()) {
        RemoveAutoSaveFile(m_recoveredAutoSave);
        m_recoveredAutoSave.clear();
    }
    m_modified = false;
}

// Leaves the file name, the lock and the modified flag alone. Refusals and broken invariants throw
// here, but a failure of the write itself stays in m_saveFuture.
void Document::SaveImpl(const QString& fileName)
{
    StartWrite(fileName, nullptr, true, true);
}

QFuture<void> Document::StartWrite(const QString& fileName, const std::shared_ptr<WriteCancellation>& cancellation,
    bool refuseOwnFile, bool checkAll)
{
    HL_LOG(info) << "Document: Save " << fileName.toStdString();
    HL_ASSERT(!fileName.isEmpty());
    if (m_stateManager->GetTransactionManager().GetDepth() > 0) {
        // A default-made future counts as finished, so waiting on it returns at once.
        return {};
    }
    if (refuseOwnFile && fileName == m_fileName && m_readOnly) {
        throw Exception(tr("File is read-only"));
    }
    // Comes before the snapshot and the thread start: a broken invariant throws while no write has
    // begun and the earlier watcher is still in place.
    CheckObjects(checkAll);
    // The write reads the stored state itself; the history leaves it alone
    // while the write holds it and goes on with a copy when it must change.
    std::shared_ptr<const serialization::Snapshot> snapshot = m_stateManager->GetHistoryManager().ShareFullSnapshot();
    // The job captures the snapshot and not the document, so it does not depend on the document's
    // members while it runs. Standard exceptions are turned into Exception with their text, so
    // that whoever waits on the future can catch one type.
    m_saveFuture = QtConcurrent::run(QThreadPool::globalInstance(), [snapshot, fileName, cancellation]() mutable {
        try {
            WriteProjectFile(std::move(snapshot), fileName, cancellation);
        } catch (const Exception&) {
            throw;
        } catch (const std::exception& e) {
            throw Exception(QString::fromUtf8(e.what()));
        }
    });
    // Only the newest write is watched. If write B starts while A runs, the listener hears start
    // A, finish A, start B, finish B, although A may still be writing.
    DropSaveWatcher();
    m_saveWatcher = std::make_unique<QFutureWatcher<void>>();
    m_saveWatcherOpen = true;
    m_saveMessage = std::make_unique<StatusMessage>(tr("Saving..."));
    NotifyWriteStarted();
    // Connected before setFuture, so that a write which ends very quickly is not missed. The
    // signal arrives through the event loop, so while Save blocks the message stays up.
    connect(m_saveWatcher.get(), &QFutureWatcher<void>::finished, this, [this] {
        m_saveMessage.reset();
        if (m_saveWatcherOpen) {
            m_saveWatcherOpen = false;
            NotifyWriteFinished();
        }
    });
    m_saveWatcher->setFuture(m_saveFuture);
    return m_saveFuture;
}

// Switches to a full check once more than a quarter of the objects would wait. With 1000 objects
// and 200 ids noted, a step of 50 still fits, as 250 * 4 is not above 1000; a step of 60 gives
// 1040 and sets the flag. An object already noted is counted twice in this estimate.
void Document::NoteChangedObjects(const serialization::DiffStats& stats)
{
    if (m_checkAllObjects) {
        return;
    }
    const std::size_t objectCount = m_stateManager->GetObjectManager().GetObjects().size();
    if ((m_uncheckedIds.size() + stats.created.size() + stats.changed.size()) * 4 > objectCount) {
        m_checkAllObjects = true;
        m_uncheckedIds.clear();
        return;
    }
    m_uncheckedIds.insert(stats.created.begin(), stats.created.end());
    m_uncheckedIds.insert(stats.changed.begin(), stats.changed.end());
    // A destroyed object has nothing left to check.
    for (const auto& id : stats.destroyed) {
        m_uncheckedIds.erase(id);
    }
}

void Document::CheckObjects(bool all)
{
    // The share is tested again because the project may have shrunk since the ids were noted: 200
    // ids fit 1000 objects, but after 300 others are destroyed 800 exceeds 700 and all are walked.
    const serialization::ObjectManager& objects = m_stateManager->GetObjectManager();
    // Past a share of the objects a walk over all of them costs no more.
    if (all || m_checkAllObjects || m_uncheckedIds.size() * 4 > objects.GetObjects().size()) {
        objects.CheckObjects();
    } else {
        for (const auto& id : m_uncheckedIds) {
            if (const serialization::StateObject* object = objects.GetObject(id)) {
                object->CheckObject();
            }
        }
    }
    // Reached only when no check threw, so after a failure the next write checks the same objects
    // again.
    m_uncheckedIds.clear();
    m_checkAllObjects = false;
}

void Document::DropSaveWatcher()
{
    // Destroying the watcher means its finished signal will not come, so the finish it still owes
    // is reported here. The write itself is not stopped.
    if (m_saveWatcher && m_saveWatcherOpen) {
        NotifyWriteFinished();
    }
    m_saveWatcherOpen = false;
    m_saveWatcher.reset();
    m_saveMessage.reset();
}

void Document::KeepAutoSaveOnClose()
{
    if (m_modified) {
        AutoSave();
    }
    // Set even when nothing was modified or the autosave failed: the destructor then waits for
    // running writes and leaves an existing copy in place.
    m_keepAutoSave = true;
}

void Document::WaitForBackgroundWrites()
{
    m_saveFuture.waitForFinished();
    // The newest write may be an autosave and so be waited on twice; the second wait returns at
    // once.
    for (AutoSaveWrite& write : m_autoSaveWrites) {
        write.future.waitForFinished();
    }
}

// The suspension lets the history change objects outside a transaction. Its block ends before
// Modified is emitted, so the slots run under the normal rules again.
void Document::Undo()
{
    {
        serialization::TransactionRuleSuspension suspension(m_stateManager->GetTransactionManager());
        m_stateManager->GetHistoryManager().Undo();
    }
    Q_EMIT Modified();
}

void Document::Redo()
{
    {
        // Same order as in Undo: the rules are back in force before Modified goes out.
        serialization::TransactionRuleSuspension suspension(m_stateManager->GetTransactionManager());
        m_stateManager->GetHistoryManager().Redo();
    }
    Q_EMIT Modified();
}

bool Document::CanUndo() const
{
    return m_stateManager->GetHistoryManager().CanUndo();
}

bool Document::CanRedo() const
{
    return m_stateManager->GetHistoryManager().CanRedo();
}

QString Document::GetLastChangeDescription() const
{
    return QString::fromStdString(m_stateManager->GetHistoryManager().GetHead().GetName());
}

QString Document::GetAutoSaveFolder()
{
    // The qualifier is needed: without it the name would find this member and call itself without
    // end.
    return gui::GetAutoSaveFolder();
}

QString Document::MakeAutoSaveName() const
{
    return gui::MakeAutoSaveName(m_fileName);
}

QString Document::DecodeAutoSaveName(const QString& autoSaveName)
{
    return gui::DecodeAutoSaveName(autoSaveName);
}

// The copy is opened read-only under its own name, so no lock is taken on it or on the project.
// Only then does the document take the project's name, and a later Save to that name tries for the
// lock. The modified flag is set by hand, since loading leaves it false.
std::unique_ptr<Document> Document::OpenAutoSave(const QString& autoSaveName)
{
    auto document = std::make_unique<Document>(autoSaveName, true);
    document->m_fileName = DecodeAutoSaveName(autoSaveName);
    document->m_modified = true;
    document->m_recoveredAutoSave = QFileInfo(autoSaveName).absoluteFilePath();
    return document;
}

void Document::OnHistoryChanged()
{
    m_modified = CanUndo();
    const ApplicationSettings& settings = GetApplicationSettings();
    // A running timer is not restarted, so steady editing cannot put the autosave off. With a time
    // of 300, an edit at second 0 and another at second 200 lead to one save at second 300. A
    // negative time counts as 0 and fires on the next turn of the event loop.
    if (!m_autoSaveTimer->isActive() && settings.autoSave) {
        m_autoSaveTimer->start(std::max(0, settings.autoSaveTime) * 1000);
    }
}

void Document::AutoSave()
{
    // Read-only documents (templates, restored copies, files others hold)
    // are saved under their copy's own name like any other, so that their
    // changes survive a crash too.
    const QString autoSaveName = MakeAutoSaveName();
    // The note comes first, and without it no copy is started.
    if (!WriteAutoSaveNote(autoSaveName, m_fileName)) {
        HL_LOG(warning) << "Document: cannot write the autosave note of " << autoSaveName.toStdString();
        return;
    }
    // Forgets finished writes, so the list does not grow with each autosave.
    m_autoSaveWrites.erase(std::remove_if(m_autoSaveWrites.begin(), m_autoSaveWrites.end(),
                               [](const AutoSaveWrite& write) { return write.future.isFinished(); }),
        m_autoSaveWrites.end());
    auto cancellation = std::make_shared<WriteCancellation>();
    try {
        // The objects that no edit touched since their last check are left
        // alone: an autosave must not hold up the user on a large project.
        QFuture<void> future = StartWrite(autoSaveName, cancellation, false, false);
        m_autoSaveWrites.push_back({autoSaveName, cancellation, future});
        // Gives RemoveAutoSave the right to delete this copy even when the document holds no lock.
        m_writtenAutoSaves.insert(autoSaveName);
    } catch (const std::exception& e) {
        // A failed autosave is not the user's concern; the next one tries again.
        HL_LOG(warning) << "Document: autosave failed: " << e.what();
    }
}

void Document::RemoveAutoSave(const QString& autoSaveName)
{
    // A viewer that opened the project without its lock must not delete the
    // copy of the instance that holds it.
    if (!m_lock && !m_writtenAutoSaves.contains(autoSaveName)) {
        return;
    }
    // Several writes to one name may be running, because AutoSave does not wait for the one
    // before.
    std::vector<std::shared_ptr<WriteCancellation>> running;
    for (const AutoSaveWrite& write : m_autoSaveWrites) {
        if (write.fileName == autoSaveName) {
            running.push_back(write.cancellation);
        }
    }
    // Each write replaces the copy only while holding its own lock and
    // uncancelled: once all are cancelled, the removal is final.
    for (const auto& cancellation : running) {
        cancellation->Cancel();
    }
    RemoveAutoSaveFile(autoSaveName);
    m_autoSaveWrites.erase(std::remove_if(m_autoSaveWrites.begin(), m_autoSaveWrites.end(),
                               [&](const AutoSaveWrite& write) { return write.fileName == autoSaveName; }),
        m_autoSaveWrites.end());
}

} // namespace hl::gui
