#include "importexport/VeyraSettings.h"

#include <mutex>

namespace hl::importexport {
namespace {

std::mutex g_veyraSettingsMutex;

VeyraEndpoints& StoredEndpoints()
{
    static VeyraEndpoints endpoints;
    return endpoints;
}

VeyraMockAccount& StoredMockAccount()
{
    static VeyraMockAccount account;
    return account;
}

} // namespace

VeyraEndpoints VeyraEndpoints::GetDefault()
{
    std::lock_guard lock(g_veyraSettingsMutex);
    return StoredEndpoints();
}

void VeyraEndpoints::SetDefault(const VeyraEndpoints& endpoints)
{
    std::lock_guard lock(g_veyraSettingsMutex);
    StoredEndpoints() = endpoints;
}

VeyraMockAccount VeyraMockAccount::GetDefault()
{
    std::lock_guard lock(g_veyraSettingsMutex);
    return StoredMockAccount();
}

void VeyraMockAccount::SetDefault(const VeyraMockAccount& account)
{
    std::lock_guard lock(g_veyraSettingsMutex);
    StoredMockAccount() = account;
}

} // namespace hl::importexport
