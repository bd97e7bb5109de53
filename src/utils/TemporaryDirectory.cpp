#include "utils/TemporaryDirectory.h"

#include "utils/Exception.h"

#include <boost/uuid/entropy_error.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <system_error>

namespace hl::utils {

TemporaryDirectory::TemporaryDirectory()
{
    // Rethrown so that the failure is logged with this site like any other.
    try {
        // A random version-4 uuid from the system's cryptographic source.
        const auto name = boost::uuids::to_string(boost::uuids::random_generator()());
        m_path = std::filesystem::temp_directory_path() / name;
    } catch (const boost::uuids::entropy_error& e) {
        HL_THROW(e);
    } catch (const std::filesystem::filesystem_error& e) {
        HL_THROW(e);
    }
    // The standard library's own message does not name the operation on
    // every platform; the log and the user should see which step failed.
    std::error_code error;
    std::filesystem::create_directories(m_path, error);
    if (error) {
        HL_THROW(std::filesystem::filesystem_error("create_directories", m_path, error));
    }
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace hl::utils
