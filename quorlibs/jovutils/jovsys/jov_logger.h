#pragma once

// The SDK's process-wide logger. It owns one UTF-8 log file in the program's
// per-user folder whose name rotates over ten numbers from one program start
// to the next, and collects lines in a small buffer that reaches the disk
// when it is full, when a line follows a pause of more than five seconds, on
// a flush and at the end of the process.

#include "fs/platform_file.h"
#include "jovtext/JovString.h"

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace jov_logging {

class ICallbackSink;

class ICallbackEnabledLogger {
public:
    virtual void DetachCallback(ICallbackSink* sink) = 0;
    virtual ~ICallbackEnabledLogger() = default;
};

class CJovLogger : public ICallbackEnabledLogger {
public:
    // Levels are bit sets; a message is handled when it shares a bit with
    // the mask. Bit 4 also sends the line to the debugger output.
    static constexpr std::uint32_t levelMessage = 7;
    static constexpr std::uint32_t levelDetail = 6;
    static constexpr std::size_t bufferSize = 4096;

    // A logger without a file; OpenDefault or Open gives it one.
    CJovLogger();
    ~CJovLogger() override;
    CJovLogger(const CJovLogger&) = delete;
    CJovLogger& operator=(const CJovLogger&) = delete;

    // The process-wide logger, created with its log file on first use.
    static CJovLogger& Instance();
    static std::shared_ptr<CJovLogger> InstanceShared();
    // The process-wide logger, or null once the process has released it at
    // exit (log calls made then are dropped).
    static std::shared_ptr<CJovLogger> TryInstance();

    void Write(std::uint32_t level, int count, const char16_t* text);
    void WriteFormat(std::uint32_t level, const char* format, va_list args);
    void WriteFormatW(std::uint32_t level, const char16_t* format, va_list args);

    bool Open(const jov_text::CJovStringW& path);
    // Chooses the next numbered file for the title (the program's name when
    // null or empty) in the program's per-user folder, and opens it.
    bool OpenDefault(const char16_t* title);

    void DetachCallback(ICallbackSink* sink) override;

    // Writes the collected bytes and commits the file to disk.
    void Flush();

    bool IsOpen() const { return m_fileOpen; }
    bool Accepts(std::uint32_t level) const { return (level & m_mask) != 0; }
    const jov_text::CJovStringW& GetPath() const { return m_path; }

private:
    void AppendBytes(const char* bytes, std::size_t count);
    void WriteBuffered();
    void CloseFile();

    jov::fs::file_handle m_file = jov::fs::invalid_handle_value;
    jov_text::CJovStringW m_path;
    std::recursive_mutex m_lock;
    jov_text::CJovStringW m_line;
    std::uint32_t m_previousTick = 0;
    std::uint32_t m_lastTick = 0;
    bool m_fileOpen = false;
    std::uint32_t m_mask = 1;
    std::vector<char> m_buffer;
    std::vector<char> m_utf8; // the line in UTF-8, reused
    ICallbackSink* m_sink = nullptr;
};

} // namespace jov_logging
