/*
 * Takes import requests from a local socket and turns them into a question to the user.
 * OnNewConnection gathers a client's bytes until they pause, the client leaves or the deadline
 * ends; OnRequest copies the named file into the temporary folder and queues the copy in
 * m_pending. The single-shot m_timer leads from that queue to Import, one file at a time and not
 * while a modal widget is active. Listen connects OnNewConnection only once the socket listens,
 * and creates m_timer in the same call, so OnRequest finds the timer in place.
 */
#include "gui/app/Server.h"

#include "gui/framework/ImportTarget.h"

#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace hl::gui {

namespace {

const QString ImportCommand = QStringLiteral("ImportOstrelOfficeData");

// How long a request may go on arriving in pieces after its first bytes.
constexpr int RequestSettleMs = 50;
// How often a waiting request looks whether the user's dialogs are closed.
constexpr int DialogPollMs = 200;

// Server has no Q_OBJECT, so its inherited tr would look in QObject's context; the context is
// named here instead.
QString ServerText(const char* text)
{
    return QCoreApplication::translate("hl::gui::Server", text);
}

} // namespace

Server::Server(ImportTarget& target, QObject* parent, const QString& name)
    : QObject(parent)
    , m_target(target)
{
    Listen(name);
}

// m_tempDir removes its folder together with the copies in it; m_server and m_timer go as children
// of this object.
Server::~Server() = default;

QString Server::GetSocketPath(const QString& name)
{
    // The runtime location can be empty on some systems; the temporary folder then takes its
    // place.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return QDir(folder).filePath(name);
}

bool Server::IsListening() const
{
    // Also false after Listen gave up: m_server then exists but does not listen.
    return m_server && m_server->isListening();
}

QString Server::GetSocketPath() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void Server::Listen(const QString& name)
{
    const QString path = GetSocketPath(name);
    m_server = new QLocalServer(this);
    // Must be set before listen, which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Listening replaces a socket file of the same name: one that a live
    // program answers on stays its own; one left behind by a program that
    // died is taken over.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(1000)) {
        probe.abort();
        ShowError(QStringLiteral("Error listening for incoming connections:\n\n%1")
                      .arg(QStringLiteral("QLocalServer::listen: Address in use")));
        return;
    }
    // Only reached when nobody answered the probe. On Unix a leftover socket file would make
    // listen fail with the address in use.
    QLocalServer::removeServer(path);
    m_server->listen(path);
    if (!m_server->isListening()) {
        ShowError(QStringLiteral("Error listening for incoming connections:\n\n%1").arg(m_server->errorString()));
        return;
    }
    HL_LOG(info) << "Server: Listen " << path.toStdString();
    connect(m_server, &QLocalServer::newConnection, this, &Server::OnNewConnection);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Server::StartWhenNoDialogIsOpen);
    if (!m_tempDir.isValid()) {
        ShowError(ServerText("Cannot create temporary directory"));
    }
}

void Server::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Shared by the handlers below, which outlive this loop pass; it is freed with the last of
        // them, once the socket and its timers are deleted.
        auto data = std::make_shared<QByteArray>();
        auto* settle = new QTimer(socket);
        settle->setSingleShot(true);
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        // Ends the gathering once: with the timers stopped and the socket's signals cut off, a
        // later disconnect cannot carry out the same request again.
        const auto finish = [this, socket, data, settle, deadline] {
            settle->stop();
            deadline->stop();
            socket->disconnect(this);
            OnRequest(socket, *data);
        };
        connect(socket, &QLocalSocket::readyRead, this, [socket, data, settle] {
            data->append(socket->readAll());
            // Each piece restarts the pause: pieces at 0, 30 and 60 ms end the request at 110 ms.
            // The deadline is not restarted, so a steady trickle ends there.
            settle->start(RequestSettleMs);
        });
        connect(settle, &QTimer::timeout, this, finish);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, data, finish] {
            // Picks up bytes that came just before the close and were not read yet.
            data->append(socket->readAll());
            if (!data->isEmpty()) {
                finish();
                return;
            }
            // Gone without a request (a second instance looking for this one).
            socket->disconnect(this);
            socket->deleteLater();
        });
        connect(deadline, &QTimer::timeout, this, [this, socket, data, finish] {
            if (!data->isEmpty()) {
                finish();
                return;
            }
            socket->disconnect(this);
            ShowError(ServerText("Error reading from socket:\n\n%1 (%2)")
                          .arg(socket->error() == QLocalSocket::UnknownSocketError
                                  ? QStringLiteral("Socket operation timed out")
                                  : socket->errorString())
                          .arg(socket->error() == QLocalSocket::UnknownSocketError
                                  ? int(QLocalSocket::SocketTimeoutError)
                                  : int(socket->error())));
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::errorOccurred, this, [this, socket](QLocalSocket::LocalSocketError error) {
            // The usual end of a client that has sent its request; the disconnected handler deals
            // with what it left.
            if (error == QLocalSocket::PeerClosedError) {
                return;
            }
            socket->disconnect(this);
            ShowError(ServerText("Error reading from socket:\n\n%1 (%2)").arg(socket->errorString()).arg(int(error)));
            socket->deleteLater();
        });
        deadline->start(ReadTimeoutMs);
        // Data that came with the connection.
        if (socket->bytesAvailable() > 0) {
            data->append(socket->readAll());
            settle->start(RequestSettleMs);
        }
    }
}

