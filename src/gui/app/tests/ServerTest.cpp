/*
 * Drives the import server through a real local socket and the real event loop. A test arms an
 * answer for the choice dialog, sends one request as a client, then turns the event loop until the
 * recording target, the server's pending files or a visible message box shows the outcome. The
 * answer has to be armed before the events run, because the dialog is modal and is met from a
 * timer. Sources, copies and the socket belong to a test account, so tests compare paths and bytes
 * on disk as well as calls.
 */
#include "DocumentTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/Server.h"
#include "gui/framework/ImportTarget.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace hl::gui::test;

// Takes the place of the application's window and records what the server asks of it. The bytes
// are read during the import call, since a later request may put another file under the same path.
class RecordingImportTarget : public hl::gui::ImportTarget {
public:
    bool HasDocument() const override { return hasDocument; }
    // Besides counting, this makes HasDocument answer true from here on, as it would once a
    // project has really been made.
    void NewDocument() override { ++newDocuments; hasDocument = true; }
    void NewFromTemplate() override {}
    void Open() override {}
    void ImportFiles(const QStringList& fileNames) override
    {
        imports << fileNames;
        for (const QString& fileName : fileNames) {
            importedBytes << ReadFileBytes(fileName);
        }
    }
    QWidget* GetDialogParent() override { return nullptr; }

    // Tests start with a project open; the one about a missing project clears this before it sends
    // its request.
    bool hasDocument = true;
    int newDocuments = 0;
    QStringList imports;
    QList<QByteArray> importedBytes;
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The socket lies in the runtime folder under the account's root, so the account has to
        // exist before the server starts to listen.
        m_server = std::make_unique<hl::gui::Server>(m_target, nullptr);
        ASSERT_TRUE(m_server->IsListening());
    }

    // Closes the message boxes still open, so that BoxTexts starts out empty for whoever looks
    // next. The loop in OnlyPlainFilesAreCopied also calls it directly between its rounds.
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget)) {
                widget->close();
            }
        }
        QApplication::processEvents();
    }

    // Sends the bytes exactly as given, with no terminator added, and hangs up. The outcome is not
    // known when this returns, so callers go on with RunEventsUntil, or with a fixed wait where
    // nothing should happen.
    void Send(const QByteArray& request)
    {
        QLocalSocket client;
        client.connectToServer(m_server->GetSocketPath());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(request);
        client.flush();
        client.waitForBytesWritten(5000);
        client.disconnectFromServer();
    }

    // Waits for the choice dialog and presses the named button in it.
    static void AnswerChoice(const QString& button, bool* seen, const QString& picture = {})
    {
        // The capture copies both strings, so they outlive the caller's temporaries, while seen
        // stays a plain pointer to the test's variable. As long as another dialog or none is
        // active, the function arms itself again every 20 ms. One call answers one dialog.
        QTimer::singleShot(20, GetTestScope(), [=] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != "ServerImportDialog") {
                AnswerChoice(button, seen, picture);
                return;
            }
            *seen = true;
            if (!picture.isEmpty()) {
                modal->grab().save(GetTestArtifactsFolder() + "/" + picture);
            }
            for (auto* link : modal->findChildren<QCommandLinkButton*>()) {
                if (link->text() == button) {
                    link->click();
                    return;
                }
            }
            // Without a button of that text the dialog is dismissed, so the test fails at its wait
            // for an import instead of staying inside the dialog.
            static_cast<QDialog*>(modal)->reject();
        });
    }

    // Hidden boxes are skipped, because a closed box stays among the top-level widgets until it is
    // deleted.
    static QStringList BoxTexts()
    {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                texts << box->text();
            }
        }
        return texts;
    }

    // The file name is the same in every folder, which lets a test offer two different sources
    // with equal names.
    QString MakeExchangeFile(const QString& folder, const QByteArray& bytes)
    {
        const QString path = m_account.GetPath(folder + "/site.oxl");
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteFileBytes(path, bytes);
        return path;
    }

    DocumentTestAccount m_account;
    RecordingImportTarget m_target;
    // Declared last and so destroyed first, while the target it was built with and the account
    // still exist.
    std::unique_ptr<hl::gui::Server> m_server;
};

