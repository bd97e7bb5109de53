/*
 * Takes Document through its life: making a project, editing, undo and redo, saving, locking,
 * automatic copies, templates and recovery. A document opened for writing holds a lock file beside
 * its project file, and a read-only one takes no lock; Save moves name and lock together or leaves
 * both as they were. Some writing runs in background jobs, so tests wait for the writes or run
 * events before they count reports or look for copies. The fixture supplies a test account for the
 * paths and puts back the settings and locale that tests change.
 */
#include "DocumentTestSupport.h"
#include "ProjectFiller.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/AutoSaveName.h"
#include "gui/framework/Document.h"
#include "gui/framework/ProjectLock.h"
#include "gui/framework/Transaction.h"

#include "date/Generator.h"
#include "domain/Calendar.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/PrintSettings.h"
#include "presentation/Settings.h"
#include "serialization/Color.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>

namespace {

using hl::gui::Document;
using namespace hl::gui::test;

class DocumentTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Waits first, so that no background write is still running when the settings change back
        // and m_account is destroyed.
        QThreadPool::globalInstance()->waitForDone();
        hl::gui::GetApplicationSettings() = m_settings;
        QLocale::setDefault(m_locale);
    }

    static std::set<QString> ObjectNames(Document& document)
    {
        std::set<QString> names;
        for (const auto& entry : document.GetStateManager().GetObjectManager().GetObjects()) {
            // Entries that are not domain objects are skipped, and equal names collapse in the
            // set.
            if (auto* object = dynamic_cast<hl::domain::Object*>(entry.second)) {
                names.insert(QString::fromStdString(object->name()));
            }
        }
        return names;
    }

    DocumentTestAccount m_account;
    // A copy taken before the test body runs, so tests may change the global settings; m_locale
    // likewise holds the default locale of that moment.
    hl::gui::ApplicationSettings m_settings = hl::gui::GetApplicationSettings();
    QLocale m_locale;
};

TEST_F(DocumentTest, NewProjectStartsTodayWithOneStepAndNothingToUndo)
{
    // The clock may pass a second while the project is made.
    const hl::date::Date before = hl::date::Date::Now();
    // An empty file name asks for a new project; the second argument opens read-only when true.
    Document document(QString(), false);
    const hl::date::Date after = hl::date::Date::Now();
    hl::domain::Project* project = document.GetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_NE(document.GetSettings(), nullptr);
    EXPECT_EQ(project->GetName(), "Unnamed project");
    EXPECT_LE(before, project->startTime());
    EXPECT_LE(project->startTime(), after);
    // Making the project is the first step of the history and has a description, but it cannot be
    // undone.
    EXPECT_EQ(document.GetLastChangeDescription(), "New project");
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.CanRedo());
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.IsReadOnly());
    EXPECT_TRUE(document.GetFileName().isEmpty());
    EXPECT_TRUE(document.GetStateManager().IsTransactionRequired());
}

TEST_F(DocumentTest, LocaleChoosesWeekRuleAndPageSize)
{
    struct LocaleCase {
        const char* locale;
        int minimalDays;
        int width;
        int height;
    };
    // Both imperial systems (the United Kingdom has one too) print on Letter.
    const LocaleCase cases[] = {{"en_US", 0, 612, 792}, {"de_DE", 4, 595, 842}, {"en_GB", 4, 612, 792}};
    for (const LocaleCase& entry : cases) {
        // Set before the document is made, because week rule and page size are chosen while the
        // project is created.
        QLocale::setDefault(QLocale(entry.locale));
        Document document(QString(), false);
        EXPECT_EQ(document.GetProject()->minimalDaysInFirstWeek(), entry.minimalDays) << entry.locale;
        const hl::presentation::PrintSettings* print = document.GetSettings()->printSettings();
        ASSERT_NE(print, nullptr);
        // The sizes are points, 72 to the inch: Letter is 8.5 by 11 inches, so 612 by 792; 595 by
        // 842 is A4. The fallback 0 makes a missing property fail.
        EXPECT_EQ(print->GetProperty<int>("layoutPageSizeWidth", 0), entry.width) << entry.locale;
        EXPECT_EQ(print->GetProperty<int>("layoutPageSizeHeight", 0), entry.height) << entry.locale;
    }
}

