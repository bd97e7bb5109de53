/*
 * Drives DocumentCommands through whole user actions (new, open, save, export, import, recover)
 * and checks the window title, action states, reported messages and bytes on disk. The window
 * under test answers its dialogs from preset fields and logs what it was told, so a test sets the
 * answers first, runs a command and then reads the log. Edits reach the title, the actions and the
 * status bar only through the event loop, which is why tests run it between an edit and their
 * checks. The fixture restores the application-wide state the tests share: the current document,
 * the registered actions and the settings. Real message boxes and dialogs are answered by timers
 * that must be queued before the blocking call.
 */
#include "DocumentTestSupport.h"
#include "ProjectFiller.h"
#include "HauloraImportFixture.h"
#include "ShellTestApplication.h"

#include "gui/app/DocumentCommands.h"
#include "gui/app/Server.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/AutoSaveName.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentWindow.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ImportTarget.h"
#include "gui/importing/ImportWizard.h"

#include "domain/Calendar.h"
#include "domain/Haul.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "serialization/ObjectFactory.h"
#include "importexport/OstrelXmlExporter.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QCommandLinkButton>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using hl::gui::Document;
using hl::gui::DocumentCommands;
using namespace hl::gui::test;

// A window whose user answers from a script and whose failures are noted.
class ScriptedDocumentWindow : public hl::gui::DocumentWindow {
public:
    explicit ScriptedDocumentWindow(QWidget* widget)
        : DocumentWindow(widget)
    {
    }

    // Only counts, so a test can compare the number before and after and see how many refreshes a
    // group of edits caused.
    void UpdateViews() override { ++viewUpdates; }
    SaveAnswer AskSaveChanges() override
    {
        ++saveQuestions;
        // With useRealBoxes the base class opens a modal box and blocks, so PressInNextBox must
        // have been queued before the command runs.
        return useRealBoxes ? DocumentWindow::AskSaveChanges() : saveAnswer;
    }
    QString AskOpenFileName(const QString&, const QString&, const QString&) override { return openName; }
    QString AskSaveFileName(const QString&, const QString& proposed, const QString&, QString* selectedFilter) override
    {
        // Noted before the answer is given, so the list's size counts every name question,
        // including those answered with an empty name.
        proposedNames << proposed;
        // The caller may pass no filter pointer. The filter is written even when the name is
        // empty, as it would be of no use to a cancelled save.
        if (selectedFilter) {
            *selectedFilter = saveFilter;
        }
        // An empty name stands for a cancelled dialog; the commands then return false and save
        // nothing.
        return saveName;
    }
    bool AskRecover(const QString& text) override
    {
        // Noted for both kinds of answer, so a test can also read the text of an offer that was
        // declined.
        recoverTexts << text;
        if (useRealBoxes) {
            return DocumentWindow::AskRecover(text);
        }
        // recoverOnly overrides recover: with "Broken.qvp" set, an offer naming that file is
        // accepted and any other declined, although recover is still true.
        return recoverOnly.isEmpty() ? recover : text.contains(recoverOnly);
    }
    // Joined with ": ", so tests compare one string such as "Unable to import file: otherProject".
    void ShowFailure(const QString& text, const QString& reason) override { failures << text + ": " + reason; }
    void ShowWarnings(const QString& text, const QStringList& lines) override
    {
        // One call makes one entry however many lines it carries, so tests look for a single line
        // with contains instead of counting entries.
        warnings << text + " " + lines.join(QStringLiteral("; "));
    }

    bool useRealBoxes = false;
    // Cancel keeps the modified document open, so a test that opens another file over unsaved
    // changes has to set Discard first.
    SaveAnswer saveAnswer = SaveAnswer::Cancel;
    QString openName;
    QString saveName;
    // The file type the user picks with the name; none: the first.
    QString saveFilter;
    bool recover = true;
    // When set, only the copy whose description holds this is recovered.
    QString recoverOnly;
    int viewUpdates = 0;
    int saveQuestions = 0;
    QStringList proposedNames;
    QStringList recoverTexts;
    QStringList failures;
    QStringList warnings;
};

// Gives each test its own account, main window, scripted window and commands, and puts the
// process-wide state back afterwards.
class DocumentCommandsTest : public ::testing::Test {
protected:
    // The three actions have to be registered before a test calls IsEnabled, which looks them up
    // by id and uses the result directly. The main window is their parent and deletes them.
    void SetUp() override
    {
        for (const char* id : {"Save", "Undo", "Redo"}) {
            auto* action = new QAction(id, &m_mainWindow);
            hl::gui::ActionManager::GetInstance().Register(id, action, {"Document"});
        }
    }

    // The document goes first, while the actions and the window it reports to still exist. The
    // action manager outlives the fixture, so it is cleared before the main window deletes the
    // registered actions. The settings are put back last, over anything the test or the closing
    // document changed.
    void TearDown() override
    {
        m_commands.SetDocument(nullptr);
        hl::gui::ActionManager::GetInstance().Clear();
        hl::gui::GetApplicationSettings() = m_settings;
    }

    // Works only for an id registered in SetUp; the action found is used without a null check.
    static bool IsEnabled(const char* id) { return hl::gui::ActionManager::GetInstance().GetAction(id)->isEnabled(); }

    // Two passes, so that work queued while the first one handles its events is also done before
    // the test looks at the window.
    static void Settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Presses the button of that text in the next message box, after noting
    // its text and saving its picture.
    static void PressInNextBox(const QString& button, QString* text, const QString& picture = {})
    {
        // The call that opens the box blocks, so the press has to come from a timer running inside
        // the box's own event loop. This function has returned by then, hence the captures by
        // value; the string behind text must still exist when the timer fires. Qt drops the timer
        // if the scope object is destroyed first.
        QTimer::singleShot(20, GetTestScope(), [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                // No message box is up yet, so the same request is queued again; this polls about
                // every 20 ms until one appears.
                PressInNextBox(button, text, picture);
                return;
            }
            *text = box->text();
            // The picture is taken before the click, since the click closes the box.
            if (!picture.isEmpty()) {
                box->grab().save(GetTestArtifactsFolder() + "/" + picture);
            }
            for (QAbstractButton* candidate : box->buttons()) {
                // Button texts can carry a mnemonic mark: "&Cancel" is compared as "Cancel".
                if (candidate->text().remove('&') == button) {
                    candidate->click();
                    return;
                }
            }
            // No button has the wanted text. Closing the box lets the blocked call return, so the
            // test fails on its checks instead of hanging.
            box->reject();
        });
    }

    // The project saved under the path, renamed "Recovered road" after, and
    // the autosave copy of that change left behind as by a crash.
    void LeaveAutoSaveCopy(const QString& path)
    {
        // Declared outside the block because the copy's name is needed after the document that
        // computes it is gone.
        QString copy;
        {
            // The document lives only in this block, so its closing is over before the copy is put
            // back.
            Document document(QString(), false);
            document.Save(path);
            RenameProject(document, "Recovered road");
            document.AutoSave();
            // The autosave is written in the background; without the wait the next lines could
            // copy a missing or half-written file.
            document.WaitForBackgroundWrites();
            // Asked after Save, when the document has its path, so the name is the one belonging
            // to that project file.
            copy = document.MakeAutoSaveName();
            QFile::copy(copy, m_account.GetPath("kept"));
        }
        // Puts the copy back in case closing the document removed it. QFile::copy does not
        // overwrite, so a copy that is still there is simply left alone.
        QFile::copy(m_account.GetPath("kept"), copy);
    }

    // The order of these members matters: m_window is built on m_mainWindow and m_commands on
    // m_window, and they are destroyed in reverse, so the commands never outlive the window they
    // report to.
    DocumentTestAccount m_account;
    // A full copy taken when the fixture is built, before the test body can change anything;
    // TearDown assigns it back.
    hl::gui::ApplicationSettings m_settings = hl::gui::GetApplicationSettings();
    QMainWindow m_mainWindow;
    ScriptedDocumentWindow m_window {&m_mainWindow};
    DocumentCommands m_commands {m_window, {}};
};

