#include "updater/UpdateDialog.h"

#include "UpdaterTestFeed.h"
#include "UpdaterTestKeys.h"
#include "UpdaterTestServer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using hl::updater::UpdateDialog;
using hl::updater::UpdaterSettings;
using namespace hl::updater::test;

namespace {

class UpdateDialogPages : public ::testing::Test {
protected:
    static UpdaterSettings TestSettings()
    {
        UpdaterSettings settings;
        settings.rootCertificates = UpdaterTestAuthority::Trusted().caCertificate;
        settings.releasePublicKey = UpdaterSigningKey::Release().PublicKey();
        return settings;
    }

    void ServeFeed(const UpdaterTestRelease& release)
    {
        UpdaterTestReply feed;
        feed.body = UpdaterTestFeed(release);
        m_server.Route(QStringLiteral("/stable.xml"), feed);
    }

    QString Address(const QString& path) const { return m_server.Address() + path; }

    std::unique_ptr<UpdateDialog> Open(const QString& appVersion, bool silent = false,
        const UpdaterSettings& settings = TestSettings(), const QString& feedPath = QStringLiteral("/stable.xml"))
    {
        auto dialog = std::make_unique<UpdateDialog>(
            Address(feedPath), QStringLiteral("App"), appVersion, QCoreApplication::applicationFilePath(), silent, settings);
        dialog->SetExitHandler([this](int code) {
            if (!m_exitCode) {
                m_exitCode = code;
            }
        });
        return dialog;
    }

    static QString Title(UpdateDialog& dialog)
    {
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("titleLabel"));
        return label->isVisibleTo(&dialog) ? label->text() : QString();
    }

    static QString Message(UpdateDialog& dialog)
    {
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("messageLabel"));
        return label->isVisibleTo(&dialog) ? label->text() : QString();
    }

    static QString ProgressText(UpdateDialog& dialog)
    {
        return dialog.findChild<QLabel*>(QStringLiteral("progressLabel"))->text();
    }

    static QStringList Buttons(UpdateDialog& dialog)
    {
        QStringList texts;
        for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
            if (button->isVisibleTo(&dialog)) {
                texts.append(button->text().remove(QLatin1Char('&')));
            }
        }
        return texts;
    }

    static QAbstractButton* Button(UpdateDialog& dialog, const QString& text)
    {
        for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == text) {
                return button;
            }
        }
        return nullptr;
    }

    static bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > milliseconds) {
                return false;
            }
            QTest::qWait(5);
        }
        return true;
    }

    // Waits until the checking page gives way to another one.
    static QString WaitForPage(UpdateDialog& dialog, const QString& title)
    {
        WaitUntil([&] { return Title(dialog) == title; });
        return Title(dialog);
    }

    std::optional<int> WaitForExit()
    {
        WaitUntil([this] { return m_exitCode.has_value(); });
        return m_exitCode;
    }

    static void Screenshot(UpdateDialog& dialog, const QString& name)
    {
        QDir().mkpath(QStringLiteral("test-artifacts"));
        dialog.adjustSize();
        EXPECT_TRUE(dialog.grab().save(QStringLiteral("test-artifacts/updater-%1.png").arg(name))) << name.toStdString();
    }

    // A release whose installer records its arguments in Record().
    void ServeRecordingRelease(const QString& fileName, const QString& arguments)
    {
        const QString path = QStringLiteral("/files/") + fileName;
        ServeSignedInstaller(m_server, path, UpdaterTestInstaller(Record()));
        ServeFeed({QStringLiteral("2.2.0"), QStringLiteral("2.2"), Address(path), arguments});
    }

    QString Record() const { return m_records.filePath(QStringLiteral("record")); }

    QByteArray WaitForRecord() const
    {
        WaitUntil([this] { return QFileInfo::exists(Record()); }, 10000);
        QFile file(Record());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList DownloadFolders() const
    {
        return QDir(m_temporary.path()).entryList({QStringLiteral("Updater-*")}, QDir::Dirs);
    }

    UpdaterTestServer m_server {UpdaterTestAuthority::Trusted()};
    QTemporaryDir m_temporary;
    QTemporaryDir m_records;
    UpdaterTestTemporaryFolder m_temporaryOverride {m_temporary.path()};
    std::optional<int> m_exitCode;
};

