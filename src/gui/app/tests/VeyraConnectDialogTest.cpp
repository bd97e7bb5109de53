/*
 * Tests signing on through the connect dialog, against loopback services and a simulated
 * connection. Accepting the dialog sends a password or refresh token grant to the identity
 * service, asks the site service for the account, and may then open the site selection before the
 * credentials are stored. All of that happens inside one blocking call, so tests set up replies,
 * credentials and the timers that answer modal windows beforehand. The connection and the stored
 * credentials outlive a dialog, so tests that depend on a starting state reset them first.
 */
#include "GraphicalViewTestSupport.h"
#include "VeyraDialogTestSupport.h"

#include "gui/cloud/VeyraConnectDialog.h"
#include "gui/cloud/VeyraCredentials.h"
#include "gui/framework/EventDispatchGuard.h"
#include "gui/framework/ProgressDialog.h"

#include "utils/Exception.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace hl::gui::test {
namespace {

// Acts on the next modal window with that title once it shows.
void ActOnModal(const QString& title, const std::function<void(QWidget*)>& act,
    QDeadlineTimer deadline = QDeadlineTimer(10000))
{
    // Looks every 20 milliseconds, from within whatever modal loop is running by then. Each retry
    // passes on the same deadline, so the wait is bounded as a whole. When it expires, the polling
    // ends without a failure, so a test has to check the effect of the action. The test scope as
    // context keeps a timer from firing after that object is gone.
    QTimer::singleShot(20, GetTestScope(), [title, act, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->windowTitle() == title) {
            act(modal);
        } else if (!deadline.hasExpired()) {
            ActOnModal(title, act, deadline);
        }
    });
}

