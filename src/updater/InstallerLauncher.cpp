#include "updater/InstallerLauncher.h"

#include "utils/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace hl::updater {

namespace {

[[noreturn]] void ThrowLaunchError(const char* text, const QString& path)
{
    HL_THROW_MESSAGE(QCoreApplication::translate("UpdateDialog", text).arg(QDir::toNativeSeparators(path)).toStdString());
}

} // namespace

QStringList InstallerLauncher::SplitArguments(const QString& installerArguments)
{
    if (installerArguments.isEmpty()) {
        return {};
    }
    return installerArguments.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

void InstallerLauncher::Start(const QString& installerPath, const QString& installerArguments) const
{
    if (!installerPath.endsWith(QLatin1String(".run"), Qt::CaseSensitive)) {
        ThrowLaunchError("The installer \"%1\" cannot be started: only installers ending in \".run\" can.", installerPath);
    }
    if (!QFile::setPermissions(installerPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        ThrowLaunchError("The installer \"%1\" cannot be made executable.", installerPath);
    }
    const QString program = QDir::toNativeSeparators(QFileInfo(installerPath).absoluteFilePath());
    if (!QProcess::startDetached(program, SplitArguments(installerArguments), QFileInfo(installerPath).absolutePath())) {
        ThrowLaunchError("The installer \"%1\" could not be started.", installerPath);
    }
}

} // namespace hl::updater
