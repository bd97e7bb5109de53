#include "jovsys/jov_logger.h"

#include "fs/jov_file_system.h"
#include "fs/jov_folders.h"
#include "fs/jov_path.h"
#include "jovsys/jov_logging.h"
#include "jovsys/jov_platform.h"
#include "jovsys/utc_clock.h"
#include "jovtext/text_traits.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <new>

namespace jov_logging {
namespace {

using jov_text::CJovStringW;

// The first decimal integer of the sequence file; 0 when there is none.
int ReadSequenceNumber(const CJovStringW& path)
{
    jov::fs::platform_file file;
    if (!file.openForRead(path)) {
        return 0;
    }
    char text[32] = {};
    try {
        file.read(text, sizeof text - 1);
    } catch (const std::exception&) {
        return 0;
    }
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    long long value = 0;
    while (*p >= '0' && *p <= '9' && value < 1000000000) {
        value = value * 10 + (*p++ - '0');
    }
    // A negative number is no sensible sequence: start again.
    return negative ? 0 : int(value);
}

void WriteSequenceNumber(const CJovStringW& path, unsigned number)
{
    jov::fs::platform_file file;
    if (!file.openForWrite(path)) {
        return;
    }
    const jov_text::CJovStringA digits = jov_text::Format("%u", number);
    try {
        file.write(digits.GetString(), std::uint32_t(digits.GetLength()));
    } catch (const std::exception&) {
        // The log works without its sequence file.
    }
}

void WriteFormattedW(CJovLogger& logger, std::uint32_t level, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    logger.WriteFormatW(level, format, args);
    va_end(args);
}

// ---- the process-wide instance ----

// Set when static destruction released the instance; log calls are dropped
// from then on. A plain atomic flag outlives every static object.
constinit std::atomic<bool> g_released{false};
// Set on the thread that builds the instance, so that a check failing while
// the log file is chosen does not re-enter the construction.
constinit thread_local bool t_creating = false;

struct InstanceHolder {
    std::shared_ptr<CJovLogger> logger;

