#include "jovxml/XmlExpatHybridParser.h"

#include "fs/UnzipArchive.h"
#include "fs/platform_file.h"
#include "jovsys/jov_logging.h"
#include "jovxml/TimestampCache.h"
#include "jovxml/XmlEventTape.h"
#include "jovxml/XmlChunkReader.h"
#include "jovxml/XmlSplitScan.h"
#include "jovxml/XmlElement.h"
#include "jovxml/XmlElementPool.h"
#include "jovxml/XmlTagAlphabet.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace jov {

using jov_text::CJovStringW;

namespace {

// Room the parser's time stamp cache starts with.
constexpr std::size_t timestampReserve = 2048;

std::shared_ptr<XmlExpatHybridParser::IErrorLogger>& CurrentLogger()
{
    static std::shared_ptr<XmlExpatHybridParser::IErrorLogger> logger;
    return logger;
}

std::int64_t g_currentElementLine = 0;

void SetMessage(CJovStringW* message, const CJovStringW& text)
{
    if (message != nullptr) {
        *message = text;
    }
}

} // namespace

XmlExpatHybridParser::Exception::Exception(const CJovStringW& message, const char* sourceFile, int sourceLine,
                                           std::int64_t elementLine, int severity)
    : std::runtime_error(jov_text::ToNarrow(message).GetString()), m_sourceFile(sourceFile), m_sourceLine(sourceLine),
      m_elementLine(elementLine), m_severity(severity)
{
}

XmlExpatHybridParser::XmlExpatHybridParser(std::shared_ptr<IXmlTagCache> tagCache, std::shared_ptr<IErrorLogger> logger,
                                           bool progress)
    : m_progress(progress), m_timestamps(std::make_shared<detail::TimestampCache>(timestampReserve)),
      m_tagCache(std::move(tagCache))
{
    CurrentLogger() = std::move(logger);
}

XmlExpatHybridParser::~XmlExpatHybridParser()
{
    CurrentLogger().reset();
}

void XmlExpatHybridParser::CheckCount(int count, std::size_t given)
{
    if (count < 0 || std::size_t(count) != given) {
        jov_logging::DbgChk("XmlExpatHybridParser", __LINE__, "");
    }
}

void XmlExpatHybridParser::RegisterCallback(Callback callback, const std::vector<CJovStringW>& names)
{
    if (!callback) {
        Report(__FILE__, __LINE__, severityWarning, CJovStringW(u"callback not valid"));
    }
    XmlTagPath path;
    path.reserve(names.size());
    for (const CJovStringW& name : names) {
        path.push_back(m_tagCache->GetTagId(name));
    }
    const std::size_t bit = PathEndBit(path);
    m_pathEnds[bit / 64] |= std::uint64_t(1) << (bit % 64);
    m_longestPath = std::max(m_longestPath, path.size());
    m_callbacks[path] = Binding{std::move(callback), names};
}

std::size_t XmlExpatHybridParser::PathEndBit(const XmlTagPath& path)
{
    const std::size_t size = path.size();
    const std::size_t last = size > 0 ? path[size - 1] : 0;
    const std::size_t parent = size > 1 ? path[size - 2] : 0;
    return (last * 131 + parent * 31 + size) % (pathEndWords * 64);
}

void XmlExpatHybridParser::SetStopPath(const std::vector<CJovStringW>& names)
{
    for (const CJovStringW& name : names) {
        const std::optional<XmlTagId> id = m_tagCache->FindTag(name);
        m_stopPath.push_back(id ? *id : m_tagCache->GetTagId(name));
        m_stopNames.push_back(name);
    }
}

void XmlExpatHybridParser::Report(const char* sourceFile, int sourceLine, int severity, const CJovStringW& message)
{
    if (const auto& logger = CurrentLogger()) {
        logger->LogError(severity, g_currentElementLine, message);
    }
    if (severity == severityFatal) {
        // What led to a fatal error is on disk before anything else happens.
        jov_logging::Flush();
    }
    if (severity == severityError || severity == severityFatal) {
        throw Exception(message, sourceFile, sourceLine, g_currentElementLine, severity);
    }
}

void XmlExpatHybridParser::ThrowError(const char* sourceFile, int sourceLine, const CJovStringW& message)
{
    Report(sourceFile, sourceLine, severityError, message);
    throw Exception(message, sourceFile, sourceLine, g_currentElementLine, severityError); // not reached
}