class VeyraConnectDialogTest : public VeyraDialogTest {
protected:
    // Runs the dialog's sign-on as the Connect button does, under the
    // program's event dispatch handling; whether the dialog was accepted.
    static bool Connect(VeyraConnectDialog& dialog)
    {
        dialog.show();
        // The guard handles an exception that leaves accept(), as the running program would, and a
        // failed sign-on ends as a message box. Tests that want the exception itself call accept()
        // directly.
        DispatchGuarded([&] {
            dialog.accept();
            return true;
        });
        // A dialog that stays open after a failure is still visible, and one closed by a rejection
        // has another result, so both conditions are needed.
        return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        // Clearing first makes the typed text replace what was there. An empty text sends no keys
        // and leaves the field empty.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // The grants the identity service was asked for.
    std::vector<std::string> Grants()
    {
        std::vector<std::string> grants;
        for (const auto& request : RequestsTo("POST", "/oauth2/token")) {
            const auto start = request.body.find("grant_type=");
            // The search text is 11 characters long, and the rest of the body is taken as the
            // grant. The comparison with a bare name such as "password" thus relies on the grant
            // type being the last field. A request without that field adds an empty string, so the
            // count of requests stays right.
            grants.push_back(start == std::string::npos ? std::string() : request.body.substr(start + 11));
        }
        return grants;
    }

    // The text of every file the settings store and the protected key wrote.
    QByteArray StoredBytes() const
    {
        QByteArray bytes;
        // The caller owns the settings object that is returned. It is needed only for its file
        // name and is released at the end of the statement.
        const QString shared = std::unique_ptr<QSettings>(OpenSharedVeyraSettings())->fileName();
        for (const QString& root : {QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")), QSettings().fileName(), shared}) {
            // A root can be a single file or a folder. A file is read whole, a folder with
            // everything below it. A file reached both ways is read twice, which does not matter
            // to a search for a text.
            if (QFileInfo(root).isFile()) {
                QFile file(root);
                file.open(QIODevice::ReadOnly);
                bytes += file.readAll();
                continue;
            }
            for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
                QFile file(it.next());
                file.open(QIODevice::ReadOnly);
                bytes += file.readAll();
            }
        }
        return bytes;
    }
};

TEST_F(VeyraConnectDialogTest, AFreshUserGetsAnEmptyFormAndConnectNeedsBothTexts)
{
    // Overwrites whatever is stored with empty credentials, which is what a user without an
    // earlier sign-on has.
    SaveVeyraCredentials(VeyraCredentials {});
    VeyraConnectDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Connect to Veyra");
    EXPECT_EQ(dialog.GetEmailEdit()->text(), "");
    EXPECT_EQ(dialog.GetPasswordEdit()->text(), "");
    EXPECT_EQ(dialog.GetPasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog.GetRememberBox()->isChecked());
    EXPECT_EQ(dialog.focusWidget(), dialog.GetEmailEdit());
    EXPECT_FALSE(dialog.GetConnectButton()->isEnabled());
    SaveScreenshot(dialog, QStringLiteral("veyra-connect-dialog"));

    struct Step {
        QLineEdit* edit;
        const char* text;
        bool enabled;
    };
    // The steps work on one form and build on each other. The e-mail alone is not enough, and the
    // password then enables the button. Emptying either field disables it again. The single letter
    // x shows that the form of the address is not checked here.
    const Step steps[] = {
        {dialog.GetEmailEdit(), "ann@site.test", false},
        {dialog.GetPasswordEdit(), "secret", true},
        {dialog.GetEmailEdit(), "", false},
        {dialog.GetEmailEdit(), "x", true},
        {dialog.GetPasswordEdit(), "", false},
    };
    for (const Step& step : steps) {
        Type(step.edit, step.text);
        EXPECT_EQ(dialog.GetConnectButton()->isEnabled(), step.enabled) << step.text;
    }
}

TEST_F(VeyraConnectDialogTest, TheLinksOpenTheRegistrationAndPasswordPagesOfTheWebAddress)
{
    VeyraConnectDialog dialog(nullptr);
    dialog.show();
    QTextBrowser browser;
    // Sends links opened with https to the text browser's slot, so the address can be read back
    // and no external browser starts.
    QDesktopServices::setUrlHandler("https", &browser, "setSource");
    const std::pair<const char*, const char*> links[] = {
        {"Register", "https://web.test/accounts/profile/create"},
        {"Forgot password", "https://web.test/forgotpassword"},
    };
    for (const auto& [text, address] : links) {
        QLabel* link = nullptr;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->openExternalLinks() && label->text().contains(text)) {
                link = label;
            }
        }
        ASSERT_NE(link, nullptr) << text;
        // Clears the address of the link before, so a click that opens nothing cannot pass on an
        // old value.
        browser.setSource(QUrl());
        // A click counts only on the link's text, so it goes just inside the left edge of the
        // contents, at half the height.
        const QPoint onText(link->contentsRect().left() + 3, link->height() / 2);
        QTest::mouseClick(link, Qt::LeftButton, {}, onText);
        EXPECT_EQ(browser.source(), QUrl(address)) << text;
    }
    // The handler applies to the whole process and points to a local object, so it is removed
    // before the test ends.
    QDesktopServices::unsetUrlHandler("https");
}

