#pragma once

// The SDK's file wrapper and its functions on raw handles. The wrapper's
// operations throw std::runtime_error "[<source>:<line>] <operation>: <system
// error>" when they fail; the raw-handle functions never throw and report
// through their results and open error codes.
//
// Paths keep the SDK's backslashes; they become "/" only at the system call.

#include "jovtext/JovString.h"

#include <cstdint>

namespace jov::fs {

// The system's file handle: a descriptor on Linux, a HANDLE on Windows.
using file_handle = std::intptr_t;
inline constexpr file_handle invalid_handle_value = -1;

// The Windows names of the handle and seek constants, where the system
// headers do not define them already.
#ifndef INVALID_HANDLE_VALUE
inline constexpr file_handle INVALID_HANDLE_VALUE = invalid_handle_value;
#endif
#ifndef FILE_BEGIN
inline constexpr int FILE_BEGIN = 0;
inline constexpr int FILE_CURRENT = 1;
inline constexpr int FILE_END = 2;
#endif

// Open error codes.
inline constexpr int openOk = 0;
inline constexpr int openFailed = -1;
inline constexpr int openSharingViolation = -2;
inline constexpr int openFileExists = -3;
inline constexpr int openFileNotFound = -4;
inline constexpr int openAccessDenied = -5;

class platform_file {
public:
    enum open_flags : std::uint32_t {
        openExisting = 0x1,
        createNew = 0x2,
        openAlways = 0x4,
        createAlways = 0x8,
        truncateExisting = 0x10,
        accessRead = 0x20,
        accessWrite = 0x40,
        denyRead = 0x100,
        denyWrite = 0x200,
        overlapped = 0x400,
        temporary = 0x800,
        hidden = 0x1000,
        deleteOnClose = 0x2000,
        writeAttributes = 0x4000,
        shareDelete = 0x8000,
        backupSemantics = 0x20000,
    };
    enum seek_method : int { seekBegin = 0, seekCurrent = 1, seekEnd = 2 };

    platform_file() = default;
    ~platform_file();
    platform_file(const platform_file&) = delete;
    platform_file& operator=(const platform_file&) = delete;

    void close();
    bool isOpen() const { return m_handle != invalid_handle_value; }
    file_handle handle() const { return m_handle; }

    bool openForRead(const jov_text::CJovStringW& path);
    // Creates or truncates the file.
    bool openForWrite(const jov_text::CJovStringW& path, int* error = nullptr);

    // 0 at the end of the file.
    std::uint32_t read(void* buffer, std::uint32_t count);
    std::uint64_t write(const void* data, std::uint32_t count);
    // The new position.
    std::int64_t seek(std::int64_t distance, int method);
    std::uint64_t getSize();

    static void deleteFile(const jov_text::CJovStringW& path);
    // A file name in the folder made of the prefix's first three characters,
    // the number in hexadecimal and ".TMP"; a unique number of 0 picks a
    // free one and creates the file.
    static void getTempFileName(const jov_text::CJovStringW& folder, const jov_text::CJovStringW& prefix,
                                unsigned unique, jov_text::CJovStringW& out);
    // The folder for temporary files, with a trailing separator.
    static void getTempPath(jov_text::CJovStringW& out);

    static file_handle openHandle(const jov_text::CJovStringW& path, std::uint32_t flags, bool* created = nullptr,
                                  int* error = nullptr);
    static bool closeHandle(file_handle handle);
    static bool flushHandle(file_handle handle);
    // Bytes written, or -1.
    static std::int64_t writeHandle(file_handle handle, const void* data, std::uint32_t count);

private:
    file_handle m_handle = invalid_handle_value;
};

} // namespace jov::fs
