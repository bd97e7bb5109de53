#pragma once

// Reads XML documents of any size event by event and still hands whole
// elements to its users: for every element at a registered path (tag names
// from the root) the element's sub-tree is built and passed to the path's
// callback when the element closes. Everything outside the registered
// sub-trees goes to OnOtherStartElement and OnOtherEndElement one element at
// a time, so memory holds the open elements and one sub-tree.
//
// Messages go to a process-wide error logger with the line of the element
// being read; errors inside a callback end only that callback. The logger
// and the current element line are process-wide: one parser at a time.

#include "jov_traits.h"
#include "jovsys/jov_exception.h"
#include "jovtext/JovString.h"
#include "jovxml/IXmlTagCache.h"
#include "jovsys/jov_options.h"
#include "jovxml/XmlExpatStrParser.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class CUnZipArchive;
namespace jov::fs {
class platform_file;
}

namespace jov {

class XmlElement;
namespace detail {
class TimestampCache;
struct XmlSplit;
}

class XmlExpatHybridParser : public XmlExpatStrParser {
public:
    enum Severity : int { severityWarning = 0, severityError = 10, severityFatal = 100 };

    // Called with the root of a registered sub-tree; a result is ignored.
    using Callback = std::function<void(XmlExpatHybridParser* parser, std::shared_ptr<XmlElement> element)>;

    class IErrorLogger {
    public:
        virtual ~IErrorLogger() = default;
        virtual void LogError(int severity, std::int64_t elementLine, const jov_text::CJovStringW& message) = 0;
    };

    class Exception : public jov_core::runtime_exception, public std::runtime_error {
    public:
        Exception(const jov_text::CJovStringW& message, const char* sourceFile, int sourceLine,
                  std::int64_t elementLine, int severity);
        const char* GetSourceFile() const { return m_sourceFile; }
        int GetSourceLine() const { return m_sourceLine; }
        std::int64_t GetElementLine() const { return m_elementLine; }
        int GetSeverity() const { return m_severity; }

    private:
        const char* m_sourceFile;
        int m_sourceLine;
        std::int64_t m_elementLine;
        int m_severity;
    };

    // Installs the logger as the process-wide one.
    XmlExpatHybridParser(std::shared_ptr<IXmlTagCache> tagCache, std::shared_ptr<IErrorLogger> logger, bool progress);
    // Clears the process-wide logger.
    ~XmlExpatHybridParser() override;

    // The path is given by its tag names from the root; a path registered
    // again gets the new callback.
    template <class... Names> void RegisterCallback(Callback callback, int count, const Names&... names)
    {
        CheckCount(count, sizeof...(names));
        RegisterCallback(std::move(callback), std::vector<jov_text::CJovStringW>{jov_text::CJovStringW(names)...});
    }
    void RegisterCallback(Callback callback, const std::vector<jov_text::CJovStringW>& names);

    // Parsing ends, as a success, after the first element at this path.
    template <class... Names> void SetStopPath(int count, const Names&... names)
    {
        CheckCount(count, sizeof...(names));
        SetStopPath(std::vector<jov_text::CJovStringW>{jov_text::CJovStringW(names)...});
    }
    void SetStopPath(const std::vector<jov_text::CJovStringW>& names);

    // True when the document was read and nothing worse than a warning was
    // reported; on failure `message`, when given, says why.
    bool ParseFile(const jov_text::CJovStringW& path, int blockSize, jov_text::CJovStringW* message = nullptr,
                   const char* encoding = nullptr);
    // The text goes to expat in the system code page.
    bool ParseString(const jov_text::CJovStringW& text, int blockSize, jov_text::CJovStringW* message = nullptr,
                     const char* encoding = nullptr);
    // Reads the archive's open entry.
    bool ParseZipEntry(CUnZipArchive& archive, int blockSize, jov_text::CJovStringW* message = nullptr,
                       const char* encoding = nullptr);

    // -1 before any error, else the highest severity caught from a
    // callback, or 100 after a failed parse.
    int GetWorstSeverity() const { return m_worstSeverity; }
    std::int64_t GetWorstLine() const { return m_worstLine; }
    // Counts an error that was reported without being thrown, as when a
    // reader leaves out part of a record and reads on.
    void NoteSeverity(int severity, std::int64_t line) const
    {
        if (severity > m_worstSeverity) {
            m_worstSeverity = severity;
            m_worstLine = line;
        }
    }

    // Logs the message with the current element line; severities 10 and
    // 100 then throw Exception.
    static void Report(const char* sourceFile, int sourceLine, int severity, const jov_text::CJovStringW& message);
    [[noreturn]] static void ThrowError(const char* sourceFile, int sourceLine, const jov_text::CJovStringW& message);

    static std::int64_t GetCurrentElementLine();
    static void SetCurrentElementLine(std::int64_t line);

    // The parser's own cache for the cached time getters of its elements.
    const std::shared_ptr<detail::TimestampCache>& GetTimestampCache() const { return m_timestamps; }

    // Clears everything a parse leaves behind (the open elements, the path,
    // the depth, the worst severity, the current element line) and takes
    // the limits of the SDK's options for the next parse; the registered
    // callbacks and the stop path stay.
    void Reset(const char* encoding) override;

    // Hands on the blank text gathered in the element first.
    void OnEndElement(const char* name) override;