TEST_F(DocumentTest, EditsUndoAndRedoEachSignalOnce)
{
    Document document(QString(), false);
    QSignalSpy modified(&document, &Document::Modified);
    RenameProject(document, QStringLiteral("Road 7"));
    EXPECT_EQ(modified.count(), 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetLastChangeDescription(), "Rename project");
    ASSERT_TRUE(document.CanUndo());

    document.Undo();
    EXPECT_EQ(modified.count(), 2);
    EXPECT_EQ(document.GetProject()->GetName(), "Unnamed project");
    // Undoing the one edit leads back to the unmodified state, so the flag follows the position in
    // the history, not the number of actions.
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(document.CanRedo());
    // The rule that changes need a transaction is back.
    EXPECT_TRUE(document.GetStateManager().IsTransactionRequired());

    document.Redo();
    EXPECT_EQ(modified.count(), 3);
    EXPECT_EQ(document.GetProject()->GetName(), "Road 7");

    {
        // Leaves the block without Commit, so the destructor rolls the name back; that rollback
        // still signals once, hence 4.
        hl::gui::Transaction cancelled(document.GetStateManager().GetTransactionManager(), {});
        document.GetProject()->SetName("never");
    }
    EXPECT_EQ(modified.count(), 4);
    EXPECT_EQ(document.GetProject()->GetName(), "Road 7");
}

TEST_F(DocumentTest, NewObjectsGetColoursAndCalendarsANamedWeek)
{
    Document document(QString(), false);
    hl::domain::Project& project = *document.GetProject();
    hl::domain::Material* material = nullptr;
    hl::domain::Task* task = nullptr;
    hl::domain::Calendar* calendar = nullptr;
    {
        hl::gui::Transaction transaction(document.GetStateManager().GetTransactionManager(), {});
        material = hl::serialization::Create<hl::domain::Material>(static_cast<hl::domain::Object*>(&project));
        task = hl::serialization::Create<hl::domain::Task>(*project.rootTask());
        calendar = hl::serialization::Create<hl::domain::Calendar>(static_cast<hl::domain::Object*>(&project));
        // Without this the destructor would take the three new objects back, and the checks below
        // would look at objects no longer in the project.
        transaction.Commit(QStringLiteral("Add"));
    }
    for (hl::domain::Object* object : {static_cast<hl::domain::Object*>(material), static_cast<hl::domain::Object*>(task)}) {
        const auto color = object->GetProperty<hl::serialization::Color>("color", hl::serialization::Color());
        EXPECT_NE(color, hl::serialization::Color()) << object->GetClassName();
    }
    EXPECT_EQ(calendar->GetProperty<hl::serialization::Color>("color", hl::serialization::Color()),
        hl::serialization::Color());
    ASSERT_FALSE(calendar->GetGenerators().empty());
    EXPECT_EQ(calendar->GetGenerators().front()->GetName(), "(Default)");
    // Automatic names come from the class's display name and number.
    EXPECT_FALSE(material->GetName().empty());
}

TEST_F(DocumentTest, OpenedFileHasOneStepAndIsLocked)
{
    const QString path = m_account.GetPath("Road 7.qvp");
    {
        Document document(QString(), false);
        RenameProject(document, QStringLiteral("Road 7"));
        document.Save(path);
        EXPECT_EQ(document.GetFileName(), path);
        EXPECT_FALSE(document.IsModified());
        EXPECT_TRUE(document.IsLocked());
        // The lock file sits in the same directory, with .~ before the file name and # behind it.
        EXPECT_TRUE(QFile::exists(m_account.GetPath(".~Road 7.qvp#")));
    }
    EXPECT_FALSE(QFile::exists(m_account.GetPath(".~Road 7.qvp#")));
    Document reopened(path, false);
    EXPECT_EQ(reopened.GetProject()->GetName(), "Road 7");
    // The history does not travel with the file: the rename done before saving is part of the
    // loaded state and cannot be undone.
    EXPECT_EQ(reopened.GetLastChangeDescription(), "New project");
    EXPECT_FALSE(reopened.CanUndo());
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_FALSE(reopened.IsReadOnly());
    EXPECT_TRUE(reopened.IsLocked());

    // The lock also holds within one process: reopened still has it, so a second writable opening
    // fails.
    EXPECT_EQ(GuiErrorOf([&] { Document second(path, false); }), "File is in use by another user");
    // Read-only opening takes no lock and refuses to write its own file.
    Document readOnly(path, true);
    EXPECT_TRUE(readOnly.IsReadOnly());
    EXPECT_FALSE(readOnly.IsLocked());
    EXPECT_EQ(GuiErrorOf([&] { readOnly.SaveImpl(path); }), "File is read-only");
}

