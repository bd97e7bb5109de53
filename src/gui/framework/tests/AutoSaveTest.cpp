/*
 * Follows the autosave copy of a document from its file name to its recovery after a crash. A
 * change starts a single-shot timer, or a test calls AutoSave itself; the copy is then written in
 * the background, under a name made from the project's path, while the document can still be
 * edited. A test therefore has to wait for the background writes before it judges what is on disk.
 * Where a second instance is needed, a child process locks or autosaves a project and is then
 * killed. Settings and thread pool are shared by the whole process, so the fixture drains the one
 * and restores the other after each test.
 */
#include "DocumentTestSupport.h"
#include "ProjectFiller.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/AutoSaveName.h"
#include "gui/framework/Document.h"
#include "gui/framework/ProjectLock.h"
#include "gui/framework/Transaction.h"

#include "domain/Project.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using hl::gui::Document;
using namespace hl::gui::test;

class AutoSaveTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Members are destroyed after TearDown, so any write still in the pool ends while
        // m_account exists and before the settings change back.
        QThreadPool::globalInstance()->waitForDone();
        hl::gui::GetApplicationSettings() = m_settings;
    }

    // Finds the timer by type alone, so it relies on the document having no other QTimer among its
    // children that would be found first.
    static QTimer* GetAutoSaveTimer(Document& document) { return document.findChild<QTimer*>(); }

    // Starts the document child and waits for its first line.
    QString StartChild(QProcess& child, const QStringList& arguments)
    {
        // The child is given the same data and runtime folders as this process, since both have to
        // meet at the same locks and autosave copies.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", qEnvironmentVariable("XDG_DATA_HOME"));
        environment.insert("XDG_RUNTIME_DIR", qEnvironmentVariable("XDG_RUNTIME_DIR"));
        environment.insert("XDG_CONFIG_HOME", m_account.GetRoot() + "/config");
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(HL_DOCUMENT_CHILD), arguments);
        EXPECT_TRUE(child.waitForStarted(10000));
        // The first line is the child's signal: callers check it before they rely on the lock or
        // the copy the child reports.
        return ReadChildLine(child, 30000);
    }

    // SIGKILL cannot be caught, so the child runs no destructors and cleans up nothing, as in a
    // crash. Waiting for the end also reaps the process, so it no longer counts as running when
    // the test goes on.
    static void KillChild(QProcess& child)
    {
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(10000);
    }

    DocumentTestAccount m_account;
    // Copied when the fixture is constructed, before a test body changes the global settings;
    // TearDown writes it back.
    hl::gui::ApplicationSettings m_settings = hl::gui::GetApplicationSettings();
};

TEST_F(AutoSaveTest, NamesEncodeThePathAndDecodeBackExactly)
{
    struct NameCase {
        QString project;
        QString copy;
    };
    const NameCase cases[] = {
        {"C:/Projects/Road 7.qvp", "C%3A%2FProjects%2FRoad%207.qvp.autosave"},
        {"/home/u/Road 7.qvp", "%2Fhome%2Fu%2FRoad%207.qvp.autosave"},
        {"/tmp/100% done/T\u00e4ht\u00ee+~_-.qvp", "%2Ftmp%2F100%25%20done%2FT%C3%A4ht%C3%AE%2B~_-.qvp.autosave"},
        {"", ".autosave"},
    };
    for (const NameCase& entry : cases) {
        const QString copy = hl::gui::MakeAutoSaveName(entry.project);
        EXPECT_EQ(QDir(hl::gui::GetAutoSaveFolder()).filePath(entry.copy), copy) << entry.project.toStdString();
        EXPECT_EQ(Document::DecodeAutoSaveName(copy), entry.project) << entry.project.toStdString();
    }
    EXPECT_TRUE(hl::gui::GetAutoSaveFolder().startsWith(m_account.GetRoot()));
    // The suffix has to match in case too; a name without it throws instead of decoding to some
    // path.
    EXPECT_THROW(Document::DecodeAutoSaveName("/tmp/Road.qvp"), std::runtime_error);
    EXPECT_THROW(Document::DecodeAutoSaveName("/tmp/Road.AUTOSAVE"), std::runtime_error);
}

