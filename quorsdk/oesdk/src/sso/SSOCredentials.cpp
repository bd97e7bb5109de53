#include "sso/SSOCredentials.h"

#include "restUtils/SecretText.h"

#include "jovsys/jov_logging.h"
#include "jovtext/jov_base64.h"

#include <vector>

namespace jov::cloud::sso {

SSOCredentials::~SSOCredentials()
{
    ClearSecret(clientSecret);
}

namespace {

// The line before the line feed at `end`, without the character before it.
std::string CredentialLine(const std::string& text, std::size_t begin, std::size_t end)
{
    return end > begin ? text.substr(begin, end - begin - 1) : std::string();
}

} // namespace

namespace {

bool ReadLines(const std::string& decoded, SSOCredentials& out)
{
    const std::size_t first = decoded.find('\n');
    if (first == std::string::npos) {
        JOV_DBGCHK("");
        return false;
    }
    out.baseAddress = CredentialLine(decoded, 0, first);
    const std::size_t second = decoded.find('\n', first + 1);
    if (second == std::string::npos) {
        JOV_DBGCHK("");
        return false;
    }
    out.clientId = CredentialLine(decoded, first + 1, second);
    if (second + 1 >= decoded.size())
        return false;
    out.clientSecret = decoded.substr(second + 1);
    return true;
}

} // namespace

bool SSOCredentials::Read(const std::string& text, SSOCredentials& out)
{
    out = SSOCredentials{};
    std::vector<std::uint8_t> bytes;
    if (text.empty() || !jov::base64Decode(text.c_str(), bytes)) {
        ClearSecret(bytes);
        return false;
    }
    std::string decoded(bytes.begin(), bytes.end());
    ClearSecret(bytes);
    const bool complete = ReadLines(decoded, out);
    ClearSecret(decoded);
    return complete;
}

} // namespace jov::cloud::sso
