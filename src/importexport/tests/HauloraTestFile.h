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
inline std::string HauloraErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no exception";
}

} // namespace hl::importexport::test
