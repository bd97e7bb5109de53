#pragma once

// The failure convention and the log functions of the SDK. Every SDK
// component reports failed checks through DbgChk and goes on; ThrowError is
// for failures after which the caller cannot go on. All of them write to the
// SDK's own log file (see jov_logger.h) and may be called from any thread.

#include <cstddef>

namespace jov_logging {

// Writes "DBGCHK <text> <file>:<line>" into the log's buffer.
void DbgChk(const char* file, int line, const char* text);
void DbgChk(const char* file, int line);

// DbgChk, commits the log file to disk, then throws std::runtime_error "Error <text>\n<file>\n@<line>".
[[noreturn]] void ThrowError(const char* file, int line, const char* text);

// printf-style messages in the SDK's format language (jovtext/jov_format.h).
// Narrow formats are in the system code page.
void LogMessage(const char* format, ...);
void LogMessageW(const char16_t* format, ...);
// Detail messages; the logger's mask lets none of them through.
void LogDetail(const char* format, ...);
void LogDetailW(const char16_t* format, ...);
// The prefix followed by the bytes, each as one character; a zero byte is
// written as \0 and a backslash doubled.
void LogBytes(const char* prefix, const void* bytes, std::size_t count);
// Writes what the logger has collected and commits the file to disk.
void Flush();

} // namespace jov_logging

// The check at the call site.
#define JOV_DBGCHK(text) ::jov_logging::DbgChk(__FILE__, __LINE__, text)
#define JOV_THROW_ERROR(text) ::jov_logging::ThrowError(__FILE__, __LINE__, text)
