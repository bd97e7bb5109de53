#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace hl::gui {

class ImportTarget;

// The local endpoint through which the office program hands an exchange file
// to the running application: a request "ImportOstrelOfficeData <path>" on
// the socket "ostrelproject" copies the file into a private folder and, once
// no modal dialog is open, asks the user which project receives it.
//
// The socket lies in the user's runtime folder and only the user may connect.
// Nothing blocks the event loop: a request is read as it arrives, and a
// client that sends nothing within 30 seconds is reported.
class Server : public QObject {
public:
    static constexpr int ReadTimeoutMs = 30000;

    Server(ImportTarget& target, QObject* parent, const QString& name = QStringLiteral("ostrelproject"));
    ~Server() override;

    // The socket's path: the name inside the user's runtime folder.
    static QString GetSocketPath(const QString& name);

    bool IsListening() const;
    QString GetSocketPath() const;
    // The copy of the last accepted file.
    const QString& GetFileName() const { return m_fileName; }
    // The copies that wait for the open dialogs to close.
    const QStringList& GetPendingFiles() const { return m_pending; }

private:
    void Listen(const QString& name);
    void OnNewConnection();
    // Carries out the request a client sent; the socket is deleted after.
    void OnRequest(QLocalSocket* socket, const QByteArray& data);
    void StartWhenNoDialogIsOpen();
    void Import();
    void ShowError(const QString& text);

    ImportTarget& m_target;
    QTimer* m_timer = nullptr;
    QLocalServer* m_server = nullptr;
    QString m_fileName;
    QStringList m_pending;
    QTemporaryDir m_tempDir;
};

} // namespace hl::gui