std::int64_t XmlExpatHybridParser::GetCurrentElementLine()
{
    return g_currentElementLine;
}

void XmlExpatHybridParser::SetCurrentElementLine(std::int64_t line)
{
    g_currentElementLine = line;
}

void XmlExpatHybridParser::Reset(const char* encoding)
{
    XmlExpatStrParser::Reset(encoding);
    m_elements.clear();
    m_openRegistered.clear();
    m_recentTags.fill(RecentTag{});
    m_path.clear();
    m_scratchPath.clear();
    m_depth = 0;
    m_skipDepth = 0;
    m_foundBinding = nullptr;
    m_rootBinding = nullptr;
    m_rootSeen = false;
    for (std::string& pending : m_pendingBlank) {
        pending.clear();
    }
    m_worstSeverity = -1;
    m_worstLine = 0;
    m_limits = jov_options::GetSdkOptions();
    g_currentElementLine = 0;
}

// ---- events ----

namespace {

// Blank bytes by a table: one look-up each.
constexpr std::array<bool, 256> blankBytes = [] {
    std::array<bool, 256> table{};
    table[' '] = table['\n'] = table['\t'] = table['\r'] = true;
    return table;
}();

bool IsBlankByte(char ch)
{
    return blankBytes[static_cast<unsigned char>(ch)];
}

} // namespace

void XmlExpatHybridParser::OnEndElement(const char* name)
{
    // The end of a skipped element is not its parent's.
    if (m_skipDepth == 0) {
        SettleBlank();
    }
    XmlExpatStrParser::OnEndElement(name);
}

// The blank text of an element waits for the element's other text or its
// end, so that the gaps between its children become one piece, not one a
// child. False when it would take the text over the limit, where it is then
// reported.
bool XmlExpatHybridParser::GatherBlank(const char* text, int length)
{
    const std::size_t level = m_elements.size() - 1;
    if (m_pendingBlank.size() <= level) {
        m_pendingBlank.resize(level + 1);
    }
    std::string& pending = m_pendingBlank[level];
    XmlElement& element = *m_elements.back();
    if (std::uint64_t(element.GetTextLength()) + pending.size() + std::uint64_t(length) >
        m_limits.maxElementText) {
        return false;
    }
    // Short runs are held by the element itself until they grow too long
    // together; then they are gathered here with the rest, still as one.
    if (pending.empty()) {
        if (element.HoldBlank(text, length)) {
            return true;
        }
        element.TakeHeldBlank(pending);
    }
    pending.append(text, std::size_t(length));
    return true;
}

void XmlExpatHybridParser::SettleBlank()
{
    if (m_elements.empty() || m_elements.size() > m_pendingBlank.size() ||
        m_pendingBlank[m_elements.size() - 1].empty()) {
        return;
    }
    const std::size_t level = m_elements.size() - 1;
    // Taken first: the text handlers may throw.
    std::string pending;
    pending.swap(m_pendingBlank[level]);
    // The blank of an element without other text is mostly short: it is
    // kept as read, as a short value is, until someone asks for it. Few
    // runs of blank differ: the other shorter ones are shared.
    if (m_elements.back()->HoldShortText(pending.data(), int(pending.size()), m_limits.maxElementText)) {
        // Held as read.
    } else if (pending.size() <= sharedBlankMax) {
        OnBlankData(pending.data(), int(pending.size()));
    } else {
        CharacterData(Utf8ToWide(pending.data(), int(pending.size())));
    }
    // Its room stays for the next element at this level.
    pending.clear();
    m_pendingBlank[level].swap(pending);
}