TEST_F(AutoSaveTest, OverLongPathsStillAutosaveAndComeBack)
{
    // Makes a path whose encoded name is long: 180 letters, three bytes for each of the three
    // slashes, and 26 bytes for the encoded file name with its suffix come to 215 bytes before the
    // account's own folder is added.
    const QString folder = m_account.GetPath(QString(60, 'x') + "/" + QString(60, 'y') + "/" + QString(60, 'z'));
    const QString path = folder + "/Road \u00e4.qvp";
    Document document(QString(), false);
    document.Save(path);
    RenameProject(document, QStringLiteral("Long road"));
    document.AutoSave();
    document.WaitForBackgroundWrites();
    const QStringList copies = hl::gui::ListAutoSaveFiles();
    ASSERT_EQ(copies.size(), 1);
    // Counted in UTF-8 bytes, not characters, because common Linux file systems limit a file name
    // to 255 bytes.
    EXPECT_LE(QFileInfo(copies.front()).fileName().toUtf8().size(), 255);
    // The whole path must come back, even where the file name has no room for all of it.
    EXPECT_EQ(Document::DecodeAutoSaveName(copies.front()), path);
    {
        std::unique_ptr<Document> restored = Document::OpenAutoSave(copies.front());
        EXPECT_EQ(restored->GetFileName(), path);
        EXPECT_EQ(restored->GetProject()->GetName(), "Long road");
        restored->Save(m_account.GetPath("elsewhere.qvp"));
    }
    document.Save(path);
    // QDir::Hidden brings in names that start with a dot, so a leftover of that kind would be seen
    // too.
    EXPECT_TRUE(QDir(hl::gui::GetAutoSaveFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(AutoSaveTest, TheUnnamedCopyIsListed)
{
    Document document(QString(), false);
    RenameProject(document, QStringLiteral("Unsaved"));
    document.AutoSave();
    document.WaitForBackgroundWrites();
    // The copy of a project without a path is named by the suffix alone. That name starts with a
    // dot and is hidden on Unix, so a listing that skipped hidden files would miss it.
    const QStringList copies = hl::gui::ListAutoSaveFiles();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(QFileInfo(copies.front()).fileName(), ".autosave");
    EXPECT_TRUE(Document::DecodeAutoSaveName(copies.front()).isEmpty());
}

TEST_F(AutoSaveTest, TimerRunsFromTheFirstChangeOnly)
{
    hl::gui::GetApplicationSettings().autoSave = true;
    hl::gui::GetApplicationSettings().autoSaveTime = 600;
    Document document(QString(), false);
    QTimer* timer = GetAutoSaveTimer(document);
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    RenameProject(document, QStringLiteral("First"));
    ASSERT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    // The setting is in seconds and QTimer counts milliseconds: 600 gives 600000.
    EXPECT_EQ(timer->interval(), 600000);
    const int first = timer->remainingTime();
    // After this pause the remaining time must have dropped by at least 150 ms, which leaves 50 ms
    // of slack for timer precision. A restart would put it back near 600000.
    QThread::msleep(200);
    RenameProject(document, QStringLiteral("Second"));
    // Not restarted: it still fires 600 s after the first change.
    EXPECT_LE(timer->remainingTime(), first - 150);
    // An undo changes the document too, and must leave the running timer alone.
    document.Undo();
    EXPECT_LE(timer->remainingTime(), first - 150);

    // Set before the second document is made. That document still has its timer, but a change does
    // not start it.
    hl::gui::GetApplicationSettings().autoSave = false;
    Document quiet(QString(), false);
    RenameProject(quiet, QStringLiteral("First"));
    EXPECT_FALSE(GetAutoSaveTimer(quiet)->isActive());
}

TEST_F(AutoSaveTest, CopyHoldsTheChangeAndLeavesTheDocumentAsItWas)
{
    // With no delay the timer fires once events run, so this copy comes by way of the timer and
    // not from a direct call.
    hl::gui::GetApplicationSettings().autoSaveTime = 0;
    const QString path = m_account.GetPath("Road 7.qvp");
    Document document(QString(), false);
    document.Save(path);
    RenameProject(document, QStringLiteral("Edited"));
    const QString copy = document.MakeAutoSaveName();
    ASSERT_TRUE(RunEventsUntil([&] { return QFile::exists(copy); }, 20000));
    // That the file exists does not tell that the background work is over, so wait before reading
    // it.
    document.WaitForBackgroundWrites();
    EXPECT_TRUE(ReadFileBytes(copy).startsWith("\x1f\x8b"));
    EXPECT_EQ(document.GetFileName(), path);
    EXPECT_TRUE(document.IsModified());
    Document copyOpened(copy, true);
    EXPECT_EQ(copyOpened.GetProject()->GetName(), "Edited");
}

// Three writes of one state have to agree byte for byte, so the output may not depend on how the
// snapshot was made or on when it is written. No edit may come between the writes.
TEST_F(AutoSaveTest, CopyHasTheBytesOfAPlainWriteOfTheSameState)
{
    const QString path = m_account.GetPath("Road 9.qvp");
    Document document(QString(), false);
    document.Save(path);
    AddMaterials(document, 200);
    RenameProject(document, QStringLiteral("Same bytes"));
    document.AutoSave();
    document.WaitForBackgroundWrites();
    const QByteArray copy = ReadFileBytes(document.MakeAutoSaveName());
    ASSERT_FALSE(copy.isEmpty());

    // The stored state copied field by field, and the ordinary save.
    const hl::serialization::Snapshot& full = document.GetStateManager().GetHistoryManager().GetFullSnapshot();
    // WriteFile takes ownership of the snapshot it is given, while the full snapshot belongs to
    // the document's history; hence a separate one filled from it.
    auto plain = std::make_unique<hl::serialization::Snapshot>(
        hl::serialization::Snapshot::Tag {}, full.GetName(), nullptr, full.GetLibraryVersion());
    plain->CopyObjects(full);
    const QString plainPath = m_account.GetPath("plain.qvp");
    Document::WriteFile(std::move(plain), plainPath);
    EXPECT_EQ(ReadFileBytes(plainPath), copy);
    const QString savedPath = m_account.GetPath("saved.qvp");
    document.Save(savedPath);
    EXPECT_EQ(ReadFileBytes(savedPath), copy);
}

TEST_F(AutoSaveTest, EditsMadeWhileTheCopyIsWrittenStayOutOfIt)
{
    const QString path = m_account.GetPath("Busy.qvp");
    Document document(QString(), false);
    document.Save(path);
    // The bulk makes the write take longer, so that the edits below have a chance to fall within
    // it.
    AddBulkyMaterials(document, 300, 16);
    RenameProject(document, QStringLiteral("At autosave"));
    // Counted before the autosave. The late materials raise the count of the live document only,
    // so an equal count in the copy shows that none of them got in.
    const std::size_t objects = document.GetStateManager().GetObjectManager().GetObjects().size();
    document.AutoSave();
    // At once, while the copy is being written.
    RenameProject(document, QStringLiteral("Afterwards"));
    AddMaterials(document, 20, QStringLiteral("Late"));
    document.WaitForBackgroundWrites();

    EXPECT_EQ(document.GetProject()->GetName(), "Afterwards");
    Document copy(document.MakeAutoSaveName(), true);
    EXPECT_EQ(copy.GetProject()->GetName(), "At autosave");
    EXPECT_EQ(copy.GetStateManager().GetObjectManager().GetObjects().size(), objects);
}

TEST_F(AutoSaveTest, NothingIsWrittenWhileAChangeIsOpen)
{
    Document document(QString(), false);
    RenameProject(document, QStringLiteral("Edited"));
    {
        // Stays open to the end of the block, so the new name is an unfinished change when
        // AutoSave is called. No copy is written then, although the earlier rename is already
        // complete.
        hl::gui::Transaction open(document.GetStateManager().GetTransactionManager(), {});
        document.GetProject()->SetName("Half done");
        document.AutoSave();
        document.WaitForBackgroundWrites();
        EXPECT_FALSE(QFile::exists(document.MakeAutoSaveName()));
    }
}

TEST_F(AutoSaveTest, ReadOnlyDocumentsAutosaveToo)
{
    const QString path = m_account.GetPath("template.qvp");
    {
        Document source(QString(), false);
        source.Save(path);
    }
    std::unique_ptr<Document> made = Document::CreateFromTemplate(path);
    RenameProject(*made, QStringLiteral("From template"));
    made->AutoSave();
    made->WaitForBackgroundWrites();
    ASSERT_TRUE(QFile::exists(made->MakeAutoSaveName()));
    Document copy(made->MakeAutoSaveName(), true);
    EXPECT_EQ(copy.GetProject()->GetName(), "From template");
    // The template file itself is untouched.
    Document original(path, true);
    // The source was saved without a rename, so its file still has the name a new project starts
    // with.
    EXPECT_EQ(original.GetProject()->GetName(), "Unnamed project");
}

TEST_F(AutoSaveTest, RemovedCopyDoesNotComeBackFromAWriteStillRunning)
{
    const QString path = m_account.GetPath("Big.qvp");
    QString copy;
    {
        Document document(QString(), false);
        document.Save(path);
        AddBulkyMaterials(document, 1000, 16);
        // The name is taken while the document exists, because it is needed after the document is
        // gone.
        copy = document.MakeAutoSaveName();
        document.AutoSave();
        // Closed while the copy is being written.
    }
    // The document can no longer be asked to wait, so the whole pool is drained. Before that, a
    // missing file would prove nothing: a late write could still put it back.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QDir(hl::gui::GetAutoSaveFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(AutoSaveTest, AnotherInstanceHoldsTheProjectUntilItDies)
{
    const QString path = m_account.GetPath("Road 7.qvp");
    {
        // Closed before the child starts, so that the child can take the lock.
        Document document(QString(), false);
        document.Save(path);
    }
    QProcess child;
    ASSERT_EQ(StartChild(child, {"lock", path}), "locked");
    EXPECT_TRUE(QFile::exists(m_account.GetPath(".~Road 7.qvp#")));
    EXPECT_EQ(GuiErrorOf([&] { Document second(path, false); }), "File is in use by another user");
    // Without taking the lock the project opens read-only.
    {
        Document readOnly(path, true);
        EXPECT_TRUE(readOnly.IsReadOnly());
    }
    KillChild(child);
    // The killed child could not remove its lock file, yet the project opens for editing: a lock
    // whose holder is dead must not keep others out.
    Document opened(path, false);
    EXPECT_TRUE(opened.IsLocked());
    EXPECT_FALSE(opened.IsReadOnly());
}

TEST_F(AutoSaveTest, AViewerWithoutTheLockLeavesTheHoldersCopyAlone)
{
    const QString path = m_account.GetPath("Road 7.qvp");
    {
        Document document(QString(), false);
        document.Save(path);
    }
    Document holder(path, false);
    ASSERT_TRUE(holder.IsLocked());
    RenameProject(holder, QStringLiteral("Edited by the holder"));
    holder.AutoSave();
    holder.WaitForBackgroundWrites();
    const QString copy = holder.MakeAutoSaveName();
    ASSERT_TRUE(QFile::exists(copy));
    {
        // The copy's name depends on the path, so viewer and holder share it. Closing a document
        // can remove its copy; the check after this block shows that closing one without the lock
        // does not.
        Document viewer(path, true);
        EXPECT_TRUE(viewer.IsReadOnly());
        EXPECT_EQ(viewer.MakeAutoSaveName(), copy);
    }
    EXPECT_TRUE(QFile::exists(copy));
    Document restored(copy, true);
    EXPECT_EQ(restored.GetProject()->GetName(), "Edited by the holder");
}

TEST_F(AutoSaveTest, CrashedInstanceLeavesACopyThatRestoresItsEdit)
{
    const QString path = m_account.GetPath("Road 7.qvp");
    {
        Document document(QString(), false);
        // The saved name differs from the one the child sets, so the name found later tells
        // whether it came from the project file or from the copy.
        RenameProject(document, QStringLiteral("Road 7"));
        document.Save(path);
    }
    QProcess child;
    const QString line = StartChild(child, {"autosave", path, "Road 7 with the edit"});
    ASSERT_TRUE(line.startsWith("autosaved ")) << line.toStdString();
    // Only the end is compared, since the start of the encoded path depends on the account's
    // folder.
    EXPECT_TRUE(line.endsWith("%2FRoad%207.qvp.autosave")) << line.toStdString();
    KillChild(child);

    const QStringList copies = hl::gui::ListAutoSaveFiles();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(Document::DecodeAutoSaveName(copies.front()), path);
    std::unique_ptr<Document> restored = Document::OpenAutoSave(copies.front());
    // A restored document takes the project's path, not the copy's, and counts as modified because
    // the edit is not in the project file yet. Saving puts it there and removes the copy.
    EXPECT_EQ(restored->GetProject()->GetName(), "Road 7 with the edit");
    EXPECT_EQ(restored->GetFileName(), path);
    EXPECT_TRUE(restored->IsModified());
    restored->Save(path);
    EXPECT_TRUE(hl::gui::ListAutoSaveFiles().isEmpty());
}

} // namespace
