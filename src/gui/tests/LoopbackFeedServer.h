#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

namespace hl::gui::test {

// A plain HTTP server on 127.0.0.1 that answers every GET with one body and
// keeps the requested paths. It serves from a thread of its own, so that a
// program the gui thread waits for can still fetch from it.
class LoopbackFeedServer {
public:
    explicit LoopbackFeedServer(QByteArray body);
    ~LoopbackFeedServer();

    // "http://127.0.0.1:<port>/"
    QString GetBaseAddress() const;
    QStringList GetRequestedPaths() const;
    void SetBody(const QByteArray& body);

private:
    void Serve();

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping {false};
    mutable std::mutex m_mutex;
    QByteArray m_body;
    QStringList m_paths;
    std::thread m_thread;
};

} // namespace hl::gui::test