TEST_F(ServerTest, ListensInTheUsersRuntimeFolderForTheUserOnly)
{
    const QFileInfo socket(m_server->GetSocketPath());
    EXPECT_EQ(socket.absoluteFilePath(), QDir(m_account.GetRoot() + "/runtime").filePath("ostrelproject"));
    EXPECT_TRUE(socket.exists());
    // The mask leaves just the bits for group and others, so a single one of them being set fails
    // the check.
    EXPECT_FALSE(socket.permissions()
        & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeGroup
            | QFile::ExeOther));
    // A second instance after a crash takes over the socket left behind, but
    // not a live one.
    hl::gui::Server second(m_target, nullptr);
    // The server from SetUp still listens at that path, so the second one has to give way and
    // report it.
    EXPECT_FALSE(second.IsListening());
    RunEventsUntil([] { return !BoxTexts().isEmpty(); });
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts().front().startsWith("Error listening for incoming connections:\n\n"));
}

TEST_F(ServerTest, RequestCopiesTheFileAndImportsItIntoTheCurrentProject)
{
    const QString path = MakeExchangeFile("one", "<OXL>site data</OXL>");
    bool seen = false;
    AnswerChoice("Use current project", &seen, "server-import-choice.png");
    // The space and the newline after the path must not become part of the file name; other tests
    // send the path with nothing after it.
    Send("ImportOstrelOfficeData " + path.toUtf8() + " \n");
    ASSERT_TRUE(RunEventsUntil([&] { return !m_target.imports.isEmpty(); }));
    EXPECT_TRUE(seen);
    ASSERT_EQ(m_target.imports.size(), 1);
    EXPECT_EQ(QFileInfo(m_target.imports.front()).fileName(), "site.oxl");
    // The target is handed a copy: same name and bytes, but another path than the client's.
    EXPECT_NE(m_target.imports.front(), path);
    EXPECT_EQ(m_target.importedBytes.front(), "<OXL>site data</OXL>");
    EXPECT_EQ(m_server->GetFileName(), m_target.imports.front());
}

TEST_F(ServerTest, ASecondFileOfTheSameNameReplacesTheFirstCopy)
{
    bool seen = false;
    AnswerChoice("Use current project", &seen);
    Send("ImportOstrelOfficeData " + MakeExchangeFile("one", "first").toUtf8());
    // Both copies share one path, so the first import has to be over before the second request
    // goes out.
    ASSERT_TRUE(RunEventsUntil([&] { return m_target.imports.size() == 1; }));
    AnswerChoice("Use current project", &seen);
    Send("ImportOstrelOfficeData " + MakeExchangeFile("two", "second").toUtf8());
    ASSERT_TRUE(RunEventsUntil([&] { return m_target.imports.size() == 2; }));
    // The sources lie in different folders, yet the copies have one path: it follows from the file
    // name, not from the source's folder.
    EXPECT_EQ(m_target.imports.at(0), m_target.imports.at(1));
    EXPECT_EQ(m_target.importedBytes.at(1), "second");
    EXPECT_EQ(ReadFileBytes(m_target.imports.at(1)), "second");
}