const QString UpToDateTitle = QStringLiteral("<b>App is up-to-date</b>");
const QString AvailableTitle = QStringLiteral("<b>A new version of App is available</b>");
const QString ErrorTitle = QStringLiteral("<b>Update error</b>");

} // namespace

TEST_F(UpdateDialogPages, PageFollowsTheComparedVersions)
{
    struct Case {
        const char* running;
        const char* offered;
        const char* offeredShort;
        QString title;
        QString message;
    };
    const std::vector<Case> cases = {
        {"2.1.0", "2.1.0", "2.1", UpToDateTitle, "App 2.1 is currently the latest version available."},
        {"2.2.0", "2.1.0", "2.1", UpToDateTitle,
            "App 2.1 is currently the latest version available.\n\n(You are currently running version 2.2.0.)"},
        {"2.2.0-rc.1+9", "2.1.0", "2.1", UpToDateTitle,
            "App 2.1 is currently the latest version available.\n\n(You are currently running version 2.2.0.)"},
        {"2.1.0+5", "2.1.0+7", "2.1", UpToDateTitle, "App 2.1 is currently the latest version available."},
        {"2.1.0-beta.1", "2.1.0", "2.1", AvailableTitle,
            "App 2.1.0 is now available (you have 2.1.0-beta.1).\n\nWould you like to update now?"},
        {"2.1.0", "2.2.0", "2.2", AvailableTitle,
            "App 2.2 is now available (you have 2.1.0).\n\nWould you like to update now?"},
        {"not a version", "0.0.1", "0.0.1", AvailableTitle,
            "App 0.0.1 is now available (you have -1.-1.-1).\n\nWould you like to update now?"},
        {"2.1.0", "9999999999.0.0", "huge", ErrorTitle,
            "The versions \"2.1.0\" and \"9999999999.0.0\" cannot be compared: FromString failed"},
    };
    for (const Case& c : cases) {
        ServeFeed({c.offered, c.offeredShort, Address(QStringLiteral("/files/setup.run")), QString()});
        auto dialog = Open(QString::fromUtf8(c.running));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(WaitForPage(*dialog, c.title), c.title) << c.running << " / " << c.offered;
        EXPECT_EQ(Message(*dialog), c.message) << c.running << " / " << c.offered;
        EXPECT_FALSE(dialog->findChild<QProgressBar*>()->isVisibleTo(dialog.get()));
        EXPECT_FALSE(m_exitCode.has_value());
        if (c.title == UpToDateTitle && QByteArray(c.running) == "2.2.0") {
            Screenshot(*dialog, QStringLiteral("up-to-date"));
        }
    }
}

TEST_F(UpdateDialogPages, EachWayOutEndsWithItsCode)
{
    struct Case {
        const char* name;
        const char* running;
        QString title;
        QStringList buttons;
        std::function<void(UpdateDialog&)> leave;
        int code;
    };
    const auto press = [](const QString& text) {
        return [text](UpdateDialog& dialog) { Button(dialog, text)->click(); };
    };
    const auto escape = [](UpdateDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); };
    const auto closeWindow = [](UpdateDialog& dialog) { dialog.close(); };
    const std::vector<Case> cases = {
        {"OK when up to date", "2.1.0", UpToDateTitle, {"OK"}, press("OK"), 0},
        {"Return when up to date", "2.1.0", UpToDateTitle, {"OK"},
            [](UpdateDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); }, 0},
        {"Escape when up to date", "2.1.0", UpToDateTitle, {"OK"}, escape, 1},
        {"Later", "2.0.0", AvailableTitle, {"Update", "Later"}, press("Later"), 1},
        {"Escape when an update is offered", "2.0.0", AvailableTitle, {"Update", "Later"}, escape, 1},
        {"closing the window", "2.0.0", AvailableTitle, {"Update", "Later"}, closeWindow, 1},
    };
    ServeFeed({QStringLiteral("2.1.0"), QStringLiteral("2.1"), Address(QStringLiteral("/files/setup.run")), QString()});
    for (const Case& c : cases) {
        m_exitCode.reset();
        auto dialog = Open(QString::fromUtf8(c.running));
        ASSERT_EQ(WaitForPage(*dialog, c.title), c.title) << c.name;
        EXPECT_EQ(Buttons(*dialog), c.buttons) << c.name;
        c.leave(*dialog);
        EXPECT_EQ(WaitForExit(), c.code) << c.name;
        // Ending leaves the window as it is; the program's end removes it.
        EXPECT_TRUE(dialog->isVisible()) << c.name;
    }
}

