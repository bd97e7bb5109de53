#pragma once

// What the fuzz entries of the import readers share: a private folder that
// holds the input file and serves as the folder for temporary files while
// the reader runs, with a check that nothing else was left in it or beside
// it, and a new project in a state manager of its own.

#include "domain/Project.h"
#include "domain/Registration.h"
#include "importexport/Registration.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace hl::importexport::fuzz {

// The entries below the folder, as paths relative to it.
inline std::set<std::string> ListFolder(const std::filesystem::path& folder)
{
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        entries.insert(std::filesystem::relative(entry.path(), folder).string());
    }
    return entries;
}

class FuzzFolder {
public:
    // Writes the input as `fileName` into a new folder "in" of a new private
    // folder, whose folder "tmp" becomes TMPDIR. The private folder lies in
    // one more private folder, so that anything written beside it is seen.
    FuzzFolder(std::string_view input, const std::string& fileName)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "hl-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::logic_error("no private folder for the fuzz input");
        }
        m_root = std::filesystem::path(pattern) / "reader";
        std::filesystem::create_directories(m_root / "in");
        std::filesystem::create_directories(m_root / "tmp");
        m_file = m_root / "in" / fileName;
        std::ofstream(m_file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
        if (const char* previous = std::getenv("TMPDIR")) {
            m_previousTmp = previous;
            m_hadTmp = true;
        }
        setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
    }
    ~FuzzFolder()
    {
        if (m_hadTmp) {
            setenv("TMPDIR", m_previousTmp.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_root.parent_path(), ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& File() const { return m_file; }
    const std::filesystem::path& Root() const { return m_root; }

    // Throws when the reader left anything but the input and the files
    // `allowed` (relative to the private folder) in it, or anything beside it.
    void CheckNothingWrittenElsewhere(const std::set<std::string>& allowed = {}) const
    {
        for (const std::string& entry : ListFolder(m_root)) {
            if (entry != "in" && entry != "tmp" && entry != "in/" + m_file.filename().string() && !allowed.count(entry)) {
                throw std::logic_error("the reader left " + entry + " behind");
            }
        }
        for (const std::string& entry : ListFolder(m_root.parent_path())) {
            if (entry.rfind(m_root.filename().string(), 0) != 0) {
                throw std::logic_error("the reader wrote " + entry + " outside its folder");
            }
        }
    }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_file;
    std::string m_previousTmp;
    bool m_hadTmp = false;
};

inline void RegisterFuzzClasses()
{
    domain::RegisterDomainClasses();
    presentation::RegisterPresentationClasses();
    RegisterImportExportClasses();
}

inline std::unique_ptr<serialization::StateManager> MakeFuzzManager()
{
    RegisterFuzzClasses();
    auto manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    manager->SetFixedCurrentTime(boost::posix_time::time_from_string("2024-05-01 08:00:00"));
    manager->SetTransactionRequired(true);
    return manager;
}

// A new project with its presentation settings, committed.
class FuzzProject {
public:
    FuzzProject()
        : m_manager(MakeFuzzManager())
    {
        serialization::Transaction transaction(m_manager->GetTransactionManager());
        m_project = serialization::Create<domain::Project>(*m_manager);
        serialization::Create<presentation::Settings>(static_cast<domain::Object*>(m_project));
        transaction.Commit("New project");
    }

    serialization::StateManager& Manager() { return *m_manager; }
    domain::Project& Project() { return *m_project; }

private:
    std::unique_ptr<serialization::StateManager> m_manager;
    domain::Project* m_project = nullptr;
};

} // namespace hl::importexport::fuzz

// libFuzzer's entry points around a reader's check, for the fuzzing build
// only: the log stays quiet, and each input goes to the check.
#ifdef HL_FUZZ_TARGET
#include <boost/log/core.hpp>

#define HL_IMPORT_FUZZ_ENTRY(check)                                                                                    \
    extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)                                              \
    {                                                                                                                  \
        boost::log::core::get()->set_logging_enabled(false);                                                          \
        return 0;                                                                                                      \
    }                                                                                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return check(data, size); }
#endif
