/*
 * Gives document tests their own user folders and small helpers for files, events and child
 * processes. A DocumentTestAccount changes process-wide environment variables for as long as it
 * lives, so code that looks the folders up has to run within that time. The helpers that write a
 * file or set the size limit check their steps with gtest assertions, while the waiting helpers
 * tell a timeout through their return value.
 */
#include "DocumentTestSupport.h"

#include "ShellTestApplication.h"

#include "gui/framework/Document.h"
#include "gui/framework/Registrations.h"

#include "serialization/HistoryManager.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/XmlOutputArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QWheelEvent>
#include <QWidget>

#include <csignal>
#include <sstream>
#include <sys/resource.h>

namespace hl::gui::test {

DocumentTestAccount::DocumentTestAccount()
    // The application's own test folders first, so that they come back after.
    : m_oldDataHome((EnsureShellTestApplication(), qgetenv("XDG_DATA_HOME")))
    , m_oldRuntime(qgetenv("XDG_RUNTIME_DIR"))
{
    RegisterClasses();
    QDir().mkpath(m_root.path() + "/data");
    QDir().mkpath(m_root.path() + "/runtime");
    QDir().mkpath(m_root.path() + "/work");
    // The XDG rules ask for a runtime folder that its owner alone can enter.
    QFile::setPermissions(m_root.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + "/data"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.path() + "/runtime"));
}

DocumentTestAccount::~DocumentTestAccount()
{
    qputenv("XDG_DATA_HOME", m_oldDataHome);
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}

QString DocumentTestAccount::GetPath(const QString& name) const
{
    return m_root.path() + "/work/" + name;
}

std::string GetArchiveText(const Document& document)
{
    std::ostringstream out;
    serialization::XmlOutputArchive archive(out, "Quorvane Project", "test");
    serialization::WriteArchive(archive,
        std::make_unique<const serialization::Snapshot>(document.GetStateManager().GetHistoryManager().GetFullSnapshot()));
    return out.str();
}

QByteArray ReadFileBytes(const QString& fileName)
{
    QFile file(fileName);
    // A file that can't be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFileBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    // A failed assertion leaves this function only; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void SendWheel(QWidget& widget, int delta, const QPointF& at, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(at, QPointF(widget.mapToGlobal(at.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton,
        modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &event);
}

bool RunEventsUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds gives true even with a
    // limit of 0.
    while (!condition()) {
        if (clock.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void RunWithFileSizeLimit(long long bytes, const std::function<void()>& action)
{
    // By default this signal ends the process; once ignored, a write past the limit fails with an
    // error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    // Only the soft limit goes down. The hard limit stays, which lets an unprivileged process
    // raise the soft one again afterwards.
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    action();
    setrlimit(RLIMIT_FSIZE, &old);
}

QString ReadChildLine(QProcess& child, int milliseconds)
{
    for (;;) {
        // Arriving data may hold only part of a line, so the wait repeats until a whole one is
        // there. The time applies to each wait, not to the call.
        while (!child.canReadLine() && child.waitForReadyRead(milliseconds)) {
        }
        if (!child.canReadLine()) {
            return QString();
        }
        const QString line = QString::fromUtf8(child.readLine()).trimmed();
        // Log lines start with their time stamp.
        if (!line.startsWith('[')) {
            return line;
        }
    }
}

} // namespace hl::gui::test
