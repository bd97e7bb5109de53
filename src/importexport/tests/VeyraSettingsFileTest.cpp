/*
 * Writes, reads and loads the cloud site settings file and checks the configuration that comes of
 * it. A test puts either a full loopback configuration or raw text at the settings path, then
 * reads it directly or loads it as the program's default. That default outlives a single test, so
 * TearDown replaces it with an empty configuration.
 */
#include "VeyraLoopbackSupport.h"

#include "importexport/VeyraSettingsFile.h"
#include "utils/ProtectedText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace hl::importexport::test {
namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives the message of the std::exception the action throws, or an empty text when it throws none,
// in which case a search for the expected words fails too.
std::string ThrownText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

class VeyraSettingsFileTest : public VeyraLoopbackTest {
protected:
    void TearDown() override
    {
        ApplyVeyraConfiguration(MakeEmptyVeyraConfiguration());
        VeyraLoopbackTest::TearDown();
    }

    // The loopback services' configuration, as an administrator would set it.
    VeyraConfiguration LoopbackConfiguration()
    {
        VeyraConfiguration configuration {Endpoints(), settings};
        // A secret with a known text, so a test can search the file for it and compare it after
        // reading.
        configuration.service.supportStorage.secretAccessKey = "Storage/Secret/Key";
        return configuration;
    }

    std::filesystem::path Path() const { return GetVeyraSettingsPath(); }
};

TEST_F(VeyraSettingsFileTest, NothingIsConfiguredWithoutAFile)
{
    ASSERT_FALSE(std::filesystem::exists(Path()));
    const VeyraConfiguration read = ReadVeyraSettingsFile(Path());
    EXPECT_FALSE(read.IsConfigured());
    EXPECT_TRUE(read.endpoints.apiAddress.empty());
    EXPECT_TRUE(read.endpoints.webAddress.empty());
    EXPECT_TRUE(read.endpoints.protectedCredential.empty());
    EXPECT_TRUE(read.service.publicAddressServices.empty());
    EXPECT_FALSE(read.service.supportStorage.IsConfigured());
    // A file that does not exist counts as loaded, with empty defaults; a file that is refused
    // gives false.
    EXPECT_TRUE(LoadVeyraSettings());
    EXPECT_TRUE(VeyraEndpoints::GetDefault().apiAddress.empty());
}

TEST_F(VeyraSettingsFileTest, TheFileKeepsEveryValueWithSecretsProtectedAndOnlyTheUserMayReadIt)
{
    const VeyraConfiguration written = LoopbackConfiguration();
    WriteVeyraSettingsFile(Path(), written);
    const auto permissions = std::filesystem::status(Path()).permissions();
    // The mask keeps the nine permission bits, which must be exactly 0600: read and write for the
    // owner, nothing for the group or others.
    EXPECT_EQ(permissions & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string text = ReadAll(Path());
    EXPECT_EQ(text.find(ClientSecret), std::string::npos);
    EXPECT_EQ(text.find("Storage/Secret/Key"), std::string::npos);
    EXPECT_NE(text.find("https://api.test"), std::string::npos);

    const VeyraConfiguration read = ReadVeyraSettingsFile(Path());
    EXPECT_TRUE(read.IsConfigured());
    EXPECT_EQ(read.endpoints.apiAddress, written.endpoints.apiAddress);
    EXPECT_EQ(read.endpoints.webAddress, written.endpoints.webAddress);
    EXPECT_EQ(read.endpoints.supportPageAddress, written.endpoints.supportPageAddress);
    // Compared after unprotecting, because what has to survive is the credential's own text, not
    // its protected form.
    EXPECT_EQ(utils::UnprotectText(read.endpoints.protectedCredential),
        utils::UnprotectText(written.endpoints.protectedCredential));
    EXPECT_EQ(read.service.extraCaFile, written.service.extraCaFile);
    EXPECT_EQ(read.service.connectTo, written.service.connectTo);
    EXPECT_EQ(read.service.supportStorage.secretAccessKey, "Storage/Secret/Key");
    EXPECT_EQ(read.service.supportStorage.host, written.service.supportStorage.host);
    EXPECT_EQ(read.service.uploadStorage.accessKeyId, written.service.uploadStorage.accessKeyId);
    EXPECT_EQ(read.service.transferGrantType, written.service.transferGrantType);
}

TEST_F(VeyraSettingsFileTest, AFileThatCannotBeTrustedIsRefusedNamingTheFileAndTheKey)
{
    // Each text breaks one rule, and "says" is the part of the message that points at it. In the
    // services list only the second address is plain http, so a good first entry does not let the
    // list pass.
    const struct {
        const char* name;
        const char* text;
        const char* says;
    } cases[] = {
        {"plain address", "[site]\napiAddress=http://api.test\n", "\"site/apiAddress\" is not an https address"},
        {"credential in clear", "[site]\ncredential=aGVsbG8=\n", "\"site/credential\" is not stored protected"},
        {"plain echo service", "[services]\npublicAddressServices=https://a.test http://b.test\n",
            "\"services/publicAddressServices\""},
        {"broken line", "[site\napiAddress=https://api.test\n", "line 1"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::filesystem::create_directories(Path().parent_path());
        // Truncating drops the text of the case before, and the unnamed stream closes at the end
        // of this statement, so the file is complete when it is read.
        std::ofstream(Path(), std::ios::trunc) << entry.text;
        const std::string error = ThrownText([&] { ReadVeyraSettingsFile(Path()); });
        EXPECT_NE(error.find(Path().string()), std::string::npos) << error;
        EXPECT_NE(error.find(entry.says), std::string::npos) << error;
        // The program starts unconfigured rather than with half a file.
        VeyraEndpoints::SetDefault(Endpoints());
        EXPECT_FALSE(LoadVeyraSettings());
        // The default set just above held a credential, so an empty one here shows that the failed
        // load cleared it.
        EXPECT_TRUE(VeyraEndpoints::GetDefault().protectedCredential.empty());
    }
}

TEST_F(VeyraSettingsFileTest, AConnectionSignsOnThroughTheConfigurationItReadsFromTheFile)
{
    WriteVeyraSettingsFile(Path(), LoopbackConfiguration());
    ApplyVeyraConfiguration(MakeEmptyVeyraConfiguration());
    // Made before the file is read: the connection takes the settings of the
    // sign-on's moment.
    VeyraConnection fromFile(document->GetProject());
    // With the empty configuration applied, the login ends in an import exception with code 14.
    // The same object signs in below, once the file is loaded.
    EXPECT_EQ(VeyraCodeOf([&] { fromFile.Login(UserName, Password); }), 14);
    ASSERT_TRUE(LoadVeyraSettings());
    RouteLogin();
    // Starts the count afresh, so the single token request checked below belongs to the login that
    // follows.
    server->ClearRequests();
    EXPECT_EQ(fromFile.Login(UserName, Password), "refresh-1");
    EXPECT_TRUE(fromFile.IsLoggedIn());
    EXPECT_EQ(RequestsTo("POST", "/oauth2/token").size(), 1U);
    fromFile.Logout();
}

} // namespace
} // namespace hl::importexport::test
