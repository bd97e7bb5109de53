#pragma once

// Haulora files written into a folder of their own for one test, and the
// message of what a call throws.

#include "HauloraArchiveWriter.h"

#include "utils/TemporaryDirectory.h"

#include <exception>
#include <functional>
#include <string>

namespace hl::importexport::test {

class HauloraTestFile {
public:
    explicit HauloraTestFile(const std::string& bytes)
        : m_path((m_folder.GetPath() / "project.hl5").string())
    {
        HauloraArchiveWriter::WriteBytes(m_path, bytes);
    }
    explicit HauloraTestFile(const HauloraArchiveWriter& writer)
        : HauloraTestFile(writer.File())
    {
    }
    const std::string& Path() const { return m_path; }

private:
    utils::TemporaryDirectory m_folder;
    std::string m_path;
};

// The message of any exception the call throws, or "no exception".
inline std::string HauloraFullErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no exception";
}

// The same without what a conversion's failure says first (the archive's
// name and the record being converted): what is wrong.
inline std::string HauloraErrorOf(const std::function<void()>& call)
{
    std::string error = HauloraFullErrorOf(call);
    const std::string converting = "cannot be converted: ";
    if (const std::size_t at = error.find(converting); error.starts_with("The archive \"") && at != std::string::npos) {
        error.erase(0, at + converting.size());
        if (error.starts_with("record ") && error.find(": ") != std::string::npos
            && error.find(" refers to object ") == std::string::npos) {
            error.erase(0, error.find(": ") + 2);
        }
    }
    return error;
}

} // namespace hl::importexport::test