TEST_F(UpdateDialogPages, CancelWhileCheckingEndsWithOne)
{
    UpdaterTestReply slow;
    slow.body = UpdaterTestFeed({"2.1.0", "2.1", Address(QStringLiteral("/files/setup.run")), QString()});
    slow.stallAt = 10;
    m_server.Route(QStringLiteral("/stable.xml"), slow);
    auto dialog = Open(QStringLiteral("2.0.0"));
    EXPECT_EQ(Message(*dialog), "Checking for updates...");
    EXPECT_EQ(Buttons(*dialog), QStringList {"Cancel"});
    EXPECT_TRUE(dialog->findChild<QProgressBar*>()->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->findChild<QProgressBar*>()->maximum(), 0);
    EXPECT_EQ(Title(*dialog), "");
    EXPECT_EQ(dialog->windowTitle(), QGuiApplication::applicationDisplayName());
    Screenshot(*dialog, QStringLiteral("checking"));
    Button(*dialog, QStringLiteral("Cancel"))->click();
    EXPECT_EQ(WaitForExit(), 1);
    m_server.ReleaseStalls();
}

TEST_F(UpdateDialogPages, SilentCheckShowsNothingWhenCurrent)
{
    ServeFeed({QStringLiteral("2.1.0"), QStringLiteral("2.1"), Address(QStringLiteral("/files/setup.run")), QString()});
    bool everShown = false;
    auto dialog = Open(QStringLiteral("2.1.0"), true);
    EXPECT_EQ(WaitUntil([&] {
        everShown = everShown || dialog->isVisible();
        return m_exitCode.has_value();
    }),
        true);
    EXPECT_EQ(m_exitCode, 0);
    EXPECT_FALSE(everShown);

    // Anything else is shown, even when silent.
    m_exitCode.reset();
    ServeFeed({QStringLiteral("2.2.0"), QStringLiteral("2.2"), Address(QStringLiteral("/files/setup.run")), QString()});
    auto offered = Open(QStringLiteral("2.1.0"), true);
    EXPECT_FALSE(offered->isVisible());
    EXPECT_EQ(WaitForPage(*offered, AvailableTitle), AvailableTitle);
    EXPECT_TRUE(offered->isVisible());
    auto failed = Open(QStringLiteral("2.1.0"), true, TestSettings(), QStringLiteral("/missing.xml"));
    EXPECT_EQ(WaitForPage(*failed, ErrorTitle), ErrorTitle);
    EXPECT_TRUE(failed->isVisible());
    EXPECT_FALSE(m_exitCode.has_value());
}

