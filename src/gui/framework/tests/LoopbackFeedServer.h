#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hl::gui::test {

// A plain HTTP server on 127.0.0.1 that answers every GET with one body and
// keeps the requested paths. It serves from a thread of its own, so that a
// program the gui thread waits for can still fetch from it.
class LoopbackFeedServer {
public:
    struct Answer {
        int status = 200;
        QByteArray contentType = "application/xml";
        QByteArray body;
        // Never answers: the connection stays open until the server goes.
        bool stall = false;
    };
    // Called on the server's thread with the requested path.
    using Handler = std::function<Answer(const QString& path)>;

    explicit LoopbackFeedServer(QByteArray body);
    explicit LoopbackFeedServer(Handler handler);
    ~LoopbackFeedServer();

    // "http://127.0.0.1:<port>/"
    QString GetBaseAddress() const;
    QStringList GetRequestedPaths() const;
    void SetBody(const QByteArray& body);

private:
    void Listen();
    void Serve();

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping {false};
    mutable std::mutex m_mutex;
    QByteArray m_body;
    Handler m_handler;
    QStringList m_paths;
    std::vector<int> m_stalled;
    // The connection being read, shut down by the destructor: a client that
    // connects and never sends would otherwise hold the join for minutes.
    int m_reading = -1;
    std::thread m_thread;
};

} // namespace hl::gui::test
