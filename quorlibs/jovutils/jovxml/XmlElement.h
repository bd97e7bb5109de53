#pragma once

// One parsed XML element of a registered sub-tree, with typed getters for
// its text, attributes and children. Missing or malformed data is thrown as
// the hybrid parser's error (logged with severity 10) naming the element;
// every getter first makes the element's line the current element line.

#include "jov_traits.h"
#include "jovsys/jov_guid.h"
#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"
#include "jovxml/XmlElementPool.h"
#include "jovxml/XmlTextBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jov {

namespace detail {
class TimestampCache;
}

class XmlElement : public std::enable_shared_from_this<XmlElement> {
public:
    using Ptr = std::shared_ptr<XmlElement>;
    // Lists of children come from the parser's pool, as the elements do.
    using ChildList = std::vector<Ptr, detail::XmlPoolAllocator<Ptr>>;

    // A new element without attributes, content or children; its line
    // becomes the current element line.
    static Ptr Create(const jov_text::CJovStringW& name, std::int64_t line);
    virtual ~XmlElement() = default;

    void SetAttributes(const XmlAttributeMap& attributes) { m_attributes = attributes; }
    void SetAttributes(XmlAttributeMap&& attributes) { m_attributes = std::move(attributes); }
    void AppendText(const jov_text::CJovStringW& text)
    {
        SettleText();
        m_content.Append(text);
    }
    // The length of the text so far, for the parser's limit; the element
    // does not become the current one.
    std::int64_t GetTextLength() const { return m_content.GetLength() + (m_short.held ? m_short.units : 0); }
    void AddChild(Ptr child)
    {
        // Room for a few at once: an element with children mostly has several.
        if (m_children.empty()) {
            m_children.reserve(8);
        }
        m_children.push_back(std::move(child));
    }

    const jov_text::CJovStringW& GetName() const { return m_name; }
    std::int64_t GetLine() const { return m_line; }
    const XmlAttributeMap& GetAttributes() const { return m_attributes; }
    const ChildList& GetChildren() const { return m_children; }
    // Any character data counts, white space included.
    bool HasContent() const { return m_short.held || m_content.HasPieces(); }

    // Text content.
    jov_text::CJovStringW GetText() const;
    jov_text::CJovStringW GetText(const jov_text::CJovStringW& defaultText) const;
    const XmlTextBuffer& GetTextBuffer() const;
    int GetInt() const;
    double GetDouble() const;
    // Exactly "true".
    bool GetBool() const;
    // "rrggbb" as red + green * 256 + blue * 65536.
    std::uint32_t GetColor() const;
    // All zeros unless the text is a complete braced GUID.
    GUID GetGuid() const;
    // Lenient base64: white space is skipped, other foreign characters
    // count as the last symbol.
    std::vector<std::uint8_t> GetBinary64() const;
    CTime GetTime() const;
    CTime GetTimeCached(detail::TimestampCache& cache) const;
    CTime GetTimeCached(const std::shared_ptr<detail::TimestampCache>& cache) const;
    // ISO 8601 days, hours, minutes and seconds: "P1DT2H3M4S", "-PT90S".
    CTimeSpan GetTimeSpan() const;

    // Attributes.
    bool TryGetAttribute(const jov_text::CJovStringW& name, jov_text::CJovStringW& value) const;
    jov_text::CJovStringW GetAttribute(const jov_text::CJovStringW& name,
                                       const jov_text::CJovStringW& defaultValue) const;
    jov_text::CJovStringW GetRequiredAttribute(const jov_text::CJovStringW& name) const;
    bool GetAttributeBool(const jov_text::CJovStringW& name, bool defaultValue) const;
    double GetAttributeDouble(const jov_text::CJovStringW& name, double defaultValue) const;
    std::int32_t GetRequiredAttributeInt(const jov_text::CJovStringW& name) const;
    CTime GetRequiredAttributeTime(const jov_text::CJovStringW& name) const;

    // Children: the first child whose name equals the tag.
    bool FindChild(const jov_text::CJovStringW& tag, Ptr& child) const;
    Ptr GetRequiredChild(const jov_text::CJovStringW& tag) const;
    // Null, after a warning, for an index outside the children.
    Ptr GetChild(int index) const;
    int GetChildCount() const { return static_cast<int>(m_children.size()); }

    // The child's value, or the default without the child or its content.
    jov_text::CJovStringW GetChildText(const jov_text::CJovStringW& tag,
                                       const jov_text::CJovStringW& defaultText) const;
    double GetChildDouble(const jov_text::CJovStringW& tag, double defaultValue) const;
    int GetChildInt(const jov_text::CJovStringW& tag, int defaultValue) const;
    bool GetChildBool(const jov_text::CJovStringW& tag, bool defaultValue) const;
    std::uint32_t GetChildColor(const jov_text::CJovStringW& tag, std::uint32_t defaultValue) const;
    CTime GetChildTime(const jov_text::CJovStringW& tag, const CTime& defaultValue) const;
    CTime GetChildTime(const jov_text::CJovStringW& tag, const CTime& defaultValue,
                       detail::TimestampCache& cache) const;

