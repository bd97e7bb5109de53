/*
 * Queues usage events and posts them as JSON arrays. Start begins a host lookup whose result
 * switches the state from LookingUp to On or Off; events sent while Off are dropped, so Start has
 * to come first. Send adds to the queue under the mutex and decides there what is due, but the
 * posting happens after the lock is released. Ordinary batches go out in the background, the final
 * one blocks its caller.
 */
#include "gui/framework/UsageStatistics.h"

#include "gui/framework/NetworkManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QOperatingSystemVersion>
#include <QScreen>
#include <QSysInfo>

#include "UsageStatisticsSettings.h"

#include <algorithm>

namespace hl::gui {

UsageStatistics& UsageStatistics::GetInstance()
{
    static UsageStatistics instance(QUrl(QString::fromUtf8(UsageTrackingUrl)), QString::fromUtf8(UsageProjectToken));
    return instance;
}

UsageStatistics::UsageStatistics(QUrl trackingUrl, QString token)
    : m_trackingUrl(std::move(trackingUrl))
    , m_token(std::move(token))
{
}

UsageStatistics::~UsageStatistics() = default;

void UsageStatistics::Start(bool enabled, const QUuid& clientId)
{
    {
        const std::lock_guard lock(m_mutex);
        m_wanted = enabled;
        m_clientId = clientId;
        // State and client id are set before the lookup begins, since its callback checks the one
        // and builds "Startup" with the other. The lock ends first too, because the callback takes
        // the same non-recursive mutex.
        m_state = enabled ? State::LookingUp : State::Off;
    }
    // Replacing the receiver also cancels the callback of a lookup from an earlier Start.
    m_lookupReceiver = std::make_unique<QObject>();
    QHostInfo::lookupHost(m_trackingUrl.host(), m_lookupReceiver.get(),
                          [this](const QHostInfo& info) { OnHostLookedUp(info); });
}

void UsageStatistics::OnHostLookedUp(const QHostInfo& info)
{
    QVariantList due;
    {
        const std::lock_guard lock(m_mutex);
        if (m_state != State::LookingUp) {
            return;
        }
        if (info.error() != QHostInfo::NoError || !m_wanted) {
            // Events gathered during the lookup are discarded, and with the state Off later ones
            // are not queued either.
            m_state = State::Off;
            m_pending.clear();
            return;
        }
        m_state = State::On;
        // Put in front so that it precedes the events that came during the lookup. With 49 of them
        // waiting it completes a batch of 50, which is posted at once; with 10, all 11 stay
        // queued.
        m_pending.prepend(MakeEvent(QStringLiteral("Startup"), {}));
        if (m_pending.size() >= BatchSize) {
            due.swap(m_pending);
        }
    }
    if (!due.isEmpty()) {
        PostAsync(due);
    }
}

// Reads m_clientId, so the callers hold the mutex. The common entries are inserted after the
// caller's properties and replace those of the same name.
QVariantMap UsageStatistics::MakeEvent(const QString& event, const QVariantMap& properties) const
{
    QVariantMap all = properties;
    all.insert(QStringLiteral("token"), m_token);
    all.insert(QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch());
    all.insert(QStringLiteral("distinct_id"), m_clientId.toString(QUuid::WithoutBraces));
    // New for every event, whereas distinct_id is the same for all events of one Start.
    all.insert(QStringLiteral("$insert_id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    all.insert(QStringLiteral("$app_version_string"), QCoreApplication::applicationVersion());
    const QOperatingSystemVersion system = QOperatingSystemVersion::current();
    if (system.type() != QOperatingSystemVersion::Unknown) {
        all.insert(QStringLiteral("$os"), system.name());
        all.insert(QStringLiteral("$os_version"), QStringLiteral("%1.%2.%3")
                                                       .arg(system.majorVersion())
                                                       .arg(system.minorVersion())
                                                       .arg(system.microVersion()));
    } else {
        // Qt names only the desktop systems it knows by version.
        all.insert(QStringLiteral("$os"), QSysInfo::productType());
        all.insert(QStringLiteral("$os_version"), QSysInfo::productVersion());
    }
    // There may be no screen at all; the sizes are then sent as zero.
    const QScreen* screen = QGuiApplication::primaryScreen();
    all.insert(QStringLiteral("$screen_width"), screen != nullptr ? screen->geometry().width() : 0);
    all.insert(QStringLiteral("$screen_height"), screen != nullptr ? screen->geometry().height() : 0);
    all.insert(QStringLiteral("$screen_dpi"), screen != nullptr ? screen->logicalDotsPerInch() : 0.0);
    return QVariantMap{{QStringLiteral("event"), event}, {QStringLiteral("properties"), all}};
}

// Callable from several threads. An ordinary event is only queued until it is the fiftieth, and
// then the whole batch goes; a final one takes along whatever is queued, even if it is alone.
void UsageStatistics::Send(const QString& event, const QVariantMap& properties, bool final)
{
    QVariantList due;
    {
        const std::lock_guard lock(m_mutex);
        if (m_state == State::Off) {
            return;
        }
        m_pending.append(MakeEvent(event, properties));
        // During the lookup events only gather, a final one included: nothing is posted before the
        // host is known to resolve.
        if (m_state == State::LookingUp || (!final && m_pending.size() < BatchSize)) {
            return;
        }
        if (!final) {
            // Emptying the queue under the lock keeps another thread from taking the same events.
            due.swap(m_pending);
        } else {
            // A copy, so the events stay counted as pending until the blocking post has returned.
            due = m_pending;
        }
    }
    if (!final) {
        PostAsync(due);
        return;
    }
    // Runs without the lock: the post may take up to FinalPostLimitMs, ten seconds, and a GUI
    // thread calling Send would otherwise wait that long.
    PostFinal(due);
    // New events are appended, so the posted ones are at the front: after posting 12 while 2 more
    // arrived, the first 12 go and 2 stay. The minimum keeps the erase within a list that has
    // become shorter.
    const std::lock_guard lock(m_mutex);
    // Only what was posted goes: nothing else may have come meanwhile, but
    // the list is not trusted to be the same one.
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::min(m_pending.size(), due.size()));
}

void UsageStatistics::SendExit()
{
    Send(QStringLiteral("Exit"), {}, true);
    // Comes after the final post, which has returned by now.
    NetworkManager::GetInstance().ClearConnectionCache();
}

void UsageStatistics::SendAction(const QString& id)
{
    Send(QStringLiteral("Action"), {{QStringLiteral("Action ID"), id}}, false);
}

void UsageStatistics::SendDialogOpen(const QString& name)
{
    Send(QStringLiteral("Dialog Open"), {{QStringLiteral("Dialog ID"), name}}, false);
}

void UsageStatistics::SendDialogClose(const QString& name)
{
    Send(QStringLiteral("Dialog Close"), {{QStringLiteral("Dialog ID"), name}}, false);
}

void UsageStatistics::SendViewActivate(const QString& name)
{
    Send(QStringLiteral("View Activate"), {{QStringLiteral("View ID"), name}}, false);
}

void UsageStatistics::SendViewDeactivate(const QString& name)
{
    Send(QStringLiteral("View Deactivate"), {{QStringLiteral("View ID"), name}}, false);
}

bool UsageStatistics::IsEnabled() const
{
    const std::lock_guard lock(m_mutex);
    // Still false during the lookup, although Send already queues events then.
    return m_state == State::On;
}

int UsageStatistics::GetPendingCount() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(m_pending.size());
}

static QNetworkRequest MakeTrackingRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return request;
}

static QByteArray MakeTrackingBody(const QVariantList& events)
{
    // The body is an array even for a single event; the nested variant maps become JSON objects.
    return QJsonDocument(QJsonArray::fromVariantList(events)).toJson(QJsonDocument::Indented);
}

void UsageStatistics::PostAsync(const QVariantList& events) const
{
    NetworkManager::GetInstance().Post(MakeTrackingRequest(m_trackingUrl), MakeTrackingBody(events),
                                       QCoreApplication::instance(), {}, false);
}

void UsageStatistics::PostFinal(const QVariantList& events) const
{
    BlockingRequest(MakeTrackingRequest(m_trackingUrl), MakeTrackingBody(events), FinalPostLimitMs);
}

} // namespace hl::gui