// Covers the state of a fresh project and shows that edits made in one go cost a single view
// refresh.
TEST_F(DocumentCommandsTest, NewProjectIsUntitledAndChangesAreCoalesced)
{
    m_commands.NewDocument();
    ASSERT_NE(m_commands.GetDocument(), nullptr);
    EXPECT_EQ(hl::gui::GetDocument(), m_commands.GetDocument());
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unreplaced, so the
    // text is the same before and after an edit and isWindowModified has to be checked separately.
    EXPECT_EQ(m_mainWindow.windowTitle(), "Untitled[*] - Quorvane Project");
    EXPECT_FALSE(m_mainWindow.isWindowModified());
    // Save is enabled here although nothing is modified: the project has no file yet. Once saved
    // under a name it is disabled until the next edit.
    EXPECT_TRUE(IsEnabled("Save"));
    EXPECT_FALSE(IsEnabled("Undo"));
    // The later checks are relative to this count, because creating the document may already have
    // refreshed the views.
    const int updates = m_window.viewUpdates;

    RenameProject(*m_commands.GetDocument(), "One");
    RenameProject(*m_commands.GetDocument(), "Two");
    RenameProject(*m_commands.GetDocument(), "Three");
    Settle();
    // Three renames without the event loop in between give one refresh, so the count grows by 1
    // and not by 3; the undo below adds the second.
    EXPECT_EQ(m_window.viewUpdates, updates + 1);
    EXPECT_TRUE(m_mainWindow.isWindowModified());
    EXPECT_TRUE(IsEnabled("Undo"));
    EXPECT_FALSE(IsEnabled("Redo"));
    // The status bar shows the description of the last change, not the new project name.
    EXPECT_EQ(m_mainWindow.statusBar()->currentMessage(), "Rename project");

    m_commands.Undo();
    Settle();
    EXPECT_TRUE(IsEnabled("Redo"));
    EXPECT_EQ(m_window.viewUpdates, updates + 2);
    // Shown only to take the picture for the artifacts folder; nothing is checked on it.
    m_mainWindow.show();
    m_mainWindow.resize(640, 400);
    m_mainWindow.grab().save(GetTestArtifactsFolder() + "/document-window-modified.png");
    m_mainWindow.hide();
}

// Goes through the three answers in turn. The first two must leave the document open, so that the
// next one still has something to close.
TEST_F(DocumentCommandsTest, ClosingAModifiedProjectAsks)
{
    m_commands.NewDocument();
    RenameProject(*m_commands.GetDocument(), "Edited");
    Settle();

    m_window.useRealBoxes = true;
    QString question;
    // Queued first, because CloseDocument blocks in the real box until a button is pressed.
    PressInNextBox("Cancel", &question, "save-changes-question.png");
    EXPECT_FALSE(m_commands.CloseDocument());
    EXPECT_EQ(question, "Do you want to save changes?");
    EXPECT_NE(m_commands.GetDocument(), nullptr);
    // Back to scripted answers; another real box would wait for a press that nobody has queued.
    m_window.useRealBoxes = false;

    // Save chosen, then the name dialog cancelled: nothing was saved and the
    // project stays open.
    m_window.saveAnswer = hl::gui::DocumentWindow::SaveAnswer::Save;
    m_window.saveName.clear();
    EXPECT_FALSE(m_commands.CloseDocument());
    EXPECT_NE(m_commands.GetDocument(), nullptr);
    // Exactly one name was asked for: by the Save answer. The cancelled question before it never
    // got as far as the name dialog.
    EXPECT_EQ(m_window.proposedNames.size(), 1);

    m_window.saveAnswer = hl::gui::DocumentWindow::SaveAnswer::Discard;
    EXPECT_TRUE(m_commands.CloseDocument());
    EXPECT_EQ(m_commands.GetDocument(), nullptr);
    EXPECT_EQ(hl::gui::GetDocument(), nullptr);
    // Without a document the title loses the name as well as the "[*]" placeholder.
    EXPECT_EQ(m_mainWindow.windowTitle(), "Quorvane Project");
}

// SaveAs(false) asks for a name only while the project has no file it can write to; SaveAs(true)
// asks in any case.
TEST_F(DocumentCommandsTest, SaveNamesTheWindowAndRemembersTheFile)
{
    m_commands.NewDocument();
    RenameProject(*m_commands.GetDocument(), "Road 7");
    Settle();
    m_window.saveName = m_account.GetPath("Road 7.qvp");
    ASSERT_TRUE(m_commands.SaveAs(false));
    EXPECT_EQ(m_mainWindow.windowTitle(), "Road 7.qvp[*] - Quorvane Project");
    EXPECT_FALSE(m_mainWindow.isWindowModified());
    EXPECT_FALSE(IsEnabled("Save"));
    // The list holds canonical paths, with symbolic links resolved. canonicalFilePath returns an
    // empty string for a missing file, so the comparison works only after the save.
    EXPECT_EQ(m_commands.GetRecentFiles(), QStringList {QFileInfo(m_window.saveName).canonicalFilePath()});
    // The proposal is made from the project's name: "Road 7" becomes "Road 7.qvp".
    EXPECT_TRUE(m_window.proposedNames.front().endsWith("/Road 7.qvp"));

    // Saved again under its own name without a question.
    RenameProject(*m_commands.GetDocument(), "Road 7b");
    Settle();
    EXPECT_TRUE(IsEnabled("Save"));
    // A name question would now count as cancelled and make SaveAs return false, so success
    // together with the unchanged count shows that none was asked.
    m_window.saveName.clear();
    EXPECT_TRUE(m_commands.SaveAs(false));
    EXPECT_EQ(m_window.proposedNames.size(), 1);
}

