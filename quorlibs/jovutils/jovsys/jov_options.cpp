/*
 * Keeps one SdkOptions object behind a mutex. Both are function-local statics, so they exist from
 * the first call on, and readers get a whole copy.
 */
#include "jovsys/jov_options.h"

#include <mutex>

namespace jov_options {

namespace {

std::mutex& SdkOptionsLock()
{
    static std::mutex lock;
    return lock;
}

SdkOptions& SdkOptionsInForce()
{
    static SdkOptions options;
    return options;
}

} // namespace

SdkOptions GetSdkOptions()
{
    std::lock_guard guard(SdkOptionsLock());
    return SdkOptionsInForce();
}

void SetSdkOptions(const SdkOptions& options)
{
    std::lock_guard guard(SdkOptionsLock());
    SdkOptionsInForce() = options;
}

} // namespace jov_options
