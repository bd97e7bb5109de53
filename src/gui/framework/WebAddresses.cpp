#include "gui/framework/WebAddresses.h"

#include <QCoreApplication>
#include <QSettings>

namespace hl::gui {

namespace {

const QString kHelpVersion = QStringLiteral("8.0");

QString ReadAddressSetting(const char* key, const char* defaultValue)
{
    const QSettings settings;
    return settings.value(QString::fromLatin1(key), QString::fromLatin1(defaultValue)).toString();
}

} // namespace

QUrl GetHelpAddress()
{
    const QString host = ReadAddressSetting("helpHost", "https://help.quorvane.invalid");
    return QUrl(QCoreApplication::translate("hl::gui::MainWindow", "%1/%2/").arg(host, kHelpVersion));
}

QUrl GetSupportAddress()
{
    const QString host = ReadAddressSetting("supportHost", "https://www.quorvane.invalid");
    return QUrl(QCoreApplication::translate("hl::gui::MainWindow", "%1/contact-us").arg(host));
}

QString GetUpdateFeedBase()
{
    // No built-in feed: an installation that has no update channel makes no
    // check at all rather than failing against a host it cannot reach.
    QString base = ReadAddressSetting("updateFeedBase", "").trimmed();
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    return base;
}

} // namespace hl::gui