// A save that breaks off must leave the previous file whole and the changes still unsaved.
TEST_F(DocumentCommandsTest, AWriteFailingHalfWayIsReportedAndKeepsTheOldFile)
{
    m_commands.NewDocument();
    const QString path = m_account.GetPath("Road.qvp");
    ASSERT_TRUE(m_commands.Save(path, {}));
    const QByteArray before = ReadFileBytes(path);
    // The added materials have to push the written file past the limit of 64 * 1024 = 65536 bytes
    // set below; a smaller project would be saved without trouble and the test would prove
    // nothing.
    AddBulkyMaterials(*m_commands.GetDocument(), 50, 4);
    Settle();

    // Starts as true, so the check fails if the callback never runs.
    bool saved = true;
    RunWithFileSizeLimit(64 * 1024, [&] { saved = m_commands.Save(path, {}); });

    EXPECT_FALSE(saved);
    ASSERT_EQ(m_window.failures.size(), 1);
    EXPECT_TRUE(m_window.failures.front().startsWith("Unable to save file: "));
    // Compared byte for byte: the old content may not be truncated or replaced before the new
    // content is completely written.
    EXPECT_EQ(ReadFileBytes(path), before);
    // The failed save must not count as one: the window stays modified and Save stays enabled for
    // another try.
    EXPECT_TRUE(m_mainWindow.isWindowModified());
    EXPECT_TRUE(IsEnabled("Save"));
}

// Opens a file through options that forgo the lock. The document has a file name, yet saving may
// not use it.
TEST_F(DocumentCommandsTest, NoLockOpensReadOnlyAndSaveAsksForAName)
{
    const QString path = m_account.GetPath("Road 7.qvp");
    {
        // The document that creates the file is gone before the commands open it.
        Document document(QString(), false);
        document.Save(path);
    }
    // A second set of commands on the same window. The second option, true here, makes Open take
    // no lock and open the file read-only.
    DocumentCommands commands(m_window, {false, true, 10});
    commands.Open(path);
    ASSERT_NE(commands.GetDocument(), nullptr);
    EXPECT_TRUE(commands.GetDocument()->IsReadOnly());
    EXPECT_FALSE(commands.GetDocument()->IsLocked());
    EXPECT_EQ(m_mainWindow.windowTitle(), "Road 7.qvp[*] [Read-Only] - Quorvane Project");
    m_window.saveName.clear();
    // The empty saveName cancels the question, hence false; the one proposed name shows that a
    // question was asked in spite of the known file.
    EXPECT_FALSE(commands.SaveAs(false));
    EXPECT_EQ(m_window.proposedNames.size(), 1);
    // TearDown releases only the document of m_commands, so this local object has to release its
    // own.
    commands.SetDocument(nullptr);
}

// The untouched new project is given up without a question, and nothing takes its place when the
// open fails. Asking would have met the preset Cancel and kept the document.
TEST_F(DocumentCommandsTest, FailedOpenLeavesNoDocument)
{
    m_commands.NewDocument();
    const QString path = m_account.GetPath("empty.qvp");
    WriteFileBytes(path, QByteArray());
    m_commands.Open(path);
    EXPECT_EQ(m_commands.GetDocument(), nullptr);
    ASSERT_EQ(m_window.failures.size(), 1);
    EXPECT_EQ(m_window.failures.front(), "Unable to open file: The file '" + path + "' is no project file: it is "
        "neither a project nor a file of a format the program opens.");
    // A file enters the recent list only when it was really opened.
    EXPECT_TRUE(m_commands.GetRecentFiles().isEmpty());
}

// A damaged or foreign file, and a folder nothing can be saved in: the
// message names the file and says what is wrong in words, and nothing is lost.
TEST_F(DocumentCommandsTest, FileRefusalsNameTheFileAndTheCause)
{
    m_commands.NewDocument();
    // Gives the saved text material elements and numbers, which are damaged below.
    AddBulkyMaterials(*m_commands.GetDocument(), 5, 2);
    Settle();
    const QString xml = m_account.GetPath("Road 7.xml");
    const QString compressed = m_account.GetPath("Road 7.qvp");
    // The name's ending decides how the project is written: the .xml file is plain text in which
    // tags can be searched and altered, the .qvp file is compressed.
    ASSERT_TRUE(m_commands.Save(xml, {}));
    ASSERT_TRUE(m_commands.Save(compressed, {}));
    m_commands.SetDocument(nullptr);
    const QByteArray text = ReadFileBytes(xml);
    const int closing = text.indexOf("</hl__domain__Material>");
    // indexOf gives -1 when the tag is missing, and the replacement below would then work on the
    // wrong place.
    ASSERT_GT(closing, 0);
    const int line = text.left(closing).count('\n') + 1;
    QByteArray mismatched = text;
    // 23 is the length of the correct closing tag. The new tag lacks one letter but no line break
    // is touched, so the expected line number still holds.
    mismatched.replace(closing, 23, "</hl__domain__Matrial>");
    QByteArray unreadable = text;
    const int number = unreadable.indexOf("type=\"int32\">") + 14;
    // Only text up to the next '<' is replaced, so the markup stays well formed and the refusal
    // concerns the value, not a tag.
    unreadable.replace(number, unreadable.indexOf('<', number) - number, "zzz");

    // Each row pairs a damaged file with the end of its expected message; the start, with the
    // path, is added in the loop. The first row keeps half of the compressed file, so 1000 bytes
    // would become 500.
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"cut.qvp", ReadFileBytes(compressed).left(ReadFileBytes(compressed).size() / 2),
            "is damaged: it ends too early (the file was cut short, for example by a full disk)."},
        {"tag.xml", mismatched, QString("is damaged at line %1: the element 'Material' is not closed.").arg(line)},
        {"value.xml", unreadable, "is damaged: a value in it cannot be read (a number, date or choice holds other text)."},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        const QString path = m_account.GetPath(damaged.name);
        WriteFileBytes(path, damaged.bytes);
        // Each round expects exactly one failure, so those of the round before must go.
        m_window.failures.clear();
        m_commands.Open(path);
        EXPECT_EQ(m_commands.GetDocument(), nullptr);
        ASSERT_EQ(m_window.failures.size(), 1);
        EXPECT_EQ(m_window.failures.front(), "Unable to open file: The project file '" + path + "' " + damaged.message);
        EXPECT_EQ(ReadFileBytes(path), damaged.bytes) << "the file stays as it was";
    }

    // The undamaged file is opened so that there is a document with a name of its own to fail to
    // save elsewhere.
    m_commands.Open(compressed);
    ASSERT_NE(m_commands.GetDocument(), nullptr);
    m_window.failures.clear();
    // /proc is a kernel file system on Linux in which no ordinary file can be created, not even by
    // root, so the save fails whoever runs the test.
    m_window.saveName = "/proc/Road 7.qvp";
    EXPECT_FALSE(m_commands.SaveAs(true));
    ASSERT_EQ(m_window.failures.size(), 1);
    EXPECT_EQ(m_window.failures.front(),
        "Unable to save file: The project 'Road 7.qvp' cannot be saved in '/proc': the folder cannot be written.");
    // The document may take over the new name only after a successful write.
    EXPECT_EQ(m_commands.GetDocument()->GetFileName(), compressed) << "the document stays as it was";
}

