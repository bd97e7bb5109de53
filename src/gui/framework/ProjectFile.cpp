#include "gui/framework/ProjectFile.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Device.h"
#include "gui/framework/Exception.h"
#include "gui/framework/ProgressDialog.h"

#include "domain/Exception.h"
#include "domain/Project.h"
#include "importexport/Exception.h"
#include "importexport/HauloraInputArchive.h"
#include "importexport/MsProjectXmlImporter.h"
#include "serialization/Exception.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"
#include "utils/Exception.h"
#include "utils/FreedMemory.h"
#include "utils/Logging.h"
#include "utils/ProgressScope.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filter/zlib.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include <cerrno>
#include <cstring>
#include <functional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace hl::gui {

namespace {

// Bytes that each link of a project file's stream buffers.
constexpr std::streamsize ProjectStreamBuffer = 1 << 16;

const char HauloraMagic[] = "KORVEX's ArchiveDriver File\x1a";

QString ProjectFileText(const char* text)
{
    return QCoreApplication::translate("hl::gui::Document", text);
}

void ThrowIfOpenCancelled(const std::atomic<bool>& cancelled)
{
    if (cancelled.load()) {
        HL_THROW(utils::UserCancelledException());
    }
}

// Reads the archive from the stream into a new state manager that checks
// what it made. A cancel stops the reading early and ends the job as the
// user-cancelled exception, whatever the cut-off stream made the reader say.
std::unique_ptr<serialization::StateManager> ReadProjectArchive(
    std::istream& stream, std::uint64_t expectedSize, const std::atomic<bool>& cancelled)
{
    try {
        utils::ProgressScope progress(2);
        std::unique_ptr<serialization::Snapshot> snapshot;
        {
            serialization::XmlInputArchive archive(stream);
            snapshot = archive.ReadSnapshot(expectedSize);
        }
        ThrowIfOpenCancelled(cancelled);
        progress.Advance(1);
        auto manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), snapshot.get(), true);
        snapshot.reset();
        utils::SettleFreedMemory();
        ThrowIfOpenCancelled(cancelled);
        return manager;
    } catch (const utils::UserCancelledException&) {
        throw;
    } catch (...) {
        ThrowIfOpenCancelled(cancelled);
        throw;
    }
}

// Runs a step of opening a project: on the worker thread of a progress
// dialog over the main window when called on the gui thread of a widget
// application, otherwise (a worker of its own, a program without widgets)
// right here. The job touches only what the caller handed to it; the
// caller waits for it and uses the results afterwards.
void RunOpenJob(const QString& label, const ProgressDialog::CancellableWork& work)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr && IsGuiThread()) {
        ProgressDialog dialog(label, GetMainWidget());
        dialog.Run(work);
        return;
    }
    std::atomic<bool> cancelled {false};
    work(cancelled);
}

// Runs an open and keeps the program's own failures; any other failure
// (decompression, parsing, another program's reader) becomes a gui
// exception with its own text.
std::unique_ptr<serialization::StateManager> ConvertOpenedProject(
    const std::function<std::unique_ptr<serialization::StateManager>()>& open)
{
    try {
        return open();
    } catch (const utils::UserCancelledException&) {
        throw;
    } catch (const serialization::Exception&) {
        throw;
    } catch (const domain::Exception&) {
        throw;
    } catch (const Exception&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(QString::fromUtf8(e.what()));
    }
}

// A project converted from another program's file on the worker of a
// progress dialog: a new state manager whose one step "Open document" holds
// what the conversion made, checked like a read project. A failure leaves
// nothing behind.
std::unique_ptr<serialization::StateManager> ConvertProjectFile(const QString& label, bool cancellable,
    const std::function<void(serialization::StateManager&, std::atomic<bool>&)>& convert)
{
    std::unique_ptr<serialization::StateManager> manager;
    RunOpenJob(label, [&](std::atomic<bool>& cancelled) {
        utils::ProgressScope progress(1);
        auto converted = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), true);
        {
            serialization::Transaction transaction(converted->GetTransactionManager());
            std::atomic<bool> never {false};
            convert(*converted, cancellable ? cancelled : never);
            ThrowIfOpenCancelled(cancelled);
            transaction.Commit(ProjectFileText("Open document").toStdString());
        }
        converted->GetObjectManager().CheckObjects();
        progress.Advance(1);
        manager = std::move(converted);
    });
    return manager;
}

std::unique_ptr<serialization::StateManager> ConvertHauloraFile(const QString& fileName)
{
    return ConvertProjectFile(ProjectFileText("Converting Haulora project..."), true,
        [&fileName](serialization::StateManager& manager, std::atomic<bool>& cancelled) {
            const std::string path = fileName.toUtf8().toStdString();
            importexport::HauloraInputArchive archive(path);
            try {
                archive.Import(manager, &cancelled);
            } catch (const importexport::Exception& e) {
                if (e.GetCode() == importexport::ExceptionCode::INVALID_FILE_VERSION) {
                    throw Exception(ProjectFileText(
                        "The file version is too old.\n\nPlease open and save it with the latest version of Haulora."));
                }
                throw;
            }
        });
}

std::unique_ptr<serialization::StateManager> ImportMsProjectFile(const QString& fileName)
{
    return ConvertProjectFile(ProjectFileText("Opening Microsoft Project project..."), false,
        [&fileName](serialization::StateManager& manager, std::atomic<bool>&) {
            domain::Project* project = serialization::Create<domain::Project>(manager);
            importexport::MsProjectXmlImporter({fileName.toUtf8().toStdString()}, *project).Import();
        });
}