TEST_F(UpdateDialogPages, FeedFailuresShowTheErrorPage)
{
    struct Case {
        const char* name;
        UpdaterTestReply reply;
        const char* messagePart;
    };
    UpdaterTestReply moved;
    moved.status = 301;
    moved.headers = {{"Location", "/elsewhere.xml"}};
    moved.body = UpdaterTestFeed({"9.0.0", "9.0", "https://127.0.0.1/x.run", QString()});
    UpdaterTestReply missing;
    missing.status = 404;
    UpdaterTestReply failing;
    failing.status = 500;
    UpdaterTestReply empty;
    UpdaterTestReply noItem;
    noItem.body = "<rss><channel><title>Nothing</title></channel></rss>";
    UpdaterTestReply huge;
    huge.generatedSize = 3 * 1024 * 1024;
    const std::vector<Case> cases = {
        {"moved", moved, "status 301"},
        {"not found", missing, "Not Found"},
        {"server error", failing, "Internal Server Error"},
        {"empty body", empty, "lists no release"},
        {"no item", noItem, "lists no release"},
        {"larger than 1 MiB", huge, "larger than 1 MiB"},
    };
    UpdaterTestReply elsewhere;
    elsewhere.body = moved.body;
    m_server.Route(QStringLiteral("/elsewhere.xml"), elsewhere);
    for (const Case& c : cases) {
        m_exitCode.reset();
        m_server.Route(QStringLiteral("/feed.xml"), c.reply);
        auto dialog = Open(QStringLiteral("2.0.0"), false, TestSettings(), QStringLiteral("/feed.xml"));
        ASSERT_EQ(WaitForPage(*dialog, ErrorTitle), ErrorTitle) << c.name;
        EXPECT_TRUE(Message(*dialog).contains(QString::fromUtf8(c.messagePart))) << c.name << ": " << Message(*dialog).toStdString();
        EXPECT_EQ(Buttons(*dialog), QStringList {"Close"}) << c.name;
        if (QString::fromUtf8(c.name) == QLatin1String("moved")) {
            Screenshot(*dialog, QStringLiteral("error"));
        }
        Button(*dialog, QStringLiteral("Close"))->click();
        EXPECT_EQ(WaitForExit(), 1) << c.name;
    }
    // Redirects are not followed.
    EXPECT_FALSE(m_server.RequestedPaths().contains(QStringLiteral("/elsewhere.xml")));
}

TEST_F(UpdateDialogPages, ServerOfAnotherAuthorityIsRefused)
{
    UpdaterTestServer stranger(UpdaterTestAuthority::Other());
    UpdaterTestReply feed;
    feed.body = UpdaterTestFeed({"9.0.0", "9.0", "https://127.0.0.1/x.run", QString()});
    stranger.Route(QStringLiteral("/stable.xml"), feed);
    auto dialog = std::make_unique<UpdateDialog>(stranger.Address() + QStringLiteral("/stable.xml"), QStringLiteral("App"),
        QStringLiteral("2.0.0"), QString(), false, TestSettings());
    dialog->SetExitHandler([this](int code) { m_exitCode = code; });
    ASSERT_EQ(WaitForPage(*dialog, ErrorTitle), ErrorTitle);
    EXPECT_FALSE(stranger.RequestedPaths().contains(QStringLiteral("/stable.xml")));
    Button(*dialog, QStringLiteral("Close"))->click();
    EXPECT_EQ(WaitForExit(), 1);
}

TEST_F(UpdateDialogPages, VerifiedInstallerIsStartedWithItsArguments)
{
    ServeRecordingRelease(QStringLiteral("setup-2.2.run"), QStringLiteral("a  b"));
    auto dialog = Open(QStringLiteral("2.1.0"));
    ASSERT_EQ(WaitForPage(*dialog, AvailableTitle), AvailableTitle);
    Screenshot(*dialog, QStringLiteral("update-available"));
    Button(*dialog, QStringLiteral("Update"))->click();
    EXPECT_EQ(Title(*dialog), "<b>Downloading update...</b>");
    EXPECT_EQ(Buttons(*dialog), QStringList {"Cancel"});
    EXPECT_EQ(WaitForExit(), 2);
    EXPECT_EQ(WaitForRecord(), "a\n\nb\n");
    // The installer runs on from the private folder, which stays.
    const QStringList folders = DownloadFolders();
    ASSERT_EQ(folders.size(), 1);
    const QFileInfo installer(m_temporary.filePath(folders[0] + QStringLiteral("/setup-2.2.run")));
    EXPECT_TRUE(installer.exists());
    EXPECT_EQ(UpdaterTestMode(installer.absolutePath()), 0700);
    EXPECT_EQ(UpdaterTestMode(installer.absoluteFilePath()), 0700);
    const QStringList paths = m_server.RequestedPaths();
    EXPECT_LT(paths.indexOf(QStringLiteral("/files/setup-2.2.run.sig")), paths.indexOf(QStringLiteral("/files/setup-2.2.run")));
}

