#include "ShellTestApplication.h"

#include "gui/cloud/VeyraCredentials.h"
#include "gui/framework/UserDataProtection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>
#include <string>

namespace hl::gui {
namespace {

// Each test gets empty stores and a configuration folder of its own, so the
// protection key file is made fresh.
class VeyraCredentialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        m_formerConfig = qgetenv("XDG_CONFIG_HOME");
        UseConfigFolder(QStringLiteral("user"));
        ClearStores();
    }

    void TearDown() override
    {
        ClearStores();
        qputenv("XDG_CONFIG_HOME", m_formerConfig);
    }

    void UseConfigFolder(const QString& name)
    {
        const QString folder = m_config.path() + "/" + name;
        QDir().mkpath(folder);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    }

    static void ClearStores()
    {
        Shared()->clear();
        QSettings().clear();
    }

    static std::unique_ptr<QSettings> Shared() { return OpenSharedVeyraSettings(); }

    static QString Protected(const QString& plain, const UserDataProtection& protection = GetUserDataProtection())
    {
        return QString::fromLatin1(protection.Protect(plain.toUtf8()).toBase64());
    }

    static void Store(bool saveAccount, bool savePassword, const QString& account, const QString& password,
        const QString& token)
    {
        const auto shared = Shared();
        shared->setValue("SaveAccount", saveAccount);
        shared->setValue("SavePassword", savePassword);
        shared->setValue("Account", account);
        shared->setValue("Password", password);
        QSettings().setValue("cartivo/token", token);
    }

    QTemporaryDir m_config;
    QByteArray m_formerConfig;
};

TEST_F(VeyraCredentialsTest, TheFlagsDecideWhatIsRead)
{
    struct Case {
        const char* name;
        bool saveAccount;
        bool savePassword;
        bool readsRest;
    };
    const Case cases[] = {
        {"account only", true, false, true},
        {"password only", false, true, true},
        {"both", true, true, true},
        {"neither", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.saveAccount, c.savePassword, "ann@site.test", Protected("pass wörd"), Protected("tok-1"));
        const VeyraCredentials loaded = LoadVeyraCredentials();
        EXPECT_EQ(loaded.remember, c.savePassword);
        EXPECT_EQ(loaded.account, c.readsRest ? "ann@site.test" : "");
        EXPECT_EQ(loaded.password, c.readsRest ? "pass wörd" : "");
        EXPECT_EQ(loaded.token, c.readsRest ? "tok-1" : "");
    }
}

TEST_F(VeyraCredentialsTest, AnEmptyStoreReadsNothing)
{
    const VeyraCredentials loaded = LoadVeyraCredentials();
    EXPECT_FALSE(loaded.remember);
    EXPECT_TRUE(loaded.account.empty());
    EXPECT_TRUE(loaded.password.empty());
    EXPECT_TRUE(loaded.token.empty());
}

TEST_F(VeyraCredentialsTest, SavedTokenIsProtectedAndComesBack)
{
    SaveVeyraCredentials({"bob@site.test", "ignored", true, "refresh-token-0123456789"});
    const QString stored = QSettings().value("cartivo/token").toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored.toStdString(), "refresh-token-0123456789");
    EXPECT_FALSE(stored.contains("refresh-token"));
    EXPECT_FALSE(QByteArray::fromBase64(stored.toLatin1()).contains("refresh-token"));
    EXPECT_TRUE(Shared()->value("SaveAccount").toBool());
    EXPECT_TRUE(Shared()->value("SavePassword").toBool());
    EXPECT_EQ(Shared()->value("Account").toString(), "bob@site.test");
    // This program never writes a password.
    EXPECT_FALSE(Shared()->contains("Password"));

    const VeyraCredentials loaded = LoadVeyraCredentials();
    EXPECT_TRUE(loaded.remember);
    EXPECT_EQ(loaded.account, "bob@site.test");
    EXPECT_EQ(loaded.token, "refresh-token-0123456789");
    EXPECT_TRUE(loaded.password.empty());

    // The key file is the user's own.
    struct stat info {};
    const QByteArray keyFile = qgetenv("XDG_CONFIG_HOME") + "/Quorvane/protection.key";
    ASSERT_EQ(::stat(keyFile.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(VeyraCredentialsTest, SavingWithoutRememberClearsAccountAndTokenButNotAPassword)
{
    const QString password = Protected("other program's");
    Store(true, true, "old@site.test", password, Protected("old-token"));
    SaveVeyraCredentials({"new@site.test", "", false, "new-token"});
    const auto shared = Shared();
    EXPECT_TRUE(shared->contains("Account"));
    EXPECT_EQ(shared->value("Account").toString(), "");
    EXPECT_FALSE(shared->value("SaveAccount").toBool());
    EXPECT_FALSE(shared->value("SavePassword").toBool());
    EXPECT_EQ(shared->value("Password").toString(), password);
    EXPECT_TRUE(QSettings().contains("cartivo/token"));
    EXPECT_EQ(QSettings().value("cartivo/token").toString(), "");

    // Remembering without a token stores an empty token.
    SaveVeyraCredentials({"new@site.test", "", true, ""});
    EXPECT_EQ(QSettings().value("cartivo/token").toString(), "");
    EXPECT_EQ(LoadVeyraCredentials().account, "new@site.test");
}

TEST_F(VeyraCredentialsTest, SecretsThatDoNotUnprotectReadEmpty)
{
    const KeyFileDataProtection otherUser("another-user");
    QString otherKey;
    {
        UseConfigFolder(QStringLiteral("other"));
        otherKey = Protected("foreign");
        UseConfigFolder(QStringLiteral("user"));
    }
    struct Case {
        const char* name;
        QString stored;
    };
    const Case cases[] = {
        {"another user's key", otherKey},
        {"another user's id", Protected("foreign", otherUser)},
        {"stored in clear", QStringLiteral("plain-token")},
        {"base64 of clear text", QString::fromLatin1(QByteArray("plain-token-text-here").toBase64())},
        {"not base64", QStringLiteral("***")},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(true, true, "ann@site.test", c.stored, c.stored);
        const VeyraCredentials loaded = LoadVeyraCredentials();
        EXPECT_EQ(loaded.account, "ann@site.test");
        EXPECT_EQ(loaded.password, "");
        EXPECT_EQ(loaded.token, "");
    }
}

} // namespace
} // namespace hl::gui
