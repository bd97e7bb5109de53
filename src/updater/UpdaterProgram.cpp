#include "updater/UpdaterProgram.h"

#include "updater/UpdateDialog.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QNetworkProxyFactory>

#include <cstdio>

namespace hl::updater {

int RunUpdater(int argc, char* argv[], const std::function<void(UpdateDialog&)>& started)
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QApplication application(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption appcastUrl(QStringLiteral("appcast-url"),
        QCoreApplication::translate("Updater", "Appcast URL"), QStringLiteral("appcast-url"));
    const QCommandLineOption appName(QStringLiteral("app-name"),
        QCoreApplication::translate("Updater", "Application name"), QStringLiteral("app-name"));
    const QCommandLineOption appVersion(QStringLiteral("app-version"),
        QCoreApplication::translate("Updater", "Application version"), QStringLiteral("app-version"));
    const QCommandLineOption appPath(QStringLiteral("app-path"),
        QCoreApplication::translate("Updater", "Application path"), QStringLiteral("app-path"));
    const QCommandLineOption silent(QStringLiteral("silent"),
        QCoreApplication::translate("Updater", "Suppress up-to-date message"));
    parser.addOptions({appcastUrl, appName, appVersion, appPath, silent});
    // An unknown option, one without its value and an empty value all end
    // the program with 1 and the usage text; the parser's error goes first.
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (!parsed) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
    }
    const QString url = parser.value(appcastUrl);
    const QString name = parser.value(appName);
    const QString version = parser.value(appVersion);
    const QString path = parser.value(appPath);
    if (!parsed || url.isEmpty() || name.isEmpty() || version.isEmpty() || path.isEmpty()) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return UpdateDialog::Declined;
    }
    QCoreApplication::setApplicationName(QCoreApplication::translate("Updater", "%1 Updater").arg(name));

    UpdateDialog dialog(url, name, version, path, parser.isSet(silent));
    if (started) {
        started(dialog);
    }
    return QApplication::exec();
}

} // namespace hl::updater