    void StartElement(const jov_text::CJovStringW& name, const XmlAttributeMap& attributes) override;
    void EndElement(const jov_text::CJovStringW& name) override;
    void CharacterData(const jov_text::CJovStringW& text) override;
    // Text outside the sub-trees is dropped unread; a short value is kept
    // as read until it is asked for; blank text inside a sub-tree is
    // gathered up to the element's other text or its end and handed on as
    // one text.
    void OnCharacterData(const char* text, int length) override;

    // Whether the open path (with `append`: the open path and the name) has
    // a callback. A name the tag cache does not know is a thrown check. The
    // element names must be those the path was registered with, so that a
    // tag cache whose ids ran out never leads to another path's callback.
    virtual bool IsRegisteredPath(const jov_text::CJovStringW& name, bool append);
    // Whether the text of the innermost open element outside the sub-trees
    // is wanted now; such text is otherwise dropped unread.
    virtual bool WantsOtherText() const { return false; }
    virtual void OnOtherStartElement(const jov_text::CJovStringW& name) = 0;
    virtual void OnOtherEndElement(const std::shared_ptr<XmlElement>& element) = 0;
    virtual void OnProgress(double percent, const jov_text::CJovStringW& name, bool outside);

private:
    // A registered path keeps its names besides its ids.
    struct Binding {
        Callback callback;
        std::vector<jov_text::CJovStringW> names;
    };

    using Body = std::function<bool(jov_text::CJovStringW* message)>;
    bool RunParse(const char* encoding, const jov_text::CJovStringW& failureText, jov_text::CJovStringW* message,
                  const Body& body);
    bool FeedBlock(int length, jov_text::CJovStringW* message);
    bool FinishInput(bool fed, jov_text::CJovStringW* message);
    // The file is loaded whole and cut into chunks that expat reads on
    // other threads, whose events are handed on here in order.
    bool ParseInChunks(jov::fs::platform_file& file, std::size_t size, int blockSize, jov_text::CJovStringW* message,
                       const jov_text::CJovStringW& path);
    // The file in blocks, as they are read.
    bool ParseStreamed(jov::fs::platform_file& file, int blockSize, jov_text::CJovStringW* message,
                       const jov_text::CJovStringW& path);
    // Expat reads the document from `start` on; past the start, `split`
    // names the elements open there.
    bool FeedRest(std::string_view document, std::size_t start, const detail::XmlSplit* split,
                  std::uint64_t lineBreaks, int blockSize, jov_text::CJovStringW* message);
    void* GetBlock(int blockSize, jov_text::CJovStringW* message);
    // The sub-tree of the element that has just ended, its id no longer on
    // the path.
    void HandleSubtree(XmlTagId id, const jov_text::CJovStringW& name, const std::shared_ptr<XmlElement>& element);
    // The binding of the path when the open elements carry its names.
    const Binding* FindBinding(const XmlTagPath& path) const;
    bool IsStopPath(XmlTagId ended) const;
    static void CheckCount(int count, std::size_t given);

    // The tag of an element name as a recent start found it. Names come
    // shared from the name conversion, so a name is known again by its text
    // buffer, which the held copy keeps unchanged.
    struct RecentTag {
        jov_text::CJovStringW name;
        bool holds = false;
        bool hasId = false;
        XmlTagId id = 0;
    };
    static constexpr int recentTagBits = 8;
    static constexpr std::size_t recentTagCount = std::size_t(1) << recentTagBits;
    RecentTag& RecentTagOf(const jov_text::CJovStringW& name);

    // Expat reports a line end and the indentation after it one by one;
    // gathered, the blank text of an element is one shared text and one
    // piece of the element's text.
    bool GatherBlank(const char* text, int length);
    // Hands the innermost element its gathered blank text.
    void SettleBlank();
    static constexpr std::size_t sharedBlankMax = 256;
    // By level of the open elements; the strings keep their room.
    std::vector<std::string> m_pendingBlank;

    std::array<RecentTag, recentTagCount> m_recentTags;
    std::vector<std::shared_ptr<XmlElement>> m_elements;
    // For each open element, whether its path was registered when it
    // started: its end counts the same, without looking the path up again.
    // Bytes, not bits: one is pushed and popped for every element.
    std::vector<std::uint8_t> m_openRegistered;
    XmlTagPath m_path;
    XmlTagPath m_scratchPath;
    std::map<XmlTagPath, Binding> m_callbacks;
    // What the last look-up of the open path found, and the binding of the
    // open sub-tree's root, so that its end need not look it up again.
    const Binding* m_foundBinding = nullptr;
    const Binding* m_rootBinding = nullptr;
    // A bit for the length and the last two tags of every registered path:
    // most elements are told apart from all paths by them, without the map.
    static constexpr std::size_t pathEndWords = 256;
    static std::size_t PathEndBit(const XmlTagPath& path);
    std::array<std::uint64_t, pathEndWords> m_pathEnds{};
    std::size_t m_longestPath = 0;
    int m_depth = 0;
    // Open elements inside a skipped element, the skipped one included.
    std::uint32_t m_skipDepth = 0;
    bool m_rootSeen = false;
    jov_options::SdkOptions m_limits;
    bool m_progress;
    // Noted also from readers that only report, hence mutable.
    mutable int m_worstSeverity = -1;
    mutable std::int64_t m_worstLine = 0;
    XmlTagPath m_stopPath;
    std::vector<jov_text::CJovStringW> m_stopNames;
    std::shared_ptr<detail::TimestampCache> m_timestamps;
    std::shared_ptr<IXmlTagCache> m_tagCache;
};

} // namespace jov
