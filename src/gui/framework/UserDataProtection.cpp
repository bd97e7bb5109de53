/*
 * Encrypts and decrypts a user's secrets through one shared object per platform. Outside Windows
 * the bytes pass through utils with the user id bound in as associated data; on Windows both
 * directions raise an error, so callers must be ready for that.
 */
#include "gui/framework/UserDataProtection.h"

#include "utils/Exception.h"

#ifndef _WIN32
#include "utils/ProtectedText.h"

#include <unistd.h>
#endif

#include <string_view>

namespace hl::gui {

#ifndef _WIN32

namespace {

// Does not copy: the view is valid only while the byte array lives unchanged.
std::string_view ViewBytes(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Passes the length explicitly, since encrypted bytes may contain zeros that would end a C string.
QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

} // namespace

KeyFileDataProtection::KeyFileDataProtection()
    : KeyFileDataProtection(std::to_string(::getuid()))
{
}

KeyFileDataProtection::KeyFileDataProtection(std::string userId)
    : m_associatedData("user:" + std::move(userId))
{
}

QByteArray KeyFileDataProtection::Protect(const QByteArray& plain) const
{
    return Bytes(utils::ProtectBytes(ViewBytes(plain), m_associatedData));
}

QByteArray KeyFileDataProtection::Unprotect(const QByteArray& protectedBytes) const
{
    return Bytes(utils::UnprotectBytes(ViewBytes(protectedBytes), m_associatedData));
}

const UserDataProtection& GetUserDataProtection()
{
    static const KeyFileDataProtection protection;
    return protection;
}

#else

namespace {

// No per-user protection service is wired up here yet: nothing is protected,
// so secrets are neither saved nor read back.
class UnavailableDataProtection : public UserDataProtection {
public:
    QByteArray Protect(const QByteArray&) const override
    {
        HL_THROW_MESSAGE("Per-user data protection is not available");
    }
    QByteArray Unprotect(const QByteArray&) const override
    {
        HL_THROW_MESSAGE("Per-user data protection is not available");
    }
};

} // namespace

const UserDataProtection& GetUserDataProtection()
{
    static const UnavailableDataProtection protection;
    return protection;
}

#endif

} // namespace hl::gui