// The uncompressed size that a gzip file's trailer gives (modulo 2^32).
std::uint64_t ReadGzipSize(QFile& file)
{
    std::uint64_t size = 0;
    if (file.size() >= 4 && file.seek(file.size() - 4)) {
        const QByteArray trailer = file.read(4);
        for (int i = trailer.size() - 1; i >= 0; --i) {
            size = (size << 8) | static_cast<unsigned char>(trailer[i]);
        }
    }
    file.seek(0);
    return size;
}

#ifdef Q_OS_UNIX
// Brings the folder's entries to the disk, so that a renamed file survives a
// power cut under its new name. Not every file system can; that is no reason
// to fail a save whose data are already safe.
void SyncFolder(const QString& folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        HL_LOG(warning) << "Document: cannot open folder " << folder.toStdString() << ": " << std::strerror(errno);
        return;
    }
    if (::fsync(descriptor) != 0 && errno != EINVAL) {
        HL_LOG(warning) << "Document: cannot sync folder " << folder.toStdString() << ": " << std::strerror(errno);
    }
    ::close(descriptor);
}
#endif

// Brings the written data of the file to the disk before it takes the name.
void SyncFileData(QSaveFile& file)
{
    if (!file.flush()) {
        throw Exception(file.errorString());
    }
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0) {
        throw Exception(QString::fromLocal8Bit(std::strerror(errno)));
    }
#endif
}

} // namespace

ProjectFileKind DetectProjectFileKind(const QByteArray& head)
{
    if (head.startsWith(QByteArray(HauloraMagic, sizeof(HauloraMagic) - 1))) {
        return ProjectFileKind::Haulora;
    }
    if (head.size() >= 2) {
        const auto first = static_cast<unsigned char>(head[0]);
        const auto second = static_cast<unsigned char>(head[1]);
        if (first == 0x1f && second == 0x8b) {
            return ProjectFileKind::Gzip;
        }
        if (first == 0x78 && (second == 0x01 || second == 0x9c || second == 0xda)) {
            return ProjectFileKind::Zlib;
        }
    }
    if (head.startsWith("<?xml ")) {
        return ProjectFileKind::PlainXml;
    }
    return ProjectFileKind::Unknown;
}

std::unique_ptr<serialization::StateManager> ReadProjectFile(const QString& fileName, bool* readOnly)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Exception(file.errorString());
    }
    if (readOnly && !QFileInfo(fileName).isWritable()) {
        *readOnly = true;
    }
    const QByteArray head = file.peek(32);
    namespace io = boost::iostreams;
    io::filtering_istream stream;
    std::uint64_t expectedSize = 0;
    switch (DetectProjectFileKind(head)) {
    case ProjectFileKind::Haulora:
        // Converted on every open: the file itself is never written back.
        if (readOnly) {
            *readOnly = true;
        }
        return ConvertOpenedProject([&] { return ConvertHauloraFile(fileName); });
    case ProjectFileKind::Gzip:
        expectedSize = ReadGzipSize(file);
        stream.push(io::gzip_decompressor(15, ProjectStreamBuffer), ProjectStreamBuffer);
        break;
    case ProjectFileKind::Zlib:
        stream.push(io::zlib_decompressor(io::zlib_params(), ProjectStreamBuffer), ProjectStreamBuffer);
        break;
    case ProjectFileKind::PlainXml:
        if (importexport::IsMsProjectXml(fileName.toUtf8().toStdString())) {
            if (readOnly) {
                *readOnly = true;
            }
            return ConvertOpenedProject([&] { return ImportMsProjectFile(fileName); });
        }
        expectedSize = static_cast<std::uint64_t>(file.size());
        break;
    case ProjectFileKind::Unknown:
        throw Exception(ProjectFileText("Unknown file format"));
    }
    return ConvertOpenedProject([&] {
        std::unique_ptr<serialization::StateManager> manager;
        RunOpenJob(ProjectFileText("Opening project..."), [&](std::atomic<bool>& cancelled) {
            stream.push(Device(&file, &cancelled), ProjectStreamBuffer);
            manager = ReadProjectArchive(stream, expectedSize, cancelled);
        });
        return manager;
    });
}

void WriteProjectFile(std::shared_ptr<const serialization::Snapshot> snapshot, const QString& fileName,
    const std::shared_ptr<WriteCancellation>& cancellation)
{
    const QFileInfo info(fileName);
    QDir(info.absolutePath()).mkpath(QStringLiteral("."));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Exception(file.errorString());
    }
    try {
        namespace io = boost::iostreams;
        io::filtering_ostream stream;
        if (!fileName.endsWith(QLatin1String(".xml"))) {
            stream.push(io::gzip_compressor(io::gzip_params(io::gzip::default_compression), ProjectStreamBuffer),
                ProjectStreamBuffer);
        }
        stream.push(Device(&file), ProjectStreamBuffer);
        serialization::XmlOutputArchive archive(stream, QCoreApplication::applicationName().toStdString(),
            QCoreApplication::applicationVersion().toStdString());
        serialization::WriteArchive(archive, std::move(snapshot));
        stream.flush();
        // Ends the compressed stream and hands its last bytes to the file.
        stream.reset();
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(QString::fromUtf8(e.what()));
    }
    SyncFileData(file);
    {
        std::unique_lock<std::mutex> lock;
        if (cancellation) {
            lock = std::unique_lock<std::mutex>(cancellation->GetMutex());
            if (cancellation->IsCancelled()) {
                file.cancelWriting();
                return;
            }
        }
        if (!file.commit()) {
            throw Exception(file.errorString());
        }
    }
#ifdef Q_OS_UNIX
    SyncFolder(info.absolutePath());
#endif
}

} // namespace hl::gui