void XmlExpatHybridParser::StartElement(const CJovStringW& name, const XmlAttributeMap& attributes)
{
    // The name stack holds every open element, skipped ones included.
    if (GetNameStack().size() > m_limits.maxElementDepth) {
        SetCurrentElementLine(std::int64_t(GetCurrentLineNumber()));
        Report(__FILE__, __LINE__, severityFatal,
               jov_text::Format(u"Element %s nested deeper than %u elements", name.GetString(),
                                unsigned(m_limits.maxElementDepth)));
    }
    m_rootSeen = true;
    if (m_skipDepth > 0) {
        ++m_skipDepth;
        return;
    }
    RecentTag& tag = RecentTagOf(name);
    if (m_depth > 0 && !tag.holds) {
        // No path can name it: the element and its content are left out of
        // the sub-tree, which is handed over without them.
        SetCurrentElementLine(std::int64_t(GetCurrentLineNumber()));
        Report(__FILE__, __LINE__, severityWarning,
               jov_text::Format(u"Element %s skipped: its name holds characters outside the tag alphabet",
                                name.GetString()));
        m_skipDepth = 1;
        return;
    }
    auto element = XmlElement::Create(name, std::int64_t(GetCurrentLineNumber()));
    if (!tag.hasId) {
        tag.id = m_tagCache->GetTagId(name);
        // A name outside the alphabet is never stored by the cache: each of
        // its elements asks again, as the cache's checks expect.
        tag.hasId = tag.holds;
    }
    m_path.push_back(tag.id);
    m_foundBinding = nullptr;
    const bool registered = IsRegisteredPath(name, false);
    if (registered && m_depth == 0) {
        m_rootBinding = m_foundBinding;
    }
    if (!attributes.empty()) {
        // An element of a sub-tree takes the attributes over: nothing reads
        // the opening map after it. Another element's start is handed on
        // with the map, so its element gets a copy.
        XmlAttributeMap* movable = registered || m_depth > 0 ? MovableAttributes(attributes) : nullptr;
        if (movable != nullptr) {
            element->SetAttributes(std::move(*movable));
        } else {
            element->SetAttributes(attributes);
        }
    }
    m_elements.push_back(std::move(element));
    m_openRegistered.push_back(registered ? 1 : 0);
    if (registered) {
        ++m_depth;
    } else if (m_depth == 0) {
        OnOtherStartElement(name);
    }
    if (m_progress) {
        const double progress = double(GetCurrentByteIndex()) / double(m_inputSize);
        if (progress >= 0.0 && progress <= 1.0) {
            OnProgress(progress * 100.0, name, m_depth <= 0);
        }
    }
}

XmlExpatHybridParser::RecentTag& XmlExpatHybridParser::RecentTagOf(const CJovStringW& name)
{
    // Name buffers lie a few dozen bytes apart: their addresses are mixed
    // so that they spread over the whole table.
    const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(name.GetString()));
    RecentTag& tag = m_recentTags[((address >> 4) * 0x9E3779B97F4A7C15ull) >> (64 - recentTagBits)];
    if (tag.name.GetString() != name.GetString() || name.IsEmpty()) {
        tag = RecentTag{name, XmlTagAlphabet::Holds(name), false, 0};
    }
    return tag;
}

void XmlExpatHybridParser::CharacterData(const CJovStringW& text)
{
    if (m_skipDepth > 0) {
        return;
    }
    if (m_elements.empty()) {
        Report(__FILE__, __LINE__, severityWarning, CJovStringW(u"Element stack is empty"));
        return;
    }
    // Only the elements of a sub-tree under construction keep their text;
    // nobody reads that of the others.
    if (m_depth <= 0) {
        return;
    }
    XmlElement& element = *m_elements.back();
    if (std::uint64_t(element.GetTextLength()) + std::uint64_t(text.GetLength()) >
        m_limits.maxElementText) {
        SetCurrentElementLine(element.GetLine());
        Report(__FILE__, __LINE__, severityFatal,
               jov_text::Format(u"Text of element %s longer than %llu characters", element.GetName().GetString(),
                                static_cast<unsigned long long>(m_limits.maxElementText)));
    }
    element.AppendText(text);
}

void XmlExpatHybridParser::OnCharacterData(const char* text, int length)
{
    if (m_skipDepth > 0) {
        return;
    }
    if (!m_elements.empty()) {
        if (m_depth <= 0) {
            if (WantsOtherText()) {
                XmlExpatStrParser::OnCharacterData(text, length);
            }
            return;
        }
        int blank = 0;
        while (blank < length && IsBlankByte(text[blank])) {
            ++blank;
        }
        if (length > 0 && blank == length && GatherBlank(text, length)) {
            return;
        }
        SettleBlank();
        // A value that starts blank is no short one.
        if (blank == 0 && m_elements.back()->HoldShortText(text, length, m_limits.maxElementText)) {
            return;
        }
    }
    XmlExpatStrParser::OnCharacterData(text, length);
}

