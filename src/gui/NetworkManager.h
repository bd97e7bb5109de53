#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>

#include <functional>

class QNetworkRequest;

namespace hl::gui {

// The network access of one thread: each thread that asks gets a manager of
// its own, made on first use.
class NetworkManager : public QNetworkAccessManager {
    Q_OBJECT

public:
    using ReplyHandler = std::function<void(const QByteArray& body)>;

    static NetworkManager& GetInstance();

    // Posts asynchronously. On success the handler gets the reply's body in
    // the receiver's thread, which must be the calling thread; a failure is
    // thrown as Exception with the reply's error text when throwOnError is
    // set, else written to the log as a warning.
    void Post(const QNetworkRequest& request, const QByteArray& body, QObject* receiver, ReplyHandler handler,
              bool throwOnError);
    void ClearConnectionCache();

private:
    NetworkManager() = default;
};

// Posts and waits at most the limit for the reply's body; never on the GUI
// thread. Throws Exception with the reply's error text, or "Request timed
// out" at the limit.
QByteArray BlockingRequest(const QNetworkRequest& request, const QByteArray& body, int limitMs);

} // namespace hl::gui