TEST_F(VeyraConnectDialogTest, ARememberedTokenSignsOnOnlyWhileAccountAndPlaceholderStay)
{
    struct Case {
        const char* name;
        const char* email;     // typed over the remembered account; null keeps it
        const char* password;  // typed over the placeholder; null keeps it
        const char* grant;
    };
    // The remembered token belongs to one account. Untouched fields use it, but a single changed
    // character in the e-mail already asks for a password grant, since the token must not sign on
    // a different account. A typed password takes precedence over the token as well.
    const Case cases[] = {
        {"remembered", nullptr, nullptr, "refresh_token"},
        {"one character of the e-mail changed", "ann@site.tesT", nullptr, "password"},
        {"a typed password", nullptr, "other", "password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The connection is shared by the cases, so the sign-on of the case before has to end
        // first.
        connection->Logout();
        // The values are account, password, remember and token. The password stays empty, and the
        // dialog shows a fixed placeholder in its place.
        SaveVeyraCredentials(VeyraCredentials {UserName, {}, true, "refresh-1"});
        RouteLogin();
        server->ClearRequests();
        VeyraConnectDialog dialog(nullptr);
        dialog.show();
        EXPECT_EQ(dialog.GetEmailEdit()->text(), UserName);
        EXPECT_EQ(dialog.GetPasswordEdit()->text(), "QAV QAV");
        EXPECT_TRUE(dialog.GetRememberBox()->isChecked());
        EXPECT_TRUE(dialog.GetConnectButton()->isEnabled());
        EXPECT_EQ(dialog.focusWidget(), dialog.GetPasswordEdit());
        if (c.email) {
            Type(dialog.GetEmailEdit(), c.email);
        }
        if (c.password) {
            Type(dialog.GetPasswordEdit(), c.password);
        }
        // No project settings: the sites dialog asks, and its Cancel still
        // leaves the sign-on accepted.
        ActOnModal("Select Veyra Site", [](QWidget* sites) { static_cast<QDialog*>(sites)->reject(); });
        EXPECT_TRUE(Connect(dialog));
        EXPECT_TRUE(connection->IsLoggedIn());
        const auto grants = Grants();
        // One request shows that the chosen grant was used directly, not after an attempt with the
        // other.
        ASSERT_EQ(grants.size(), 1U);
        EXPECT_EQ(grants[0], c.grant);
        // With the e-mail changed and the password field left alone, the placeholder itself is
        // sent as the password. Only its first word is looked for, which avoids depending on how
        // the space is encoded.
        if (c.password == nullptr && std::string(c.grant) == "password") {
            EXPECT_NE(RequestsTo("POST", "/oauth2/token")[0].body.find("password=QAV"), std::string::npos);
        }
    }
}

TEST_F(VeyraConnectDialogTest, APasswordSignOnRemembersTheAccountAndTokenOnlyOnRequestAndNeverInClear)
{
    // The order matters. The second pass starts with the account and token that the first one
    // stored, so it also shows that signing on without the box checked removes them.
    for (const bool remember : {true, false}) {
        SCOPED_TRACE(remember);
        connection->Logout();
        RouteLogin();
        {
            VeyraConnectDialog dialog(nullptr);
            Type(dialog.GetEmailEdit(), UserName);
            Type(dialog.GetPasswordEdit(), Password);
            dialog.GetRememberBox()->setChecked(remember);
            ActOnModal("Select Veyra Site", [](QWidget* sites) { static_cast<QDialog*>(sites)->reject(); });
            ASSERT_TRUE(Connect(dialog));
        }
        // Reads the store after the dialog is gone, so the values come from what was saved and not
        // from its fields.
        const VeyraCredentials stored = LoadVeyraCredentials();
        EXPECT_EQ(stored.account, remember ? UserName : "");
        EXPECT_EQ(stored.remember, remember);
        EXPECT_EQ(stored.token, remember ? "refresh-1" : "");
        EXPECT_EQ(stored.password, "");
        const QByteArray raw = StoredBytes();
        // The token was just loaded back in readable form, yet its text must not appear in any
        // stored file. The password must not either.
        EXPECT_FALSE(raw.contains("refresh-1"));
        EXPECT_FALSE(raw.contains(Password));

        // A new dialog shows the effect on the next sign-on: the placeholder appears only when a
        // token was remembered.
        VeyraConnectDialog next(nullptr);
        EXPECT_EQ(next.GetEmailEdit()->text(), remember ? UserName : "");
        EXPECT_EQ(next.GetPasswordEdit()->text(), remember ? "QAV QAV" : "");
        EXPECT_EQ(next.GetRememberBox()->isChecked(), remember);
    }
}

TEST_F(VeyraConnectDialogTest, TheProjectsStoredSiteIsSelectedWithoutAsking)
{
    // The project already names both account and site, so the sign-on has nothing left to ask.
    Edit(QStringLiteral("Tie to site"), [&] {
        auto& settings = importexport::CartivoImportSettings::Get(*document->GetProject());
        settings.SetAccountId("a");
        settings.SetSiteId("site-2");
    });
    RouteLogin();
    RouteSites();
    VeyraConnectDialog dialog(nullptr);
    Type(dialog.GetEmailEdit(), UserName);
    Type(dialog.GetPasswordEdit(), Password);
    bool asked = false;
    // The window is not expected, so the wait is cut to 3 seconds. Should it appear, it is
    // rejected, so that the test fails on the flag instead of hanging in a modal loop.
    ActOnModal("Select Veyra Site", [&asked](QWidget* sites) {
        asked = true;
        static_cast<QDialog*>(sites)->reject();
    }, QDeadlineTimer(3000));
    EXPECT_TRUE(Connect(dialog));
    EXPECT_FALSE(asked);
    EXPECT_EQ(connection->GetAccount(), "a");
    EXPECT_EQ(connection->GetSite(), "site-2");
}

TEST_F(VeyraConnectDialogTest, AnEmptyStoredSiteAsksForOneAndOkStoresIt)
{
    Edit(QStringLiteral("Tie to account"), [&] {
        // Sets the account but no site, which leaves the site for the user to choose.
        importexport::CartivoImportSettings::Get(*document->GetProject()).SetAccountId("a");
    });
    RouteLogin();
    RouteSites();
    VeyraConnectDialog dialog(nullptr);
    Type(dialog.GetEmailEdit(), UserName);
    Type(dialog.GetPasswordEdit(), Password);
    // Presses OK without changing anything, so the site that is offered first is the one stored.
    ActOnModal("Select Veyra Site", [](QWidget* sites) {
        static_cast<QDialog*>(sites)->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(Connect(dialog));
    // The choice is written to the project as an edit of its own, which appears in the history
    // under this name.
    EXPECT_EQ(History().GetHead().GetName(), "Select Veyra Site");
    EXPECT_EQ(FindSettings()->siteId(), "site-1");
    EXPECT_EQ(connection->GetSite(), "site-1");
}

TEST_F(VeyraConnectDialogTest, WrongCredentialsShowTheWarningAndKeepTheDialogAndTheStore)
{
    // Stores the credentials of another account, so that a failed sign-on which overwrote or
    // cleared them would show.
    SaveVeyraCredentials(VeyraCredentials {"old@site.test", {}, true, "old-token"});
    server->Route("POST", "/oauth2/token", Json(401, R"({"error":"invalid_grant"})"));
    VeyraConnectDialog dialog(nullptr);
    Type(dialog.GetEmailEdit(), UserName);
    Type(dialog.GetPasswordEdit(), "wrong");
    // The refused grant ends in a warning from the guarded dispatch. The dialog stays open with
    // the typed texts, so the user can correct them.
    EXPECT_FALSE(Connect(dialog));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetEmailEdit()->text(), UserName);
    EXPECT_EQ(dialog.GetPasswordEdit()->text(), "wrong");
    const auto boxes = GetShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Warning);
    // The service's own reason, not a guess at it.
    EXPECT_EQ(boxes[0]->text(), "Sign-on failed: Login failed. Please check your login/password and try again.");
    EXPECT_FALSE(connection->IsLoggedIn());
    const VeyraCredentials stored = LoadVeyraCredentials();
    EXPECT_EQ(stored.account, "old@site.test");
    EXPECT_EQ(stored.token, "old-token");
}

// The site service's sign-on answers only after the connection's limit.
TEST_F(VeyraConnectDialogTest, AStalledSignOnEndsAtTheLimitOrAtOnceOnCancelAndSavesNothing)
{
    RouteLogin();
    oesdk_test::LoopbackReply slow = Json(200, R"([{"id":"a","name":"Ay"}])");
    // The token request is answered normally. Only this later request waits, for 3 seconds, so the
    // limit and the Cancel are tried after the password was accepted.
    slow.delayMs = 3000;
    server->Route("GET", "/v1/teams", slow);
    SaveVeyraCredentials(VeyraCredentials {});
    // Returns the code of the error that ended the sign-on, 0 for a cancellation by the user, and
    // -1 if accept() returned without throwing. The box for remembering is checked, so the empty
    // store at the end shows that an unfinished sign-on saves nothing.
    const auto signOn = [&](bool cancel) {
        VeyraConnectDialog dialog(nullptr);
        dialog.show();
        Type(dialog.GetEmailEdit(), UserName);
        Type(dialog.GetPasswordEdit(), Password);
        dialog.GetRememberBox()->setChecked(true);
        if (cancel) {
            // 300 milliseconds are well before the delayed reply, so the progress dialog should be
            // the active modal window by then.
            QTimer::singleShot(300, GetTestScope(), [] {
                if (auto* progress = qobject_cast<ProgressDialog*>(QApplication::activeModalWidget())) {
                    EXPECT_TRUE(progress->GetButtonBox()->isVisible());
                    progress->GetButtonBox()->button(QDialogButtonBox::Cancel)->click();
                }
            });
        }
        int code = -1;
        try {
            // Called without the guard, because a guarded call would not let the exceptions out to
            // the handlers below.
            dialog.accept();
        } catch (const importexport::Exception& error) {
            code = static_cast<int>(error.GetCode());
        } catch (const utils::UserCancelledException&) {
            code = 0;
        }
        EXPECT_TRUE(dialog.isVisible());
        return code;
    };
    EXPECT_EQ(signOn(false), 11) << "the sign-on limit gives a server error";
    EXPECT_EQ(signOn(true), 0) << "Cancel ends the sign-on before the limit";
    EXPECT_FALSE(connection->IsLoggedIn());
    EXPECT_EQ(LoadVeyraCredentials().account, "");
}

TEST_F(VeyraConnectDialogTest, CancelEndsAPasswordGrantTheServiceNeverAnswersWithinASecond)
{
    oesdk_test::LoopbackReply stalled = Json(200, "{}");
    stalled.stallAt = 0;
    // The reply stalls for 30 seconds, far beyond the one second allowed after Cancel, so waiting
    // for the service cannot pass the test.
    stalled.stallMs = 30000;
    server->Route("POST", "/oauth2/token", stalled);
    VeyraConnectDialog dialog(nullptr);
    dialog.show();
    Type(dialog.GetEmailEdit(), UserName);
    Type(dialog.GetPasswordEdit(), Password);
    // Shared with the timer's callback, which keeps the time point alive on its own. It starts at
    // the clock's zero point, which serves as the mark for a Cancel that was not pressed.
    auto cancelledAt = std::make_shared<std::chrono::steady_clock::time_point>();
    QTimer::singleShot(300, GetTestScope(), [cancelledAt] {
        if (auto* progress = qobject_cast<ProgressDialog*>(QApplication::activeModalWidget())) {
            *cancelledAt = std::chrono::steady_clock::now();
            progress->GetButtonBox()->button(QDialogButtonBox::Cancel)->click();
        }
    });
    EXPECT_THROW(dialog.accept(), utils::UserCancelledException);
    // Checked before the duration. Without a click, the exception or the elapsed time would say
    // nothing about cancelling a running grant.
    ASSERT_NE(*cancelledAt, std::chrono::steady_clock::time_point()) << "the grant was under way";
    EXPECT_LT(std::chrono::steady_clock::now() - *cancelledAt, std::chrono::seconds(1));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(connection->IsLoggedIn());
}

TEST_F(VeyraConnectDialogTest, TheSimulatedConnectionSignsOnAndOffersItsSites)
{
    // Switches to the simulated connection before the dialog is made, so the account and its sites
    // come from there and no service replies are routed.
    EnableMock();
    const auto account = importexport::VeyraMockAccount::GetDefault();
    VeyraConnectDialog dialog(nullptr);
    Type(dialog.GetEmailEdit(), QString::fromStdString(account.userName));
    Type(dialog.GetPasswordEdit(), QString::fromStdString(account.password));
    QStringList shown;
    ActOnModal("Select Veyra Site", [&shown](QWidget* sites) {
        // Notes the current entry of each box before OK closes the window. These are the
        // preselected account and site, which OK then accepts unchanged.
        for (auto* box : sites->findChildren<QComboBox*>()) {
            shown << box->currentText();
        }
        static_cast<QDialog*>(sites)->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(Connect(dialog));
    EXPECT_EQ(shown, (QStringList {"Quorvane test1", "Helsinki testsite"}));
    EXPECT_TRUE(connection->IsMock());
    EXPECT_TRUE(connection->IsLoggedIn());
    EXPECT_EQ(FindSettings()->siteId(), "id1");
}

} // namespace
} // namespace hl::gui::test
