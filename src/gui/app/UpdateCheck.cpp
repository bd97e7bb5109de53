/*
 * Answers the main program's questions around a run of the updater: where its file lies, which
 * arguments it gets, whether a silent check is due and what its exit code means. The functions
 * keep no state and start nothing themselves.
 */
#include "gui/app/UpdateCheck.h"

#include <QCoreApplication>
#include <QDir>

#include <iterator>

namespace hl::gui::update {

QString GetUpdaterPath()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("Updater.exe");
#else
    const QString name = QStringLiteral("Updater");
#endif
    // By its full path: a program search could start a file of that name
    // from any folder of the search path.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

QString MakeFeedAddress(const QString& base, int channel)
{
    static const char* const feeds[] = {"alpha.xml", "beta.xml", "rc.xml", "stable.xml"};
    if (channel < 0 || channel >= static_cast<int>(std::size(feeds))) {
        return base;
    }
    // Nothing is put between the two, so the base must bring its own slash: "base/" and 3 give
    // "base/stable.xml".
    return base + QString::fromLatin1(feeds[channel]);
}

QStringList MakeUpdaterArguments(const QString& feedAddress, bool silent)
{
    QStringList arguments {QStringLiteral("--appcast-url"), feedAddress,
                           QStringLiteral("--app-name"),    QCoreApplication::applicationName(),
                           QStringLiteral("--app-version"), QCoreApplication::applicationVersion(),
                           QStringLiteral("--app-path"),    QCoreApplication::applicationFilePath()};
    if (silent) {
        arguments << QStringLiteral("--silent");
    }
    return arguments;
}

bool IsSilentCheckDue(const QDateTime& lastCheck, const QDateTime& now)
{
    // Counts calendar days, not hours: 23:59 to 00:01 the next day is 1 and due. A last check in
    // the future gives a negative count and is not due.
    return !lastCheck.isValid() || lastCheck.date().daysTo(now.date()) > 0;
}

Outcome GetOutcome(int exitCode)
{
    switch (exitCode) {
    case 0:
    case 1:
        return Outcome::NOTHING;
    case 2:
        return Outcome::QUIT;
    default:
        return Outcome::FAILED;
    }
}

} // namespace hl::gui::update
