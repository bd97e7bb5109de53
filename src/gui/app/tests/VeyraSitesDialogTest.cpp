/*
 * Tests the dialog that picks an organization and one of its sites. Changing the organization
 * moves the connection's account immediately, while a newly shown site reaches the connection only
 * with OK. OK also stores both ids in the project's settings as one history step, and Cancel
 * restores the connection's former account and site. Further tests cover an empty organization
 * list, an account the service refuses and the simulated connection.
 */
#include "GraphicalViewTestSupport.h"
#include "VeyraDialogTestSupport.h"

#include "gui/cloud/VeyraSitesDialog.h"

#include "utils/Exception.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace hl::gui::test {
namespace {

// Entries in display order, so comparing the result checks sorting as well as content.
QStringList Names(const QComboBox& box)
{
    QStringList names;
    for (int index = 0; index < box.count(); ++index) {
        names << box.itemText(index);
    }
    return names;
}

class VeyraSitesDialogTest : public VeyraDialogTest {
protected:
    // Teams whose names sort differently by character code and by locale.
    static constexpr const char* Teams = R"([{"id":"b","name":"Bee"},{"id":"a","name":"alpha"},{"id":"c","name":"Cee"}])";
};

TEST_F(VeyraSitesDialogTest, TheConnectionsOrganizationStaysCurrentOrTheFirstBecomesTheAccount)
{
    RouteSecondAccount();
    SignIn(Teams);
    struct Case {
        const char* name;
        const char* account;  // of the connection before
        const char* current;  // organization shown
        const char* site;     // site shown
    };
    // "a" is in the list and stays. An empty account isn't, so the first name by character code
    // wins: "Bee" (b) precedes "Cee" and "alpha" because capitals sort before small letters. For
    // the same reason "Mike" leads "Zulu" and "able" among its sites.
    const Case cases[] = {
        {"listed account", "a", "alpha", "Site one"},
        {"no account", "", "Bee", "Mike"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the start state anew, as the dialog of the pass before may have changed the
        // account.
        connection->SetAccount(c.account);
        VeyraSitesDialog dialog(nullptr);
        EXPECT_EQ(Names(*dialog.GetOrganizationBox()), (QStringList {"Bee", "Cee", "alpha"}));
        EXPECT_EQ(dialog.GetOrganizationBox()->currentText(), c.current);
        EXPECT_EQ(connection->GetAccount(), dialog.GetOrganizationBox()->currentData().toString().toStdString());
        EXPECT_EQ(dialog.GetSiteBox()->currentText(), c.site);
        // The box shows a site, but the connection has none until OK is pressed.
        EXPECT_EQ(connection->GetSite(), "");
    }
}

TEST_F(VeyraSitesDialogTest, ChangingTheOrganizationShowsItsFirstSiteAndOkStoresTheChoiceInOneStep)
{
    RouteSecondAccount();
    SignIn(Teams);
    connection->SetAccount("a");
    connection->SetSite("site-2");
    // Comparing the new head's parent with this address proves that just one step was added.
    const auto* before = &History().GetHead();
    VeyraSitesDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Select Veyra Site");
    EXPECT_EQ(dialog.GetSiteBox()->currentText(), "Site two");
    const bool accepted = RunModal(dialog, [&] {
        dialog.GetOrganizationBox()->setCurrentText("Bee");
        EXPECT_EQ(connection->GetAccount(), "b");
        // "site-2" belongs to account "a", so it can't stay selected under "b".
        EXPECT_EQ(connection->GetSite(), "");
        EXPECT_EQ(Names(*dialog.GetSiteBox()), (QStringList {"Mike", "Zulu", "able"}));
        EXPECT_EQ(dialog.GetSiteBox()->currentText(), "Mike");
        dialog.GetSiteBox()->setCurrentText("able");
        SaveScreenshot(dialog, QStringLiteral("veyra-sites-dialog"));
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(History().GetHead().GetName(), "Select Veyra Site");
    EXPECT_EQ(History().GetHead().GetParent(), before);
    ASSERT_NE(FindSettings(), nullptr);
    EXPECT_EQ(FindSettings()->accountId(), "b");
    EXPECT_EQ(FindSettings()->siteId(), "s-a");
    EXPECT_EQ(connection->GetAccount(), "b");
    EXPECT_EQ(connection->GetSite(), "s-a");
    // The region comes with the chosen site: "able" is routed with "us", whereas "Mike", shown
    // first, has "ap".
    EXPECT_EQ(connection->GetRegion(), "us");
}

TEST_F(VeyraSitesDialogTest, CancelPutsBackTheConnectionsAccountAndSiteAndAddsNoStep)
{
    RouteSecondAccount();
    SignIn(Teams);
    Edit(QStringLiteral("Tie to site"), [&] {
        auto& settings = importexport::CartivoImportSettings::Get(*document->GetProject());
        settings.SetAccountId("a");
        settings.SetSiteId("site-2");
    });
    // The connection took this site from the settings edit; it is the state Cancel must bring
    // back.
    ASSERT_EQ(connection->GetSite(), "site-2");
    const int steps = CountHistorySteps();
    {
        VeyraSitesDialog dialog(nullptr);
        const bool accepted = RunModal(dialog, [&] {
            dialog.GetOrganizationBox()->setCurrentText("Bee");
            // Confirms that the account really moved, so the checks after Cancel test a
            // restoration and not an untouched value.
            EXPECT_EQ(connection->GetAccount(), "b");
            Press(dialog, QDialogButtonBox::Cancel);
        });
        EXPECT_FALSE(accepted);
    }
    EXPECT_EQ(CountHistorySteps(), steps);
    EXPECT_EQ(LastHistoryStep(), "Tie to site");
    EXPECT_EQ(connection->GetAccount(), "a");
    EXPECT_EQ(connection->GetSite(), "site-2");
    EXPECT_EQ(FindSettings()->accountId(), "a");
    EXPECT_EQ(FindSettings()->siteId(), "site-2");
}

// Signed on to an account that belongs to no organization.
class NoOrganizationsConnection : public importexport::VeyraConnection {
public:
    using VeyraConnection::VeyraConnection;
    // An empty list leaves the dialog no first organization to fall back on.
    IdNames GetAccounts() override { return {}; }
    // Reports a session without any login, so the test needs no routes on the loopback server.
    bool IsLoggedIn() const override { return true; }
};

TEST_F(VeyraSitesDialogTest, WithoutOrganizationsBothBoxesStayEmptyAndOkStoresEmptyIds)
{
    document->ReplaceVeyraConnection(
        std::make_unique<NoOrganizationsConnection>(*document->GetProject(), importexport::VeyraEndpoints {}));
    // The fixture's pointer still refers to the connection before the replacement, so it is
    // fetched again.
    connection = GetVeyraConnection();
    VeyraSitesDialog dialog(nullptr);
    EXPECT_EQ(dialog.GetOrganizationBox()->count(), 0);
    EXPECT_EQ(dialog.GetSiteBox()->count(), 0);
    EXPECT_EQ(connection->GetAccount(), "");
    EXPECT_TRUE(RunModal(dialog, [&] { Press(dialog, QDialogButtonBox::Ok); }));
    // Accepting with nothing to choose still creates the settings, with both ids empty.
    ASSERT_NE(FindSettings(), nullptr);
    EXPECT_EQ(FindSettings()->accountId(), "");
    EXPECT_EQ(FindSettings()->siteId(), "");
}

TEST_F(VeyraSitesDialogTest, AnAccountTheServiceRefusesKeepsTheDialogFromOpening)
{
    // Only account "a" can be selected on this service.
    SignIn(R"([{"id":"a","name":"Zed"},{"id":"x","name":"Ay"}])");
    // "Ay" sorts before "Zed", so the dialog tries account "x" first and its constructor fails
    // with the service's error.
    EXPECT_EQ(importexport::test::VeyraCodeOf([] { VeyraSitesDialog dialog(nullptr); }), 7);
    // When a constructor throws, the object's own destructor doesn't run, so the transaction has
    // to be closed some other way. One left open would swallow later edits.
    EXPECT_FALSE(document->GetStateManager().GetTransactionManager().GetDepth() > 0);
}

TEST_F(VeyraSitesDialogTest, TheSimulatedConnectionServesTheSameDialog)
{
    // Also points the fixture's connection at the simulated one, which the rest of the test uses.
    EnableMock();
    const auto account = importexport::VeyraMockAccount::GetDefault();
    connection->Login(account.userName, account.password);
    // An organization the list does not hold gives way to the first by name.
    connection->SetAccount("elsewhere");
    VeyraSitesDialog dialog(nullptr);
    EXPECT_EQ(Names(*dialog.GetOrganizationBox()), (QStringList {"Quorvane test1", "Quorvane test2"}));
    EXPECT_EQ(connection->GetAccount(), "id1");
    EXPECT_EQ(Names(*dialog.GetSiteBox()), (QStringList {"Helsinki testsite", "Wasteland 3000"}));
    EXPECT_TRUE(RunModal(dialog, [&] { Press(dialog, QDialogButtonBox::Ok); }));
    // Neither box was touched, so OK stores the entries shown first; that organization and that
    // site both have the id "id1".
    EXPECT_EQ(FindSettings()->accountId(), "id1");
    EXPECT_EQ(FindSettings()->siteId(), "id1");
    EXPECT_EQ(connection->GetSite(), "id1");
}

} // namespace
} // namespace hl::gui::test
