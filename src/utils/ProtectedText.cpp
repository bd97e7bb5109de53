/*
 * Seals texts with AES-256-GCM under a key kept in a file, and opens them again. The text
 * functions wrap the byte functions, adding a prefix and base64 when sealing and stripping both
 * when opening. The byte functions get the key from LoadKey, which reads the file on each call and
 * tries to create it when it cannot be opened. The key folder is shared state, so a text opens
 * only while that folder holds the key it was sealed under.
 */
#include "utils/ProtectedText.h"

#include "utils/Exception.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace hl::utils {
namespace {

constexpr std::string_view ProtectedPrefix = "gcm1:";
constexpr std::size_t KeySize = 32;
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;
constexpr const char* KeyFileName = "protection.key";

using Key = std::array<unsigned char, KeySize>;

// Guards g_keyFolder and the whole of LoadKey, so two threads cannot race to create the key file.
// Not recursive: LoadKey must not call GetProtectionKeyFolder.
std::mutex g_keyMutex;
std::filesystem::path g_keyFolder;

// A variable set to an empty string counts as unset. With neither usable, the folder is relative
// to the working directory.
std::filesystem::path DefaultKeyFolder()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::filesystem::path(config) / "Quorvane";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "Quorvane";
}

[[noreturn]] void ThrowUnreadable()
{
    HL_THROW_MESSAGE("The protected text cannot be read");
}

// Returns false only when the file cannot be opened, which sends LoadKey on to create it. A file
// that opens but is not a regular one of exactly 32 bytes raises an error.
bool ReadKeyFile(const std::filesystem::path& path, Key& key)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    struct stat info {};
    const bool readable = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) == KeySize &&
        ::read(file, key.data(), KeySize) == static_cast<ssize_t>(KeySize);
    ::close(file);
    if (!readable) {
        HL_THROW_MESSAGE("The protection key file is damaged: " + path.string());
    }
    return true;
}

// Reads the key, or makes a new random one that only the user can read.
Key LoadKey()
{
    std::lock_guard lock(g_keyMutex);
    const std::filesystem::path folder = g_keyFolder.empty() ? DefaultKeyFolder() : g_keyFolder;
    const std::filesystem::path path = folder / KeyFileName;
    Key key {};
    if (ReadKeyFile(path, key)) {
        return key;
    }
    std::error_code error;
    // The error is not examined, because a folder that could not be made shows up as the failing
    // open below.
    std::filesystem::create_directories(folder, error);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        HL_THROW_MESSAGE("No random bytes for the protection key");
    }
    // O_EXCL refuses an existing file, so a key stored meanwhile by another process is read, not
    // overwritten; overwriting would leave texts sealed under it unreadable.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0) {
        // Another process made it first.
        if (errno == EEXIST && ReadKeyFile(path, key)) {
            return key;
        }
        HL_THROW_MESSAGE("Cannot create the protection key file: " + path.string());
    }
    // The umask can take bits away from the mode given to open, while fchmod sets it exactly. The
    // key is flushed to disk before anything is sealed under it.
    const bool written = ::fchmod(file, S_IRUSR | S_IWUSR) == 0 &&
        ::write(file, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(file) == 0;
    ::close(file);
    // A partial file would fail the size check on every later read, so it is removed and the next
    // call can try again.
    if (!written) {
        ::unlink(path.c_str());
        HL_THROW_MESSAGE("Cannot write the protection key file: " + path.string());
    }
    return key;
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

std::string Base64Encode(const std::vector<unsigned char>& bytes)
{
    // EVP_EncodeBlock also writes a terminating zero, hence the extra byte that the resize drops:
    // 29 bytes need 4 * 10 + 1 = 41, cut to 40.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<unsigned char> Base64Decode(std::string_view text)
{
    if (text.empty() || text.size() % 4 != 0) {
        ThrowUnreadable();
    }
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
        static_cast<int>(text.size()));
    if (length < 0) {
        ThrowUnreadable();
    }
    // EVP_DecodeBlock counts padding as zero bytes: 40 characters ending in one "=" give 30, and
    // 30 - 1 leaves the 29 real ones.
    std::size_t padding = 0;
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) {
        ++padding;
    }
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

} // namespace

void SetProtectionKeyFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(g_keyMutex);
    g_keyFolder = folder;
}

std::filesystem::path GetProtectionKeyFolder()
{
    std::lock_guard lock(g_keyMutex);
    return g_keyFolder.empty() ? DefaultKeyFolder() : g_keyFolder;
}

std::string ProtectBytes(std::string_view plain, std::string_view associatedData)
{
    if (plain.empty()) {
        return {};
    }
    const Key key = LoadKey();
    // GCM keeps the cipher text as long as the plain text, so 5 bytes seal to 12 + 5 + 16 = 33.
    std::string sealed(NonceSize + plain.size() + TagSize, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(sealed.data());
    // A GCM nonce must not repeat under the same key, so each call draws a new random one.
    if (RAND_bytes(bytes, static_cast<int>(NonceSize)) != 1) {
        HL_THROW_MESSAGE("No random bytes for the protected text");
    }
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The order matters: associated data, marked by the null output, goes in before the text, and
    // the tag exists only after the final call. The text's update overwrites length, which then
    // places the final output.
    const bool ok = context &&
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes) == 1 &&
        (associatedData.empty() ||
            EVP_EncryptUpdate(context.get(), nullptr, &length,
                reinterpret_cast<const unsigned char*>(associatedData.data()),
                static_cast<int>(associatedData.size())) == 1) &&
        EVP_EncryptUpdate(context.get(), bytes + NonceSize, &length,
            reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), bytes + NonceSize + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize),
            bytes + NonceSize + plain.size()) == 1;
    if (!ok) {
        HL_THROW_MESSAGE("The text cannot be protected");
    }
    return sealed;
}

std::string UnprotectBytes(std::string_view sealed, std::string_view associatedData)
{
    if (sealed.empty()) {
        return {};
    }
    // At 28 bytes or fewer there is no cipher text, which ProtectBytes never produces.
    if (sealed.size() <= NonceSize + TagSize) {
        ThrowUnreadable();
    }
    const Key key = LoadKey();
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.data());
    const std::size_t cipherSize = sealed.size() - NonceSize - TagSize;
    std::string plain(cipherSize, '\0');
    // The tag is handed over as a copy: the call takes a writable buffer.
    std::array<unsigned char, TagSize> tag {};
    std::copy_n(bytes + NonceSize + cipherSize, TagSize, tag.begin());
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The update writes plain bytes that are not yet verified; the final call checks them against
    // the tag, which must be set before it. On failure they are dropped with the exception.
    const bool ok = context &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes) == 1 &&
        (associatedData.empty() ||
            EVP_DecryptUpdate(context.get(), nullptr, &length,
                reinterpret_cast<const unsigned char*>(associatedData.data()),
                static_cast<int>(associatedData.size())) == 1) &&
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
            bytes + NonceSize, static_cast<int>(cipherSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &finalLength) == 1;
    if (!ok) {
        ThrowUnreadable();
    }
    return plain;
}

std::string ProtectText(std::string_view plain)
{
    if (plain.empty()) {
        return {};
    }
    const std::string sealed = ProtectBytes(plain, {});
    return std::string(ProtectedPrefix) + Base64Encode(std::vector<unsigned char>(sealed.begin(), sealed.end()));
}

std::string UnprotectText(std::string_view protectedText)
{
    if (protectedText.empty()) {
        return {};
    }
    if (protectedText.substr(0, ProtectedPrefix.size()) != ProtectedPrefix) {
        ThrowUnreadable();
    }
    const std::vector<unsigned char> sealed = Base64Decode(protectedText.substr(ProtectedPrefix.size()));
    // UnprotectBytes answers empty input with an empty text, so a prefixed text that decodes to
    // nothing has to be refused here.
    if (sealed.size() <= NonceSize + TagSize) {
        ThrowUnreadable();
    }
    return UnprotectBytes(std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size()), {});
}

} // namespace hl::utils
