#include "SsoTestSupport.h"
#include "restUtils/ConnectionUtils.h"
#include "sso/StorageSigning.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <thread>

namespace oesdk_test {
namespace {

using jov::cloud::sso::CSSOUnauthorizedTools;

// 2021-01-15T12:00:00Z: January in every time zone.
constexpr std::int64_t SsoMidJanuaryMs = 1610712000000;

std::string SsoLocalYearMonth(std::int64_t timeMs)
{
    const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%d/%02d", local.tm_year + 1900, local.tm_mon + 1);
    return text;
}

std::string SsoFourHex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%4x", value);
    return text;
}

TEST(SsoStorageKeyTest, RandomPartIsTheFirstValueOfTheSeededGenerator)
{
    for (const std::int64_t t : {std::int64_t(0), SsoMidJanuaryMs, std::int64_t(1614834367250), std::int64_t(-5)}) {
        ::srand48(static_cast<long>(static_cast<std::uint32_t>(t)));
        EXPECT_EQ(CSSOUnauthorizedTools::FirstRandomOf(t), static_cast<std::uint32_t>(::lrand48())) << t;
    }
}

TEST(SsoStorageKeyTest, SupportKeysNameFoldersMonthRandomAndObject)
{
    const std::string random = SsoFourHex(CSSOUnauthorizedTools::FirstRandomOf(SsoMidJanuaryMs));
    EXPECT_EQ(CSSOUnauthorizedTools::SupportObjectKey(u"logs/x:y", u"..", u"a b.log", SsoMidJanuaryMs),
              "/logs_x_y/_/2021/01/" + random + "_a%20b.log");

    // A value below 4096 is padded with spaces to four characters.
    std::int64_t small = 0;
    while (CSSOUnauthorizedTools::FirstRandomOf(small) >= 4096)
        ++small;
    const std::string key = CSSOUnauthorizedTools::SupportObjectKey(u"f", u"s", u"n", small);
    const std::string padded = SsoFourHex(CSSOUnauthorizedTools::FirstRandomOf(small));
    EXPECT_EQ(padded.front(), ' ');
    EXPECT_EQ(key, "/f/s/" + SsoLocalYearMonth(small) + "/" + padded + "_n");
}

TEST(SsoStorageKeyTest, ObjectNamesAndUploadKeys)
{
    const struct
    {
        const char16_t* machine;
        const char16_t* user;
        const char16_t* path;
        const char16_t* name;
    } names[] = {
        {u"", u"", u"/tmp/logs/a b.log", u"a b.log"},
        {u"0A1B", u"", u"/tmp/logs/a.log", u"0A1B_a.log"},
        {u"", u"ann", u"C:\\logs\\a.log", u"ann_a.log"},
        {u"0A1B", u"ann", u"a.log", u"0A1B_ann_a.log"},
    };
    for (const auto& c : names)
        EXPECT_EQ(CSSOUnauthorizedTools::SupportObjectName(c.machine, c.user, c.path), c.name);

    const std::pair<const char16_t*, const char*> keys[] = {
        {u"a b.log", "/upload/ab.log"},
        {u"x/y z.zip", "/upload/x/yz.zip"},
        {u"../etc/./passwd", "/upload/_/etc/_/passwd"},
        {u"n\u00e4me?.txt", "/upload/n%C3%A4me_.txt"},
    };
    for (const auto& [name, key] : keys)
        EXPECT_EQ(CSSOUnauthorizedTools::UploadObjectKey(name), key);
}

TEST(SsoStorageKeyTest, KeysOfOneTimeAgreeAcrossThreads)
{
    const std::string expected = CSSOUnauthorizedTools::SupportObjectKey(u"f", u"s", u"n", SsoMidJanuaryMs);
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::set<std::string> keys;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                ::srand48(t * 1000 + i); // someone else's use of the shared generator
                const std::string key = CSSOUnauthorizedTools::SupportObjectKey(u"f", u"s", u"n", SsoMidJanuaryMs);
                std::lock_guard lock(mutex);
                keys.insert(key);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(keys, std::set<std::string>{expected});
}

TEST(SsoStorageSigningTest, SigningKeyChainAndRequestTime)
{
    const std::string key = jov::cloud::sso::StorageSigningKey("wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "20120215",
                                                               "us-east-1", "iam");
    EXPECT_EQ(SsoTestHex(key), "f4780e2d9f65fa895f9c67b32ce1baf0b0d8a43505a000a1a9e090d414db404d");
    EXPECT_EQ(jov::cloud::sso::StorageRequestTime(SsoMidJanuaryMs + 999), "20210115T120000Z");
    EXPECT_EQ(jov::cloud::sso::StorageCanonicalRequest("/k", "h", "20210115T120000Z"),
              "PUT\n/k\n\nhost:h\nx-amz-content-sha256:UNSIGNED-PAYLOAD\nx-amz-date:20210115T120000Z\n\n"
              "host;x-amz-content-sha256;x-amz-date\nUNSIGNED-PAYLOAD");
}

class SsoSupportUploadTest : public SsoLoopbackTest
{
};

TEST_F(SsoSupportUploadTest, SupportUploadFollowsTheCorrectedClockAndIsAccepted)
{
    scratch.Write("log file.txt", "the log");
    AcceptSignedPuts();
    connection->Tools().SetClockCorrection(std::int64_t(3600) * 1000000);
    const std::int64_t before = jov::cloud::NowMs() + 3600000;
    ASSERT_TRUE(connection->UploadSupportInfo(u"first/:x", u"second", scratch.Path("log file.txt")));
    const std::int64_t after = jov::cloud::NowMs() + 3600000;

    const auto puts = server->Requests();
    ASSERT_EQ(puts.size(), 1u); // measured: no ping
    const LoggedRequest& put = puts[0];
    EXPECT_EQ(put.Header("host"), "web.test");
    EXPECT_EQ(put.Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(put.body, "the log");
    const std::string date = put.Header("x-amz-date");
    EXPECT_TRUE(date == jov::cloud::sso::StorageRequestTime(before) ||
                date == jov::cloud::sso::StorageRequestTime(after))
        << date;
    const std::string prefix = "/first__x/second/" + SsoLocalYearMonth(before) + "/";
    EXPECT_EQ(put.target.rfind(prefix, 0), 0u) << put.target;
    EXPECT_NE(put.target.find("log%20file.txt"), std::string::npos);
    std::u16string machine;
    if (jov::cloud::MachineIdHex(machine))
        EXPECT_NE(put.target.find("_" + jov::cloud::ToUtf8(machine) + "_log%20file.txt"), std::string::npos);
}

TEST_F(SsoSupportUploadTest, UploadPingsFirstWhenTheClockIsUnmeasured)
{
    scratch.Write("a.log", "x");
    ExpectStoragePut("/upload/a.log");
    EXPECT_TRUE(connection->UploadSupportFile(scratch.Path("a.log"), u"a .log")); // the ping fails: local clock
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/v1/ping");
    EXPECT_EQ(requests[1].target, "/upload/a.log");
}

TEST_F(SsoSupportUploadTest, DotSegmentsAreSentAsSigned)
{
    scratch.Write("a.log", "x");
    AcceptSignedPuts();
    connection->Tools().SetClockCorrection(0);
    EXPECT_TRUE(connection->UploadSupportFile(scratch.Path("a.log"), u"../x/./a.log"));
    EXPECT_EQ(server->Requests().back().target, "/upload/_/x/_/a.log");
}

TEST_F(SsoSupportUploadTest, RefusedUnconfiguredAndMissingUploadsFail)
{
    scratch.Write("a.log", "x");
    AcceptSignedPuts();
    connection->Tools().SetClockCorrection(0);
    EXPECT_FALSE(connection->UploadSupportFile(scratch.Path("missing.log"), u"a.log"));
    EXPECT_TRUE(server->Requests().empty());

    auto wrongKey = settings;
    wrongKey.uploadStorage.secretAccessKey = "not-the-bucket-secret-0123456789abcdefgh";
    jov::cloud::ServiceSettings::SetDefault(wrongKey);
    jov::cloud::sso::CSSOConnection refused(&hub, SsoCredentialText("https://sso.test", "id", "s").c_str());
    refused.Tools().SetClockCorrection(0);
    EXPECT_FALSE(refused.UploadSupportFile(scratch.Path("a.log"), u"a.log"));
    EXPECT_EQ(server->Requests().size(), 1u);

    auto unconfigured = settings;
    unconfigured.uploadStorage = {};
    unconfigured.supportStorage = {};
    jov::cloud::ServiceSettings::SetDefault(unconfigured);
    jov::cloud::sso::CSSOConnection bare(&hub, SsoCredentialText("https://sso.test", "id", "s").c_str());
    bare.Tools().SetClockCorrection(0);
    EXPECT_FALSE(bare.UploadSupportFile(scratch.Path("a.log"), u"a.log"));
    EXPECT_FALSE(bare.UploadSupportInfo(u"f", u"s", scratch.Path("a.log")));
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(SsoSupportUploadTest, ConcurrentUploadsAreEachSigned)
{
    AcceptSignedPuts();
    connection->Tools().SetClockCorrection(0);
    std::vector<std::thread> threads;
    std::atomic<int> stored{0};
    for (int t = 0; t < 4; ++t) {
        scratch.Write("f" + std::to_string(t), std::string(100000 + t, 'a' + t));
        threads.emplace_back([&, t] {
            if (connection->UploadSupportInfo(u"f", u"s", scratch.Path("f" + std::to_string(t))))
                ++stored;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(stored.load(), 4);
}

} // namespace
} // namespace oesdk_test
