/*
 * Exercises project files end to end: recognising a format from its first bytes, saving and
 * reopening, refusing unreadable input, and what is left on disk when a write fails or its process
 * is killed. The usual path is to save a Document or write raw bytes under a path from the
 * fixture's account, open a second Document there and compare archive text or project name.
 * Foreign compressed input is made with Boost streams. The last test needs a child process, since
 * a kill cannot be tried inside the test's own process. The Device tests use no project, just a
 * QBuffer.
 */
#include "DocumentTestSupport.h"
#include "ProjectFiller.h"

#include "gui/framework/Device.h"
#include "gui/framework/Document.h"
#include "gui/framework/ProjectFile.h"
#include "gui/framework/ProjectLock.h"

#include "domain/Project.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filter/zlib.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <boost/iostreams/device/back_inserter.hpp>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using hl::gui::Document;
using hl::gui::ProjectFileKind;
using namespace hl::gui::test;

struct FileKindCase {
    const char* label;
    QByteArray head;
    ProjectFileKind kind;
};

TEST(ProjectFileKindTest, FirstBytesChooseTheReader)
{
    // Lengths are explicit where a sample holds a zero byte, which would end a C string early. The
    // near misses show how strict the match is: 78 01, 78 9c and 78 da count as zlib but 78 5e
    // does not, the XML mark needs a blank after it, and a lone 1f is too short for gzip.
    const FileKindCase cases[] = {
        {"gzip", QByteArray("\x1f\x8b\x08\x00", 4), ProjectFileKind::Gzip},
        {"zlib fastest", QByteArray("\x78\x01", 2), ProjectFileKind::Zlib},
        {"zlib default", QByteArray("\x78\x9c rest", 7), ProjectFileKind::Zlib},
        {"zlib best", QByteArray("\x78\xda", 2), ProjectFileKind::Zlib},
        {"zlib 0x5E", QByteArray("\x78\x5e", 2), ProjectFileKind::Unknown},
        {"plain XML", QByteArray("<?xml version=\"1.0\"?>"), ProjectFileKind::PlainXml},
        {"XML without blank", QByteArray("<?xml?>"), ProjectFileKind::Unknown},
        {"former archive", QByteArray("KORVEX's ArchiveDriver File\x1a\x00\x10", 30), ProjectFileKind::Haulora},
        {"former archive cut short", QByteArray("KORVEX's ArchiveDriver File"), ProjectFileKind::Unknown},
        {"one gzip byte", QByteArray("\x1f", 1), ProjectFileKind::Unknown},
        {"empty", QByteArray(), ProjectFileKind::Unknown},
    };
    for (const FileKindCase& entry : cases) {
        EXPECT_EQ(hl::gui::DetectProjectFileKind(entry.head), entry.kind) << entry.label;
    }
}

class ProjectFileTest : public ::testing::Test {
protected:
    DocumentTestAccount m_account;
};

TEST_F(ProjectFileTest, SavedFilesReopenEqualCompressedUnlessNamedLowerCaseXml)
{
    struct SaveCase {
        const char* name;
        bool compressed;
    };
    const SaveCase cases[] = {{"Road.qvp", true}, {"Road.XML", true}, {"Road.xml", false}, {"Road", true}};
    Document original(QString(), false);
    AddMaterials(original, 5);
    // The name holds a letter outside ASCII and the characters & < >, which XML must escape, so a
    // writer that copied them raw would fail the comparison below.
    RenameProject(original, QStringLiteral("Road \u00e4 & <7>"));
    for (const SaveCase& entry : cases) {
        const QString path = m_account.GetPath(entry.name);
        original.Save(path);
        const QByteArray bytes = ReadFileBytes(path);
        // Six is the length of the longer prefix looked for next, the XML mark with its blank.
        ASSERT_GE(bytes.size(), 6) << entry.name;
        EXPECT_EQ(bytes.startsWith("\x1f\x8b"), entry.compressed) << entry.name;
        EXPECT_EQ(bytes.startsWith("<?xml "), !entry.compressed) << entry.name;
        Document reopened(path, true);
        EXPECT_EQ(GetArchiveText(reopened), GetArchiveText(original)) << entry.name;
        EXPECT_EQ(reopened.GetProject()->GetName(), "Road \u00e4 & <7>") << entry.name;
    }
}

TEST_F(ProjectFileTest, ReadsZlibStreams)
{
    Document original(QString(), false);
    RenameProject(original, QStringLiteral("Zlib road"));
    const std::string text = GetArchiveText(original);
    std::string compressed;
    {
        // The scope is needed: the end of the zlib data is written when the stream is destroyed,
        // so the string is complete only after the closing brace.
        boost::iostreams::filtering_ostream out;
        out.push(boost::iostreams::zlib_compressor());
        out.push(boost::iostreams::back_inserter(compressed));
        out << text;
    }
    const QString path = m_account.GetPath("zlib.qvp");
    WriteFileBytes(path, QByteArray::fromStdString(compressed));
    Document reopened(path, true);
    EXPECT_EQ(GetArchiveText(reopened), text);
}

