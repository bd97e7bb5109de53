#include "gui/app/LogFile.h"

#include "utils/Logging.h"

#include <boost/log/core.hpp>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace hl::gui {

namespace {

// The log is named after the program file as delivered, however the running
// file is called.
const QString g_logBaseName = QStringLiteral("QuorvaneProject");

} // namespace

QString GetLogFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
}

QString CreateLogFile(const QString& folder, const QString& timestamp)
{
    if (!QDir().mkpath(folder)) {
        return {};
    }
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString suffix = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString path = QStringLiteral("%1/%2-%3%4.log").arg(folder, g_logBaseName, timestamp, suffix);
        // Created only when absent, so that two starts in one second never
        // write into one file, however close together they are.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return path;
        }
        if (!file.exists()) {
            return {};
        }
    }
    return {};
}

void MessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray text = QStringLiteral("%1(%2): %3")
                                .arg(QString::fromUtf8(context.file ? context.file : ""))
                                .arg(context.line)
                                .arg(message)
                                .toUtf8();
    switch (type) {
    case QtDebugMsg:
        HL_LOG(debug) << text.constData();
        break;
    case QtInfoMsg:
        HL_LOG(info) << text.constData();
        break;
    case QtWarningMsg:
        HL_LOG(warning) << text.constData();
        break;
    case QtCriticalMsg:
        HL_LOG(error) << text.constData();
        break;
    case QtFatalMsg:
        HL_LOG(fatal) << text.constData();
        break;
    }
}

void LogExit()
{
    HL_LOG(info) << "Exit";
    boost::log::core::get()->remove_all_sinks();
}

} // namespace hl::gui