TEST_F(DocumentCommandsTest, RecentFilesAreUniqueNewestFirstAndBounded)
{
    // The third option bounds the list, here to 3 entries.
    DocumentCommands commands(m_window, {false, false, 3});
    QStringList files;
    for (int i = 0; i < 5; ++i) {
        files << m_account.GetPath(QString("p%1.qvp").arg(i));
        // The files must exist, as a missing one has no canonical path. Their content does not
        // matter because they are never opened.
        WriteFileBytes(files.back(), "x");
        commands.AddRecentFile(files.back());
    }
    // After the loop the list is p4, p3, p2, with p1 and p0 pushed out. Adding p3 again moves it
    // to the front instead of repeating it: p3, p4, p2.
    commands.AddRecentFile(files.at(3));
    EXPECT_EQ(commands.GetRecentFiles(),
        QStringList({QFileInfo(files.at(3)).canonicalFilePath(), QFileInfo(files.at(4)).canonicalFilePath(),
            QFileInfo(files.at(2)).canonicalFilePath()}));
}

// The recovered document shows the content of the copy under the name of the project file,
// read-only and modified until it is saved.
TEST_F(DocumentCommandsTest, RecoveryOffersTheCopyAndOpensItUnderTheProjectsName)
{
    const QString path = m_account.GetPath("Road 7.qvp");
    LeaveAutoSaveCopy(path);

    m_window.useRealBoxes = true;
    QString question;
    PressInNextBox("Recover", &question, "file-recovery-question.png");
    m_commands.RecoverAutoSave();
    // Only the start is compared; the details after "Original: " are left open.
    EXPECT_TRUE(question.startsWith("Do you want to recover the following file?\n\n" + path + "\n\nOriginal: "));
    ASSERT_NE(m_commands.GetDocument(), nullptr);
    EXPECT_EQ(m_commands.GetDocument()->GetProject()->GetName(), "Recovered road");
    EXPECT_EQ(m_mainWindow.windowTitle(), "Road 7.qvp[*] [Read-Only] - Quorvane Project");
    EXPECT_TRUE(m_mainWindow.isWindowModified());
    m_mainWindow.show();
    m_mainWindow.resize(640, 400);
    m_mainWindow.grab().save(GetTestArtifactsFolder() + "/document-window-recovered.png");
    m_mainWindow.hide();

    // Save writes it back to the project's file.
    m_window.saveName = path;
    // The document is read-only, so the name comes from saveName even with false; answering with
    // the original path replaces the old file.
    EXPECT_TRUE(m_commands.SaveAs(false));
    EXPECT_TRUE(m_window.failures.isEmpty()) << m_window.failures.join("\n").toStdString();
    // A successful save uses up the copy; otherwise the next start would offer it again.
    EXPECT_TRUE(hl::gui::ListAutoSaveFiles().isEmpty());
    // Released before the file is read anew, so the name below comes from the disk and not from
    // the open document.
    m_commands.SetDocument(nullptr);
    Document reopened(path, false);
    EXPECT_EQ(reopened.GetProject()->GetName(), "Recovered road");
}

TEST_F(DocumentCommandsTest, ARecoveredCopySavedUnderAnotherNameIsNotOfferedAgain)
{
    const QString path = m_account.GetPath("Road 7.qvp");
    LeaveAutoSaveCopy(path);
    // Makes sure there is a copy to offer; without one the empty list at the end would say
    // nothing.
    ASSERT_EQ(hl::gui::ListAutoSaveFiles().size(), 1);

    m_window.recover = true;
    m_commands.RecoverAutoSave();
    ASSERT_NE(m_commands.GetDocument(), nullptr);
    m_window.saveName = m_account.GetPath("Road 7 recovered.qvp");
    EXPECT_TRUE(m_commands.SaveAs(true));
    EXPECT_TRUE(m_window.failures.isEmpty()) << m_window.failures.join("\n").toStdString();
    // The copy was made for the original path, yet saving under a different name removes it too.
    EXPECT_TRUE(hl::gui::ListAutoSaveFiles().isEmpty());
    m_commands.SetDocument(nullptr);
    EXPECT_EQ(Document(m_window.saveName, false).GetProject()->GetName(), "Recovered road");
}

TEST_F(DocumentCommandsTest, RecoveryDeclinedRemovesTheCopyAndAFailedOneKeepsIt)
{
    // The folder is needed before any document has autosaved, since the broken copy is written
    // into it by hand.
    QDir().mkpath(hl::gui::GetAutoSaveFolder());
    const QString unnamed = hl::gui::MakeAutoSaveName(QString());
    // No project file of this name is ever created, which is why its offer says "(File missing)".
    const QString broken = hl::gui::MakeAutoSaveName(m_account.GetPath("Broken.qvp"));
    WriteFileBytes(broken, "not a project");
    {
        // An unnamed document autosaves under the name made from an empty path, which is the one
        // held in unnamed.
        Document document(QString(), false);
        RenameProject(document, "Unsaved");
        document.AutoSave();
        document.WaitForBackgroundWrites();
        // Kept aside while the document is alive and put back after it is closed, as in
        // LeaveAutoSaveCopy.
        QFile::copy(unnamed, m_account.GetPath("kept"));
    }
    QFile::copy(m_account.GetPath("kept"), unnamed);
    ASSERT_EQ(hl::gui::ListAutoSaveFiles().size(), 2);

    // One copy per start: the broken one fails to open and is kept aside,
    // the hidden one of the unnamed project is declined.
    m_window.recoverOnly = QStringLiteral("Broken.qvp");
    // Each call deals with one copy, so two copies take two calls.
    m_commands.RecoverAutoSave();
    m_commands.RecoverAutoSave();
    ASSERT_EQ(m_window.recoverTexts.size(), 2);
    // The texts are joined before the search, so the order in which the two copies are offered
    // does not matter.
    EXPECT_TRUE(m_window.recoverTexts.join("\n").contains("(Unnamed project)"));
    EXPECT_TRUE(m_window.recoverTexts.join("\n").contains("(File missing)"));
    EXPECT_FALSE(QFile::exists(unnamed));
    // The unreadable copy is renamed, not deleted, with its content unchanged. Under the new name
    // it is no longer listed, so it is not offered again.
    EXPECT_TRUE(QFile::exists(broken + ".unreadable"));
    EXPECT_EQ(ReadFileBytes(broken + ".unreadable"), "not a project");
    EXPECT_EQ(m_commands.GetDocument(), nullptr);
    // Exactly one entry: declining the other copy is no failure and is not reported.
    EXPECT_EQ(m_window.failures, QStringList {"Unable to recover file: Unknown file format"});
    EXPECT_TRUE(hl::gui::ListAutoSaveFiles().isEmpty());
}

