/*
 * Locates a folder of seed inputs, reads its files whole as bytes, and switches logging off for a
 * scope.
 */
#include "FuzzCorpus.h"

#include <boost/log/core.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace hl::serialization::test {

std::filesystem::path GetFuzzCorpusDirectory(const std::string& relative, const char* defaultSourceDir)
{
    const char* source = std::getenv("HL_SOURCE_DIR");
    // An empty variable counts as unset. With no default either, the path starts at the working
    // directory.
    if (source == nullptr || *source == '\0') {
        source = defaultSourceDir;
    }
    return std::filesystem::path(source != nullptr ? source : ".") / relative;
}

std::vector<FuzzSeed> LoadFuzzCorpus(const std::filesystem::path& directory)
{
    std::vector<FuzzSeed> seeds;
    if (!std::filesystem::is_directory(directory)) {
        return seeds;
    }
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::ifstream file(entry.path(), std::ios::binary);
        seeds.push_back({entry.path().filename().string(),
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())});
    }
    return seeds;
}

// The call returns the earlier setting, which the destructor puts back, so an inner scope leaves
// the log off for the outer one.
QuietFuzzLog::QuietFuzzLog()
    : m_enabled(boost::log::core::get()->set_logging_enabled(false))
{
}

QuietFuzzLog::~QuietFuzzLog()
{
    boost::log::core::get()->set_logging_enabled(m_enabled);
}

} // namespace hl::serialization::test
