/*
 * Exercises the switch between a document's real cloud connection and its simulated one, and
 * checks that the one taking over starts signed off. The fixture supplies a document whose real
 * connection talks to loopback services. Two tests use that document directly; the last drops it
 * and works through a main window, reading the state of the cloud commands after each change. The
 * mock switch is shared by the whole program, so a test that turns it on also turns it off.
 */
#include "VeyraDialogTestSupport.h"

#include "gui/app/MainWindow.h"
#include "gui/framework/ActionManager.h"

#include "importexport/VeyraSettings.h"

#include <QAction>

#include <gtest/gtest.h>

namespace hl::gui::test {
namespace {

class VeyraConnectionSwitchTest : public VeyraDialogTest {
};

TEST_F(VeyraConnectionSwitchTest, TheSwitchChoosesTheConnectionAndSignsOffTheOneHandedOutBothWays)
{
    // EnableMock() points the fixture's connection at the simulated one, so the real one is kept
    // here for the later comparisons.
    importexport::VeyraConnection* real = connection;
    ASSERT_NE(real, nullptr);
    EXPECT_FALSE(real->IsMock());
    EXPECT_EQ(GetVeyraConnection(), real);
    // Signed on first, so that finding the real connection signed off later shows the switch did
    // it.
    SignIn();
    ASSERT_TRUE(real->IsLoggedIn());

    const QString text = EnableMock();
    EXPECT_TRUE(IsCartivoMockEnabled());
    EXPECT_TRUE(text.startsWith("The simulated Cartivo interface is in use.")) << text.toStdString();
    const auto account = importexport::VeyraMockAccount::GetDefault();
    EXPECT_TRUE(text.contains(QString::fromStdString(account.userName))) << text.toStdString();
    importexport::VeyraConnection* mock = GetVeyraConnection();
    ASSERT_NE(mock, nullptr);
    EXPECT_TRUE(mock->IsMock());
    EXPECT_EQ(document->GetVeyraConnection(), mock);
    mock->Login(account.userName, account.password);

    // Switching off shows nothing and signs off the real connection, which
    // is handed out again; the simulated one keeps its session.
    SetCartivoMockEnabled(false);
    EXPECT_TRUE(GetShownMessageBoxes().empty());
    EXPECT_EQ(GetVeyraConnection(), real);
    EXPECT_FALSE(real->IsLoggedIn());
    EXPECT_TRUE(mock->IsLoggedIn());

    EnableMock();
    EXPECT_FALSE(mock->IsLoggedIn());

    // Without a document there is no connection, and the switch still works.
    SetCurrentDocument(nullptr);
    EXPECT_EQ(GetVeyraConnection(), nullptr);
    // The mock is still on from the EnableMock() call above, so this is a real change made with no
    // document to act on.
    SetCartivoMockEnabled(false);
    EXPECT_FALSE(IsCartivoMockEnabled());
}

TEST_F(VeyraConnectionSwitchTest, AReplacedConnectionStartsSignedOffAndFollowsTheProject)
{
    SignIn();
    document->ReplaceVeyraConnection();
    importexport::VeyraConnection* replaced = document->GetVeyraConnection();
    ASSERT_NE(replaced, nullptr);
    EXPECT_FALSE(replaced->IsLoggedIn());
    // SetUp() put its limit on the first connection only; the new one needs its own.
    replaced->SetSignOnLimit(std::chrono::seconds(2));
    replaced->Login(UserName, Password);
    // The site is written to the project's settings alone, so the connection can only have learned
    // "site-1" from there.
    Edit(QStringLiteral("Tie to site"), [&] {
        auto& settings = importexport::CartivoImportSettings::Get(*document->GetProject());
        settings.SetAccountId("a");
        settings.SetSiteId("site-1");
    });
    EXPECT_EQ(replaced->GetSite(), "site-1");
}

// The cloud commands follow the sign-on of the connection the document
// hands out.
TEST_F(VeyraConnectionSwitchTest, TheCloudCommandsFollowTheConnection)
{
    RemoveTestContexts();
    SetCurrentDocument(nullptr);
    document.reset();
    auto window = MakeTestMainWindow();
    // Ids come back in the order of this list, and the expected lists below must keep it.
    const auto enabled = [] {
        QStringList on;
        for (const char* id : {"VeyraConnect", "VeyraDisconnect", "VeyraSites", "VeyraItems", "VeyraHauls"}) {
            if (Command(id)->isEnabled()) {
                on << id;
            }
        }
        return on;
    };
    EXPECT_EQ(enabled(), QStringList());
    Command("New")->trigger();
    EXPECT_EQ(enabled(), QStringList {"VeyraConnect"});

    // EnableMock() can't be used here: it reads the fixture's document, which is gone.
    QString text;
    PressInNextMessageBox(QStringLiteral("OK"), &text);
    SetCartivoMockEnabled(true);
    const auto account = importexport::VeyraMockAccount::GetDefault();
    GetVeyraConnection()->Login(account.userName, account.password);
    // The login went straight to the connection rather than through a command, so the window is
    // told to refresh its actions.
    window->UpdateCloudActions();
    EXPECT_EQ(enabled(), (QStringList {"VeyraDisconnect", "VeyraSites", "VeyraItems"}));

    // The sites dialog selects a site, which opens the haul import.
    AnswerNextModal<QDialog>([](QDialog* dialog) {
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The answer is set up beforehand because trigger() returns only after the modal dialog has
    // closed.
    Command("VeyraSites")->trigger();
    EXPECT_EQ(LastHistoryStep(), "Select Veyra Site");
    EXPECT_EQ(enabled(), (QStringList {"VeyraDisconnect", "VeyraSites", "VeyraItems", "VeyraHauls"}));

    Command("VeyraDisconnect")->trigger();
    EXPECT_FALSE(GetVeyraConnection()->IsLoggedIn());
    EXPECT_EQ(enabled(), QStringList {"VeyraConnect"});
    SetCartivoMockEnabled(false);
    window.reset();
    RemoveTestContexts();
}

} // namespace
} // namespace hl::gui::test