// Follows a file from a local socket through the choice dialog to the import wizard. The client,
// the server and the dialogs all run in this one thread, so a timer has to do the user's part.
TEST_F(DocumentCommandsTest, DataSentByTheOfficeProgramReachTheImport)
{
    m_commands.NewDocument();
    hl::gui::Server server(m_commands, nullptr);
    ASSERT_TRUE(server.IsListening());
    const QString source = m_account.GetPath("site.oxl");
    hl::importexport::OstrelXmlExporter(*m_commands.GetDocument()->GetProject(), "test")
        .Export(source.toUtf8().toStdString());
    bool chosen = false;
    QString wizardTitle;
    // A std::function, so that the lambda can queue itself again. It captures the test's locals by
    // reference and can therefore run only while this test's frame exists.
    std::function<void()> choose = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The wizard is the end of the chain: its title is kept, it is cancelled and no further
        // timer is queued.
        if (auto* wizard = qobject_cast<hl::gui::ImportWizard*>(modal)) {
            wizardTitle = wizard->windowTitle();
            wizard->reject();
            return;
        }
        // Neither the dialog nor the wizard is up yet, or something else is in front: look again
        // in 20 ms.
        if (!modal || modal->objectName() != "ServerImportDialog") {
            QTimer::singleShot(20, GetTestScope(), choose);
            return;
        }
        for (auto* link : modal->findChildren<QCommandLinkButton*>()) {
            if (link->text() == "Use current project") {
                chosen = true;
                link->click();
            }
        }
        // Queued again after the click, because the wizard still has to be caught and cancelled.
        QTimer::singleShot(20, GetTestScope(), choose);
    };
    // Started before the data is sent, as both dialogs block the code that opens them.
    QTimer::singleShot(20, GetTestScope(), choose);
    QLocalSocket client;
    client.connectToServer(server.GetSocketPath());
    ASSERT_TRUE(client.waitForConnected(5000));
    // The message is the command word, one space and the path in UTF-8.
    client.write("ImportOstrelOfficeData " + source.toUtf8());
    client.flush();
    // Data still waiting is written before the socket closes, so the message is not cut off.
    client.disconnectFromServer();
    // At most 250 rounds, each handling events for up to 20 ms, about 5 seconds; a dialog opened
    // within a round can make it longer. The loop ends early once the wizard has been seen, so a
    // message that never arrives fails the test instead of blocking it.
    for (int i = 0; i < 250 && wizardTitle.isEmpty(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(chosen);
    // The wizard opened on the received file; its Cancel ends the import silently.
    EXPECT_EQ(wizardTitle, "Import");
    EXPECT_TRUE(m_window.failures.isEmpty()) << m_window.failures.join("\n").toStdString();
    // The cancelled import must leave no step to undo in the open project.
    EXPECT_FALSE(m_commands.GetDocument()->CanUndo());
    EXPECT_EQ(QFileInfo(server.GetFileName()).fileName(), "site.oxl");
    // The server's file has the name of the one sent but a different path, so the import does not
    // run on the sender's file itself.
    EXPECT_NE(server.GetFileName(), source);
}

TEST_F(DocumentCommandsTest, ImportReportsAFailedReadAndIgnoresNoFiles)
{
    m_commands.NewDocument();
    const QString broken = m_account.GetPath("broken.qvp");
    WriteFileBytes(broken, "not a project");
    // An empty list is a normal case, such as a cancelled file dialog, and is passed over without
    // a message.
    m_commands.ImportFiles({});
    EXPECT_TRUE(m_window.failures.isEmpty());
    const QString withoutProject = m_account.GetPath("empty.xml");
    // A well-formed archive with no project in it: it gets past the format check that stops the
    // first file and fails later for a different reason.
    WriteFileBytes(withoutProject,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Archive applicationName=\"Quorvane Project\" applicationVersion=\"1\" libraryVersion=\"1\"/>\n");
    m_commands.ImportFiles({broken});
    m_commands.ImportFiles({withoutProject});
    // One message for each failed call, in call order; the empty call added none.
    EXPECT_EQ(m_window.failures,
        (QStringList {"Unable to import file: Unknown file format", "Unable to import file: otherProject"}));
    EXPECT_FALSE(m_commands.GetDocument()->CanUndo());
}

// A schedule interchange file as desktop schedulers write it: a summary
// task over two linked tasks.
const char* const kScheduleXml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Project xmlns="http://schemas.microsoft.com/project">
  <Name>Road 7 schedule</Name>
  <StartDate>2024-05-06T08:00:00</StartDate>
  <Tasks>
    <Task><UID>1</UID><ID>1</ID><Name>Earthworks</Name><OutlineLevel>1</OutlineLevel><Summary>1</Summary>
      <Start>2024-05-06T08:00:00</Start><Finish>2024-05-08T17:00:00</Finish><Duration>PT24H0M0S</Duration></Task>
    <Task><UID>2</UID><ID>2</ID><Name>Cut</Name><OutlineLevel>2</OutlineLevel>
      <Start>2024-05-06T08:00:00</Start><Finish>2024-05-06T17:00:00</Finish><Duration>PT8H0M0S</Duration></Task>
    <Task><UID>3</UID><ID>3</ID><Name>Fill</Name><OutlineLevel>2</OutlineLevel>
      <Start>2024-05-07T08:00:00</Start><Finish>2024-05-08T17:00:00</Finish><Duration>PT16H0M0S</Duration>
      <PredecessorLink><PredecessorUID>2</PredecessorUID><Type>1</Type></PredecessorLink></Task>
  </Tasks>
</Project>
)";

