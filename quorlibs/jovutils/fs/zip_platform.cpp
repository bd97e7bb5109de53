#include "zip_platform.h"

#include "native_path.h"
#include "utf_lenient.h"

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