    // False without the child; a child without content throws.
    bool TryGetChildText(const jov_text::CJovStringW& tag, jov_text::CJovStringW& value) const;
    bool TryGetChildDouble(const jov_text::CJovStringW& tag, double& value) const;
    bool TryGetChildInt(const jov_text::CJovStringW& tag, int& value) const;
    bool TryGetChildTime(const jov_text::CJovStringW& tag, CTime& value) const;
    bool TryGetChildGuid(const jov_text::CJovStringW& tag, GUID& value) const;
    bool TryGetChildBinary64(const jov_text::CJovStringW& tag, std::vector<std::uint8_t>& value) const;

    // The child is required.
    jov_text::CJovStringW GetRequiredChildText(const jov_text::CJovStringW& tag) const;
    double GetRequiredChildDouble(const jov_text::CJovStringW& tag) const;
    int GetRequiredChildInt(const jov_text::CJovStringW& tag) const;
    bool GetRequiredChildBool(const jov_text::CJovStringW& tag) const;
    std::vector<std::uint8_t> GetRequiredChildBinary64(const jov_text::CJovStringW& tag) const;

    bool TryGetChildAttribute(const jov_text::CJovStringW& tag, const jov_text::CJovStringW& name,
                              jov_text::CJovStringW& value) const;
    bool TryGetChildRequiredAttribute(const jov_text::CJovStringW& tag, const jov_text::CJovStringW& name,
                                      jov_text::CJovStringW& value) const;
    jov_text::CJovStringW GetRequiredChildAttribute(const jov_text::CJovStringW& tag, const jov_text::CJovStringW& name,
                                                    const jov_text::CJovStringW& defaultValue) const;
    jov_text::CJovStringW GetRequiredChildRequiredAttribute(const jov_text::CJovStringW& tag,
                                                            const jov_text::CJovStringW& name) const;

protected:
    XmlElement(const jov_text::CJovStringW& name, std::int64_t line) : m_name(name), m_line(line) { }

private:
    friend class XmlExpatHybridParser;

    // A text of one short piece, as most element values are, stays as the
    // parser read it (UTF-8) until it is asked for; numbers are read from
    // it directly.
    static constexpr int shortTextMax = 32;
    struct ShortText {
        char bytes[shortTextMax];
        std::uint8_t length = 0;
        std::uint8_t units = 0; // UTF-16 units
        bool held = false;
        // Blank runs only, held by HoldBlank.
        bool blank = false;
    };
    // Keeps the text as the element's first piece when it is short and
    // within the limit of UTF-16 units; false leaves it to AppendText.
    bool HoldShortText(const char* text, int length, std::uint64_t limit);
    // Keeps a blank run as the element's text so far, or adds it to the
    // blank runs held before, while they stay short; false leaves it to the
    // parser's gathering.
    bool HoldBlank(const char* text, int length);
    // Hands held blank runs over to the gathering, in front of what follows.
    void TakeHeldBlank(std::string& into);
    // Turns a held short text into the first piece of the content.
    void SettleText() const
    {
        if (m_short.held) {
            SettleShortText();
        }
    }
    void SettleShortText() const;
    const XmlTextBuffer& Content() const
    {
        SettleText();
        return m_content;
    }
    // The held short text as a number when it is a plain decimal ("-12.5",
    // "3"), read straight from its bytes: ParseDouble gives such a text the
    // same value.
    bool ParseShortDecimal(double& value) const;
    // The held short text in UTF-16 when it is plain ASCII.
    bool WidenShortAscii(char16_t (&wide)[shortTextMax + 1]) const;

    void MakeCurrent() const;
    [[noreturn]] void Throw(const char16_t* format) const;
    [[noreturn]] void Throw(const char16_t* format, const jov_text::CJovStringW& first) const;
    void RequireContent(const char16_t* kind) const;
    const XmlElement* FindFirst(const jov_text::CJovStringW& tag) const;
    // GetRequiredChild without a shared pointer for the child.
    const XmlElement& RequiredChild(const jov_text::CJovStringW& tag) const;

    XmlAttributeMap m_attributes;
    jov_text::CJovStringW m_name;
    mutable XmlTextBuffer m_content;
    mutable ShortText m_short;
    std::int64_t m_line;
    ChildList m_children;
};

// The children of an element whose name equals a tag (all children for an
// empty tag), one by one in document order.
class XmlElementIterator {
public:
    XmlElementIterator(XmlElement::Ptr element, const jov_text::CJovStringW& tag);
    bool Next(XmlElement::Ptr& child);

private:
    XmlElement::Ptr m_element;
    std::vector<XmlElement::Ptr> m_matches;
    std::size_t m_next = 0;
};

} // namespace jov
