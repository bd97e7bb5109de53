/*
 * Sends HTTP requests from the calling thread and delivers the replies through its event loop.
 * GetInstance gives each thread its own manager; the Get, GetTile and Post calls check the
 * receiver's thread and the address, start the request and leave the reply to Watch, which decides
 * between handler, failure handler and exception. The two BlockingRequest functions build a wait
 * on top of Post: a local event loop is both the receiver and the wait, so leaving the function
 * also ends a request still running.
 */
#include "gui/framework/NetworkManager.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Exception.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <mutex>
#include <set>

namespace hl::gui {

static bool IsObjectInCurrentThread(const QObject* object)
{
    return object != nullptr && IsObjectThread(*object);
}

// Living managers hold distinct slots, so no two disk caches share a folder;
// a slot is free again when its manager goes, so folders are reused later.
static std::mutex slotMutex;
static std::set<int> usedSlots;

static int TakeSlot()
{
    const std::lock_guard lock(slotMutex);
    // Takes the lowest free number: with 0 and 2 in use the next manager gets 1. The lock is
    // needed because managers are made on several threads.
    int slot = 0;
    while (usedSlots.count(slot) != 0) {
        ++slot;
    }
    usedSlots.insert(slot);
    return slot;
}

static void FreeSlot(int slot)
{
    const std::lock_guard lock(slotMutex);
    usedSlots.erase(slot);
}

NetworkManager::NetworkManager()
    : m_access(new QNetworkAccessManager(this))
    , m_cache(new QNetworkDiskCache(this))
    , m_slot(TakeSlot())
{
    m_cache->setMaximumCacheSize(GetApplicationSettings().diskCacheSize);
    m_cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                               + QStringLiteral("/network/%1").arg(m_slot));
    m_access->setCache(m_cache);
}

NetworkManager::~NetworkManager()
{
    FreeSlot(m_slot);
}

NetworkManager& NetworkManager::GetInstance()
{
    thread_local QPointer<NetworkManager> instance;
    // Other threads own theirs to their end; the GUI thread's goes with the
    // application object.
    thread_local std::unique_ptr<NetworkManager> owned;
    // The pointer clears itself when the application object deletes the GUI thread's manager, so
    // it is not left dangling.
    if (!instance) {
        std::unique_ptr<NetworkManager> manager(new NetworkManager);
        instance = manager.get();
        if (IsGuiThread()) {
            manager.release()->setParent(QCoreApplication::instance());
        } else {
            owned = std::move(manager);
        }
    }
    return *instance;
}

QString NetworkManager::GetCacheFolder() const
{
    return m_cache->cacheDirectory();
}

QString NetworkManager::MakeLoggedAddress(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

void NetworkManager::CheckAddress(const QUrl& url)
{
    // An address without a scheme is refused too. The exception goes straight to the caller of Get
    // or Post, even if throwOnError is false or a failure handler was given, as no request has
    // been started.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        const QString message
            = QCoreApplication::translate("hl::gui::NetworkManager", "Only http and https addresses are fetched: %1")
                  .arg(MakeLoggedAddress(url));
        HL_LOG(error) << message.toStdString();
        throw Exception(message);
    }
}

void NetworkManager::Get(const QNetworkRequest& request, const QObject* receiver, ReplyHandler handler,
                         bool throwOnError) const
{
    HL_ASSERT(IsObjectInCurrentThread(receiver));
    CheckAddress(request.url());
    Watch(m_access->get(request), receiver, std::move(handler), throwOnError);
}

