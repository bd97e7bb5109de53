#pragma once

// The installer as it arrives: written piece by piece into a file of a
// folder that only this user can enter, and checked against the release
// signature on the way.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QUrl;

namespace hl::updater {

class SignatureVerifier;

class InstallerDownload {
public:
    // The bare file name of a download address: its last path segment,
    // fully percent-decoded, with no directory part left. Raises when
    // nothing usable is left ("", "." or "..").
    static QString FileNameOf(const QUrl& address);

    // Makes the private folder under the system's folder for temporary
    // files and creates the file there. Raises "Unable to open file for
    // writing" when either cannot be made. Without a verifier the file is
    // taken as it comes (only for measuring what the check costs).
    InstallerDownload(const QString& fileName, std::unique_ptr<SignatureVerifier> verifier);
    // Removes the folder with the file unless Keep was called.
    ~InstallerDownload();
    InstallerDownload(const InstallerDownload&) = delete;
    InstallerDownload& operator=(const InstallerDownload&) = delete;

    // Raises when the piece cannot be written.
    void Append(const QByteArray& piece);
    // Closes the file and checks the signature; returns the file's path.
    // Raises when the file is not what the release key signed, and removes it.
    QString Finish();
    // Leaves folder and file behind for the installer that runs on after
    // this program.
    void Keep();

    qint64 GetSize() const { return m_size; }

private:
    QTemporaryDir m_folder;
    QFile m_file;
    std::unique_ptr<SignatureVerifier> m_verifier;
    qint64 m_size = 0;
};

} // namespace hl::updater
