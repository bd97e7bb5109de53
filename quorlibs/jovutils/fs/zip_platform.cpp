#include "zip_platform.h"

#include "native_path.h"
#include "utf_lenient.h"

#include <boost/filesystem/operations.hpp>

#include <zlib.h>

#include <algorithm>

#ifdef _WIN32
#include <iowin32.h>
#include <windows.h>

zipFile OpenZipForWriting(const char16_t* path, int appendMode)
{
    zlib_filefunc64_def functions;
    fill_win32_filefunc64W(&functions);
    return zipOpen2_64(jov::fs::toNativePath(path).c_str(), appendMode, nullptr, &functions);
}

unzFile OpenZipForReading(const char16_t* path)
{
    zlib_filefunc64_def functions;
    fill_win32_filefunc64W(&functions);
    return unzOpen2_64(jov::fs::toNativePath(path).c_str(), &functions);
}

std::u16string SystemCodePageToUtf16(const std::string& bytes)
{
    if (bytes.empty())
        return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string text(std::size_t(length > 0 ? length : 0), u'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()),
                            reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
}

#else

zipFile OpenZipForWriting(const char16_t* path, int appendMode)
{
    return zipOpen64(jov::fs::toNativePath(path).c_str(), appendMode);
}

unzFile OpenZipForReading(const char16_t* path)
{
    return unzOpen64(jov::fs::toNativePath(path).c_str());
}

// The system code page is UTF-8 here.
std::u16string SystemCodePageToUtf16(const std::string& bytes)
{
    return jov::fs::utf8ToUtf16Lenient(bytes.data(), bytes.size());
}

#endif

bool ZipLibraryEncrypts()
{
    static const bool encrypts = [] {
        boost::system::error_code error;
        const boost::filesystem::path probe =
            boost::filesystem::temp_directory_path(error) / boost::filesystem::unique_path("jov-zip-probe-%%%%%%%%.zip");
        if (error)
            return false;
        const std::u16string path = jov::fs::fromNativePath(probe);
        // A round trip through the library: it must write the entry encrypted
        // and read it back with the password to the same bytes.
        const char data[] = "probe data";
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data), sizeof data);
        bool written = false;
        if (zipFile zip = OpenZipForWriting(path.c_str(), APPEND_STATUS_CREATE)) {
            written = zipOpenNewFileInZip4_64(zip, "probe", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                              Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, "probe",
                                              crc, 0, 0, 0) == ZIP_OK &&
                      zipWriteInFileInZip(zip, data, sizeof data) == ZIP_OK && zipCloseFileInZip(zip) == ZIP_OK;
            written = zipClose(zip, nullptr) == ZIP_OK && written;
        }
        bool encrypted = false;
        if (unzFile reader = written ? OpenZipForReading(path.c_str()) : nullptr) {
            unz_file_info info{};
            char back[sizeof data] = {};
            encrypted = unzGetCurrentFileInfo(reader, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
                        (info.flag & 1) && info.compressed_size > 12 &&
                        unzOpenCurrentFilePassword(reader, "probe") == UNZ_OK &&
                        unzReadCurrentFile(reader, back, sizeof back) == int(sizeof back) &&
                        std::equal(back, back + sizeof back, data) && unzCloseCurrentFile(reader) == UNZ_OK;
            unzClose(reader);
        }
        boost::filesystem::remove(probe, error);
        return encrypted;
    }();
    return encrypts;
}
