#pragma once

// Feeds and releases as a release channel publishes them, served by the
// test server.

#include <QByteArray>
#include <QString>

namespace hl::updater::test {

class UpdaterTestServer;

struct UpdaterTestRelease {
    QString version;
    QString shortVersion;
    QString url;
    QString installerArguments;
};

// An appcast whose only item is the release.
QByteArray UpdaterTestFeed(const UpdaterTestRelease& release);

// A shell script that writes its arguments, one a line, into `record`.
QByteArray UpdaterTestInstaller(const QString& record);

// Points the system's folder for temporary files elsewhere while it lives.
class UpdaterTestTemporaryFolder {
public:
    explicit UpdaterTestTemporaryFolder(const QString& folder);
    ~UpdaterTestTemporaryFolder();
    UpdaterTestTemporaryFolder(const UpdaterTestTemporaryFolder&) = delete;
    UpdaterTestTemporaryFolder& operator=(const UpdaterTestTemporaryFolder&) = delete;

private:
    QByteArray m_old;
};

// The permission bits of a file or folder, as 0700.
int UpdaterTestMode(const QString& path);

// Serves `installer` under `path` and its signature by the release key
// under `path` + ".sig".
void ServeSignedInstaller(UpdaterTestServer& server, const QString& path, const QByteArray& installer);

} // namespace hl::updater::test