TEST_F(UpdateDialogPages, InstallerFailuresStartNothing)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* messagePart;
    };
    const QString path = QStringLiteral("/files/setup-2.2.run");
    const QByteArray installer = UpdaterTestInstaller(Record());
    UpdaterTestReply good;
    good.body = installer;
    const auto withSignature = [this, path, good](const QByteArray& signature, const UpdaterTestReply& file) {
        return [this, path, good, signature, file] {
            ServeFeed({"2.2.0", "2.2", Address(path), QStringLiteral("x")});
            m_server.Route(path, file);
            UpdaterTestReply reply;
            reply.body = signature;
            m_server.Route(path + QStringLiteral(".sig"), reply);
        };
    };
    QByteArray changedBody = installer;
    changedBody[changedBody.size() - 3] = 'X';
    UpdaterTestReply changed;
    changed.body = changedBody;
    UpdaterTestReply moved;
    moved.status = 301;
    moved.headers = {{"Location", "/files/other.run"}};
    moved.body = installer;
    UpdaterTestReply notFound;
    notFound.status = 404;
    UpdaterSigningKey stranger;
    const QByteArray signature = UpdaterSigningKey::Release().Sign(installer);
    const std::vector<Case> cases = {
        {"no signature", [this, path, good] {
             ServeFeed({"2.2.0", "2.2", Address(path), QString()});
             m_server.Route(path, good);
             UpdaterTestReply none;
             none.status = 404;
             m_server.Route(path + QStringLiteral(".sig"), none);
         },
            "signature could not be fetched"},
        {"signed by another key", withSignature(stranger.Sign(installer), good), "does not carry the release signature"},
        {"one byte changed", withSignature(signature, changed), "does not carry the release signature"},
        {"download moved", withSignature(signature, moved), "status 301"},
        {"download missing", withSignature(signature, notFound), "Not Found"},
        {"capital ending", [this] { ServeRecordingRelease(QStringLiteral("setup-2.2.RUN"), QStringLiteral("a")); },
            "cannot be started"},
        {"no file name", [this] { ServeRecordingRelease(QString(), QString()); }, "names no file"},
        {"parent folder as name", [this] { ServeRecordingRelease(QStringLiteral("%2E%2E"), QString()); },
            "names no file"},
    };
    for (const Case& c : cases) {
        m_exitCode.reset();
        c.prepare();
        auto dialog = Open(QStringLiteral("2.1.0"));
        ASSERT_EQ(WaitForPage(*dialog, AvailableTitle), AvailableTitle) << c.name;
        Button(*dialog, QStringLiteral("Update"))->click();
        ASSERT_EQ(WaitForPage(*dialog, ErrorTitle), ErrorTitle) << c.name;
        EXPECT_TRUE(Message(*dialog).contains(QString::fromUtf8(c.messagePart)))
            << c.name << ": " << Message(*dialog).toStdString();
        Button(*dialog, QStringLiteral("Close"))->click();
        EXPECT_EQ(WaitForExit(), 1) << c.name;
        dialog.reset();
        // Nothing ran, and nothing is left behind.
        EXPECT_TRUE(DownloadFolders().isEmpty()) << c.name;
    }
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(Record()));
}

TEST_F(UpdateDialogPages, MissingReleaseKeyOrUnwritableFolderStartsNothing)
{
    ServeRecordingRelease(QStringLiteral("setup-2.2.run"), QString());
    UpdaterSettings keyless = TestSettings();
    keyless.releasePublicKey.clear();
    // A file where the folder should be: not writable, even for the administrator.
    const QString locked = m_records.filePath(QStringLiteral("not-a-folder"));
    QFile(locked).open(QIODevice::WriteOnly);

    struct Case {
        const char* name;
        UpdaterSettings settings;
        QString temporaryFolder;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no release key", keyless, m_temporary.path(), "No release key is set, so the update cannot be verified."},
        {"unwritable temporary folder", TestSettings(), locked, "Unable to open file for writing"},
    };
    for (const Case& c : cases) {
        m_exitCode.reset();
        const UpdaterTestTemporaryFolder folder(c.temporaryFolder);
        auto dialog = Open(QStringLiteral("2.1.0"), false, c.settings);
        ASSERT_EQ(WaitForPage(*dialog, AvailableTitle), AvailableTitle) << c.name;
        Button(*dialog, QStringLiteral("Update"))->click();
        ASSERT_EQ(WaitForPage(*dialog, ErrorTitle), ErrorTitle) << c.name;
        EXPECT_EQ(Message(*dialog), QString::fromUtf8(c.message)) << c.name;
        Button(*dialog, QStringLiteral("Close"))->click();
        EXPECT_EQ(WaitForExit(), 1) << c.name;
    }
    EXPECT_FALSE(m_server.RequestedPaths().contains(QStringLiteral("/files/setup-2.2.run")));
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(Record()));
}

