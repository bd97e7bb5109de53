// The POSIX form of the SDK's file layer. Windows' share modes have no
// counterpart here; the deny flags are kept among the SDK's own opens with
// advisory locks: an open that denies sharing holds an exclusive lock, every
// other open a shared one, and a conflict is a sharing violation.

#include "fs/platform_file.h"

#include "fs/os_path.h"
#include "jovsys/jov_logging.h"
#include "jovsys/jov_platform.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jov::fs {
namespace {

[[noreturn]] void ThrowFileError(const char* file, int line, const char* operation)
{
    const unsigned error = jov::sys::getLastError();
    throw std::runtime_error(jov_text::Format("[%s:%d] %s: %d", file, line, operation, int(error)).GetString());
}
#define JOV_THROW_FILE_ERROR(operation) ThrowFileError(__FILE__, __LINE__, operation)

int OpenErrorCode(int error, const std::string& path)
{
    switch (error) {
    case 0: return openOk;
    case EEXIST: return openFileExists;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return openAccessDenied;
    case EWOULDBLOCK: return openSharingViolation;
    case ENOENT: return ParentFolderExists(path) ? openFileNotFound : openFailed;
    default: return openFailed;
    }
}

// Files opened with deleteOnClose, removed when their handle is closed.
struct DeleteOnCloseRegistry {
    std::mutex lock;
    std::map<file_handle, std::string> paths;
};
DeleteOnCloseRegistry& DeleteOnClose()
{
    static DeleteOnCloseRegistry registry;
    return registry;
}

std::uint32_t Disposition(std::uint32_t flags)
{
    std::uint32_t disposition = 0;
    if (flags & platform_file::openExisting) {
        disposition = platform_file::openExisting;
    }
    if (flags & platform_file::createNew) {
        if (flags & platform_file::openExisting) {
            JOV_DBGCHK("");
        }
        disposition = platform_file::createNew;
    }
    for (std::uint32_t bit : {std::uint32_t(platform_file::openAlways), std::uint32_t(platform_file::createAlways),
                              std::uint32_t(platform_file::truncateExisting)}) {
        if (flags & bit) {
            if (disposition != 0) {
                JOV_DBGCHK("");
            }
            if (bit == platform_file::truncateExisting && !(flags & platform_file::accessWrite)) {
                JOV_DBGCHK("");
            }
            disposition = bit;
        }
    }
    return disposition;
}

} // namespace

platform_file::~platform_file()
{
    close();
}

void platform_file::close()
{
    if (isOpen()) {
        closeHandle(m_handle);
        m_handle = invalid_handle_value;
    }
}

// Opening again closes the handle held so far rather than losing it.
bool platform_file::openForRead(const jov_text::CJovStringW& path)
{
    close();
    m_handle = openHandle(path, openExisting | accessRead);
    return isOpen();
}

bool platform_file::openForWrite(const jov_text::CJovStringW& path, int* error)
{
    close();
    m_handle = openHandle(path, createAlways | accessWrite, nullptr, error);
    return isOpen();
}

std::uint32_t platform_file::read(void* buffer, std::uint32_t count)
{
    if (!isOpen()) {
        JOV_DBGCHK("");
        errno = EBADF;
        JOV_THROW_FILE_ERROR("Read");
    }
    ssize_t result;
    do {
        result = ::read(int(m_handle), buffer, count);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        JOV_THROW_FILE_ERROR("Read");
    }
    return std::uint32_t(result);
}

std::uint64_t platform_file::write(const void* data, std::uint32_t count)
{
    if (!isOpen()) {
        JOV_DBGCHK("");
        errno = EBADF;
        JOV_THROW_FILE_ERROR("Write");
    }
    if (writeHandle(m_handle, data, count) != std::int64_t(count)) {
        JOV_THROW_FILE_ERROR("Write");
    }
    return count;
}

std::int64_t platform_file::seek(std::int64_t distance, int method)
{
    const int whence = method == seekCurrent ? SEEK_CUR : method == seekEnd ? SEEK_END : SEEK_SET;
    const off_t position = ::lseek(int(m_handle), off_t(distance), whence);
    if (position < 0) {
        JOV_THROW_FILE_ERROR("SetFilePointer");
    }
    return position;
}

std::uint64_t platform_file::getSize()
{
    struct stat status;
    if (::fstat(int(m_handle), &status) != 0) {
        JOV_THROW_FILE_ERROR("GetFileSize");
    }
    return std::uint64_t(status.st_size);
}

void platform_file::deleteFile(const jov_text::CJovStringW& path)
{
    if (::unlink(OsPath(path).c_str()) != 0) {
        JOV_THROW_FILE_ERROR("DeleteFile");
    }
}