void XmlExpatHybridParser::EndElement(const CJovStringW& name)
{
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return;
    }
    if (m_elements.empty() || m_path.empty()) {
        Report(__FILE__, __LINE__, severityWarning, CJovStringW(u"Element stack is empty"));
        return;
    }
    std::shared_ptr<XmlElement> element = std::move(m_elements.back());
    m_elements.pop_back();
    const bool registered = m_openRegistered.back() != 0;
    m_openRegistered.pop_back();
    const XmlTagId id = m_path.back();
    m_path.pop_back();

    if (m_depth == 0) {
        OnOtherEndElement(element);
    } else {
        if (registered && m_depth == 1) {
            HandleSubtree(id, name, element);
        } else if (!m_elements.empty()) {
            m_elements.back()->AddChild(std::move(element));
        }
        if (registered) {
            --m_depth;
        }
    }

    if (IsStopPath(id)) {
        throw StopParseException();
    }
}

// Whether the element that has just ended (its id no longer on the path,
// its name still on the name stack) lies at the stop path.
bool XmlExpatHybridParser::IsStopPath(XmlTagId ended) const
{
    return !m_stopPath.empty() && m_stopPath.size() == m_path.size() + 1 && m_stopPath.back() == ended &&
           std::equal(m_path.begin(), m_path.end(), m_stopPath.begin()) && m_stopNames == GetNameStack();
}

const XmlExpatHybridParser::Binding* XmlExpatHybridParser::FindBinding(const XmlTagPath& path) const
{
    // The values of records lie deeper than any path.
    if (path.size() > m_longestPath) {
        return nullptr;
    }
    const std::size_t bit = PathEndBit(path);
    if ((m_pathEnds[bit / 64] & (std::uint64_t(1) << (bit % 64))) == 0) {
        return nullptr;
    }
    const auto found = m_callbacks.find(path);
    if (found == m_callbacks.end() || found->second.names != GetNameStack()) {
        return nullptr;
    }
    return &found->second;
}

void XmlExpatHybridParser::HandleSubtree(XmlTagId id, const CJovStringW& name,
                                         const std::shared_ptr<XmlElement>& element)
{
    // The binding its start found, unless an override chose otherwise.
    const Binding* binding = std::exchange(m_rootBinding, nullptr);
    if (binding == nullptr) {
        m_scratchPath = m_path;
        m_scratchPath.push_back(id);
        binding = FindBinding(m_scratchPath);
    }
    if (binding == nullptr) {
        Report(__FILE__, __LINE__, severityWarning, jov_text::Format(u"Callback %s not found", name.GetString()));
        return;
    }
    if (!binding->callback) {
        Report(__FILE__, __LINE__, severityWarning, jov_text::Format(u"Callback %s not valid", name.GetString()));
        return;
    }
    try {
        binding->callback(this, element);
    } catch (const Exception& error) {
        // Already logged; it ends the handling of this element only.
        if (error.GetSeverity() > m_worstSeverity) {
            m_worstSeverity = error.GetSeverity();
            m_worstLine = error.GetElementLine();
        }
    }
}

bool XmlExpatHybridParser::IsRegisteredPath(const CJovStringW& name, bool append)
{
    if (!append) {
        m_foundBinding = FindBinding(m_path);
        return m_foundBinding != nullptr;
    }
    m_scratchPath = m_path;
    m_scratchPath.push_back(RequireTagId(m_tagCache->FindTag(name)));
    return FindBinding(m_scratchPath) != nullptr;
}

void XmlExpatHybridParser::OnProgress(double, const CJovStringW&, bool) { }

// ---- parse operations ----

bool XmlExpatHybridParser::RunParse(const char* encoding, const CJovStringW& failureText, CJovStringW* message,
                                    const Body& body)
{
    bool succeeded = false;
    try {
        Reset(encoding);
        succeeded = body(message);
        if (succeeded && !m_rootSeen) {
            SetMessage(message, CJovStringW(u"no root element"));
            succeeded = false;
        }
    } catch (const StopParseException&) {
        succeeded = true;
    } catch (const std::exception& error) {
        if (message != nullptr) {
            CJovStringW text(failureText);
            text += u"(Error: ";
            text.AppendString(CJovStringW(error.what()));
            text += u")";
            *message = text;
        }
        succeeded = false;
    }
    // The log lines of the parse (failed checks of its names and times)
    // reach the disk once, here, not one by one.
    jov_logging::Flush();
    detail::ReleaseXmlBlocks();
    if (!succeeded) {
        m_worstSeverity = severityFatal;
        return false;
    }
    return m_worstSeverity <= severityWarning;
}