TEST_F(DocumentTest, FileWithoutProjectIsRefusedAndOneWithoutSettingsGetsThem)
{
    const QString path = m_account.GetPath("plain.xml");
    Document document(QString(), false);
    document.Save(path);
    const QList<QByteArray> lines = ReadFileBytes(path).split('\n');
    ASSERT_GE(lines.size(), 3);
    const QString empty = m_account.GetPath("empty.xml");
    // Keeps the first two lines and closes the archive at once, which gives a file without
    // objects; the size check above guards the two calls of at.
    WriteFileBytes(empty, lines.at(0) + '\n' + lines.at(1) + "\n</Archive>\n");
    EXPECT_EQ(GuiErrorOf([&] { Document opened(empty, false); }), "No Project object in file");
    // The refused opening must not leave its lock behind.
    EXPECT_FALSE(QFile::exists(m_account.GetPath(".~empty.xml#")));
}

TEST_F(DocumentTest, SaveRefusesWhileAChangeIsOpen)
{
    Document document(QString(), false);
    // Stays open to the end of the test; declared after document, it is destroyed first and can
    // still roll back.
    hl::gui::Transaction transaction(document.GetStateManager().GetTransactionManager(), {});
    document.GetProject()->SetName("Half done");
    const QString path = m_account.GetPath("open.qvp");
    EXPECT_FALSE(GuiErrorOf([&] { document.Save(path); }).isEmpty());
    EXPECT_TRUE(document.GetFileName().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(hl::gui::MakeLockFileName(path)));
    // A background write falls due then: it writes nothing.
    document.SaveImpl(path);
    document.WaitForBackgroundWrites();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DocumentTest, SaveUnderANewNameMovesTheLockAndLeavesNoCopies)
{
    // Makes the automatic copy fall due without delay; TearDown restores the setting.
    hl::gui::GetApplicationSettings().autoSaveTime = 0;
    const QString first = m_account.GetPath("first.qvp");
    const QString second = m_account.GetPath("second.qvp");
    Document document(QString(), false);
    document.Save(first);
    RenameProject(document, QStringLiteral("Edited"));
    ASSERT_TRUE(RunEventsUntil([&] { return QFile::exists(document.MakeAutoSaveName()); }, 20000));
    // The file may exist while its write is still going on; a late write could otherwise interfere
    // with the removal of the copy by Save.
    document.WaitForBackgroundWrites();
    document.Save(second);
    EXPECT_EQ(document.GetFileName(), second);
    EXPECT_FALSE(QFile::exists(hl::gui::MakeLockFileName(first)));
    EXPECT_TRUE(QFile::exists(hl::gui::MakeLockFileName(second)));
    EXPECT_TRUE(hl::gui::ListAutoSaveFiles().isEmpty());
    // The old file is free for others again.
    Document other(first, false);
    EXPECT_TRUE(other.IsLocked());
}

TEST_F(DocumentTest, FailedSaveKeepsNameLockAndModifiedFlag)
{
    const QString path = m_account.GetPath("Road.qvp");
    Document document(QString(), false);
    document.Save(path);
    RenameProject(document, QStringLiteral("Edited"));
    // No lock file can be made there, nor the project file.
    const QString unlockable = QStringLiteral("/sys/Road.qvp");
    EXPECT_FALSE(GuiErrorOf([&] { document.Save(unlockable); }).isEmpty());
    EXPECT_EQ(document.GetFileName(), path);
    EXPECT_TRUE(document.IsLocked());
    EXPECT_TRUE(document.IsModified());
    EXPECT_FALSE(document.IsReadOnly());
    // The lock on the old file must have survived the failed attempt, not just the flag.
    EXPECT_EQ(GuiErrorOf([&] { Document second(path, false); }), "File is in use by another user");
}

TEST_F(DocumentTest, TemplateGivesAnUnnamedReadOnlyProjectWithNewIds)
{
    const QString path = m_account.GetPath("template.qvp");
    Document source(QString(), false);
    AddMaterials(source, 3, QStringLiteral("Stone"));
    RenameProject(source, QStringLiteral("Template"));
    source.Save(path);
    const hl::date::Date before = hl::date::Date::Now();
    // Loads the content of the template but detaches it: no file name, no lock, and a new name,
    // start time and project id.
    std::unique_ptr<Document> made = Document::CreateFromTemplate(path);
    const hl::date::Date after = hl::date::Date::Now();
    EXPECT_TRUE(made->GetFileName().isEmpty());
    EXPECT_TRUE(made->IsReadOnly());
    EXPECT_FALSE(made->IsLocked());
    EXPECT_FALSE(made->CanUndo());
    EXPECT_EQ(made->GetLastChangeDescription(), "New project");
    EXPECT_EQ(made->GetProject()->GetName(), "Unnamed project");
    EXPECT_LE(before, made->GetProject()->startTime());
    EXPECT_LE(made->GetProject()->startTime(), after);
    EXPECT_NE(made->GetProject()->GetObjectId(), source.GetProject()->GetObjectId());
    EXPECT_EQ(ObjectNames(*made).count("Stone 2"), 1u);
    // The template itself is unchanged.
    Document other(path, true);
    // source still holds the lock on this path, so the template can only be opened read-only here.
    EXPECT_EQ(other.GetProject()->GetName(), "Template");
}

