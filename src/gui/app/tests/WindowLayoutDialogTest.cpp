/*
 * Drives the dialog that renames and deletes saved window layouts, with real files in the layout
 * folder, and compares the list, the buttons and the disk after each step. The fixture removes the
 * folder before and after each test, and its helpers write layouts and read back file names and
 * row texts. A modal box blocks the click that opens it, so its answer is always queued before the
 * click. The last test takes the same path through the main window's command and menu.
 */
#include "DocumentTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/dialogs/WindowLayoutDialog.h"
#include "gui/framework/WindowLayouts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

namespace test = hl::gui::test;
using hl::gui::WindowLayoutDialog;

class WindowLayoutDialogTest : public ::testing::Test {
protected:
    // The application comes first because widgets cannot exist without one. The folder is removed
    // here as well as in TearDown, so files left by a run that broke off do not show up in the
    // lists.
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        QDir(Folder()).removeRecursively();
    }
    void TearDown() override
    {
        test::RemoveTestContexts();
        QDir(Folder()).removeRecursively();
    }

    static QString Folder() { return hl::gui::GetWindowLayoutFolder(); }

    // Creates the folder on demand, since SetUp removed it. A test that writes no layout therefore
    // runs without the folder.
    static void WriteLayout(const QString& fileName, const QByteArray& text)
    {
        QDir().mkpath(Folder());
        test::WriteFileBytes(QDir(Folder()).filePath(fileName), text);
    }

    // Sorted by name, so the result can be compared with a fixed list. It holds files of every
    // kind, not just layouts, and is empty when the folder does not exist.
    static QStringList Files() { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }

    static QStringList Names(const WindowLayoutDialog& dialog)
    {
        QStringList names;
        for (int row = 0; row < dialog.GetList()->count(); ++row) {
            names << dialog.GetList()->item(row)->text();
        }
        return names;
    }

    // Presses Rename and answers the name box with the text (null: Cancel).
    static void Rename(WindowLayoutDialog& dialog, const char* name, QString* offered = nullptr)
    {
        // Queued before the click below, which does not return until the name box is closed.
        test::AnswerNextModal<QInputDialog>([name, offered](QInputDialog* input) {
            EXPECT_EQ(input->windowTitle(), QStringLiteral("Rename Window Layout"));
            EXPECT_EQ(input->labelText(), QStringLiteral("Name:"));
            if (offered) {
                *offered = input->textValue();
            }
            // Null and empty differ: null rejects the box, while "" accepts it with an empty name.
            if (name) {
                input->setTextValue(QString::fromUtf8(name));
                input->accept();
            } else {
                input->reject();
            }
        });
        dialog.GetRenameButton()->click();
    }
};

TEST_F(WindowLayoutDialogTest, ListsBaseNamesAndRenamesIntoTheFolder)
{
    // A row shows the name up to the first dot, so "site.plan.xml" is listed as "site", and
    // renaming it to "office" gives "office.xml". The text file is not listed and has to survive
    // untouched.
    WriteLayout("site.plan.xml", "<DockState>site</DockState>");
    WriteLayout("desk.xml", "<DockState>desk</DockState>");
    WriteLayout("notes.txt", "not a layout");
    WindowLayoutDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Manage Window Layouts"));
    EXPECT_EQ(Names(dialog), (QStringList {"desk", "site"}));
    // The row carries the full path as user data, because the text "site" alone would not lead
    // back to "site.plan.xml".
    EXPECT_EQ(dialog.GetList()->item(1)->data(Qt::UserRole).toString(),
        QFileInfo(QDir(Folder()).filePath("site.plan.xml")).canonicalFilePath());
    EXPECT_EQ(dialog.GetList()->currentRow(), 0);
    EXPECT_TRUE(dialog.GetRenameButton()->isEnabled());

    dialog.GetList()->setCurrentRow(1);
    QString offered;
    Rename(dialog, "office", &offered);
    EXPECT_EQ(offered, QStringLiteral("site"));
    EXPECT_EQ(Files(), (QStringList {"desk.xml", "notes.txt", "office.xml"}));
    EXPECT_EQ(test::ReadFileBytes(QDir(Folder()).filePath("office.xml")), QByteArray("<DockState>site</DockState>"));
    EXPECT_EQ(Names(dialog), (QStringList {"desk", "office"}));

    // Taken names, cancels and empty names change no file.
    for (const char* name : {"desk", static_cast<const char*>(nullptr), ""}) {
        dialog.GetList()->setCurrentRow(1);
        Rename(dialog, name);
        EXPECT_EQ(Files(), (QStringList {"desk.xml", "notes.txt", "office.xml"})) << (name ? name : "cancel");
        // Row 1 is "office", so the name "desk" is already taken by row 0. Reading the bytes of
        // desk.xml shows that it was not overwritten.
        EXPECT_EQ(test::ReadFileBytes(QDir(Folder()).filePath("desk.xml")), QByteArray("<DockState>desk</DockState>"));
    }
}