// The names of the plan's tasks at every level of the outline, sorted; the
// project's own root task, which holds them, aside.
std::vector<std::string> TaskNames(const hl::domain::Object& parent)
{
    // May be null when the parent belongs to no project; then no task is left out.
    const hl::domain::Project* project = hl::domain::Object::FindProject(&parent);
    std::vector<std::string> names;
    for (const hl::domain::Object* task : parent.GetChildrenOfClass(hl::domain::Task::ClassId())) {
        // The root task is recognised by its address, not by its name. Its own name is skipped but
        // its children are still collected below.
        if (!project || task != project->rootTask()) {
            names.push_back(task->GetName());
        }
        // Goes down through all levels, so the schedule above gives Cut, Earthworks and Fill
        // although two of them lie under the third.
        const std::vector<std::string> below = TaskNames(*task);
        names.insert(names.end(), below.begin(), below.end());
    }
    // Sorted so that comparisons do not depend on the order in the outline. Equal names are kept,
    // so a task read twice shows up.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(DocumentCommandsTest, AProjectOpenedByARelativeNameIsNamedByItsFullPathAndNotCalledNew)
{
    const QString path = m_account.GetPath("Road 7.qvp");
    {
        Document document(QString(), false);
        document.Save(path);
    }
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process. It is changed just for the Open call and
    // restored before the first ASSERT, which could leave the test early.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    m_commands.Open(QStringLiteral("Road 7.qvp"));
    QDir::setCurrent(previous);
    ASSERT_NE(m_commands.GetDocument(), nullptr) << m_window.failures.join("; ").toStdString();
    // The relative name was resolved while the folder was current; the stored path still has to be
    // right after the folder changed back.
    EXPECT_EQ(m_commands.GetDocument()->GetFileName(), QFileInfo(path).absoluteFilePath());
    Settle();
    EXPECT_EQ(m_mainWindow.statusBar()->currentMessage(), QString()) << "an opened project is no new one";
    RenameProject(*m_commands.GetDocument(), "Road 8");
    Settle();
    EXPECT_EQ(m_mainWindow.statusBar()->currentMessage(), "Rename project");
}

// A foreign schedule is read into a project but is not treated as that project's file, so an
// ordinary save cannot write over it.
TEST_F(DocumentCommandsTest, AScheduleFileOpensAsANewReadOnlyProjectThatIsNeverOverwritten)
{
    const QString path = m_account.GetPath("Road 7 schedule.xml");
    WriteFileBytes(path, kScheduleXml);
    m_commands.Open(path);
    ASSERT_NE(m_commands.GetDocument(), nullptr) << m_window.failures.join("; ").toStdString();
    EXPECT_TRUE(m_commands.GetDocument()->IsReadOnly());
    EXPECT_EQ(TaskNames(*m_commands.GetDocument()->GetProject()),
        (std::vector<std::string> {"Cut", "Earthworks", "Fill"}));

    // Saving asks for a project file beside it; the schedule stays as it was.
    m_window.saveName.clear();
    EXPECT_FALSE(m_commands.SaveAs(false));
    ASSERT_EQ(m_window.proposedNames.size(), 1);
    // Same folder and base name with the project's own ending: "Road 7 schedule.xml" gives "Road 7
    // schedule.qvp".
    EXPECT_EQ(m_window.proposedNames.front(), m_account.GetPath("Road 7 schedule.qvp"));
    EXPECT_EQ(ReadFileBytes(path), QByteArray(kScheduleXml));
}

// As a desktop scheduler writes it: tasks on the project's calendar
// (CalendarUID -1), "as soon as possible" without a date, a resource's
// calendar derived from the base one, a lag of one working day.
const char* const kDesktopScheduleXml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Project xmlns="http://schemas.microsoft.com/project">
  <Title>Road 9</Title>
  <StartDate>2025-09-22T08:00:00</StartDate>
  <CalendarUID>1</CalendarUID>
  <MinutesPerDay>480</MinutesPerDay>
  <Calendars>
    <Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><BaseCalendarUID>-1</BaseCalendarUID>
      <WeekDays>
        <WeekDay><DayType>1</DayType><DayWorking>0</DayWorking></WeekDay>
        <WeekDay><DayType>2</DayType><DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime><WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay>
        <WeekDay><DayType>3</DayType><DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime><WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay>
        <WeekDay><DayType>4</DayType><DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime><WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay>
        <WeekDay><DayType>5</DayType><DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime><WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay>
        <WeekDay><DayType>6</DayType><DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime><WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay>
        <WeekDay><DayType>7</DayType><DayWorking>0</DayWorking></WeekDay>
      </WeekDays>
    </Calendar>
    <Calendar><UID>2</UID><Name>Excavator</Name><IsBaseCalendar>0</IsBaseCalendar><BaseCalendarUID>1</BaseCalendarUID></Calendar>
  </Calendars>
  <Tasks>
    <Task><UID>0</UID><Name>Road 9</Name><OutlineLevel>0</OutlineLevel><CalendarUID>-1</CalendarUID></Task>
    <Task><UID>1</UID><Name>Cut</Name><OutlineLevel>1</OutlineLevel><Manual>0</Manual><ConstraintType>0</ConstraintType>
      <Start>2025-09-22T08:00:00</Start><Finish>2025-09-23T17:00:00</Finish><Duration>PT16H0M0S</Duration><CalendarUID>-1</CalendarUID></Task>
    <Task><UID>2</UID><Name>Fill</Name><OutlineLevel>1</OutlineLevel><Manual>0</Manual><ConstraintType>0</ConstraintType>
      <Start>2025-09-25T08:00:00</Start><Finish>2025-09-25T17:00:00</Finish><Duration>PT8H0M0S</Duration><CalendarUID>-1</CalendarUID>
      <PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type><LinkLag>4800</LinkLag><LagFormat>7</LagFormat></PredecessorLink></Task>
  </Tasks>
  <Resources><Resource><UID>1</UID><Name>Excavator</Name><Type>1</Type><CalendarUID>2</CalendarUID></Resource></Resources>
  <Assignments><Assignment><UID>1</UID><TaskUID>1</TaskUID><ResourceUID>1</ResourceUID><Units>1</Units></Assignment></Assignments>
</Project>
)";

// The name, start and finish of every task, and the calendars' names.
std::vector<std::string> SchedulePlan(const hl::domain::Project& project)
{
    // Flattens the plan into strings, calendars first, so that two projects can be compared with
    // one EXPECT_EQ. Nothing is sorted, so the order of calendars and tasks counts as well.
    std::vector<std::string> plan;
    for (const hl::domain::Calendar* calendar : project.GetCalendars()) {
        // The project's null calendar is no calendar from the file and is left out by address.
        if (calendar != project.nullCalendar()) {
            plan.push_back("calendar " + calendar->GetName());
        }
    }
    for (const hl::domain::Task* task : project.GetTasks(true)) {
        // Times are written in the compact ISO form: 22 September 2025, 08:00 becomes
        // 20250922T080000. A task without a calendar ends in an empty name.
        plan.push_back(task->GetName() + " " + boost::posix_time::to_iso_string(task->startTime().GetTime()) + " "
            + boost::posix_time::to_iso_string(task->finishTime().GetTime()) + " "
            + (task->calendar() ? task->calendar()->GetName() : std::string()));
    }
    return plan;
}

// Opens a schedule, saves it in the same foreign format and opens the result, which must give the
// identical plan.
TEST_F(DocumentCommandsTest, ADesktopScheduleOpensWithItsDatesAndSavesAsAScheduleThatOpensTheSame)
{
    const QString path = m_account.GetPath("Road 9.xml");
    WriteFileBytes(path, kDesktopScheduleXml);
    m_commands.Open(path);
    ASSERT_NE(m_commands.GetDocument(), nullptr) << m_window.failures.join("; ").toStdString();
    const std::vector<std::string> opened = SchedulePlan(*m_commands.GetDocument()->GetProject());
    // Cut ends on the 23rd at 17:00 and Fill starts on the 25th at 08:00. The lag of 4800 tenths
    // of a minute is 480 minutes, one working day, which takes up the 24th. The derived calendar
    // of the resource does not appear among the project's calendars.
    EXPECT_EQ(opened,
        (std::vector<std::string> {"calendar Standard", "Cut 20250922T080000 20250923T170000 Standard",
            "Fill 20250925T080000 20250925T170000 Standard"}));

    using Format = hl::gui::FormatManager::Format;
    m_window.saveName = m_account.GetPath("Road 9 again.xml");
    // The ending .xml alone would not decide the format, since the project's own plain text uses
    // it too; the chosen filter does.
    m_window.saveFilter = hl::gui::FormatManager::GetFilter(Format::MsProjectXml);
    EXPECT_TRUE(m_commands.SaveAs(true)) << m_window.failures.join("; ").toStdString();
    // Boost writes this text for an unset time; in a schedule file it would be no valid date.
    EXPECT_FALSE(ReadFileBytes(m_window.saveName).contains("not-a-date-time"));
    // Writing a schedule does not make the project count as saved, so Open may ask about changes
    // and must be told to go on.
    m_window.saveAnswer = ScriptedDocumentWindow::SaveAnswer::Discard;
    m_commands.Open(m_account.GetPath("Road 9 again.xml"));
    ASSERT_NE(m_commands.GetDocument(), nullptr) << m_window.failures.join("; ").toStdString();
    EXPECT_EQ(SchedulePlan(*m_commands.GetDocument()->GetProject()), opened);

    // A schedule with a mismatched end tag is refused, naming the file and the line.
    m_window.failures.clear();
    const QString broken = m_account.GetPath("Road 9 broken.xml");
    WriteFileBytes(broken, QByteArray(kDesktopScheduleXml).replace("</Title>", "</Titel>"));
    m_commands.Open(broken);
    ASSERT_EQ(m_window.failures.size(), 1);
    EXPECT_TRUE(m_window.failures.front().contains("\"Road 9 broken.xml\"")) << m_window.failures.front().toStdString();
    EXPECT_TRUE(m_window.failures.front().contains("line 3")) << m_window.failures.front().toStdString();
}

