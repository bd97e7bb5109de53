#include "gui/framework/FormatManager.h"

#include "utils/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace hl::gui {

namespace {

constexpr const char* kFormatContext = "hl::gui::FormatManager";
const QString kProductName = QStringLiteral("Quorvane Project");

QString TranslateFormat(const char* text)
{
    return QCoreApplication::translate(kFormatContext, text);
}

struct FormatDescription {
    QString name;
    QStringList extensions;
};

FormatDescription DescribeFormat(FormatManager::Format format)
{
    using F = FormatManager::Format;
    switch (format) {
    case F::All:
        return {TranslateFormat("All files"), {"*"}};
    case F::Project:
        return {TranslateFormat("%1 files").arg(kProductName), {"qvp", "ojp"}};
    case F::ProjectXml:
        return {TranslateFormat("%1 XML files").arg(kProductName), {"xml"}};
    case F::Pdf:
        return {TranslateFormat("PDF files"), {"pdf"}};
    case F::Image:
        return {TranslateFormat("Image files"), {"bmp", "jpg", "png"}};
    case F::OstrelXml:
        return {TranslateFormat("Ostrel XML files"), {"oxl", "oxlzip"}};
    case F::Excel:
        return {TranslateFormat("Excel files"), {"xlsx"}};
    case F::MsProjectXml:
        return {TranslateFormat("Microsoft Project 2013 XML files"), {"xml"}};
    case F::Haulora:
        return {TranslateFormat("Haulora files"), {"hl5"}};
    case F::Xyz:
        return {TranslateFormat("XYZ files"), {"xyz"}};
    }
    HL_ASSERT(false);
}

void WriteTextFile(const QString& path, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(text.toUtf8());
        file.commit();
    }
}

QString EscapeXml(QString text)
{
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

} // namespace

QString FormatManager::GetFilter(Format format)
{
    const FormatDescription description = DescribeFormat(format);
    return QStringLiteral("%1 (%2)").arg(description.name,
                                         QStringLiteral("*.") + description.extensions.join(QStringLiteral(";*.")));
}

QStringList GetExtensions(const QString& filter, bool strip)
{
    static const QRegularExpression pattern(QStringLiteral("^.*\\(([^)]+)\\)$"));
    const QRegularExpressionMatch m = pattern.match(filter);
    HL_ASSERT(m.hasMatch());
    QString list = m.captured(1);
    if (strip) {
        list.remove(QLatin1Char('*')).remove(QLatin1Char('.'));
    }
    return list.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

QString FormatManager::GetFilters(const std::vector<Format>& formats, const QString& label)
{
    QStringList entries;
    if (!label.isEmpty()) {
        QStringList extensions;
        for (const Format format : formats) {
            if (format != Format::All) {
                extensions.append(GetExtensions(GetFilter(format), false));
            }
        }
        entries.append(label + QStringLiteral(" (") + extensions.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    for (const Format format : formats) {
        entries.append(GetFilter(format));
    }
    return entries.join(QStringLiteral(";;"));
}

QStringList FormatManager::FilterFiles(const QStringList& fileNames, const std::vector<Format>& formats)
{
    std::vector<QRegularExpression> patterns;
    for (const Format format : formats) {
        if (format == Format::All) {
            return fileNames;
        }
        patterns.emplace_back(QStringLiteral("^.*\\.(?:%1)$")
                                  .arg(GetExtensions(GetFilter(format), true).join(QLatin1Char('|'))));
    }
    QStringList kept;
    for (const QString& name : fileNames) {
        const bool matches = std::any_of(patterns.begin(), patterns.end(), [&name](const QRegularExpression& p) {
            return p.match(name).hasMatch();
        });
        if (matches) {
            kept.append(name);
        }
    }
    return kept;
}

void FormatManager::RegisterFileTypes(Format format, bool allUsers)
{
    const QString extension = GetExtensions(GetFilter(format), true).value(0);
    const QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString dataFolder = allUsers ? dataFolders.value(dataFolders.size() - 1)
                                        : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty() || extension.isEmpty()) {
        return;
    }
    const QString applicationName = QCoreApplication::applicationName();
    const QString fileId = QString(applicationName).replace(QLatin1Char(' '), QLatin1Char('-')).toLower() +
                           QLatin1Char('-') + extension;
    const QString mimeType = QStringLiteral("application/x-") + fileId;
    const QString documentName = TranslateFormat("%1 %2").arg(applicationName, QStringLiteral("Document"));

    WriteTextFile(dataFolder + QStringLiteral("/mime/packages/") + fileId + QStringLiteral(".xml"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                 "  <mime-type type=\"%1\">\n"
                                 "    <comment>%2</comment>\n"
                                 "    <glob pattern=\"*.%3\"/>\n"
                                 "  </mime-type>\n"
                                 "</mime-info>\n")
                      .arg(mimeType, EscapeXml(documentName), extension));

    const QString program = QCoreApplication::applicationFilePath();
    QString quotedProgram = program;
    quotedProgram.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    WriteTextFile(dataFolder + QStringLiteral("/applications/") + fileId + QStringLiteral(".desktop"),
                  QStringLiteral("[Desktop Entry]\n"
                                 "Type=Application\n"
                                 "Name=%1\n"
                                 "Comment=%2\n"
                                 "Exec=\"%3\" %f\n"
                                 "Icon=%4\n"
                                 "MimeType=%5;\n"
                                 "NoDisplay=true\n")
                      .arg(applicationName, documentName, quotedProgram, program, mimeType));
}

} // namespace hl::gui