void platform_file::getTempFileName(const jov_text::CJovStringW& folder, const jov_text::CJovStringW& prefix,
                                    unsigned unique, jov_text::CJovStringW& out)
{
    jov_text::CJovStringW base = folder;
    if (!base.IsEmpty() && base[base.GetLength() - 1] != u'\\' && base[base.GetLength() - 1] != u'/') {
        base += u'\\';
    }
    base += prefix.Left(3);
    unique &= 0xFFFF;
    if (unique != 0) {
        out = base + jov_text::Format(u"%X.TMP", unique);
        return;
    }
    // Like the system call: try numbers from a changing start until a new
    // file can be created.
    unsigned number = (jov::sys::getTickCount() ^ unsigned(::getpid())) & 0xFFFF;
    for (int attempt = 0; attempt < 0x10000; ++attempt, number = (number + 1) & 0xFFFF) {
        if (number == 0) {
            continue;
        }
        jov_text::CJovStringW name = base + jov_text::Format(u"%X.TMP", number);
        const int fd = ::open(OsPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            out = name;
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    out.Empty();
    JOV_THROW_FILE_ERROR("GetTempFileName");
}

void platform_file::getTempPath(jov_text::CJovStringW& out)
{
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == 0) {
        folder = "/tmp";
    }
    out = jov_text::CJovStringW(folder, jov::text_traits::cpUtf8);
    if (out.IsEmpty()) {
        errno = EINVAL;
        JOV_THROW_FILE_ERROR("GetTempPath");
    }
    if (out[out.GetLength() - 1] != u'/') {
        out += u'/';
    }
}

file_handle platform_file::openHandle(const jov_text::CJovStringW& path, std::uint32_t flags, bool* created,
                                      int* error)
{
    if (created != nullptr) {
        *created = false;
    }
    const std::uint32_t disposition = Disposition(flags);
    if (disposition == 0) {
        return invalid_handle_value;
    }
    const bool read = flags & accessRead;
    const bool write = flags & accessWrite;
    const int access = (read && write) ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    const int base = access | O_CLOEXEC;
    const std::string osPath = OsPath(path);

    int fd = -1;
    bool isNew = false;
    switch (disposition) {
    case createNew:
        fd = ::open(osPath.c_str(), base | O_CREAT | O_EXCL, 0666);
        isNew = fd >= 0;
        break;
    case openAlways:
        // Tell a new file from an existing one, also when another process
        // creates or removes it in between.
        for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
            fd = ::open(osPath.c_str(), base | O_CREAT | O_EXCL, 0666);
            isNew = fd >= 0;
            if (fd < 0 && errno == EEXIST) {
                fd = ::open(osPath.c_str(), base);
            }
            if (fd >= 0 || errno != ENOENT) {
                break;
            }
        }
        break;
    case createAlways:
        fd = ::open(osPath.c_str(), base | O_CREAT, 0666);
        isNew = true;
        break;
    default: // openExisting, truncateExisting
        fd = ::open(osPath.c_str(), base);
        break;
    }

    int failure = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat status;
        if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && !(flags & backupSemantics)) {
            failure = EISDIR;
        } else if (::flock(fd, ((flags & (denyRead | denyWrite)) ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            failure = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
        } else if ((disposition == createAlways || disposition == truncateExisting) && write &&
                   ::ftruncate(fd, 0) != 0) {
            failure = errno;
        }
        if (failure != 0) {
            ::close(fd);
            fd = -1;
            errno = failure;
        }
    }
    if (fd >= 0 && (flags & deleteOnClose)) {
        auto& registry = DeleteOnClose();
        std::lock_guard guard(registry.lock);
        registry.paths[fd] = osPath;
    }
    if (fd >= 0 && created != nullptr) {
        *created = isNew;
    }
    if (error != nullptr) {
        *error = OpenErrorCode(failure, osPath);
    }
    errno = failure;
    return fd >= 0 ? file_handle(fd) : invalid_handle_value;
}

bool platform_file::closeHandle(file_handle handle)
{
    if (handle == invalid_handle_value) {
        return false;
    }
    {
        auto& registry = DeleteOnClose();
        std::lock_guard guard(registry.lock);
        if (auto it = registry.paths.find(handle); it != registry.paths.end()) {
            ::unlink(it->second.c_str());
            registry.paths.erase(it);
        }
    }
    return ::close(int(handle)) == 0;
}

bool platform_file::flushHandle(file_handle handle)
{
    if (handle == invalid_handle_value) {
        return false;
    }
    return ::fsync(int(handle)) == 0;
}

std::int64_t platform_file::writeHandle(file_handle handle, const void* data, std::uint32_t count)
{
    if (handle == invalid_handle_value) {
        return -1;
    }
    const auto* bytes = static_cast<const char*>(data);
    std::uint32_t written = 0;
    while (written < count) {
        const ssize_t result = ::write(int(handle), bytes + written, count - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        written += std::uint32_t(result);
    }
    return written;
}

} // namespace jov::fs
