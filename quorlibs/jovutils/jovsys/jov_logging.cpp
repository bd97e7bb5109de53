/*
 * Turns the SDK's free log functions into calls on the process-wide CJovLogger. They reach it
 * through TryInstance, whose shared pointer keeps the logger alive for the length of the call and
 * is null late in process exit, when the call writes nothing. Failed checks go through LogMessage
 * as ordinary buffered lines, and ThrowError adds a flush before it throws.
 */
#include "jovsys/jov_logging.h"

#include "jovsys/jov_logger.h"
#include "jovtext/JovString.h"

#include <cstdarg>
#include <cstdint>
#include <stdexcept>

namespace jov_logging {

void DbgChk(const char* file, int line, const char* text)
{
    // Buffered like any line: a flood of failed checks (one per element of a
    // hostile document) must not cost a disk commit each. The line reaches
    // the disk with the next flush: the end of a parse, a fatal error, a
    // thrown error or the end of the program.
    LogMessage("DBGCHK %s %s:%d", text, file, line);
}

void DbgChk(const char* file, int line)
{
    DbgChk(file, line, "");
}

void ThrowError(const char* file, int line, const char* text)
{
    DbgChk(file, line, text);
    // The exception may end the process, so the check's line is committed before control leaves.
    Flush();
    throw std::runtime_error(jov_text::Format("Error %s\n%s\n@%d", text, file, line).GetString());
}

namespace {

void WriteAt(std::uint32_t level, const char* format, va_list args)
{
    if (auto logger = CJovLogger::TryInstance()) {
        logger->WriteFormat(level, format, args);
    }
}

void WriteAt(std::uint32_t level, const char16_t* format, va_list args)
{
    if (auto logger = CJovLogger::TryInstance()) {
        logger->WriteFormatW(level, format, args);
    }
}

} // namespace

// Expands inside the variadic function itself because va_start works only there, and needs that
// function's last named parameter to be called format. The type of format picks the narrow or the
// wide WriteAt.
#define JOV_LOG_AT(level)                                                                                             \
    va_list args;                                                                                                      \
    va_start(args, format);                                                                                            \
    WriteAt(level, format, args);                                                                                      \
    va_end(args)

void LogMessage(const char* format, ...)
{
    JOV_LOG_AT(CJovLogger::levelMessage);
}

void LogMessageW(const char16_t* format, ...)
{
    JOV_LOG_AT(CJovLogger::levelMessage);
}

void LogDetail(const char* format, ...)
{
    // Level 6 shares no bit with the logger's initial mask of 1, while levelMessage, 7, does.
    JOV_LOG_AT(CJovLogger::levelDetail);
}

void LogDetailW(const char16_t* format, ...)
{
    JOV_LOG_AT(CJovLogger::levelDetail);
}

#undef JOV_LOG_AT

void LogBytes(const char* prefix, const void* bytes, std::size_t count)
{
    auto logger = CJovLogger::TryInstance();
    // Tested before the text is built, so a refused dump costs no conversion.
    if (!logger || !logger->Accepts(CJovLogger::levelMessage)) {
        return;
    }
    jov_text::CJovStringW text;
    for (const char* p = prefix; p != nullptr && *p != 0; ++p) {
        text.AppendChar(char16_t(static_cast<unsigned char>(*p)));
    }
    const auto* data = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        // The bytes 41 00 5C come out as A\0\\, so an escaped zero cannot be confused with a
        // backslash and a digit in the data.
        if (data[i] == 0) {
            text += u"\\0";
        } else if (data[i] == '\\') {
            text += u"\\\\";
        } else {
            text.AppendChar(char16_t(data[i]));
        }
    }
    logger->Write(CJovLogger::levelMessage, text.GetLength(), text.GetString());
}

void Flush()
{
    if (auto logger = CJovLogger::TryInstance()) {
        logger->Flush();
    }
}

} // namespace jov_logging
