#pragma once

// A uniquely named folder under the system's folder for temporary files that
// exists exactly as long as the object.

#include <filesystem>

namespace hl::utils {

class TemporaryDirectory {
public:
    // Raises the entropy error when no random name can be drawn and a
    // file-system error when the folder cannot be made.
    TemporaryDirectory();
    // Removes the folder with everything in it; errors are ignored.
    ~TemporaryDirectory();

    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& GetPath() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace hl::utils