TEST_F(ProjectFileTest, RefusesWhatItCannotRead)
{
    struct RefusedCase {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    const RefusedCase cases[] = {
        {"empty.qvp", QByteArray(), "Unknown file format"},
        {"zlib5e.qvp", QByteArray("\x78\x5e\x01\x02\x03", 5), "Unknown file format"},
        {"text.qvp", QByteArray("just text"), "Unknown file format"},
    };
    for (const RefusedCase& entry : cases) {
        const QString path = m_account.GetPath(entry.name);
        WriteFileBytes(path, entry.bytes);
        EXPECT_EQ(GuiErrorOf([&] { Document document(path, false); }), entry.message) << entry.name;
        // A refused open must not leave its lock file beside the project.
        EXPECT_FALSE(QFile::exists(hl::gui::MakeLockFileName(path))) << entry.name;
    }
    EXPECT_FALSE(GuiErrorOf([&] { Document document(m_account.GetPath("missing.qvp"), true); }).isEmpty());
}

TEST_F(ProjectFileTest, OtherProgramsFilesAreConvertedIntoReadOnlyProjects)
{
    const QString schedule = m_account.GetPath("plan.xml");
    WriteFileBytes(schedule, QByteArray("<?xml version=\"1.0\"?>\n<Project xmlns=\"x\"><Title>P</Title></Project>\n"));
    {
        // Opened with false like the refused files above, and still read-only, so that state
        // follows from the conversion.
        Document document(schedule, false);
        EXPECT_TRUE(document.IsReadOnly());
        // The converted project takes its name from the Title element.
        EXPECT_EQ(document.GetProject()->GetName(), "P");
    }
    // An archive of the former product cut short after its header.
    const QString former = m_account.GetPath("former.hl5");
    // The first 30 of these 31 bytes are the sample that the detection test accepts, so hardly
    // anything is left to read as content.
    WriteFileBytes(former, QByteArray("KORVEX's ArchiveDriver File\x1a\x00\x10\x00", 31));
    EXPECT_FALSE(GuiErrorOf([&] { Document document(former, false); }).isEmpty());
    EXPECT_FALSE(QFile::exists(hl::gui::MakeLockFileName(former)));
}

TEST_F(ProjectFileTest, CompressedProjectXmlGoesToTheArchiveReader)
{
    const QByteArray plan("<?xml version=\"1.0\"?>\n<Project><Name>P</Name></Project>\n");
    std::string compressed;
    {
        boost::iostreams::filtering_ostream out;
        out.push(boost::iostreams::gzip_compressor());
        out.push(boost::iostreams::back_inserter(compressed));
        out << plan.toStdString();
    }
    const QString path = m_account.GetPath("plan.qvp");
    WriteFileBytes(path, QByteArray::fromStdString(compressed));
    // Opening counts as a failure here. Handlers are tried in order, so the one that looks at the
    // message has to stand before the general one, which accepts any standard exception.
    try {
        Document document(path, true);
        ADD_FAILURE() << "opened";
    } catch (const hl::gui::Exception& e) {
        EXPECT_NE(e.GetMessage(), "Microsoft Project files cannot be opened in this version.");
    } catch (const std::exception&) {
        // The archive reader's own refusal.
    }
}

TEST_F(ProjectFileTest, DamagedCompressedDataFailWithAMessage)
{
    Document original(QString(), false);
    const QString path = m_account.GetPath("damaged.qvp");
    original.Save(path);
    QByteArray bytes = ReadFileBytes(path);
    // The first half keeps the gzip mark, so the file is still taken for a compressed project and
    // the failure has to come from reading its content.
    bytes.truncate(bytes.size() / 2);
    // A save makes the new path the document's file name, so damaged.qvp no longer belongs to an
    // open document when its bytes are replaced.
    original.Save(m_account.GetPath("other.qvp"));
    WriteFileBytes(path, bytes);
    EXPECT_THROW(Document(path, true), std::exception);
}

TEST_F(ProjectFileTest, WritingMakesMissingFolders)
{
    Document original(QString(), false);
    const QString path = m_account.GetPath("a/b/c/Road.qvp");
    original.Save(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(original.GetFileName(), path);
}

TEST_F(ProjectFileTest, WriteFailingHalfWayKeepsTheOldFile)
{
    Document document(QString(), false);
    RenameProject(document, QStringLiteral("Old road"));
    const QString path = m_account.GetPath("Road.qvp");
    document.Save(path);
    const QByteArray before = ReadFileBytes(path);
    // This adds 50 x 4 KiB = 200 KiB of random letters. A letter drawn evenly from 26 carries
    // about 4.7 bits, so even well compressed they need some 117 KiB, clearly above the limit of
    // 64 KiB.
    AddBulkyMaterials(document, 50, 4);
    RenameProject(document, QStringLiteral("New road"));

    // Files may grow to 64 KiB only: the new project's write fails half-way.
    QString message;
    // The error is caught inside the callback, so no exception has to pass through the function
    // that sets the limit.
    RunWithFileSizeLimit(64 * 1024, [&] { message = GuiErrorOf([&] { document.Save(path); }); });

    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), before);
    // A failed save must leave the changes marked as unsaved.
    EXPECT_TRUE(document.IsModified());
    // Only the project and its lock may remain; a leftover temporary file would show as a third
    // name. The Hidden flag is needed to list the lock, whose name starts with a dot.
    EXPECT_EQ(QDir(m_account.GetPath(".")).entryList(QDir::Files | QDir::Hidden),
        QStringList({".~Road.qvp#", "Road.qvp"}));
    Document reopened(path, true);
    EXPECT_EQ(reopened.GetProject()->GetName(), "Old road");
}