TEST_F(UpdateDialogPages, ProgressCountsTheBytesReceived)
{
    const QString path = QStringLiteral("/files/big.run");
    UpdaterTestReply big;
    big.generatedSize = 2 * 1024 * 1024;
    big.stallAt = 1024 * 1024;
    m_server.Route(path, big);
    UpdaterSigningKey& key = UpdaterSigningKey::Release();
    key.Begin();
    std::vector<char> bytes(static_cast<std::size_t>(big.generatedSize));
    UpdaterTestServer::Generate(0, bytes.data(), bytes.size());
    key.Add(bytes.data(), bytes.size());
    UpdaterTestReply signature;
    signature.body = key.End();
    m_server.Route(path + QStringLiteral(".sig"), signature);
    ServeFeed({"2.2.0", "2.2", Address(path), QString()});

    auto dialog = Open(QStringLiteral("2.1.0"));
    ASSERT_EQ(WaitForPage(*dialog, AvailableTitle), AvailableTitle);
    Button(*dialog, QStringLiteral("Update"))->click();
    EXPECT_TRUE(WaitUntil([&] { return ProgressText(*dialog) == QLatin1String("1.00 MiB of 2.00 MiB"); }))
        << ProgressText(*dialog).toStdString();
    const auto* bar = dialog->findChild<QProgressBar*>();
    EXPECT_EQ(bar->maximum(), 1000);
    EXPECT_EQ(bar->value(), 500);
    EXPECT_FALSE(bar->isTextVisible());
    Screenshot(*dialog, QStringLiteral("downloading"));
    // What has arrived is already in the file, not held back in memory.
    const QStringList folders = DownloadFolders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(QFileInfo(m_temporary.filePath(folders[0] + QStringLiteral("/big.run"))).size(), 1024 * 1024);
    m_server.ReleaseStalls();
    // The generated bytes are no program: the signature holds, the start fails.
    ASSERT_EQ(WaitForPage(*dialog, ErrorTitle), ErrorTitle);
    EXPECT_TRUE(Message(*dialog).contains(QStringLiteral("could not be started"))) << Message(*dialog).toStdString();
    EXPECT_EQ(ProgressText(*dialog), "2.00 MiB of 2.00 MiB");
}

TEST_F(UpdateDialogPages, CancelWhileDownloadingLeavesNothingBehind)
{
    const QString path = QStringLiteral("/files/setup-2.2.run");
    ServeSignedInstaller(m_server, path, UpdaterTestInstaller(Record()));
    UpdaterTestReply slow;
    slow.body = UpdaterTestInstaller(Record());
    slow.stallAt = 12;
    m_server.Route(path, slow);
    ServeFeed({"2.2.0", "2.2", Address(path), QString()});
    auto dialog = Open(QStringLiteral("2.1.0"));
    ASSERT_EQ(WaitForPage(*dialog, AvailableTitle), AvailableTitle);
    Button(*dialog, QStringLiteral("Update"))->click();
    ASSERT_TRUE(WaitUntil([&] { return ProgressText(*dialog).startsWith(QLatin1String("12 bytes of")); }))
        << ProgressText(*dialog).toStdString();
    Button(*dialog, QStringLiteral("Cancel"))->click();
    EXPECT_EQ(WaitForExit(), 1);
    dialog.reset();
    m_server.ReleaseStalls();
    EXPECT_TRUE(DownloadFolders().isEmpty());
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(Record()));
}

