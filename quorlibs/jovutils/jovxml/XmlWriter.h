#pragma once

// Writes one XML document in UTF-8 into a file or into an open zip entry:
// one element per line, indented by tabs, every text escaped, and typed
// value writers that mostly skip a value equal to its default.
//
// The current error logger is process-wide: one document is written at a
// time in the process. The nesting depth that indents the tags is the
// writer's own, so a document abandoned half-way leaves the next one as it
// would be.

#include "jovsys/jov_guid.h"
#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"
#include "jovxml/XmlTag.h"
#include "jovxml/XmlTextBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CZipArchive;

class XmlWriter {
public:
    class Exception {
    public:
        explicit Exception(const jov_text::CJovStringW& message) : m_message(message) { }
        virtual ~Exception() = default;
        virtual const jov_text::CJovStringW& GetMessage() const { return m_message; }

    private:
        jov_text::CJovStringW m_message;
    };

    class IErrorLogger {
    public:
        virtual ~IErrorLogger() = default;
        virtual void LogError(bool isWarning, const jov_text::CJovStringW& message) = 0;
    };

    // The logger becomes the process-wide current one.
    XmlWriter(const jov_text::CJovStringW& fileName, const jov_text::CJovStringW& rootName,
              std::shared_ptr<IErrorLogger> logger);
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;
    // Closes a file left open, and empties the current logger.
    virtual ~XmlWriter();

    // Creates the file and writes the byte-order mark and the declaration;
    // false, without a message, when the file cannot be created.
    bool Open();
    // Writes into the entry the caller has opened in the archive, which
    // stays open for the caller to close.
    bool OpenInZip(CZipArchive* archive);
    // Writes the root end tag and closes the file. Always false; a failed
    // write or close throws.
    bool Close();

    const jov_text::CJovStringW& GetFileName() const { return m_fileName; }
    // The nesting depth: start tags raise it, end tags lower it.
    int GetDepth() const { return m_depth; }

    // Raw text, not escaped. A write that the output does not take whole
    // throws Exception.
    void Write(const jov_text::CJovStringW& text);
    void Write(const XmlTextBuffer& text);

    void WriteStartTag(const jov_text::CJovStringW& name);
    void WriteStartTag(const jov_text::CJovStringW& name, const jov_text::CJovStringW& attributeName,
                       const jov_text::CJovStringW& value, bool emptyElement, bool writeEmpty);
    void WriteStartTag(const XmlTag& tag, bool emptyElement, bool writeEmpty);
    void WriteEndTag(const jov_text::CJovStringW& name);

    // Text elements; the text ends at its first zero character.
    void WriteElement(const jov_text::CJovStringW& name, const jov_text::CJovStringW& text);
    void WriteElement(const jov_text::CJovStringW& name, const jov_text::CJovStringW& attributeName,
                      const jov_text::CJovStringW& value, const jov_text::CJovStringW& text);
    // The body is escaped in place before it is written.
    void WriteElement(const jov_text::CJovStringW& name, const jov_text::CJovStringW& attributeName,
                      const jov_text::CJovStringW& value, XmlTextBuffer& body);
    void WriteElement(const XmlTag& tag, const jov_text::CJovStringW& text);

    void WriteString(const jov_text::CJovStringW& name, const jov_text::CJovStringW& value,
                     const jov_text::CJovStringW& defaultValue);
    void WriteBool(const jov_text::CJovStringW& name, bool value);
    void WriteBool(const jov_text::CJovStringW& name, bool value, bool defaultValue);
    void WriteInt(const jov_text::CJovStringW& name, int value);
    void WriteInt(const jov_text::CJovStringW& name, int value, int defaultValue);
    // The unset value and NaN give an element with empty content.
    void WriteDouble(const XmlTag& tag, double value, int precision);
    // Red is the lowest byte: "rrggbb" in lower-case hexadecimal.
    void WriteColor(const jov_text::CJovStringW& name, std::uint32_t color, std::uint32_t defaultColor);
    void WriteGuid(const jov_text::CJovStringW& name, const GUID& guid);
    void WriteGuid(const jov_text::CJovStringW& name, const GUID& guid, const GUID& defaultGuid);
    void WriteBinary(const jov_text::CJovStringW& name, const void* bytes, std::size_t count);
    void WriteBinary(const jov_text::CJovStringW& name, const std::vector<std::uint8_t>& bytes);
    // UTC "%Y-%m-%dT%H:%M:%SZ"; nothing for a time at or before the epoch.
    void WriteTime(const jov_text::CJovStringW& name, const CTime& time);
    // "P<d>DT<h>H<m>M<s>S", with "-" in front of a negative span.
    void WriteTimeSpan(const jov_text::CJovStringW& name, const CTimeSpan& span);

    static void AddAttribute(XmlTag& tag, const jov_text::CJovStringW& name, const jov_text::CJovStringW& value);
    static void AddAttribute(XmlTag& tag, const jov_text::CJovStringW& name, const jov_text::CJovStringW& value,
                             const jov_text::CJovStringW& defaultValue);
    static void AddAttribute(XmlTag& tag, const jov_text::CJovStringW& name, const char16_t* value,
                             const char16_t* defaultValue);
    static void AddAttribute(XmlTag& tag, const jov_text::CJovStringW& name, bool value, bool defaultValue);
    static void AddAttribute(XmlTag& tag, const jov_text::CJovStringW& name, int value);

    // Passes the message to the current logger; an error then throws
    // Exception. The source file and line are not used.
    static void Report(const char* file, int line, bool isWarning, const jov_text::CJovStringW& message);
    [[noreturn]] static void Fail(const char* file, int line, const jov_text::CJovStringW& message);

    // The text of a span as WriteTimeSpan writes it.
    static jov_text::CJovStringW FormatTimeSpan(const CTimeSpan& span);
    // The braced upper-case registry form of a GUID.
    static jov_text::CJovStringW FormatGuid(const GUID& guid);

private:
    enum class Output { file, zipEntry };

    // Without attribute texts the element is built as one inline block.
    void WriteTextElement(const jov_text::CJovStringW& name, const jov_text::CJovStringW* attributes,
                          const XmlTextBuffer& escapedText);
    static jov_text::CJovStringW AttributeTexts(const XmlTag& tag, bool writeEmpty);
    void WriteValueElement(const jov_text::CJovStringW& name, const jov_text::CJovStringW& text);
    // Converts to UTF-8 and writes; false when the output did not take it.
    bool WriteUnits(const char16_t* text, std::int64_t count);
    bool WriteBytes(const void* bytes, std::size_t count);
    void WriteSlices(const XmlTextBuffer& text);
    void CloseStream() noexcept;

    Output m_output = Output::file;
    jov_text::CJovStringW m_fileName;
    jov_text::CJovStringW m_rootName;
    std::FILE* m_stream = nullptr;
    CZipArchive* m_archive = nullptr;
    std::string m_bytes; // reused UTF-8 scratch
    int m_depth = 0;
};
