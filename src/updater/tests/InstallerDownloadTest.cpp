#include "updater/InstallerDownload.h"
#include "updater/SignatureVerifier.h"

#include "UpdaterTestFeed.h"
#include "UpdaterTestKeys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>

#include <unistd.h>

using hl::updater::InstallerDownload;
using hl::updater::SignatureVerifier;
using hl::updater::test::UpdaterSigningKey;
using hl::updater::test::UpdaterTestTemporaryFolder;

namespace {

std::string DownloadFailure(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

QByteArray P384PublicKey()
{
    EVP_PKEY* key = EVP_EC_gen("P-384");
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, static_cast<int>(size));
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pem;
}

} // namespace

TEST(InstallerDownload, FileNameIsTheBareLastSegment)
{
    struct Case {
        const char* address;
        const char* name; // empty: refused
    };
    const Case cases[] = {
        {"https://h/files/setup-2.1.run", "setup-2.1.run"},
        {"https://h/files/setup%202.1.run?x=1#top", "setup 2.1.run"},
        {"https://h/files/..%2F..%2Fetc%2Fsetup.run", "setup.run"},
        {"https://h/files/..%5C..%5Csetup.run", "setup.run"},
        {"https://h/files/%252E%252E", "%2E%2E"},
        {"https://h/files/", ""},
        {"https://h", ""},
        {"https://h/files/.", ""},
        {"https://h/files/%2E%2E", ""},
        {"https://h/files/a%2F", ""},
    };
    for (const Case& c : cases) {
        const QUrl address(QString::fromLatin1(c.address));
        if (*c.name) {
            EXPECT_EQ(InstallerDownload::FileNameOf(address), QString::fromUtf8(c.name)) << c.address;
        } else {
            EXPECT_NE(DownloadFailure([&] { InstallerDownload::FileNameOf(address); }).find("names no file"),
                std::string::npos)
                << c.address;
        }
    }
}

TEST(InstallerDownload, WritesIntoAPrivateFolderAndChecksTheSignature)
{
    QTemporaryDir temporary;
    const UpdaterTestTemporaryFolder folder(temporary.path());
    UpdaterSigningKey& key = UpdaterSigningKey::Release();
    const QByteArray installer = QByteArray("#!/bin/sh\n") + QByteArray(100000, 'x');

    QString path;
    {
        InstallerDownload download(QStringLiteral("setup.run"),
            std::make_unique<SignatureVerifier>(key.PublicKey(), key.Sign(installer)));
        download.Append(installer.left(7));
        download.Append(QByteArray());
        download.Append(installer.mid(7));
        path = download.Finish();
        EXPECT_EQ(download.GetSize(), installer.size());
        const QFileInfo folderInfo(QFileInfo(path).absolutePath());
        EXPECT_EQ(folderInfo.absolutePath(), QFileInfo(temporary.path()).absoluteFilePath());
        EXPECT_EQ(hl::updater::test::UpdaterTestMode(folderInfo.absoluteFilePath()), 0700);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), installer);
    }
    // Without Keep the folder goes with the download.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));

    {
        InstallerDownload kept(QStringLiteral("setup.run"),
            std::make_unique<SignatureVerifier>(key.PublicKey(), key.Sign(installer)));
        kept.Append(installer);
        path = kept.Finish();
        kept.Keep();
    }
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(InstallerDownload, FileThatIsNotSignedIsRemoved)
{
    QTemporaryDir temporary;
    const UpdaterTestTemporaryFolder folder(temporary.path());
    UpdaterSigningKey& key = UpdaterSigningKey::Release();
    UpdaterSigningKey stranger;
    const QByteArray installer(4096, 'i');
    QByteArray changed = installer;
    changed[2000] = 'j';

    struct Case {
        const char* name;
        QByteArray signature;
        QByteArray received;
    };
    const Case cases[] = {
        {"signature by another key", stranger.Sign(installer), installer},
        {"one byte changed", key.Sign(installer), changed},
        {"a byte missing", key.Sign(installer), installer.left(4095)},
        {"a byte more", key.Sign(installer), installer + 'i'},
    };
    for (const Case& c : cases) {
        InstallerDownload download(
            QStringLiteral("setup.run"), std::make_unique<SignatureVerifier>(key.PublicKey(), c.signature));
        download.Append(c.received);
        EXPECT_NE(DownloadFailure([&] { download.Finish(); }).find("does not carry the release signature"),
            std::string::npos)
            << c.name;
        EXPECT_TRUE(QDir(temporary.path()).entryList({QStringLiteral("Updater-*")}, QDir::Dirs).size() == 1) << c.name;
        EXPECT_TRUE(QDir(QDir(temporary.path()).entryInfoList({QStringLiteral("Updater-*")}, QDir::Dirs)[0].filePath())
                        .entryList(QDir::Files)
                        .isEmpty())
            << c.name;
    }
}

TEST(InstallerDownload, UnwritableTemporaryFolderIsAnError)
{
    QTemporaryDir temporary;
    // A file in place of the folder stops even the administrator.
    const QString file = temporary.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString locked = temporary.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    for (const QString& folder : {file, temporary.filePath(QStringLiteral("missing")), locked}) {
        if (folder == locked && ::geteuid() == 0) {
            continue;
        }
        const UpdaterTestTemporaryFolder unwritable(folder);
        EXPECT_EQ(DownloadFailure([] { InstallerDownload(QStringLiteral("setup.run"), nullptr); }),
            "Unable to open file for writing")
            << folder.toStdString();
    }
    // Nothing is made anywhere else instead.
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

TEST(SignatureVerifier, RefusesWhatCannotBeChecked)
{
    UpdaterSigningKey& key = UpdaterSigningKey::Release();
    const QByteArray signature = key.Sign("data");
    struct Case {
        const char* name;
        QByteArray publicKey;
        QByteArray signature;
        const char* failure;
    };
    const Case cases[] = {
        {"no key", "", signature, "No release key is set"},
        {"not a key", "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n", signature,
            "not an ECDSA P-256 public key"},
        {"another curve", P384PublicKey(), signature, "not an ECDSA P-256 public key"},
        {"no signature", key.PublicKey(), "", "signature is not readable"},
        {"not base64", key.PublicKey(), "@@not base64@@", "signature is not readable"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(DownloadFailure([&] { SignatureVerifier(c.publicKey, c.signature); }).find(c.failure),
            std::string::npos)
            << c.name;
    }
    // Garbage that decodes is simply a signature that does not match.
    SignatureVerifier garbage(key.PublicKey(), QByteArray("garbage").toBase64());
    garbage.Update("data", 4);
    EXPECT_FALSE(garbage.Finish());
    SignatureVerifier good(key.PublicKey(), signature + "\n");
    good.Update("da", 2);
    good.Update("ta", 2);
    EXPECT_TRUE(good.Finish());
}
