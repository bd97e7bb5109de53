#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

namespace hl::gui {

// The HTTP access of one thread, with a disk cache: each thread that asks
// gets a manager of its own, made on first use and gone with the thread.
// Only http and https addresses are fetched.
class NetworkManager : public QObject {
    Q_OBJECT

public:
    using ReplyHandler = std::function<void(const QByteArray& body)>;
    using FailureHandler = std::function<void(const QString& error)>;

    // The largest reply body taken; a longer one fails as a network error.
    static constexpr qint64 MaxReplySize = 32 * 1024 * 1024;

    static NetworkManager& GetInstance();
    ~NetworkManager() override;

    // Sends and returns at once. On success the handler gets the reply's body
    // in the receiver's thread, which must be the calling thread; without a
    // receiver any more the handler is never called. A failure is thrown as
    // Exception with the reply's error text when throwOnError is set, else
    // logged as an error.
    void Get(const QNetworkRequest& request, const QObject* receiver, ReplyHandler handler, bool throwOnError) const;
    // The address is read tolerantly; redirects never go from https to http.
    void Get(const QString& url, const QObject* receiver, ReplyHandler handler, bool throwOnError) const;
    void Post(const QNetworkRequest& request, const QByteArray& body, const QObject* receiver, ReplyHandler handler,
              bool throwOnError) const;
    // A failure is logged and handed to onFailure in the receiver's thread,
    // so that map requests draw it where the picture would be.
    void Get(const QString& url, const QObject* receiver, ReplyHandler handler, FailureHandler onFailure) const;
    // As above, for a tile of a tile set: a tile the set does not have
    // (HTTP 404 or 410, which tile sets answer outside their coverage) gives
    // the handler an empty body, and nothing is logged.
    void GetTile(const QString& url, const QObject* receiver, ReplyHandler handler, FailureHandler onFailure) const;
    void ClearConnectionCache();

    // The folder of this manager's disk cache.
    QString GetCacheFolder() const;

    // The address as logged and shown: without its query, which may carry keys.
    static QString MakeLoggedAddress(const QUrl& url);

private:
    NetworkManager();
    void Watch(QNetworkReply* reply, const QObject* receiver, ReplyHandler handler, bool throwOnError,
               FailureHandler onFailure = {}, bool missingIsEmpty = false) const;
    static QNetworkRequest MakeRequest(const QString& url);
    // Throws Exception for an address that is neither http nor https.
    static void CheckAddress(const QUrl& url);

    QNetworkAccessManager* m_access = nullptr;
    QNetworkDiskCache* m_cache = nullptr;
    int m_slot = 0;
};

enum class RequestType { Post };

// Sends on the calling thread's manager and waits at most the limit for the
// body; never on the GUI thread. A failure or the limit ("Request timed out")
// is logged and gives an empty body.
template <RequestType Type>
QByteArray BlockingRequest(const QNetworkRequest& request, const QByteArray& body, int limitMs);

template <>
QByteArray BlockingRequest<RequestType::Post>(const QNetworkRequest& request, const QByteArray& body, int limitMs);

// Posts and waits at most the limit; never on the GUI thread. Unlike the
// template, throws Exception with the reply's error text, or "Request timed
// out" at the limit, so that the caller can keep what was not sent.
QByteArray BlockingRequest(const QNetworkRequest& request, const QByteArray& body, int limitMs);

} // namespace hl::gui