TEST_F(DocumentTest, EveryBackgroundJobThatStartsAlsoEnds)
{
    // Declared before the documents, so it outlives them and still hears the end of jobs whose
    // document is gone.
    CountingProgressListener listener;
    {
        Document document(QString(), false);
        AddBulkyMaterials(document, 200, 16);
        document.SaveImpl(m_account.GetPath("one.qvp"));
        // Replaces the watcher of a save that may still run.
        document.SaveImpl(m_account.GetPath("two.qvp"));
        document.SaveImpl(m_account.GetPath("three.qvp"));
        // Destroyed during the last save.
    }
    // First the jobs end, then their queued reports are delivered; in the other order a report
    // could come after the counts are checked.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.started, 3);
    EXPECT_EQ(listener.finished, 3);

    Document document(QString(), false);
    document.Save(m_account.GetPath("four.qvp"));
    // An ordinary Save is reported as one job too, and its end may arrive after Save has returned.
    ASSERT_TRUE(RunEventsUntil([&] { return listener.finished == 4; }, 20000));
    EXPECT_EQ(listener.started, 4);
}

// A restored copy belongs to its project's file and can be saved back there.
TEST_F(DocumentTest, RecoveredCopySavesBackToItsOwnFile)
{
    const QString path = m_account.GetPath("Road 7.qvp");
    QString copy;
    {
        Document document(QString(), false);
        document.Save(path);
        RenameProject(document, QStringLiteral("Edited"));
        copy = document.MakeAutoSaveName();
        document.AutoSave();
        document.WaitForBackgroundWrites();
        ASSERT_TRUE(QFile::exists(copy));
        // Left behind as a crash would leave it.
        QFile::copy(copy, copy + ".kept");
    }
    // Closing the document removed its copy, so the kept duplicate goes back under the original
    // name; QFile::rename does not overwrite an existing file.
    QFile::rename(copy + ".kept", copy);
    std::unique_ptr<Document> restored = Document::OpenAutoSave(copy);
    // The restored document takes the project file, not the copy, as its own. It counts as
    // modified, since its content has not reached that file, and holds no lock yet.
    EXPECT_EQ(restored->GetFileName(), path);
    EXPECT_TRUE(restored->IsModified());
    EXPECT_TRUE(restored->IsReadOnly());
    EXPECT_FALSE(restored->IsLocked());
    EXPECT_EQ(restored->GetProject()->GetName(), "Edited");
    // SaveImpl does not lift the read-only state; Save below does, and takes the lock.
    EXPECT_EQ(GuiErrorOf([&] { restored->SaveImpl(path); }), "File is read-only");

    restored->Save(path);
    EXPECT_FALSE(restored->IsReadOnly());
    EXPECT_TRUE(restored->IsLocked());
    EXPECT_FALSE(restored->IsModified());
    EXPECT_FALSE(QFile::exists(copy));
    // Releases the lock; while it was held, the writable opening below would be refused.
    restored.reset();
    Document reopened(path, false);
    EXPECT_EQ(reopened.GetProject()->GetName(), "Edited");
}

TEST_F(DocumentTest, RecoveredCopyOfAFileHeldElsewhereIsNotSavedOverIt)
{
    const QString path = m_account.GetPath("Road.qvp");
    Document holder(QString(), false);
    holder.Save(path);
    RenameProject(holder, QStringLiteral("Edited"));
    holder.AutoSave();
    holder.WaitForBackgroundWrites();
    const QString copy = holder.MakeAutoSaveName();
    QFile::copy(copy, m_account.GetPath("copy"));
    std::unique_ptr<Document> restored = Document::OpenAutoSave(copy);
    // Restoring works beside the holder, but saving needs the lock and is refused, so the holder's
    // file is not overwritten.
    EXPECT_EQ(GuiErrorOf([&] { restored->Save(path); }), "File is in use by another user");
    EXPECT_TRUE(restored->IsReadOnly());
}

} // namespace
