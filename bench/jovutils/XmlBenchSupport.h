#pragma once

// What the XML benchmarks share: a scratch folder that also becomes HOME,
// so that the SDK log of the benchmarks never reaches the real one, and the
// resident memory of the process.

#include "jovtext/JovString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace jov::bench {

class ScratchFolder {
public:
    static ScratchFolder& Instance()
    {
        static ScratchFolder folder;
        return folder;
    }
    bool IsValid() const { return !m_root.empty(); }
    jov_text::CJovStringW Path(const char* name) const
    {
        return jov_text::CJovStringW((m_root / name).string().c_str(), jov::text_traits::cpUtf8);
    }
    std::uintmax_t Size(const char* name) const
    {
        std::error_code error;
        return std::filesystem::file_size(m_root / name, error);
    }

private:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "jovxml-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        m_root = pattern;
        ::setenv("HOME", pattern.c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    std::filesystem::path m_root;
};

// Resident memory in megabytes; 0 where the system does not say.
inline double ResidentMegabytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? double(resident) * 4096.0 / (1024.0 * 1024.0) : 0;
}

} // namespace jov::bench