QNetworkRequest NetworkManager::MakeRequest(const QString& url)
{
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    // Requests that callers build themselves do not pass through here, so their redirect policy is
    // left as it is.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

void NetworkManager::Get(const QString& url, const QObject* receiver, ReplyHandler handler, bool throwOnError) const
{
    Get(MakeRequest(url), receiver, std::move(handler), throwOnError);
}

void NetworkManager::Get(const QString& url, const QObject* receiver, ReplyHandler handler,
                         FailureHandler onFailure) const
{
    HL_ASSERT(IsObjectInCurrentThread(receiver));
    const QNetworkRequest request = MakeRequest(url);
    CheckAddress(request.url());
    Watch(m_access->get(request), receiver, std::move(handler), false, std::move(onFailure));
}

void NetworkManager::GetTile(const QString& url, const QObject* receiver, ReplyHandler handler,
                             FailureHandler onFailure) const
{
    HL_ASSERT(IsObjectInCurrentThread(receiver));
    const QNetworkRequest request = MakeRequest(url);
    CheckAddress(request.url());
    Watch(m_access->get(request), receiver, std::move(handler), false, std::move(onFailure), true);
}

void NetworkManager::Post(const QNetworkRequest& request, const QByteArray& body, const QObject* receiver,
                          ReplyHandler handler, bool throwOnError) const
{
    HL_ASSERT(IsObjectInCurrentThread(receiver));
    CheckAddress(request.url());
    Watch(m_access->post(request, body), receiver, std::move(handler), throwOnError);
}

void NetworkManager::Watch(QNetworkReply* reply, const QObject* receiver, ReplyHandler handler,
                           bool throwOnError, FailureHandler onFailure, bool missingIsEmpty) const
{
    // A body past the limit is refused as it arrives, before it fills memory.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown, so the bytes received are checked as well;
        // a declared length over the limit of 33554432 bytes stops the reply early. The mark is
        // set before abort, because abort finishes the reply with a plain cancel error and the
        // handler below must tell the two apart.
        if (received > MaxReplySize || total > MaxReplySize) {
            reply->setProperty("hlTooLarge", true);
            reply->abort();
        }
    });
    const auto answered = std::make_shared<QMetaObject::Connection>();
    *answered = connect(reply, &QNetworkReply::finished, receiver,
        [reply, handler = std::move(handler), throwOnError, onFailure = std::move(onFailure), missingIsEmpty] {
        // Scheduled first so that the reply is freed even if a handler throws; the deletion waits
        // for the event loop because the reply is still emitting this signal.
        reply->deleteLater();
        // Must come before the error check, since Qt reports 404 and 410 as errors too. An
        // oversized reply is left out, so it counts as a failure whatever its status.
        if (missingIsEmpty && !reply->property("hlTooLarge").toBool()) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status == 404 || status == 410) {
                if (handler) {
                    handler(QByteArray());
                }
                return;
            }
        }
        QString error;
        if (reply->property("hlTooLarge").toBool()) {
            error = QCoreApplication::translate("hl::gui::NetworkManager", "Reply larger than %1 bytes")
                        .arg(MaxReplySize);
        } else if (reply->error() != QNetworkReply::NoError) {
            // Qt's text repeats the whole address; the query may hold keys.
            error = QStringLiteral("%1 (%2)")
                        .arg(MakeLoggedAddress(reply->url()))
                        .arg(static_cast<int>(reply->error()));
            // Without an HTTP answer, such as after a failed connection, there is no status. For a
            // missing page the text ends in "(203): HTTP 404", the first number being Qt's error
            // code.
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid()) {
                error += QStringLiteral(": HTTP %1").arg(status.toInt());
            }
        }
        if (!error.isEmpty()) {
            error = QCoreApplication::translate("hl::gui::NetworkManager", "Request failed: %1").arg(error);
            if (throwOnError) {
                // Thrown out of the event loop that delivers the reply, after Get or Post has
                // returned, so a try block around just those calls does not catch it. Nothing is
                // logged and onFailure is not called on this path.
                throw Exception(error);
            }
            HL_LOG(error) << error.toStdString();
            if (onFailure) {
                onFailure(error);
            }
            return;
        }
        if (handler) {
            handler(reply->readAll());
        }
    });
    // Once the receiver is gone (a dialog closed at its time limit) nobody
    // waits for the answer: the request stops, instead of running on and
    // being tried again in the background.
    connect(receiver, &QObject::destroyed, reply, [reply, answered] {
        // abort emits finished at once, so the connection is cut first; otherwise the handler
        // would run for a receiver that is being destroyed.
        QObject::disconnect(*answered);
        reply->abort();
        reply->deleteLater();
    });
}

void NetworkManager::ClearConnectionCache()
{
    m_access->clearConnectionCache();
}

template <>
QByteArray BlockingRequest<RequestType::Post>(const QNetworkRequest& request, const QByteArray& body, int limitMs)
{
    HL_ASSERT(!IsGuiThread());
    QByteArray result;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&loop] {
        loop.quit();
        HL_LOG(warning) << QCoreApplication::translate("hl::gui::NetworkManager", "Request timed out").toStdString();
    });
    limit.start(limitMs);
    bool answered = false;
    // Catches what Post throws at once, such as a refused scheme; a failed reply arrives in the
    // loop below.
    try {
        NetworkManager::GetInstance().Post(request, body, &loop,
            [&](const QByteArray& reply) {
                result = reply;
                answered = true;
                loop.quit();
            },
            true);
    } catch (const Exception& exception) {
        HL_LOG(error) << exception.GetMessage().toStdString();
        return {};
    }
    // A failure is thrown from the reply's handler; this wait still ends at
    // the limit.
    while (!answered && limit.isActive()) {
        try {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        } catch (const Exception& exception) {
            HL_LOG(warning) << "hl::gui::Exception: " << exception.GetMessage().toStdString();
        }
    }
    return result;
}

QByteArray BlockingRequest(const QNetworkRequest& request, const QByteArray& body, int limitMs)
{
    HL_ASSERT(!IsGuiThread());
    auto& manager = NetworkManager::GetInstance();
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QByteArray result;
    std::unique_ptr<Exception> failure;
    bool finished = false;
    // Not inside a try block: an address refused by Post reaches the caller directly. The handler
    // writes to local variables; with the local loop as its receiver it cannot be called after the
    // function has returned.
    manager.Post(request, body, &loop,
        [&](const QByteArray& reply) {
            result = reply;
            finished = true;
            loop.quit();
        },
        true);
    limit.start(limitMs);
    while (!finished && limit.isActive()) {
        try {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        } catch (const Exception& exception) {
            // A failed reply sends nothing more, so the wait ends here instead of running to the
            // limit as in the template.
            failure = std::make_unique<Exception>(exception);
            break;
        }
    }
    if (failure) {
        throw *failure;
    }
    if (!finished) {
        throw Exception(QCoreApplication::translate("hl::gui::BlockingRequest", "Request timed out"));
    }
    return result;
}

} // namespace hl::gui