TEST_F(WindowLayoutDialogTest, ANameLeadingOutOfTheFolderIsRefused)
{
    WriteLayout("desk.xml", "<DockState/>");
    // This is where "../escaped" would end up: one level above the layout folder, as
    // "escaped.xml".
    const QString parent = QFileInfo(Folder()).absolutePath();
    // The names try the parent folder, a subfolder, the bare parent and a backslash, which is a
    // path separator on Windows. Each has to raise an error and leave desk.xml as the only file.
    for (const char* name : {"../escaped", "sub/inner", "..", "a\\b"}) {
        WindowLayoutDialog dialog(nullptr);
        const QString error = test::GuiErrorOf([&] { Rename(dialog, name); });
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_EQ(Files(), QStringList {"desk.xml"}) << name;
        EXPECT_FALSE(QFile::exists(parent + QStringLiteral("/escaped.xml"))) << name;
        EXPECT_FALSE(QDir(Folder()).exists(QStringLiteral("sub"))) << name;
    }
}

TEST_F(WindowLayoutDialogTest, DeletingKeepsTheRowAndTheBottomRowLeavesNone)
{
    WriteLayout("a.xml", "<DockState/>");
    WriteLayout("b.xml", "<DockState/>");
    WriteLayout("c.xml", "<DockState/>");
    WindowLayoutDialog dialog(nullptr);
    // Deleting "b" from a, b, c moves "c" up to row 1, which stays current. Row 1 is now the
    // bottom row, so the second deletion leaves no current row and disables both buttons, although
    // "a" is still listed.
    dialog.GetList()->setCurrentRow(1);
    dialog.GetDeleteButton()->click();
    EXPECT_EQ(Files(), (QStringList {"a.xml", "c.xml"}));
    EXPECT_EQ(dialog.GetList()->currentRow(), 1);
    EXPECT_EQ(dialog.GetList()->currentItem()->text(), QStringLiteral("c"));
    dialog.GetDeleteButton()->click();
    EXPECT_EQ(Files(), QStringList {"a.xml"});
    EXPECT_EQ(dialog.GetList()->currentItem(), nullptr);
    EXPECT_FALSE(dialog.GetRenameButton()->isEnabled());
    EXPECT_FALSE(dialog.GetDeleteButton()->isEnabled());
}

TEST_F(WindowLayoutDialogTest, AMissingFolderListsNothing)
{
    // SetUp removed the folder and nothing wrote to it, so the dialog has to open without one.
    WindowLayoutDialog dialog(nullptr);
    EXPECT_EQ(dialog.GetList()->count(), 0);
    EXPECT_FALSE(dialog.GetRenameButton()->isEnabled());
    EXPECT_FALSE(dialog.GetDeleteButton()->isEnabled());
}

TEST_F(WindowLayoutDialogTest, TheMainWindowsMenuShowsTheNewNamesAfterTheDialog)
{
    WriteLayout("site.xml", "<DockState/>");
    WriteLayout("gone.xml", "<DockState/>");
    auto window = test::MakeTestMainWindow();
    // The rows are sorted, so "gone" is row 0 and "site" is row 1. After the rename "office" is
    // row 1, and deleting row 0 leaves it alone. Rename queues a second answer from inside this
    // one, for the name box that opens on top of the dialog.
    test::AnswerNextModal<WindowLayoutDialog>([](WindowLayoutDialog* dialog) {
        dialog->GetList()->setCurrentRow(1);
        Rename(*dialog, "office");
        dialog->GetList()->setCurrentRow(0);
        dialog->GetDeleteButton()->click();
        // Closing the dialog lets trigger() below return.
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
    });
    test::Command("ManageWindowLayouts")->trigger();
    QAction* apply = test::Command("ApplyWindowLayout");
    ASSERT_NE(apply->menu(), nullptr);
    QStringList entries;
    // The menu is read only after the dialog has closed, so it must have been refilled from the
    // folder by then.
    for (const QAction* entry : apply->menu()->actions()) {
        entries << entry->text();
    }
    EXPECT_EQ(entries, QStringList {"office"});
    window.reset();
}

} // namespace
