/*
 * Parses the root certificate in the default settings and checks its identity, dates and size, so
 * a changed or damaged one fails the test.
 */
#include "updater/UpdaterSettings.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSslCertificate>

using hl::updater::UpdaterSettings;

TEST(UpdaterSettings, DefaultRootIsThePublicRootOfTheDownloadServer)
{
    const QList<QSslCertificate> roots = QSslCertificate::fromData(UpdaterSettings::Defaults().rootCertificates);
    // Data that cannot be parsed gives an empty list, on which front() must not be called.
    ASSERT_EQ(roots.size(), 1);
    const QSslCertificate& root = roots.front();
    EXPECT_EQ(root.subjectInfo(QSslCertificate::CommonName), QStringList {"ISRG Root X1"});
    EXPECT_EQ(root.issuerInfo(QSslCertificate::Organization), QStringList {"Internet Security Research Group"});
    EXPECT_TRUE(root.isSelfSigned());
    EXPECT_EQ(root.effectiveDate().date(), QDate(2015, 6, 4));
    EXPECT_EQ(root.expiryDate().date(), QDate(2035, 6, 4));
    EXPECT_EQ(root.toDer().size(), 1391);
}
