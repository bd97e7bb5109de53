/*
 * Maps a project path to the name of its autosave copy and back. Short paths are percent-encoded
 * and decoded from the name alone; long ones get a hash, which cannot be reversed, so
 * WriteAutoSaveNote must have stored the path beside the copy before DecodeAutoSaveName can return
 * it.
 */
#include "gui/framework/AutoSaveName.h"

#include "utils/Exception.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace hl::gui {

const char* const AUTOSAVE_EXTENSION = "autosave";

namespace {

// The longest file name that common file systems take, in bytes.
constexpr int MaxAutoSaveFileNameBytes = 255;

// Percent-encoding writes every "+" as "%2B": a name that starts with one
// was made from a hash.
constexpr char HashedAutoSaveMark = '+';

// The added ".name" keeps notes out of ListAutoSaveFiles, whose filter wants names ending in
// ".autosave".
QString GetAutoSaveNoteName(const QString& autoSaveName)
{
    return autoSaveName + QStringLiteral(".name");
}

QString GetAutoSaveSuffix()
{
    return QStringLiteral(".") + QLatin1String(AUTOSAVE_EXTENSION);
}

} // namespace

QString GetAutoSaveFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/autosave");
}

QString MakeAutoSaveName(const QString& projectFileName)
{
    // "/a b.x" becomes "%2Fa%20b.x.autosave". The result is plain ASCII, so its size in characters
    // equals its size in bytes.
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(projectFileName)) + GetAutoSaveSuffix();
    // The note's suffix must fit as well.
    if (name.size() + 5 > MaxAutoSaveFileNameBytes) {
        // Encoded paths of up to 241 characters fit: 241 + 9 + 5 = 255. The hashed name is always
        // 74 characters long.
        const QByteArray hash = QCryptographicHash::hash(projectFileName.toUtf8(), QCryptographicHash::Sha256).toHex();
        name = QLatin1Char(HashedAutoSaveMark) + QString::fromLatin1(hash) + GetAutoSaveSuffix();
    }
    return QDir(GetAutoSaveFolder()).filePath(name);
}

QString DecodeAutoSaveName(const QString& autoSaveName)
{
    HL_ASSERT(autoSaveName.endsWith(QString(".") + AUTOSAVE_EXTENSION));
    const QString base = QFileInfo(autoSaveName).completeBaseName();
    if (base.startsWith(QLatin1Char(HashedAutoSaveMark))) {
        QFile note(GetAutoSaveNoteName(autoSaveName));
        // An unreadable note gives the same empty text as an unnamed project.
        return note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()) : QString();
    }
    return QUrl::fromPercentEncoding(base.toUtf8());
}

bool WriteAutoSaveNote(const QString& autoSaveName, const QString& projectFileName)
{
    if (!QFileInfo(autoSaveName).completeBaseName().startsWith(QLatin1Char(HashedAutoSaveMark))) {
        return true;
    }
    QDir().mkpath(QFileInfo(autoSaveName).absolutePath());
    QFile note(GetAutoSaveNoteName(autoSaveName));
    // Flushing brings errors of the buffered write into the result.
    return note.open(QIODevice::WriteOnly | QIODevice::Truncate) && note.write(projectFileName.toUtf8()) >= 0
        && note.flush();
}

void RemoveAutoSaveFile(const QString& autoSaveName)
{
    QFile::remove(autoSaveName);
    QFile::remove(GetAutoSaveNoteName(autoSaveName));
}

QStringList ListAutoSaveFiles(const QString& folder)
{
    const QDir dir(folder);
    QStringList files;
    for (const QString& name :
        dir.entryList({QStringLiteral("*") + GetAutoSaveSuffix()}, QDir::Files | QDir::Hidden, QDir::Name)) {
        files << dir.filePath(name);
    }
    return files;
}

} // namespace hl::gui
