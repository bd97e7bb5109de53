#include "ServiceSettings.h"

#include <mutex>

namespace jov::cloud {

namespace {

std::mutex& ServiceSettingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

ServiceSettings& ServiceSettingsStore()
{
    static ServiceSettings settings;
    return settings;
}

} // namespace

ServiceSettings ServiceSettings::Default()
{
    std::lock_guard lock(ServiceSettingsMutex());
    return ServiceSettingsStore();
}

void ServiceSettings::SetDefault(const ServiceSettings& settings)
{
    std::lock_guard lock(ServiceSettingsMutex());
    ServiceSettingsStore() = settings;
}

} // namespace jov::cloud