TEST_F(UpdateDialogPages, PlainAddressesForTheFeedTheInstallerOrTheSignatureAreRefused)
{
    // The feed itself: nothing is fetched.
    QString plainFeed = Address(QStringLiteral("/stable.xml"));
    plainFeed.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    ServeRecordingRelease(QStringLiteral("setup-2.2.run"), QString());
    auto feedDialog = std::make_unique<UpdateDialog>(
        plainFeed, QStringLiteral("App"), QStringLiteral("2.1.0"), QCoreApplication::applicationFilePath(), true, TestSettings());
    feedDialog->SetExitHandler([this](int code) { m_exitCode = code; });
    ASSERT_EQ(WaitForPage(*feedDialog, ErrorTitle), ErrorTitle);
    EXPECT_TRUE(Message(*feedDialog).contains("is not an https address")) << Message(*feedDialog).toStdString();
    EXPECT_TRUE(feedDialog->isVisible()) << "a silent check shows its error page";
    Button(*feedDialog, QStringLiteral("Close"))->click();
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_TRUE(m_server.RequestedPaths().isEmpty());
    feedDialog.reset();

    // An https feed that names a plain installer, and so a plain signature.
    for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("ftp")}) {
        m_exitCode.reset();
        m_server.ClearRequestedPaths();
        QString installer = Address(QStringLiteral("/files/setup-2.2.run"));
        installer.replace(QStringLiteral("https"), scheme);
        ServeFeed({QStringLiteral("2.2.0"), QStringLiteral("2.2"), installer, QString()});
        auto dialog = Open(QStringLiteral("2.1.0"));
        ASSERT_EQ(WaitForPage(*dialog, AvailableTitle), AvailableTitle) << scheme.toStdString();
        Button(*dialog, QStringLiteral("Update"))->click();
        ASSERT_EQ(WaitForPage(*dialog, ErrorTitle), ErrorTitle) << scheme.toStdString();
        EXPECT_TRUE(Message(*dialog).contains("is not an https address")) << Message(*dialog).toStdString();
        Button(*dialog, QStringLiteral("Close"))->click();
        EXPECT_EQ(WaitForExit(), 1);
        EXPECT_EQ(m_server.RequestedPaths(), QStringList {"/stable.xml"}) << scheme.toStdString();
    }
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(Record()));
}

TEST_F(UpdateDialogPages, AReleaseThatIsNotNewerIsNeverDownloaded)
{
    for (const char* offered : {"2.0.9", "2.1.0"}) {
        m_exitCode.reset();
        m_server.ClearRequestedPaths();
        const QString path = QStringLiteral("/files/setup-old.run");
        ServeSignedInstaller(m_server, path, UpdaterTestInstaller(Record()));
        ServeFeed({QString::fromLatin1(offered), QString::fromLatin1(offered), Address(path), QString()});
        auto dialog = Open(QStringLiteral("2.1.0"), true);
        EXPECT_EQ(WaitForExit(), 0) << offered;
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(m_server.RequestedPaths(), QStringList {"/stable.xml"}) << offered;
    }
    EXPECT_FALSE(QFileInfo::exists(Record()));
}

TEST_F(UpdateDialogPages, ARawDerSignatureAsOpensslWritesItIsAccepted)
{
    const QString path = QStringLiteral("/files/setup-2.2.run");
    const QByteArray installer = UpdaterTestInstaller(Record());
    UpdaterTestReply file;
    file.body = installer;
    m_server.Route(path, file);
    UpdaterTestReply signature;
    signature.body = QByteArray::fromBase64(UpdaterSigningKey::Release().Sign(installer));
    ASSERT_EQ(static_cast<unsigned char>(signature.body[0]), 0x30);
    m_server.Route(path + QStringLiteral(".sig"), signature);
    ServeFeed({QStringLiteral("2.2.0"), QStringLiteral("2.2"), Address(path), QString()});
    auto dialog = Open(QStringLiteral("2.1.0"));
    ASSERT_EQ(WaitForPage(*dialog, AvailableTitle), AvailableTitle);
    Button(*dialog, QStringLiteral("Update"))->click();
    EXPECT_EQ(WaitForExit(), 2) << Message(*dialog).toStdString();
    EXPECT_FALSE(WaitForRecord().isNull());
}
