/*
 * Checks what the GUI knows about file formats. Formats are turned into file dialog filters,
 * filter texts back into extensions, and lists of file names are sifted by format. The last test
 * registers two file types into a temporary data folder, set through the environment, and reads
 * back what was written there.
 */
#include "ShellTestApplication.h"

#include "gui/framework/FormatManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Format = hl::gui::FormatManager::Format;
using hl::gui::FormatManager;

TEST(FormatManagerFilters, FilterTextsOfFormats)
{
    const std::pair<Format, const char*> cases[] = {
        {Format::All, "All files (*.*)"},
        {Format::Project, "Quorvane Project files (*.qvp;*.ojp)"},
        {Format::ProjectXml, "Quorvane Project XML files (*.xml)"},
        {Format::Image, "Image files (*.bmp;*.jpg;*.png)"},
        {Format::OstrelXml, "Ostrel XML files (*.oxl;*.oxlzip)"},
        {Format::Haulora, "Haulora files (*.hl5)"},
    };
    for (const auto& [format, expected] : cases) {
        EXPECT_EQ(FormatManager::GetFilter(format), expected);
    }
    EXPECT_THROW(FormatManager::GetFilter(static_cast<Format>(10)), std::runtime_error);
}

TEST(FormatManagerFilters, DialogFilterStrings)
{
    // The leading entry joins the patterns of the formats with spaces, while a format's own text
    // uses semicolons; ";;" parts the entries, as QFileDialog expects. Repeats are kept: *.xml
    // stands twice because two of the formats bring it.
    EXPECT_EQ(FormatManager::GetFilters({Format::Project, Format::ProjectXml, Format::Haulora, Format::MsProjectXml},
                                        "All projects"),
              "All projects (*.qvp *.ojp *.xml *.hl5 *.xml);;Quorvane Project files (*.qvp;*.ojp);;"
              "Quorvane Project XML files (*.xml);;Haulora files (*.hl5);;Microsoft Project 2013 XML files (*.xml)");
    EXPECT_EQ(FormatManager::GetFilters({Format::Pdf, Format::All}, ""), "PDF files (*.pdf);;All files (*.*)");
    // With a title the joined entry appears, but *.* of Format::All stays out of it, or "Some"
    // would match as much as "All files".
    EXPECT_EQ(FormatManager::GetFilters({Format::Pdf, Format::All}, "Some"),
              "Some (*.pdf);;PDF files (*.pdf);;All files (*.*)");
}

TEST(FormatManagerFilters, ExtensionsOfFilterTexts)
{
    EXPECT_EQ(hl::gui::GetExtensions("Quorvane Project files (*.qvp;*.ojp)", false), (QStringList{"*.qvp", "*.ojp"}));
    EXPECT_EQ(hl::gui::GetExtensions("Quorvane Project files (*.qvp;*.ojp)", true), (QStringList{"qvp", "ojp"}));
    // "*.*" yields one empty extension, not an empty list.
    EXPECT_EQ(hl::gui::GetExtensions("All files (*.*)", true), QStringList{""});
    EXPECT_THROW(hl::gui::GetExtensions("No list here", true), std::runtime_error);
}

TEST(FormatManagerFiles, SortingFileNamesByFormat)
{
    // "a.QVP" and "plan.qvp.bak" are near misses: matching is case-sensitive and looks at the end
    // of the name, so they are expected only where Format::All is given.
    const QStringList names{"a.QVP", "b.qvp", "plan.qvp.bak", "c.xml", "d.hl5", "e.txt", "f.ojp"};
    struct Case {
        const char* name;
        std::vector<Format> formats;
        QStringList expected;
    };
    // Results keep the order of the input, not of the formats: "f.ojp" comes last though Project
    // is named first. Format::All works at any place in the list, and an empty list of formats
    // selects nothing.
    const Case cases[] = {
        {"project", {Format::Project}, {"b.qvp", "f.ojp"}},
        {"either xml", {Format::ProjectXml}, {"c.xml"}},
        {"ms xml", {Format::MsProjectXml}, {"c.xml"}},
        {"projects", {Format::Project, Format::ProjectXml, Format::Haulora}, {"b.qvp", "c.xml", "d.hl5", "f.ojp"}},
        {"all anywhere", {Format::Excel, Format::All}, names},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatManager::FilterFiles(names, c.formats), c.expected) << c.name;
    }
}

TEST(FormatManagerFiles, RegisteringWritesDesktopEntryAndMimeTypeIntoTheDataFolder)
{
    hl::gui::test::EnsureShellTestApplication();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so isNull() below tells which state to restore. This happens before the assertions,
    // as a failed ASSERT leaves the test at once.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    FormatManager::RegisterFileTypes(Format::Project, false);
    FormatManager::RegisterFileTypes(Format::Haulora, false);
    if (previous.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", previous);
    }

    const QStringList entries = QDir(home.path() + "/applications").entryList(QDir::Files);
    const QStringList types = QDir(home.path() + "/mime/packages").entryList(QDir::Files);
    ASSERT_EQ(entries.size(), 2);
    ASSERT_EQ(types.size(), 2);
    for (const QString& extension : {QStringLiteral("qvp"), QStringLiteral("hl5")}) {
        const QString entryName = *std::find_if(entries.begin(), entries.end(),
                                                [&](const QString& n) { return n.contains(extension); });
        const QString typeName = *std::find_if(types.begin(), types.end(),
                                               [&](const QString& n) { return n.contains(extension); });
        QFile entry(home.path() + "/applications/" + entryName);
        QFile type(home.path() + "/mime/packages/" + typeName);
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        ASSERT_TRUE(type.open(QIODevice::ReadOnly));
        const QString entryText = QString::fromUtf8(entry.readAll());
        const QString typeText = QString::fromUtf8(type.readAll());
        EXPECT_TRUE(entryText.startsWith("[Desktop Entry]\n"));
        EXPECT_TRUE(entryText.contains(QStringLiteral("Exec=\"%1\" %f\n").arg(QCoreApplication::applicationFilePath())))
            << entryText.toStdString();
        EXPECT_TRUE(typeText.contains(QStringLiteral("<glob pattern=\"*.%1\"/>").arg(extension)));
        EXPECT_TRUE(typeText.contains(QCoreApplication::applicationName() + " Document"));
        // Cuts the first type out of the entry: "MimeType=a/b;" gives "a/b". The package file must
        // declare the same type, or the entry would not be tied to the extension's glob.
        const QString mimeLine = entryText.section("MimeType=", 1).section(';', 0, 0);
        EXPECT_TRUE(typeText.contains(QStringLiteral("type=\"%1\"").arg(mimeLine))) << mimeLine.toStdString();
    }
}

} // namespace