// The first half builds a valid archive and opens it as a read-only project; the second cuts the
// same file short.
TEST_F(DocumentCommandsTest, AFormerProductArchiveOpensConvertedAndADamagedOneIsRefused)
{
    hl::importexport::test::HauloraArchiveWriter writer;
    hl::importexport::test::HauloraProjectRecord record;
    record.name = "Highway 7";
    hl::importexport::test::AddHauloraProject(writer, record);
    const hl::importexport::test::HauloraTestFile file(writer);
    const QString path = QString::fromStdString(file.Path());
    m_commands.Open(path);
    ASSERT_NE(m_commands.GetDocument(), nullptr) << m_window.failures.join("; ").toStdString();
    EXPECT_TRUE(m_commands.GetDocument()->IsReadOnly());
    EXPECT_EQ(m_commands.GetDocument()->GetProject()->GetName(), "Highway 7");
    m_window.saveName.clear();
    // The result is not looked at: the empty name cancels the save, and only the proposed name is
    // of interest.
    m_commands.SaveAs(false);
    ASSERT_EQ(m_window.proposedNames.size(), 1);
    EXPECT_TRUE(m_window.proposedNames.front().endsWith("/project.qvp")) << m_window.proposedNames.front().toStdString();
    m_commands.SetDocument(nullptr);

    // Cut short: refused with the reader's reason, nothing opened.
    const QString damaged = m_account.GetPath("damaged.hl5");
    // Keeps the first 60 bytes: the beginning of a real archive, not arbitrary text.
    WriteFileBytes(damaged, ReadFileBytes(path).left(60));
    m_commands.Open(damaged);
    EXPECT_EQ(m_commands.GetDocument(), nullptr);
    ASSERT_EQ(m_window.failures.size(), 1);
    EXPECT_TRUE(m_window.failures.front().startsWith("Unable to open file: ")) << m_window.failures.front().toStdString();
}

// A new document with the sample plan, and with a haul of rock from the cut
// to the fill task when asked, committed as one step.
hl::gui::Document& NewSampleDocument(DocumentCommands& commands, bool withHaul)
{
    // The document belongs to the commands, so the returned reference is valid only until they
    // open, close or replace it.
    commands.NewDocument();
    hl::gui::Document& document = *commands.GetDocument();
    // Has to come after NewDocument: the transaction is given no document, so the new one must
    // already be the current one.
    const auto transaction = hl::gui::StartTransaction();
    const hl::domain::test::SampleProject sample = hl::domain::test::BuildSampleProject(*document.GetProject());
    if (withHaul) {
        // The road network is needed only for the haul's route, so the plain sample goes without
        // it.
        const hl::domain::test::SampleNetwork network = hl::domain::test::AddSampleNetwork(sample);
        // The route uses the single section between the two places twice, once with each value of
        // the flag.
        hl::serialization::Create<hl::domain::Haul>(*sample.cutTask, 490.0, 495.0, 500.0, *sample.fillTask, 0.0, 5.0,
            10.0, 100.0, *sample.rock, nullptr, 500.0,
            hl::domain::Haul::Route {{network.sectionAToB, true}, {network.sectionAToB, false}}, hl::date::Date(),
            hl::date::Date(), false);
    }
    // Everything above becomes a single change with this description.
    transaction->Commit(QStringLiteral("Sample plan"));
    return document;
}

// Saving in an exchange format is an export: the document keeps its lack of a name, stays modified
// and does not enter the recent list.
TEST_F(DocumentCommandsTest, SaveAsInTheExchangeFormatsExportsAndKeepsTheDocumentsOwnFile)
{
    hl::gui::Document& document = NewSampleDocument(m_commands, false);
    using Format = hl::gui::FormatManager::Format;
    const struct {
        Format format;
        const char* name;
        const char* start;
    } exports[] = {
        {Format::MsProjectXml, "schedule.xml", "<?xml"},
        {Format::OstrelXml, "exchange.oxl", "<?xml"},
    };
    for (const auto& entry : exports) {
        m_window.saveName = m_account.GetPath(entry.name);
        m_window.saveFilter = hl::gui::FormatManager::GetFilter(entry.format);
        EXPECT_TRUE(m_commands.SaveAs(true)) << entry.name << m_window.failures.join("; ").toStdString();
        // The start is searched within the first 16 bytes rather than compared, so a byte order
        // mark before it does no harm.
        EXPECT_TRUE(ReadFileBytes(m_window.saveName).left(16).contains(entry.start)) << entry.name;
        EXPECT_TRUE(document.GetFileName().isEmpty()) << entry.name;
        EXPECT_TRUE(document.IsModified()) << entry.name;
        EXPECT_TRUE(IsEnabled("Save")) << entry.name;
        EXPECT_TRUE(m_commands.GetRecentFiles().isEmpty()) << entry.name;
    }
    EXPECT_TRUE(m_window.failures.isEmpty()) << m_window.failures.join("; ").toStdString();

    // The schedule written opens again with the plan's tasks.
    const std::vector<std::string> written = TaskNames(*document.GetProject());
    // The sample plan is still unsaved after the exports; the preset Cancel would stop the Open
    // below.
    m_window.saveAnswer = ScriptedDocumentWindow::SaveAnswer::Discard;
    // Replaces the document, so the reference taken at the start must not be used from here on;
    // the names to compare were read before.
    m_commands.Open(m_account.GetPath("schedule.xml"));
    ASSERT_NE(m_commands.GetDocument(), nullptr) << m_window.failures.join("; ").toStdString();
    EXPECT_EQ(TaskNames(*m_commands.GetDocument()->GetProject()), written);

    // A folder that cannot be written: the failure is told, nothing changes.
    m_window.saveName = QStringLiteral("/proc/no-such-folder/exchange.oxl");
    m_window.saveFilter = hl::gui::FormatManager::GetFilter(Format::OstrelXml);
    EXPECT_FALSE(m_commands.SaveAs(true));
    // No failure was recorded up to here, so this one comes from the last save.
    ASSERT_EQ(m_window.failures.size(), 1);
    EXPECT_TRUE(m_window.failures.front().startsWith("Unable to save file: ")) << m_window.failures.front().toStdString();
    // Naming the file and the folder; the writer's own reason is in the log.
    EXPECT_TRUE(m_window.failures.front().contains(
        "The project 'exchange.oxl' cannot be saved in '/proc/no-such-folder': the folder cannot be written."))
        << m_window.failures.front().toStdString();
}

