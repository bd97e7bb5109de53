/*
 * Gives a test its own uniquely named folder on disk, hands out paths in it as filesystem paths or
 * SDK text, and reads and writes whole files byte for byte.
 */
#pragma once

#include "jovtext/JovString.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace jov::test {

// A fresh folder under the system's temporary folder, removed with all its
// contents when the object goes.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
        // and holds the real name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "jovutils-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the process.
        std::filesystem::remove_all(m_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // A path inside the folder as SDK text.
    jov_text::CJovStringW Wide(const std::string& name = {}) const
    {
        const std::string text = name.empty() ? m_path.string() : (m_path / name).string();
        return jov_text::CJovStringW(text.c_str(), jov::text_traits::cpUtf8);
    }

private:
    std::filesystem::path m_path;
};

inline std::string ReadAll(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look alike here.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string Utf8(const jov_text::CJovStringW& text)
{
    const jov_text::CJovStringUtf8 utf8(text);
    return std::string(utf8.GetString(), std::size_t(utf8.GetLength()));
}

} // namespace jov::test