void Server::OnRequest(QLocalSocket* socket, const QByteArray& data)
{
    // Deferred, because this runs inside a signal of the socket or of a timer it owns.
    socket->deleteLater();
    const QString text = QString::fromUtf8(data);
    if (!text.startsWith(ImportCommand)) {
        return;
    }
    // Skips the command and one separator: for "ImportOstrelOfficeData /tmp/a.xml" the command has
    // 22 characters, so the path starts at 23. Trimming drops a closing line break.
    const QString path = text.mid(ImportCommand.size() + 1).trimmed();
    HL_LOG(info) << "Server: " << ImportCommand.toStdString() << " " << path.toStdString();
    const QFileInfo source(path);
    const QString copy = QDir(m_tempDir.path()).filePath(source.fileName());
    // QFile::copy does not overwrite, so an earlier copy of the same name has to go first.
    if (QFile::exists(copy) && !QFile::remove(copy)) {
        ShowError(ServerText("Unable to remove temporary OLXML file"));
        return;
    }
    // Only plain files are taken: a device or a pipe would never end.
    if (path.isEmpty() || !source.isFile() || !m_tempDir.isValid() || !QFile::copy(path, copy)) {
        ShowError(ServerText("Unable to copy temporary OLXML file"));
        return;
    }
    // Copies are named by file name alone, so a new request replaces a waiting one of that name;
    // the queue holds it once, at the end.
    m_pending.removeAll(copy);
    m_pending << copy;
    // Through the event loop, so that the question does not open inside the socket's handler.
    m_timer->start(0);
}

void Server::StartWhenNoDialogIsOpen()
{
    // The user's own dialogs are left to the user: the request waits.
    if (QApplication::activeModalWidget() != nullptr) {
        // Import's own dialog counts as well: a request that arrives during the question is looked
        // at again every 200 ms and opens no second one.
        m_timer->start(DialogPollMs);
        return;
    }
    if (m_pending.isEmpty()) {
        return;
    }
    m_fileName = m_pending.takeFirst();
    Import();
    // Another round through the timer repeats the dialog check for the next file.
    if (!m_pending.isEmpty()) {
        m_timer->start(0);
    }
}

// Cancelling drops the request, as its entry has already left m_pending.
void Server::Import()
{
    QDialog dialog(m_target.GetDialogParent());
    dialog.setObjectName(QStringLiteral("ServerImportDialog"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(ServerText("Which project do you want to use for the Ostrel Office data import?")));
    const auto addChoice = [&](const QString& text, const std::function<void()>& action) {
        auto* button = new QCommandLinkButton(text);
        layout->addWidget(button);
        // The action is captured by value, since the reference ends with the addChoice call. While
        // the target has no document after an action, the question stays open for another choice.
        connect(button, &QCommandLinkButton::clicked, &dialog, [&dialog, this, action] {
            action();
            if (m_target.HasDocument()) {
                dialog.accept();
            }
        });
    };
    addChoice(ServerText("Create a new project"), [this] { m_target.NewDocument(); });
    addChoice(ServerText("Create a new project from template"), [this] { m_target.NewFromTemplate(); });
    addChoice(ServerText("Open a project"), [this] { m_target.Open(); });
    if (m_target.HasDocument()) {
        addChoice(ServerText("Use current project"), [] {});
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    HL_ASSERT(m_target.HasDocument());
    m_target.ImportFiles({m_fileName});
}

void Server::ShowError(const QString& text)
{
    // Does not wait for the user: open returns at once, which matters when Listen reports from
    // within the constructor. The box deletes itself when closed.
    HL_LOG(error) << "Server: " << text.toStdString();
    auto* box = new QMessageBox(QMessageBox::Critical, QString(), text, QMessageBox::Ok, m_target.GetDialogParent());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace hl::gui
