/*
 * Sends network requests in two ways, both through a manager that belongs to the calling thread.
 * Post returns at once and delivers the reply to a handler later, so its thread needs a running
 * event loop. BlockingRequest runs a loop of its own until the reply or the time limit arrives,
 * and is meant for threads other than the GUI thread.
 */
#include "gui/NetworkManager.h"

#include "gui/Accessors.h"
#include "gui/Exception.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace hl::gui {

static bool IsObjectInCurrentThread(const QObject* object)
{
    return object != nullptr && IsObjectThread(*object);
}

NetworkManager& NetworkManager::GetInstance()
{
    // A QNetworkAccessManager may be used just in the thread it lives in, hence one for each
    // thread. The QPointer becomes null when the application object deletes the GUI thread's
    // manager, so no dangling pointer is returned.
    thread_local QPointer<NetworkManager> instance;
    // Other threads own theirs to their end; the GUI thread's goes with the
    // application object.
    thread_local std::unique_ptr<NetworkManager> owned;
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

void NetworkManager::Post(const QNetworkRequest& request, const QByteArray& body, QObject* receiver,
                          ReplyHandler handler, bool throwOnError)
{
    HL_ASSERT(IsObjectInCurrentThread(receiver));
    QNetworkReply* reply = post(request, body);
    // The receiver is the connection's context: if it is destroyed before the reply finishes, the
    // handler is not called.
    connect(reply, &QNetworkReply::finished, receiver, [reply, handler = std::move(handler), throwOnError] {
        // The reply is still emitting its signal, so it cannot be deleted directly; it stays
        // readable until control returns to the event loop.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            if (throwOnError) {
                throw Exception(reply->errorString());
            }
            HL_LOG(warning) << "NetworkManager: " << reply->errorString().toStdString();
            return;
        }
        if (handler) {
            handler(reply->readAll());
        }
    });
}

void NetworkManager::ClearConnectionCache()
{
    clearConnectionCache();
}

// Returns the reply's body or throws on a network error or when limitMs milliseconds pass first.
// The unique_ptr frees the reply on every way out.
QByteArray BlockingRequest(const QNetworkRequest& request, const QByteArray& body, int limitMs)
{
    HL_ASSERT(!IsGuiThread());
    const std::unique_ptr<QNetworkReply> reply(NetworkManager::GetInstance().post(request, body));
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(limitMs);
    // Both signals end the same loop. A reply that has already finished will not signal again, so
    // entering the loop then would wait out the whole limit.
    if (!reply->isFinished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // A reply still unfinished here means that the timer ended the loop, so the transfer is
    // stopped before the error is thrown.
    if (!reply->isFinished()) {
        reply->abort();
        throw Exception(QCoreApplication::translate("hl::gui::BlockingRequest", "Request timed out"));
    }
    if (reply->error() != QNetworkReply::NoError) {
        throw Exception(reply->errorString());
    }
    return reply->readAll();
}

} // namespace hl::gui
