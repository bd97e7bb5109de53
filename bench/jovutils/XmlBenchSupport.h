#pragma once

// What the XML benchmarks share: a scratch folder that also becomes HOME,
// so that the SDK log of the benchmarks never reaches the real one, and the
// resident memory of the process.

#include "../ProcessMemory.h"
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

using hl::bench::ResidentMegabytes;

} // namespace jov::bench