TEST_F(ServerTest, OtherTextsAreIgnored)
{
    const QString path = MakeExchangeFile("one", "data");
    // The command counts only when it opens the text in its exact case: lower case, another word
    // and a leading space each fail to match.
    for (const QByteArray& request : {QByteArray("importostrelofficedata ") + path.toUtf8(), QByteArray("Hello"),
             QByteArray(" ImportOstrelOfficeData ") + path.toUtf8()}) {
        Send(request);
    }
    // The condition never holds, so this runs events for the whole 500 ms and gives a wrong
    // reaction time to show itself.
    RunEventsUntil([] { return false; }, 500);
    EXPECT_TRUE(m_target.imports.isEmpty());
    EXPECT_TRUE(m_server->GetPendingFiles().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(ServerTest, OnlyPlainFilesAreCopied)
{
    const QString folder = m_account.GetPath("folder");
    QDir().mkpath(folder);
    // A folder, a device and a missing path. Reading the device would never reach an end, so it
    // has to be refused before its content is copied.
    for (const QString& path : {folder, QStringLiteral("/dev/zero"), m_account.GetPath("missing.oxl")}) {
        Send("ImportOstrelOfficeData " + path.toUtf8());
        ASSERT_TRUE(RunEventsUntil([] { return !BoxTexts().isEmpty(); })) << path.toStdString();
        EXPECT_EQ(BoxTexts(), QStringList {"Unable to copy temporary OLXML file"}) << path.toStdString();
        // Closes this round's box; otherwise the next round's wait would be satisfied by the old
        // one.
        TearDown();
    }
    EXPECT_TRUE(m_target.imports.isEmpty());
}

TEST_F(ServerTest, TheUsersOpenDialogIsWaitedForNotClosed)
{
    QDialog users;
    users.setObjectName("UsersDialog");
    users.setModal(true);
    users.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &users);
    Send("ImportOstrelOfficeData " + MakeExchangeFile("one", "data").toUtf8());
    ASSERT_TRUE(RunEventsUntil([&] { return !m_server->GetPendingFiles().isEmpty(); }));
    // The request is already pending here. The extra 600 ms show that it neither closes the user's
    // dialog nor goes ahead beneath it.
    RunEventsUntil([] { return false; }, 600);
    EXPECT_TRUE(users.isVisible());
    EXPECT_TRUE(m_target.imports.isEmpty());

    bool seen = false;
    AnswerChoice("Use current project", &seen);
    // With the user's dialog gone the pending file gets its turn, without a second request.
    users.close();
    ASSERT_TRUE(RunEventsUntil([&] { return !m_target.imports.isEmpty(); }));
    EXPECT_TRUE(seen);
}

TEST_F(ServerTest, WithoutAProjectTheUserMakesOneFirst)
{
    m_target.hasDocument = false;
    bool seen = false;
    // Starts as true, so the check below also fails when the dialog never came up.
    bool offered = true;
    // Polled from timers: a wait inside the timer would run the dialog's
    // own event loop beneath it and never return to look.
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != "ServerImportDialog") {
            QTimer::singleShot(20, GetTestScope(), answer);
            return;
        }
        offered = false;
        for (auto* link : modal->findChildren<QCommandLinkButton*>()) {
            offered = offered || link->text() == "Use current project";
        }
        // The click comes in a second pass, after all the links have been read, because it ends
        // the dialog.
        for (auto* link : modal->findChildren<QCommandLinkButton*>()) {
            if (link->text() == "Create a new project") {
                seen = true;
                link->click();
            }
        }
    };
    QTimer::singleShot(20, GetTestScope(), answer);
    Send("ImportOstrelOfficeData " + MakeExchangeFile("one", "data").toUtf8());
    ASSERT_TRUE(RunEventsUntil([&] { return !m_target.imports.isEmpty(); }));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(offered);
    // One new project is enough: the import follows without the user choosing again.
    EXPECT_EQ(m_target.newDocuments, 1);
}

TEST_F(ServerTest, ASilentClientDoesNotHoldTheEventLoop)
{
    QLocalSocket client;
    client.connectToServer(m_server->GetSocketPath());
    ASSERT_TRUE(client.waitForConnected(5000));
    bool ticked = false;
    QTimer::singleShot(100, GetTestScope(), [&] { ticked = true; });
    QElapsedTimer clock;
    clock.start();
    // The timer can fire only while the event loop turns, so a server that waited for the silent
    // client's data would hold it back.
    EXPECT_TRUE(RunEventsUntil([&] { return ticked; }, 2000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(BoxTexts().isEmpty());
    // What it sends later is still read.
    bool seen = false;
    AnswerChoice("Use current project", &seen);
    // This goes over the connection opened at the start, so the server must still be holding it.
    client.write("ImportOstrelOfficeData " + MakeExchangeFile("one", "late").toUtf8());
    client.flush();
    ASSERT_TRUE(RunEventsUntil([&] { return !m_target.imports.isEmpty(); }));
}

} // namespace
