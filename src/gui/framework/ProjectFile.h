#pragma once

// The project file container: how a file on disk becomes a filled state
// manager and how a stored state becomes a file again. The archive itself
// belongs to the object-state framework; this only chooses the stream.

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

namespace hl::serialization {
class Snapshot;
class StateManager;
} // namespace hl::serialization

namespace hl::gui {

enum class ProjectFileKind {
    Unknown,
    // The archive of the product this program replaces.
    Haulora,
    Gzip,
    Zlib,
    PlainXml,
};

// The kind of a file from its first bytes (32 are enough; fewer are judged
// by what they hold).
ProjectFileKind DetectProjectFileKind(const QByteArray& head);

// Reads a project file into a new state manager whose objects passed their
// checks. Sets *readOnly (when given) to true when the file must not be
// written back. Failures are hl::gui::Exception, or the archive's own
// exception for a damaged file; nothing is left behind.
std::unique_ptr<serialization::StateManager> ReadProjectFile(const QString& fileName, bool* readOnly);

// Lets a running write be called off before it replaces its target: the
// target is replaced only while the write holds the lock and nobody has
// cancelled, so whoever cancels and then removes the target can be sure that
// the write does not bring it back.
class WriteCancellation {
public:
    void Cancel()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
    }
    std::mutex& GetMutex() { return m_mutex; }
    bool IsCancelled() const { return m_cancelled; }

private:
    std::mutex m_mutex;
    bool m_cancelled = false;
};

// Writes the snapshot as the file's archive, gzip-compressed unless the name
// ends in ".xml", and replaces the file atomically: the data reach the disk
// before the new file takes the name, and a failure anywhere keeps the old
// file. Missing folders are made. Failures are hl::gui::Exception. A
// cancelled write ends quietly without touching the target.
void WriteProjectFile(std::shared_ptr<const serialization::Snapshot> snapshot, const QString& fileName,
    const std::shared_ptr<WriteCancellation>& cancellation = {});

} // namespace hl::gui
