#pragma once

// A uniquely named folder under the system's temporary folder that lives as
// long as the object, with small helpers to write and read files in it.

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <string>

namespace jov_test {

class TestFolder
{
public:
    TestFolder()
        : m_path(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("jovutils-%%%%-%%%%-%%%%"))
    {
        boost::filesystem::create_directories(m_path);
    }
    ~TestFolder()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(m_path, error);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const boost::filesystem::path& Path() const { return m_path; }
    // A path inside the folder as the SDK takes it.
    std::u16string Sdk(const std::string& relative = {}) const { return ToSdk(relative.empty() ? m_path : m_path / relative); }

    static std::u16string ToSdk(const boost::filesystem::path& path)
    {
        const std::string& text = path.string();
        return std::u16string(text.begin(), text.end()); // test paths are ASCII
    }

private:
    boost::filesystem::path m_path;
};

inline void WriteFile(const boost::filesystem::path& path, const std::string& bytes)
{
    boost::filesystem::create_directories(path.parent_path());
    std::ofstream out(path.string(), std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadFile(const boost::filesystem::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

} // namespace jov_test
