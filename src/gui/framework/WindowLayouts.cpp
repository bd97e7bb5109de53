/*
 * Maps layout names to XML files in one folder under the application data location and reads and
 * writes their text, raising an Exception when a name is refused or a file cannot be opened.
 */
#include "gui/framework/WindowLayouts.h"

#include "gui/framework/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace hl::gui {

namespace {

QString LayoutText(const char* text)
{
    return QCoreApplication::translate("hl::gui::MainWindow", text);
}

} // namespace

QString GetWindowLayoutFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/layouts");
}

QFileInfoList ListWindowLayoutFiles()
{
    const QDir folder(GetWindowLayoutFolder());
    // A folder that does not exist yet gives an empty list.
    return folder.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
}

QString MakeWindowLayoutPath(const QString& name)
{
    // The name becomes a file name in the layouts folder and nothing else.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."))
        || name.contains(QDir::separator())) {
        throw Exception(LayoutText("A window layout name cannot hold \"/\", \"\\\" or \"..\"."));
    }
    // The name "Work" becomes Work.xml in the layouts folder.
    return QDir(GetWindowLayoutFolder()).filePath(name + QStringLiteral(".xml"));
}

QString ReadWindowLayout(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw Exception(file.errorString());
    }
    return QString::fromUtf8(file.readAll());
}

void WriteWindowLayout(const QString& path, const QString& text)
{
    // Opening a file for writing does not create its folder; if the folder cannot be made, the
    // open below fails and raises.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        throw Exception(file.errorString());
    }
    file.write(text.toUtf8());
}

} // namespace hl::gui
