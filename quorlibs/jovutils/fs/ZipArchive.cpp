#include "ZipArchive.h"

#include "native_path.h"
#include "zip_dos_time.h"
#include "zip_name_text.h"
#include "zip_platform.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using jov::zip::BlockSize;
using jov::zip::FilePtr;
using jov::zip::Utf8NameFlag;
constexpr uLong versionMadeBy = 2605; // NTFS host, zip format version 4.5

std::u16string entryName(const char16_t* name, bool flat)
{
    std::u16string result;
    if (!name)
        return result;
    const char16_t* start = name;
    while (*start == u'/' || *start == u'\\')
        ++start;
    for (const char16_t* c = start; *c; ++c)
        result += *c == u'\\' ? u'/' : *c;
    if (flat) {
        const std::size_t slash = result.rfind(u'/');
        if (slash != std::u16string::npos)
            result.erase(0, slash + 1);
    }
    return result;
}

// The encryption header needs the CRC of the whole file before it is written.
uLong crcOfFile(const char16_t* path)
{
    const std::string shownPath = ZipNameToUtf8(path);
    uLong crc = crc32(0L, Z_NULL, 0);
    FilePtr file(jov::fs::openNativeFile(path, "rb"));
    if (file) {
        std::vector<unsigned char> buffer(BlockSize);
        std::size_t read = 0;
        do {
            read = std::fread(buffer.data(), 1, buffer.size(), file.get());
            if (read < buffer.size() && !std::feof(file.get()))
                std::printf("error in reading %s\n", shownPath.c_str());
            if (read > 0)
                crc = crc32(crc, buffer.data(), uInt(read));
        } while (read > 0);
    }
    std::printf("file %s crc %lx\n", shownPath.c_str(), crc);
    return crc;
}

} // namespace

CZipArchive::~CZipArchive()
{
    Close();
}

bool CZipArchive::Open(const char16_t* path, int mode)
{
    if (m_handle)
        Close();
    ClearError();
    m_archivePath = path ? std::u16string(path) : std::u16string();
    m_handle = OpenZipForWriting(path ? path : u"", mode == 2 ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
    if (!m_handle) {
        SetError("error opening archive", -1);
        return false;
    }
    return true;
}

bool CZipArchive::OpenNewFile(const char* name)
{
    const int result = zipOpenNewFileInZip4_64(m_handle, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                               Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr,
                                               0, versionMadeBy, Utf8NameFlag, 0);
    if (result != ZIP_OK) {
        SetError("error in opening new file in archive.", result);
        return false;
    }
    return true;
}

bool CZipArchive::WriteInFile(const void* data, std::uint32_t size)
{
    const int result = zipWriteInFileInZip(m_handle, data, size);
    if (result != ZIP_OK) {
        SetError("error in writing to file in archive.", result);
        return false;
    }
    return true;
}

bool CZipArchive::WriteUtf8Bom()
{
    static const unsigned char bom[] = {0xEF, 0xBB, 0xBF};
    return WriteInFile(bom, sizeof bom);
}

bool CZipArchive::AddFile(const char16_t* sourcePath, const char16_t* nameInArchive, int level,
                          const char* password, bool flat)
{
    ClearError();
    zip_fileinfo info{};
    std::uint32_t dosTime = 0;
    if (GetFileDosTime(sourcePath, dosTime))
        info.dosDate = dosTime;

    if (password && !ZipLibraryEncrypts()) {
        // Better no entry than an encrypted one that no reader can open.
        SetError("error in opening file inside archive.", ZIP_PARAMERROR);
        return false;
    }
    const uLong crc = password ? crcOfFile(sourcePath) : 0;
    const std::string name = ZipNameToUtf8(entryName(nameInArchive, flat).c_str());
    int result = zipOpenNewFileInZip4_64(m_handle, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         level != 0 ? Z_DEFLATED : 0, level, 0, -MAX_WBITS, 8,
                                         Z_DEFAULT_STRATEGY, password, crc, versionMadeBy, 0, 0);
    if (result != ZIP_OK) {
        SetError("error in opening file inside archive.", result);
        return false;
    }

    FilePtr source(jov::fs::openNativeFile(sourcePath, "rb"));
    if (!source) {
        SetError("error in opening source file for reading.", errno);
        return false;
    }
    std::vector<unsigned char> buffer(BlockSize);
    bool copied = true;
    for (;;) {
        const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), source.get());
        if (read < buffer.size() && !std::feof(source.get())) {
            SetError("error in reading source file.", -1);
            copied = false;
            break;
        }
        if (read == 0)
            break;
        result = zipWriteInFileInZip(m_handle, buffer.data(), unsigned(read));
        if (result < 0) {
            SetError("error in writing file in the archive", result);
            copied = false;
            break;
        }
    }
    source.reset();
    if (!copied)
        return false;

    result = zipCloseFileInZip(m_handle);
    if (result != ZIP_OK) {
        SetError("error in closing file in the archive", result);
        return false;
    }
    return true;
}

bool CZipArchive::Close()
{
    ClearError();
    if (!m_handle)
        return true;
    const int result = zipClose(m_handle, nullptr);
    m_handle = nullptr;
    if (result != ZIP_OK) {
        SetError("error in closing archive.", result);
        return false;
    }
    return true;
}
