#pragma once

// What the corpus tests of fuzz entries share: the seed files of a corpus
// folder in the source tree, and a scope in which the log is quiet.

#include <filesystem>
#include <string>
#include <vector>

namespace hl::serialization::test {

struct FuzzSeed {
    std::string name;
    std::string bytes;
};

// The folder under the source tree (HL_SOURCE_DIR, which CTest sets, or
// the given default for runs by hand), e.g. "src/serialization/fuzz/corpus".
std::filesystem::path GetFuzzCorpusDirectory(const std::string& relative, const char* defaultSourceDir);

// Every file of the folder; none when there is no such folder.
std::vector<FuzzSeed> LoadFuzzCorpus(const std::filesystem::path& directory);

// Refused inputs log their throw sites; thousands of them are noise in a
// test. Turns the log off for the scope.
class QuietFuzzLog {
public:
    QuietFuzzLog();
    ~QuietFuzzLog();
    QuietFuzzLog(const QuietFuzzLog&) = delete;
    QuietFuzzLog& operator=(const QuietFuzzLog&) = delete;

private:
    bool m_enabled;
};

} // namespace hl::serialization::test
