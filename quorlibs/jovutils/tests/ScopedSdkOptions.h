#pragma once

// Sets the SDK's process-wide options for the life of one test and puts the
// previous ones back afterwards.

#include "jovsys/jov_options.h"

namespace jov::test {

class ScopedSdkOptions {
public:
    explicit ScopedSdkOptions(const jov_options::SdkOptions& options) : m_saved(jov_options::GetSdkOptions())
    {
        jov_options::SetSdkOptions(options);
    }
    ~ScopedSdkOptions() { jov_options::SetSdkOptions(m_saved); }
    ScopedSdkOptions(const ScopedSdkOptions&) = delete;
    ScopedSdkOptions& operator=(const ScopedSdkOptions&) = delete;

private:
    jov_options::SdkOptions m_saved;
};

} // namespace jov::test