// Sets the two outcomes of a successful export side by side: silent for a complete plan, with
// warnings when something could not be written.
TEST_F(DocumentCommandsTest, AnExchangeExportTellsWhatItLeftOut)
{
    hl::gui::Document& document = NewSampleDocument(m_commands, false);
    hl::domain::Project& project = *document.GetProject();
    using Format = hl::gui::FormatManager::Format;
    // Stays set for both saves below.
    m_window.saveFilter = hl::gui::FormatManager::GetFilter(Format::OstrelXml);

    // A whole plan: written without a word.
    m_window.saveName = m_account.GetPath("whole.oxl");
    ASSERT_TRUE(m_commands.SaveAs(true)) << m_window.failures.join("; ").toStdString();
    EXPECT_TRUE(m_window.warnings.isEmpty()) << m_window.warnings.join("; ").toStdString();

    // A location without any name cannot be written; the file is, and the
    // user learns which location and which references are missing from it.
    hl::domain::Location* nameless = nullptr;
    {
        const auto transaction = hl::gui::StartTransaction();
        // Removes the function that could supply a name, so that the emptied name stays empty;
        // this is checked after the commit.
        project.SetAutonameFunction({});
        for (hl::domain::Task* task : project.GetTasks(false)) {
            if (task->location() != nullptr) {
                // One task's location is enough, and it may be shared with other tasks.
                nameless = task->location();
                break;
            }
        }
        // If this fails the test returns here and the transaction is dropped without a commit.
        ASSERT_NE(nameless, nullptr) << "the sample plan places its tasks";
        nameless->SetName("");
        transaction->Commit(QStringLiteral("Nameless location"));
    }
    ASSERT_TRUE(nameless->GetName().empty());
    m_window.saveName = m_account.GetPath("nameless.oxl");
    // Leaving something out is no failure: SaveAs still returns true and the file exists.
    EXPECT_TRUE(m_commands.SaveAs(true)) << m_window.failures.join("; ").toStdString();
    EXPECT_TRUE(m_window.failures.isEmpty()) << m_window.failures.join("; ").toStdString();
    EXPECT_TRUE(QFile::exists(m_window.saveName));
    // All warnings come in one call and so in one entry; the lines are looked up inside it.
    ASSERT_EQ(m_window.warnings.size(), 1);
    const QString told = m_window.warnings.front();
    EXPECT_TRUE(told.startsWith("The file was written with warnings:")) << told.toStdString();
    // The location has no name to show, so the message refers to it by its id. The second line
    // looked for is that of an object which pointed to it.
    EXPECT_TRUE(told.contains(QStringLiteral("Location %1 is left out").arg(nameless->id()))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("leaves out its reference to Location %1").arg(nameless->id())))
        << told.toStdString();
}

// Covers the cancelled dialog, the written file and a folder that does not exist, in that order;
// the failure count relies on the first two adding nothing.
TEST_F(DocumentCommandsTest, ExportHauls3DWritesTheHaulsArcsIntoTheChosenFile)
{
    NewSampleDocument(m_commands, true);
    m_window.saveName.clear();
    m_commands.ExportHauls3D();
    ASSERT_EQ(m_window.proposedNames.size(), 1);
    EXPECT_TRUE(m_window.proposedNames.front().endsWith(".xyz"));

    m_window.saveName = m_account.GetPath("hauls.xyz");
    m_commands.ExportHauls3D();
    EXPECT_TRUE(m_window.failures.isEmpty()) << m_window.failures.join("; ").toStdString();
    // The final line break is trimmed off, as it would otherwise count as an empty last line.
    const QList<QByteArray> lines = ReadFileBytes(m_window.saveName).trimmed().split('\n');
    EXPECT_GT(lines.size(), 10) << "the haul's arc";
    // Three coordinates and three colour parts, separated by single spaces.
    EXPECT_EQ(lines.front().split(' ').size(), 6) << "x y z and a colour: " << lines.front().toStdString();

    m_window.saveName = QStringLiteral("/proc/no-such-folder/hauls.xyz");
    m_commands.ExportHauls3D();
    ASSERT_EQ(m_window.failures.size(), 1);
    EXPECT_TRUE(m_window.failures.front().startsWith("Unable to export file: ")) << m_window.failures.front().toStdString();
}

} // namespace

// Tasks added under the cut task as plain objects leave its roll-ups to the
// open: a plan saved so opens whatever order its object ids give the
// validation, with the children where they were saved.
TEST_F(DocumentCommandsTest, APlanWhoseOpenRunsTheSumTasksRollUpsOpensUnderAnyObjectIds)
{
    using namespace hl::domain;
    using namespace hl::domain::test;
    SampleProject sample;
    // Fills sample with pointers into the new document, so saved must stay alive as long as sample
    // is used.
    auto saved = MakeSampleDocument(&sample);
    saved->Edit("Children", [&] {
        for (const char* name : {"A", "B", "C", "D"}) {
            hl::serialization::Create<Task>(static_cast<Object*>(sample.cutTask))->SetName(name);
        }
    });
    // Saved once; every round below opens this same text and differs only in its object ids.
    const std::string text = saved->Save();
    // Sixteen different sets of ids give the validation different orders to work in. The trace
    // names the seed, so a failing one can be run alone.
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QString path = m_account.GetPath(QString("children %1.xml").arg(seed));
        WriteFileBytes(path, QByteArray::fromStdString(RenameObjectIds(text, seed)));
        m_window.failures.clear();
        m_commands.Open(path);
        EXPECT_TRUE(m_window.failures.isEmpty()) << m_window.failures.join("; ").toStdString();
        ASSERT_NE(m_commands.GetDocument(), nullptr);
        Project& project = *m_commands.GetDocument()->GetProject();
        // Names are compared letter by letter, so "Cut" falls between "C" and "D".
        EXPECT_EQ(TaskNames(project), (std::vector<std::string> {"A", "B", "C", "Cut", "D", "Fill"}));
        for (Task* task : project.GetTasks(true)) {
            // Only the four tasks added under Cut are looked at; Cut and Fill have places of their
            // own.
            if (task->GetTaskParent() != nullptr && task->GetTaskParent()->GetName() == "Cut") {
                EXPECT_EQ(task->location(), project.rootLocation()) << task->GetName();
                // The link has to hold from both ends: the task names the root location, and that
                // location lists the task exactly once.
                EXPECT_EQ(project.rootLocation()->objects().count(task), 1U) << task->GetName();
            }
        }
        // Closed before the next round, so each file is opened with no earlier document in the
        // way.
        m_commands.SetDocument(nullptr);
    }
}