    InstanceHolder()
    {
        t_creating = true;
        logger = std::make_shared<CJovLogger>();
        if (logger->OpenDefault(nullptr)) {
            const jov::sys::UtcTime now = jov::sys::utcNow();
            const CJovStringW program = jov::sys::getProgramPath();
            WriteFormattedW(*logger, CJovLogger::levelMessage,
                            u"Program %ls started on %d/%02d/%02d %02d:%02d:%02d.%03d UTC", program.GetString(),
                            now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond);
        }
        t_creating = false;
    }
    ~InstanceHolder()
    {
        g_released.store(true);
        logger.reset();
    }
};

InstanceHolder& Holder()
{
    static InstanceHolder holder;
    return holder;
}

// What Instance hands out after the process released the real logger: a
// logger without a file, deliberately never destroyed.
CJovLogger& IdleLogger()
{
    alignas(CJovLogger) static unsigned char storage[sizeof(CJovLogger)];
    static CJovLogger* idle = ::new (storage) CJovLogger();
    return *idle;
}

constexpr char16_t hexDigits[] = u"0123456789abcdef";

void PutTwo(char16_t* out, int value)
{
    out[0] = char16_t(u'0' + value / 10);
    out[1] = char16_t(u'0' + value % 10);
}

} // namespace

CJovLogger::CJovLogger()
{
    m_buffer.reserve(bufferSize);
}

CJovLogger::~CJovLogger()
{
    if (Accepts(levelMessage)) {
        const char16_t finished[] = u"Logging finished";
        Write(levelMessage, int(std::size(finished) - 1), finished);
    }
    std::lock_guard guard(m_lock);
    CloseFile();
}

std::shared_ptr<CJovLogger> CJovLogger::TryInstance()
{
    if (g_released.load(std::memory_order_acquire) || t_creating) {
        return nullptr;
    }
    return Holder().logger;
}

std::shared_ptr<CJovLogger> CJovLogger::InstanceShared()
{
    return TryInstance();
}

CJovLogger& CJovLogger::Instance()
{
    if (g_released.load(std::memory_order_acquire) || t_creating) {
        return IdleLogger();
    }
    return *Holder().logger;
}

void CJovLogger::Write(std::uint32_t level, int count, const char16_t* text)
{
    if (!Accepts(level) || count == 0 || text == nullptr || text[0] == 0) {
        return;
    }
    if (count < 0) {
        count = int(std::char_traits<char16_t>::length(text));
    }
    std::lock_guard guard(m_lock);

    // "Thh:mm:ss.mmmZ ; tttttttt ; " then the text and CR LF.
    constexpr int prefixLength = 28;
    const int lineLength = prefixLength + count + 2;
    char16_t* line = m_line.GetBuffer(lineLength);
    const jov::sys::UtcTime now = jov::sys::utcNow();
    line[0] = u'T';
    PutTwo(line + 1, now.hour);
    line[3] = u':';
    PutTwo(line + 4, now.minute);
    line[6] = u':';
    PutTwo(line + 7, now.second);
    line[9] = u'.';
    line[10] = char16_t(u'0' + now.millisecond / 100);
    PutTwo(line + 11, now.millisecond % 100);
    std::copy_n(u"Z ; ", 4, line + 13);
    const std::uint32_t thread = jov::sys::getCurrentThreadId();
    for (int i = 0; i < 8; ++i) {
        line[17 + i] = hexDigits[(thread >> (28 - 4 * i)) & 0xF];
    }
    std::copy_n(u" ; ", 3, line + 25);
    std::copy_n(text, count, line + prefixLength);
    line[prefixLength + count] = u'\r';
    line[prefixLength + count + 1] = u'\n';

    m_previousTick = m_lastTick;
    m_lastTick = jov::sys::getTickCount();
    int size = jov::text_traits::encodeUtf8(nullptr, 0, line, lineLength);
    if (size < 0) {
        // A broken surrogate must not cost the whole line.
        for (int i = 0; i < lineLength; ++i) {
            if (line[i] >= 0xD800 && line[i] <= 0xDFFF) {
                const bool pair = line[i] <= 0xDBFF && i + 1 < lineLength && line[i + 1] >= 0xDC00 &&
                                  line[i + 1] <= 0xDFFF;
                if (pair) {
                    ++i;
                } else {
                    line[i] = 0xFFFD;
                }
            }
        }
        size = jov::text_traits::encodeUtf8(nullptr, 0, line, lineLength);
    }
    if (size > 0) {
        m_utf8.resize(std::size_t(size) + 1);
        size = jov::text_traits::encodeUtf8(m_utf8.data(), size + 1, line, lineLength);
        AppendBytes(m_utf8.data(), std::size_t(size));
    }

    if ((level & 4) != 0 && jov::sys::hasDebuggerOutput()) {
        constexpr int pieceLength = 250;
        char16_t piece[pieceLength + 1];
        for (int start = 0; start < lineLength; start += pieceLength) {
            const int n = std::min(pieceLength, lineLength - start);
            std::replace_copy(line + start, line + start + n, piece, u'\0', u'.');
            piece[n] = 0;
            jov::sys::outputDebugText(piece);
        }
    }
}

void CJovLogger::WriteFormat(std::uint32_t level, const char* format, va_list args)
{
    if (!Accepts(level)) {
        return;
    }
    jov_text::CJovStringA text;
    text.FormatV(format, args);
    const CJovStringW wide(text.GetString(), text.GetLength(), jov::text_traits::cpSystem);
    Write(level, wide.GetLength(), wide.GetString());
}

void CJovLogger::WriteFormatW(std::uint32_t level, const char16_t* format, va_list args)
{
    if (!Accepts(level)) {
        return;
    }
    CJovStringW text;
    text.FormatV(format, args);
    Write(level, text.GetLength(), text.GetString());
}

bool CJovLogger::Open(const CJovStringW& path)
{
    std::lock_guard guard(m_lock);
    CloseFile();
    bool created = false;
    m_file = jov::fs::platform_file::openHandle(path, jov::fs::platform_file::createAlways |
                                                          jov::fs::platform_file::accessWrite,
                                                &created, nullptr);
    m_fileOpen = m_file != jov::fs::invalid_handle_value && created;
    if (m_fileOpen) {
        m_previousTick = m_lastTick = jov::sys::getTickCount();
        m_path = path;
        m_buffer.clear();
        for (char byte : {'\xEF', '\xBB', '\xBF'}) { // the UTF-8 byte-order mark
            m_buffer.push_back(byte);
        }
    }
    return m_fileOpen;
}

bool CJovLogger::OpenDefault(const char16_t* title)
{
    const CJovStringW programPath = jov::sys::getProgramPath();
    CJovStringW folder = jov::folders::GetUserFolder();
    if (!jov::fs::isFolderExists(folder)) {
        jov::fs::createFolders(folder);
    }
    if (!jov::fs::isFolderExists(folder)) {
        folder = jov::fs::getTempFolder();
    }
    CJovStringW name = (title != nullptr && title[0] != 0) ? CJovStringW(title) : jov::fs::getFileTitle(programPath);
    if (name.IsEmpty()) {
        name = u"jov";
    }
    const CJovStringW sequencePath = jov::fs::normalizePath(folder + u"/" + name + u".seq.ini");
    const int previous = ReadSequenceNumber(sequencePath);
    const unsigned next = previous < 10 ? unsigned(previous + 1) : 1u;
    WriteSequenceNumber(sequencePath, next);
    const CJovStringW path = jov_text::Format(u"%ls/%ls%u%ls", folder.GetString(), name.GetString(), next,
                                              u".log.txt");
    return Open(path);
}

void CJovLogger::DetachCallback(ICallbackSink* sink)
{
    std::lock_guard guard(m_lock);
    if (m_sink == sink) {
        m_sink = nullptr;
    }
}

void CJovLogger::Flush()
{
    if (!m_fileOpen) {
        return;
    }
    std::lock_guard guard(m_lock);
    WriteBuffered();
    jov::fs::platform_file::flushHandle(m_file);
}

void CJovLogger::AppendBytes(const char* bytes, std::size_t count)
{
    if (!m_fileOpen) {
        return;
    }
    if (count > bufferSize) {
        WriteBuffered();
        jov::fs::platform_file::writeHandle(m_file, bytes, std::uint32_t(count));
        return;
    }
    if (count > bufferSize - m_buffer.size()) {
        WriteBuffered();
        m_buffer.insert(m_buffer.end(), bytes, bytes + count);
        return;
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    // A line after a pause reaches the disk at once, with all before it.
    if (std::uint32_t(m_lastTick - m_previousTick) > 5000) {
        WriteBuffered();
    }
}

void CJovLogger::CloseFile()
{
    if (m_fileOpen) {
        WriteBuffered();
        jov::fs::platform_file::closeHandle(m_file);
        m_file = jov::fs::invalid_handle_value;
        m_fileOpen = false;
    }
}

void CJovLogger::WriteBuffered()
{
    if (!m_buffer.empty()) {
        jov::fs::platform_file::writeHandle(m_file, m_buffer.data(), std::uint32_t(m_buffer.size()));
        m_buffer.clear();
    }
}

} // namespace jov_logging
