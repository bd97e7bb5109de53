#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <mutex>

class QHostInfo;

namespace hl::gui {

// Reports how the program is used: its start and exit, commands, dialogs and
// views, as JSON events posted in batches to the usage-analytics service.
// Off until Start, and for good when the user does not allow it or the
// service's host does not resolve.
class UsageStatistics {
public:
    // Events are posted when this many are queued, and at exit.
    static constexpr int BatchSize = 50;
    static constexpr int FinalPostLimitMs = 10000;

    static UsageStatistics& GetInstance();

    // Statistics sent to the tracking address with the project token; the
    // program uses GetInstance, which takes both from the build settings.
    UsageStatistics(QUrl trackingUrl, QString token);
    ~UsageStatistics();

    UsageStatistics(const UsageStatistics&) = delete;
    UsageStatistics& operator=(const UsageStatistics&) = delete;

    // Looks the service's host up without blocking: "Startup" is sent once
    // it resolves; events of the meantime follow it.
    void Start(bool enabled, const QUuid& clientId);
    void Send(const QString& event, const QVariantMap& properties, bool final);
    // The final batch with "Exit", posted synchronously: never on the GUI
    // thread (the job of the closing progress dialog).
    void SendExit();
    void SendAction(const QString& id);
    void SendDialogOpen(const QString& name);
    void SendDialogClose(const QString& name);
    void SendViewActivate(const QString& name);
    void SendViewDeactivate(const QString& name);

    bool IsEnabled() const;
    int GetPendingCount() const;

private:
    enum class State { Off, LookingUp, On };

    void OnHostLookedUp(const QHostInfo& info);
    QVariantMap MakeEvent(const QString& event, const QVariantMap& properties) const;
    void PostAsync(const QVariantList& events) const;
    void PostFinal(const QVariantList& events) const;

    QUrl m_trackingUrl;
    QString m_token;
    // The GUI thread queues events while the closing dialog's worker may be
    // posting the last batch; the lock keeps their views of the list whole.
    mutable std::mutex m_mutex;
    State m_state = State::Off;
    bool m_wanted = false;
    QUuid m_clientId;
    QVariantList m_pending;
    // The receiver of the host lookup: a lookup ending after the statistics
    // are gone calls nothing.
    std::unique_ptr<QObject> m_lookupReceiver;
};

} // namespace hl::gui