void* XmlExpatHybridParser::GetBlock(int blockSize, CJovStringW* message)
{
    void* block = blockSize > 0 ? XML_GetBuffer(GetParser(), blockSize) : nullptr;
    if (block == nullptr) {
        SetMessage(message, CJovStringW(u"Not enough memory for buffer"));
    }
    return block;
}

bool XmlExpatHybridParser::FeedBlock(int length, CJovStringW* message)
{
    if (ParseBuffer(length, false) == XML_STATUS_ERROR) {
        SetMessage(message, jov_text::Format(u"Failed to parse. Error code: %d", int(XML_GetErrorCode(GetParser()))));
        return false;
    }
    return true;
}

// Tells expat that the input has ended, so that a document cut off inside
// an element fails instead of passing as read.
bool XmlExpatHybridParser::FinishInput(bool fed, CJovStringW* message)
{
    if (!fed) {
        return true;
    }
    if (ParseBuffer(0, true) == XML_STATUS_ERROR) {
        SetMessage(message, jov_text::Format(u"Failed to parse. Error code: %d", int(XML_GetErrorCode(GetParser()))));
        return false;
    }
    return true;
}

namespace {

// Documents of this size and up are read whole and cut into chunks of
// about this size for expat on other threads; larger ones than the limit
// are streamed, so that memory holds one block of them.
constexpr std::uint64_t chunkBytes = std::uint64_t(1) << 20;
constexpr std::uint64_t chunksFrom = std::uint64_t(8) << 20;
constexpr std::uint64_t wholeReadMax = std::uint64_t(512) << 20;
constexpr unsigned chunkThreadsMax = 7;

// Threads for the chunks besides the one that handles the events; none
// where there is no core to spare.
unsigned ChunkThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores < 3 ? 0 : std::min(cores - 1, chunkThreadsMax);
}

} // namespace

bool XmlExpatHybridParser::FeedRest(std::string_view document, std::size_t start, const detail::XmlSplit* split,
                                    std::uint64_t lineBreaks, int blockSize, CJovStringW* message)
{
    std::string_view opens;
    if (split != nullptr) {
        // Expat starts again inside the open elements, which it is shown
        // once more; its lines and bytes count from the split.
        opens = split->opens;
        ResetExpat("UTF-8");
        SetInputStart(lineBreaks, std::int64_t(start) - std::int64_t(opens.size()), std::uint32_t(split->depth));
    }
    bool fed = false;
    const auto feed = [&](std::string_view text) {
        while (!text.empty()) {
            void* block = GetBlock(blockSize, message);
            if (block == nullptr) {
                return false;
            }
            const std::size_t length = std::min(text.size(), std::size_t(blockSize));
            std::memcpy(block, text.data(), length);
            text.remove_prefix(length);
            fed = true;
            if (!FeedBlock(int(length), message)) {
                return false;
            }
        }
        return true;
    };
    if (!feed(opens) || !feed(document.substr(start))) {
        return false;
    }
    return FinishInput(fed, message);
}

bool XmlExpatHybridParser::ParseInChunks(jov::fs::platform_file& file, std::size_t size, int blockSize,
                                         CJovStringW* message, const CJovStringW& path)
{
    // Not cleared first: the file fills it. Without the memory the file
    // is streamed.
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (!buffer) {
        return ParseStreamed(file, blockSize, message, path);
    }
    const auto load = [&file](char* into, std::size_t most, std::size_t& loaded) {
        loaded = file.read(into, std::uint32_t(most));
        return true;
    };
    const auto failedToRead = [&] {
        SetMessage(message, jov_text::Format(u"Failed to read %s", path.GetString()));
        return false;
    };
    detail::XmlChunkReader chunks(buffer.get(), size, load, chunkBytes, m_limits.maxElementDepth, nullptr,
                                  ChunkThreads());
    std::uint64_t lineBreaks = 0;
    const detail::XmlEventTape* tape = nullptr;
    for (std::size_t chunk = 0; chunks.Take(chunk, tape); ++chunk) {
        if (tape == nullptr) {
            // Expat read the chunk alone with an error, or did not read it:
            // it reads on from there over the document, and finds an error
            // where a plain read finds it.
            if (!chunks.WaitLoaded()) {
                return failedToRead();
            }
            const detail::XmlSplit* split = chunks.SplitBefore(chunk);
            return FeedRest(chunks.GetDocument(), split != nullptr ? split->offset : 0, split, lineBreaks, blockSize,
                            message);
        }
        ReplayTape(*tape, lineBreaks);
        lineBreaks += tape->lineBreaks;
        chunks.Release(chunk);
    }
    return chunks.WaitLoaded() ? true : failedToRead();
}