TEST(DeviceTest, SeeksFromEachEndAndRefusesTheRest)
{
    QBuffer buffer;
    buffer.setData(QByteArray("0123456789"));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    hl::gui::Device device(&buffer);
    // The position goes to 4, then 4 + 3 = 7, then 10 - 2 = 8, which leaves two bytes for a read
    // that asks for four.
    EXPECT_EQ(device.seek(4, std::ios_base::beg), 4);
    EXPECT_EQ(device.seek(3, std::ios_base::cur), 7);
    EXPECT_EQ(device.seek(-2, std::ios_base::end), 8);
    char bytes[4] = {};
    EXPECT_EQ(device.read(bytes, 4), 2);
    EXPECT_EQ(std::string(bytes, 2), "89");
    // At the end the result is -1, not 0: that is how a Boost.Iostreams source marks the end of
    // its data.
    EXPECT_EQ(device.read(bytes, 4), -1);
    try {
        device.seek(-20, std::ios_base::cur);
        ADD_FAILURE() << "seeked before the start";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unable to seek");
    }
    try {
        device.seek(0, std::ios_base::seekdir(99));
        ADD_FAILURE() << "seeked in no direction";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unknown seekdir");
    }
}

TEST(DeviceTest, WriteToAFailingDeviceThrows)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    hl::gui::Device device(&buffer);
    // A buffer opened for reading refuses the write with an error result, which Device has to turn
    // into an exception.
    EXPECT_THROW(device.write("abc", 3), std::ios_base::failure);
}

// A second instance writes a large project over an old one and is killed at
// moments spread over its write: each time the file holds either project.
TEST_F(ProjectFileTest, KilledWriteLeavesTheOldOrTheNewProject)
{
    const QString path = m_account.GetPath("Road 7.qvp");
    {
        Document old(QString(), false);
        RenameProject(old, QStringLiteral("Old road"));
        old.Save(path);
    }
    // The caller owns the QProcess, because its destructor kills a child that is still running.
    const auto runChild = [&](QProcess& child) {
        child.start(QStringLiteral(HL_DOCUMENT_CHILD), {"save", path, "800", "New road"});
        EXPECT_TRUE(child.waitForStarted(10000));
        return ReadChildLine(child, 60000);
    };
    // One full write, to learn how long writing takes.
    qint64 writeMs = 0;
    {
        QProcess child;
        ASSERT_EQ(runChild(child), "writing");
        ASSERT_TRUE(child.waitForFinished(120000));
        // The last line reads like "written 250"; mid(8) skips the word and its blank and leaves
        // 250.
        const QString written = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split('\n').last();
        ASSERT_TRUE(written.startsWith("written ")) << written.toStdString();
        writeMs = written.mid(8).toLongLong();
    }
    {
        Document reopened(path, true);
        ASSERT_EQ(reopened.GetProject()->GetName(), "New road");
    }
    {
        // The old project is put back just once, so the moments below have to rise: after a write
        // that completes, the file holds the new project for the later moments too.
        Document old(QString(), false);
        RenameProject(old, QStringLiteral("Old road"));
        old.Save(path);
    }
    int oldSeen = 0;
    int newSeen = 0;
    for (int moment = 0; moment < 20; ++moment) {
        QProcess child;
        ASSERT_EQ(runChild(child), "writing");
        // Multiplying before dividing keeps the steps even in whole numbers: with 190 ms the
        // moments fall at 0, 10, 20 and so on up to 190.
        QThread::msleep(static_cast<unsigned long>(writeMs * moment / 19));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        // Waits for the killed child to be gone, so that nothing is still writing when the file is
        // read.
        child.waitForFinished(10000);
        // A file cut off half-way would already throw here, before its name is compared.
        Document reopened(path, true);
        const std::string name = reopened.GetProject()->GetName();
        EXPECT_TRUE(name == "Old road" || name == "New road") << "moment " << moment << ": " << name;
        (name == "Old road" ? oldSeen : newSeen) += 1;
    }
    // The moments cover the write: some kills came before its end.
    EXPECT_GT(oldSeen, 0);
}

} // namespace
