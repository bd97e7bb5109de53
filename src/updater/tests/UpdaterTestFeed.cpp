/*
 * Builds the appcast XML, the installer script and the signature that a test server hands out, and
 * offers helpers for the temporary folder and for file modes. ServeSignedInstaller signs exactly
 * the bytes it serves, so a check of the download against the release key can succeed.
 */
#include "UpdaterTestFeed.h"

#include "UpdaterTestKeys.h"
#include "UpdaterTestServer.h"

#include <QFile>

#include <sys/stat.h>

namespace hl::updater::test {

QByteArray UpdaterTestFeed(const UpdaterTestRelease& release)
{
    QByteArray enclosure = "<enclosure url=\"" + release.url.toHtmlEscaped().toUtf8() + "\" type=\"application/octet-stream\"";
    // Null leaves the attribute out; an empty string writes it with an empty value.
    if (!release.installerArguments.isNull()) {
        enclosure += " sparkle:installerArguments=\"" + release.installerArguments.toHtmlEscaped().toUtf8() + "\"";
    }
    enclosure += "/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
           "<channel><title>Test channel</title><item><title>Release</title>"
           "<sparkle:version>" +
           release.version.toUtf8() + "</sparkle:version><sparkle:shortVersionString>" +
           release.shortVersion.toUtf8() + "</sparkle:shortVersionString>" + enclosure + "</item></channel></rss>\n";
}

QByteArray UpdaterTestInstaller(const QString& record)
{
    const QByteArray path = record.toUtf8();
    // Written under another name and then renamed, so whoever waits for the record finds it
    // complete.
    return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + path + ".part'\nmv '" + path + ".part' '" + path + "'\n";
}

UpdaterTestTemporaryFolder::UpdaterTestTemporaryFolder(const QString& folder)
    : m_old(qgetenv("TMPDIR"))
{
    qputenv("TMPDIR", folder.toUtf8());
}

UpdaterTestTemporaryFolder::~UpdaterTestTemporaryFolder()
{
    qputenv("TMPDIR", m_old);
}

int UpdaterTestMode(const QString& path)
{
    struct stat status {};
    // The mask drops the file type and keeps the set-id and sticky bits with the permissions:
    // 040700 of a private folder gives 0700.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

void ServeSignedInstaller(UpdaterTestServer& server, const QString& path, const QByteArray& installer)
{
    UpdaterTestReply file;
    file.body = installer;
    server.Route(path, file);
    UpdaterTestReply signature;
    signature.body = UpdaterSigningKey::Release().Sign(installer);
    server.Route(path + QStringLiteral(".sig"), signature);
}

} // namespace hl::updater::test
