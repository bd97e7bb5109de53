/*
 * Seals and opens texts with a key kept in a file, and checks that damaged texts, a different key
 * or a damaged key file lead to an error. The fixture points the key folder, a setting shared by
 * the whole process, at a temporary place, and sealing the first text creates the key file there.
 * After each test the setting is reset and the folder removed.
 */
#include "utils/ProtectedText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hl::utils {
namespace {

// Points the key file at a fresh folder of its own for each test.
class ProtectedTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "protected-text-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // The subfolder does not exist yet, so the first sealing has to create it along with the
        // key.
        SetProtectionKeyFolder(m_folder / "config");
    }

    void TearDown() override
    {
        SetProtectionKeyFolder({});
        std::error_code error;
        // The overload with an error code keeps a failed cleanup from throwing.
        std::filesystem::remove_all(m_folder, error);
    }

    std::filesystem::path KeyFile() const { return m_folder / "config" / "protection.key"; }

    std::filesystem::path m_folder;
};

TEST_F(ProtectedTextTest, TextsComeBackAndRevealNothing)
{
    // The explicit length of the last text keeps the null character and what follows it; without
    // it the string would end after "n".
    for (const std::string& plain : std::vector<std::string> {"a", "client-credential/with+base64==", std::string(1000, 'x'), std::string("n\0ul", 4)}) {
        const std::string sealed = ProtectText(plain);
        EXPECT_EQ(sealed.rfind("gcm1:", 0), 0u);
        // A very short text such as "a" can occur in the sealed form by chance, so the search
        // starts at eight characters.
        if (plain.size() >= 8) {
            EXPECT_EQ(sealed.find(plain), std::string::npos);
        }
        EXPECT_EQ(UnprotectText(sealed), plain);
        // A fresh nonce each time.
        EXPECT_NE(ProtectText(plain), sealed);
    }
    EXPECT_EQ(ProtectText(""), "");
    EXPECT_EQ(UnprotectText(""), "");
}

TEST_F(ProtectedTextTest, TheKeyFileIsRandomAndOnlyTheUsersOwn)
{
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
    const std::string sealed = ProtectText("secret");
    ASSERT_TRUE(std::filesystem::exists(KeyFile()));
    struct stat info {};
    ASSERT_EQ(::stat(KeyFile().c_str(), &info), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    // Another user's key (another folder) cannot read it.
    SetProtectionKeyFolder(m_folder / "other");
    EXPECT_THROW(UnprotectText(sealed), std::runtime_error);
    // Going back to the first folder makes the text readable again, so the key in use has to
    // follow the folder setting.
    SetProtectionKeyFolder(m_folder / "config");
    EXPECT_EQ(UnprotectText(sealed), "secret");
}

TEST_F(ProtectedTextTest, ChangedOrDamagedTextsAreRefused)
{
    const std::string sealed = ProtectText("the credential");
    struct DamageCase {
        const char* name;
        std::string text;
    };
    std::string flipped = sealed;
    // Index 10 lies behind the five-character prefix, in the sealed content. Choosing between A
    // and B guarantees a real change.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const DamageCase cases[] = {
        {"one character changed", flipped},
        {"cut short", sealed.substr(0, sealed.size() - 4)},
        {"no prefix", sealed.substr(5)},
        {"plain text", "the credential"},
        {"not base64", "gcm1:!!!!"},
        {"too short for nonce and tag", "gcm1:AAAA"},
    };
    // Whatever the damage, the message is the same, so a caller cannot tell from it which check
    // failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            UnprotectText(c.text);
            // Reached only when the damaged text was opened without an exception.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "The protected text cannot be read");
        }
    }
}

TEST_F(ProtectedTextTest, SealedBytesOpenOnlyWithTheirAssociatedData)
{
    const std::string sealed = ProtectBytes("token-value", "uid:1000");
    EXPECT_EQ(sealed.find("token-value"), std::string::npos);
    EXPECT_EQ(UnprotectBytes(sealed, "uid:1000"), "token-value");
    // The associated data is not secret content but a condition: sealing and opening must be given
    // the same value, and one changed digit is enough to fail.
    EXPECT_THROW(UnprotectBytes(sealed, "uid:1001"), std::runtime_error);
    EXPECT_THROW(UnprotectBytes(sealed, ""), std::runtime_error);
    // Texts sealed without associated data read as before.
    const std::string text = ProtectText("old");
    EXPECT_EQ(UnprotectText(text), "old");
    EXPECT_EQ(ProtectBytes("", "uid:1000"), "");
    EXPECT_EQ(UnprotectBytes("", "uid:1000"), "");
    EXPECT_THROW(UnprotectBytes("short", "uid:1000"), std::runtime_error);
}

TEST_F(ProtectedTextTest, ADamagedKeyFileIsAnErrorNotANewKey)
{
    const std::string sealed = ProtectText("secret");
    // The temporary stream is flushed and closed at the end of this statement, so the calls below
    // see the five bytes.
    std::ofstream(KeyFile(), std::ios::binary | std::ios::trunc) << "short";
    EXPECT_THROW(UnprotectText(sealed), std::runtime_error);
    // Sealing must fail too: writing a new key here would make every text sealed with the old one
    // unreadable for good.
    EXPECT_THROW(ProtectText("more"), std::runtime_error);
    EXPECT_EQ(std::filesystem::file_size(KeyFile()), 5u);
}

} // namespace
} // namespace hl::utils
