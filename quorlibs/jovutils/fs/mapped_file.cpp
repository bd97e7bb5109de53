#include "fs/mapped_file.h"

#include "fs/os_path.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jov::fs {

mapped_file::~mapped_file()
{
    close();
}

bool mapped_file::open(const jov_text::CJovStringW& path)
{
    close();
    const int fd = ::open(OsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status;
    // Refuse what cannot be mapped whole: folders, empty files, and files
    // whose size does not fit the 32-bit size (their view would be cut).
    const bool mappable = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
                          std::uint64_t(status.st_size) <= 0xFFFFFFFFull &&
                          ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    if (!mappable) {
        ::close(fd);
        return false;
    }
    void* view = ::mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    m_file = fd;
    m_view = view;
    m_size = std::uint32_t(status.st_size);
    m_open = true;
    return true;
}

void mapped_file::close()
{
    if (m_open) {
        if (m_view != nullptr) {
            ::munmap(const_cast<void*>(m_view), m_size);
        }
        if (m_file != invalid_handle_value) {
            ::close(int(m_file));
        }
    }
    m_file = invalid_handle_value;
    m_view = nullptr;
    m_size = 0;
    m_open = false;
}

} // namespace jov::fs
