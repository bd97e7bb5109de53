#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace jov::zip {

// Files are copied into and out of archives in blocks of this size.
constexpr std::size_t BlockSize = 16384;
// General purpose flag bit 11: the entry's name is UTF-8.
constexpr unsigned long Utf8NameFlag = 0x800;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace jov::zip

// What the zip writer and reader share: the library handle, the archive path
// and the last error. Zip operations never throw; a failed one returns false
// and leaves "<archive path> archive error: <message>" and a code here.
class CZipBase
{
public:
    CZipBase() = default;
    CZipBase(const CZipBase&) = delete;
    CZipBase& operator=(const CZipBase&) = delete;
    virtual ~CZipBase() = default;

    // Each kind of archive closes its own kind of handle.
    virtual bool Close() = 0;

    bool IsOpen() const { return m_handle != nullptr; }
    const std::u16string& GetArchivePath() const { return m_archivePath; }
    const std::u16string& GetErrorText() const { return m_errorText; }
    std::int32_t GetErrorCode() const { return m_errorCode; }

protected:
    void SetError(const char* message, std::int32_t code);
    void ClearError();

    void* m_handle = nullptr;
    std::u16string m_archivePath;
    std::u16string m_errorText;
    std::int32_t m_errorCode = 0;
};
