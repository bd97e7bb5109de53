#pragma once

#include "serialization/DiffStats.h"
#include "signals/Observer.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

class QLockFile;
class QTimer;
template <class T>
class QFutureWatcher;

namespace hl::domain {
class Project;
}
namespace hl::importexport {
class VeyraConnection;
class VeyraConnectionMock;
} // namespace hl::importexport
namespace hl::presentation {
class Settings;
}
namespace hl::serialization {
class HistoryManager;
class Snapshot;
class StateManager;
class StateObject;
} // namespace hl::serialization

namespace hl::gui {

class StatusMessage;
class WriteCancellation;

// One open project: its objects with their history, the file it came from,
// the lock beside that file, the running background writes and the autosave
// timer. The main window holds at most one and replaces it as a whole.
class Document : public QObject, public signals::Observer {
    Q_OBJECT

public:
    // An empty name makes a new project; otherwise the file is locked (unless
    // readOnly) and read. Every failure leaves the constructor as an
    // exception and nothing behind.
    Document(const QString& fileName, bool readOnly);
    ~Document() override;

    // Writes the project to the file, waits for the write and makes the file
    // the document's own; a failure keeps name, lock and modified flag.
    void Save(const QString& fileName);
    // Starts a background write of the current state and returns at once;
    // writes nothing while a transaction is open.
    void SaveImpl(const QString& fileName);

    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // The description of the history's current step.
    QString GetLastChangeDescription() const;

    const QString& GetFileName() const { return m_fileName; }
    bool IsReadOnly() const { return m_readOnly; }
    bool IsModified() const { return m_modified; }
    // Whether the document holds the lock of its file.
    bool IsLocked() const { return m_lock != nullptr; }
    domain::Project* GetProject() const { return m_project; }
    presentation::Settings* GetSettings() const { return m_settings; }
    serialization::StateManager& GetStateManager() const { return *m_stateManager; }
    // The background renderers of the project's images, tile maps and WMS maps.
    // A service that a library above keeps per document (the background
    // render managers): made on first use, gone with the document before its
    // project. The service is a QObject made without arguments.
    template <class Service>
    Service& GetService() const;
    // The project's cloud site connection: the simulated one while the
    // developer switch asks for it, the real one otherwise.
    importexport::VeyraConnection* GetVeyraConnection() const;
    // Replaces the real connection by a new one, which starts signed off,
    // or by the given one, made with this document's project.
    void ReplaceVeyraConnection();
    void ReplaceVeyraConnection(std::unique_ptr<importexport::VeyraConnection> connection);

    // A new, unnamed and read-only document made from a template file.
    static std::unique_ptr<Document> CreateFromTemplate(const QString& fileName);
    // A read-only, modified document restored from an autosave copy, named
    // after the project file the copy belongs to.
    static std::unique_ptr<Document> OpenAutoSave(const QString& autoSaveName);
    // The project file reader and writer.
    static std::unique_ptr<serialization::StateManager> Load(const QString& fileName, bool* readOnly);
    static void WriteFile(std::shared_ptr<const serialization::Snapshot> snapshot, const QString& fileName);
    // Name and start of a new project.
    static void InitializeProject(domain::Project& project);
    // Collapses the history into the single step "New project".
    static void ResetHistory(serialization::HistoryManager& history);

    static QString GetAutoSaveFolder();
    QString MakeAutoSaveName() const;
    static QString DecodeAutoSaveName(const QString& autoSaveName);

    // Waits for every background write the document started.
    void WaitForBackgroundWrites();
    // Writes an autosave copy of a modified document now and keeps it when
    // the document goes, for the recovery at the next start.
    void KeepAutoSaveOnClose();

Q_SIGNALS:
    // After every finished outermost transaction, undo and redo.
    void Modified();
    // The objects that one step of the history (every commit, also of a
    // nested transaction, an undo or a redo) created, destroyed and changed;
    // before the Modified that follows. Views rebuild only what these touched.
    void ObjectsChanged(const hl::serialization::DiffStats& stats);

public Q_SLOTS:
    void AutoSave();
    void OnHistoryChanged();

private:
    struct AutoSaveWrite {
        QString fileName;
        std::shared_ptr<WriteCancellation> cancellation;
        QFuture<void> future;
    };

    void CreateProject();
    void FinishConstruction();
    void InitializeNewObject(serialization::StateObject* object);
    // Starts the background write; autosave copies pass their cancellation.
    // With refuseOwnFile a read-only document may not write its own file.
    // With checkAll every object's invariants are checked first, otherwise
    // only those of the objects changed since the last check.
    QFuture<void> StartWrite(const QString& fileName, const std::shared_ptr<WriteCancellation>& cancellation,
        bool refuseOwnFile, bool checkAll);
    // Notes the objects that a step of the history made or changed.
    void NoteChangedObjects(const serialization::DiffStats& stats);
    // Checks the noted objects, or all of them; a broken invariant throws
    // and keeps the notes.
    void CheckObjects(bool all);
    void DropSaveWatcher();
    // Removes an autosave copy after calling off the writes still running
    // to it, so that none of them brings it back. A copy this document
    // neither wrote nor guards by its lock is another instance's and stays.
    void RemoveAutoSave(const QString& autoSaveName);
    QObject* FindService(const std::type_info& type) const;
    void AddService(const std::type_info& type, std::unique_ptr<QObject> service) const;

    std::unique_ptr<serialization::StateManager> m_stateManager;
    domain::Project* m_project = nullptr;
    presentation::Settings* m_settings = nullptr;
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    QFuture<void> m_saveFuture;
    std::unique_ptr<QFutureWatcher<void>> m_saveWatcher;
    // "Saving..." on the status bar while the watched write runs.
    std::unique_ptr<StatusMessage> m_saveMessage;
    // Whether the current watcher's job still owes its end to the
    // background progress listener.
    bool m_saveWatcherOpen = false;
    QTimer* m_autoSaveTimer = nullptr;
    bool m_readOnly = false;
    bool m_modified = false;
    std::vector<AutoSaveWrite> m_autoSaveWrites;
    // The copies this document has written, whatever its lock.
    QSet<QString> m_writtenAutoSaves;
    bool m_keepAutoSave = false;
    // The autosave copy the document was recovered from, until it is saved.
    QString m_recoveredAutoSave;
    // The objects made or changed since their invariants were last checked;
    // the objects of a loaded file were checked by the reader.
    serialization::DiffStats::IdSet m_uncheckedIds;
    // Set once so many ids wait that the check walks every object anyway:
    // a step that changes every object does not file each id again.
    bool m_checkAllObjects = false;
    // In the order they were made; dropped last first.
    mutable std::vector<std::pair<const std::type_info*, std::unique_ptr<QObject>>> m_services;
    // Both observe the project's history and go before it.
    std::unique_ptr<importexport::VeyraConnection> m_veyraConnection;
    std::unique_ptr<importexport::VeyraConnectionMock> m_veyraConnectionMock;
};

template <class Service>
Service& Document::GetService() const
{
    if (QObject* found = FindService(typeid(Service))) {
        return static_cast<Service&>(*found);
    }
    auto made = std::make_unique<Service>();
    Service& service = *made;
    AddService(typeid(Service), std::move(made));
    return service;
}

} // namespace hl::gui
