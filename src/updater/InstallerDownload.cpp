#include "updater/InstallerDownload.h"

#include "updater/SignatureVerifier.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace hl::updater {

namespace {

QString DownloadText(const char* text)
{
    return QCoreApplication::translate("UpdateDialog", text);
}

[[noreturn]] void ThrowDownloadError(const QString& text)
{
    HL_THROW_MESSAGE(text.toStdString());
}

// The pattern of the private folder. An unset or missing system folder for
// temporary files is an error here, not a reason to write elsewhere.
QString PrivateFolderPattern()
{
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty() || !QFileInfo(temporary).isDir()) {
        ThrowDownloadError(DownloadText("Unable to open file for writing"));
    }
    return temporary + QStringLiteral("/Updater-XXXXXX");
}

} // namespace

QString InstallerDownload::FileNameOf(const QUrl& address)
{
    QString name = address.path(QUrl::FullyDecoded);
    // Both separators count: a decoded "%2F" or "%5C" must not lead anywhere.
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QChar(u'\0'))) {
        ThrowDownloadError(DownloadText("The download address \"%1\" names no file.").arg(address.toString()));
    }
    return name;
}

InstallerDownload::InstallerDownload(const QString& fileName, std::unique_ptr<SignatureVerifier> verifier)
    : m_folder(PrivateFolderPattern())
    , m_verifier(std::move(verifier))
{
    if (!m_folder.isValid() ||
        !QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        ThrowDownloadError(DownloadText("Unable to open file for writing"));
    }
    m_file.setFileName(m_folder.filePath(fileName));
    // Unbuffered: each piece is on disk once Append returns.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        ThrowDownloadError(DownloadText("Unable to open file for writing"));
    }
}

InstallerDownload::~InstallerDownload() = default;

void InstallerDownload::Append(const QByteArray& piece)
{
    if (piece.isEmpty()) {
        return;
    }
    if (m_file.write(piece) != piece.size()) {
        ThrowDownloadError(DownloadText("Unable to write the update to \"%1\".").arg(m_file.fileName()));
    }
    if (m_verifier) {
        m_verifier->Update(piece.constData(), piece.size());
    }
    m_size += piece.size();
}

QString InstallerDownload::Finish()
{
    const bool written = m_file.flush();
    m_file.close();
    if (!written) {
        ThrowDownloadError(DownloadText("Unable to write the update to \"%1\".").arg(m_file.fileName()));
    }
    if (m_verifier && !m_verifier->Finish()) {
        m_file.remove();
        ThrowDownloadError(DownloadText("The downloaded update does not carry the release signature, so it was not started."));
    }
    return m_file.fileName();
}

void InstallerDownload::Keep()
{
    m_folder.setAutoRemove(false);
}

} // namespace hl::updater