bool XmlExpatHybridParser::ParseFile(const CJovStringW& path, int blockSize, CJovStringW* message, const char* encoding)
{
    const CJovStringW failureText = jov_text::Format(u"Failed to read %s ", path.GetString());
    return RunParse(encoding, failureText, message, [&](CJovStringW* out) {
        jov::fs::platform_file file;
        if (!file.openForRead(path)) {
            SetMessage(out, CJovStringW(u"Failed to open file"));
            return false;
        }
        const std::uint64_t size = file.getSize();
        m_inputSize = size;
        if (encoding == nullptr && blockSize > 0 && size >= chunksFrom && size <= wholeReadMax &&
            ChunkThreads() > 0) {
            return ParseInChunks(file, std::size_t(size), blockSize, out, path);
        }
        return ParseStreamed(file, blockSize, out, path);
    });
}

bool XmlExpatHybridParser::ParseStreamed(jov::fs::platform_file& file, int blockSize, CJovStringW* out,
                                         const CJovStringW& path)
{
    const std::uint64_t size = m_inputSize;
    bool fed = false;
    for (;;) {
        void* block = GetBlock(blockSize, out);
        if (block == nullptr) {
            return false;
        }
        const std::uint32_t read = file.read(block, std::uint32_t(blockSize));
        if (read == 0) {
            if (size % std::uint64_t(blockSize) == 0) {
                return FinishInput(fed, out);
            }
            SetMessage(out, jov_text::Format(u"Failed to read %s", path.GetString()));
            return false;
        }
        fed = true;
        if (!FeedBlock(int(read), out)) {
            return false;
        }
        if (read < std::uint32_t(blockSize)) {
            return FinishInput(fed, out);
        }
    }
}

bool XmlExpatHybridParser::ParseString(const CJovStringW& text, int blockSize, CJovStringW* message,
                                       const char* encoding)
{
    return RunParse(encoding, CJovStringW(u"Failed to read the xml content string "), message, [&](CJovStringW* out) {
        const jov_text::CJovStringA narrow = jov_text::ToNarrow(text);
        m_inputSize = std::uint64_t(narrow.GetLength());
        // At least one byte a block, so that no text passes unread.
        const int chunkSize = std::max(1, blockSize - 1);
        int position = 0;
        bool fed = false;
        for (;;) {
            void* block = GetBlock(blockSize, out);
            if (block == nullptr) {
                return false;
            }
            const int chunk = std::max(0, std::min(chunkSize, narrow.GetLength() - position));
            if (chunk == 0) {
                return FinishInput(fed, out);
            }
            std::memcpy(block, narrow.GetString() + position, std::size_t(chunk));
            position += chunk;
            fed = true;
            if (!FeedBlock(chunk, out)) {
                return false;
            }
            if (chunk < chunkSize) {
                return FinishInput(fed, out);
            }
        }
    });
}

bool XmlExpatHybridParser::ParseZipEntry(CUnZipArchive& archive, int blockSize, CJovStringW* message,
                                         const char* encoding)
{
    return RunParse(encoding, CJovStringW(u"Failed to read the xml content string "), message, [&](CJovStringW* out) {
        unz_file_info info{};
        if (!archive.GetCurrentEntryInfo(info)) {
            SetMessage(out, CJovStringW(u"Failed to read the zip stream"));
            return false;
        }
        m_inputSize = info.uncompressed_size;
        bool fed = false;
        for (;;) {
            void* block = GetBlock(blockSize, out);
            if (block == nullptr) {
                return false;
            }
            const int read = archive.ReadCurrentEntry(block, unsigned(blockSize));
            if (read < 0) {
                SetMessage(out, CJovStringW(u"Failed to read the xml content string"));
                return false;
            }
            if (read == 0) {
                return FinishInput(fed, out);
            }
            fed = true;
            if (!FeedBlock(read, out)) {
                return false;
            }
            if (read < blockSize - 1) {
                return FinishInput(fed, out);
            }
        }
    });
}

} // namespace jov
