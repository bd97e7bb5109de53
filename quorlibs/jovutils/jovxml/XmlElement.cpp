/*
 * Builds the elements of a parsed tree and answers typed questions about their text, attributes
 * and children. Text comes in through HoldShortText and HoldBlank, which keep short UTF-8 pieces
 * in m_short and refuse what does not fit, so that the parser has to hand it on another way. Held
 * text is moved into m_content as its first piece when something longer follows or the wide text
 * is asked for, which keeps the pieces in document order. Child lookups by name go through
 * FindFirst and differ in how they answer a missing child: a default, false or an error. Lookups
 * set the current element line in XmlExpatHybridParser before they search, and a getter called on
 * a found child moves it on to that child.
 */
#include "jovxml/XmlElement.h"

#include "formats/jov_formats.h"
#include "jovxml/XmlElementPool.h"
#include "jovxml/XmlExpatHybridParser.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace jov {

using jov_text::CJovStringW;

namespace {

// A child's value, or the default without the child or its content.
template <class T, class Get> T ValueOr(const XmlElement* child, const T& defaultValue, Get get)
{
    // White space counts as content, so a child holding just a line break goes to its getter and
    // does not give the default.
    return child != nullptr && child->HasContent() ? get(*child) : defaultValue;
}

// False without the child; otherwise its value, which may throw.
template <class T, class Get> bool TryValue(const XmlElement* child, T& value, Get get)
{
    if (child == nullptr) {
        return false;
    }
    // Assigned after the getter has returned: when it throws, the caller's value is as it was.
    value = get(*child);
    return true;
}

// The wide text of a held blank run. Blank runs recur, so equal ones share
// their text, as the blank the parser hands on does.
CJovStringW SharedBlank(const char* bytes, int length)
{
    struct Entry {
        std::string bytes;
        CJovStringW wide;
    };
    constexpr std::size_t entryCount = 64;
    // One table for each thread, so no lock is needed. A slot keeps the last run that hashed to
    // it; another run with the same slot replaces it, which costs a new conversion but cannot give
    // the wrong text, since the bytes are compared as well.
    thread_local std::array<Entry, entryCount> entries;
    const std::string_view text(bytes, std::size_t(length));
    Entry& entry = entries[std::hash<std::string_view>{}(text) % entryCount];
    // The second test catches a slot not yet filled, whose empty bytes would otherwise match an
    // empty text.
    if (entry.bytes != text || entry.wide.IsEmpty()) {
        entry.wide = XmlExpatStrParser::Utf8ToWide(bytes, length);
        entry.bytes.assign(text);
    }
    return entry.wide;
}

// True for an empty run too.
bool IsBlank(const char* bytes, int length)
{
    for (int i = 0; i < length; ++i) {
        const char ch = bytes[i];
        if (ch != ' ' && ch != '\n' && ch != '\t' && ch != '\r') {
            return false;
        }
    }
    return true;
}

} // namespace

namespace {

// An element with its reference counts in one block from the thread's pool.
class PooledXmlElement final : public XmlElement {
public:
    // The base constructor is protected; allocate_shared needs one it can call.
    PooledXmlElement(const CJovStringW& name, std::int64_t line) : XmlElement(name, line) { }
};

} // namespace

XmlElement::Ptr XmlElement::Create(const CJovStringW& name, std::int64_t line)
{
    Ptr element = std::allocate_shared<PooledXmlElement>(detail::XmlPoolAllocator<PooledXmlElement>(), name, line);
    XmlExpatHybridParser::SetCurrentElementLine(line);
    return element;
}

bool XmlElement::HoldShortText(const char* text, int length, std::uint64_t limit)
{
    // Only the first piece may be held. With a piece already held the answer is false, and
    // AppendText then settles that piece before it adds the new one. An empty text is refused so
    // that it does not make HasContent true.
    if (m_short.held || m_content.HasPieces() || length <= 0 || length > shortTextMax) {
        return false;
    }
    // Plain ASCII, as values mostly are, has a unit a byte. Otherwise every
    // byte but a continuation byte starts a unit; a four-byte sequence makes
    // two (a surrogate pair).
    unsigned char bits = 0;
    // One pass gathers the high bits: below 0x80 at the end means that no byte was outside ASCII.
    for (int i = 0; i < length; ++i) {
        bits |= static_cast<unsigned char>(text[i]);
    }
    int units = length;
    if (bits >= 0x80) {
        units = 0;
        // "aé" is the bytes 61 C3 A9: 61 and C3 count one each and A9 none, so 3 bytes make 2
        // units. F0 9F 98 80 counts one as a starting byte and one more for being at least F0,
        // again 2.
        for (int i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            units += (byte & 0xC0) != 0x80 ? 1 : 0;
            units += byte >= 0xF0 ? 1 : 0;
        }
    }
    // The limit is in UTF-16 units, not bytes, to match what GetTextLength reports.
    if (std::uint64_t(units) > limit) {
        return false;
    }
    std::memcpy(m_short.bytes, text, std::size_t(length));
    m_short.length = std::uint8_t(length);
    m_short.units = std::uint8_t(units);
    m_short.held = true;
    // Stays false even if the text is all white space: the flag says that HoldBlank may extend the
    // run and TakeHeldBlank may take it back, which holds only for runs that HoldBlank stored.
    m_short.blank = false;
    return true;
}

// The caller must pass white space only; it is not checked here, and the unit count relies on it.
bool XmlElement::HoldBlank(const char* text, int length)
{
    if (m_content.HasPieces() || length <= 0) {
        return false;
    }
    const int held = m_short.held ? m_short.length : 0;
    // With 20 bytes held, 12 more just fit the 32; 13 are refused and the 20 stay held, to be
    // fetched with TakeHeldBlank.
    if ((m_short.held && !m_short.blank) || held + length > shortTextMax) {
        return false;
    }
    // Blank is ASCII: a unit a byte.
    std::memcpy(m_short.bytes + held, text, std::size_t(length));
    m_short.length = std::uint8_t(held + length);
    m_short.units = m_short.length;
    m_short.held = true;
    m_short.blank = true;
    return true;
}

// Afterwards the element no longer counts these blanks as content; whoever gathers them has to
// hand them back with the text that follows.
void XmlElement::TakeHeldBlank(std::string& into)
{
    if (!m_short.held || !m_short.blank) {
        return;
    }
    into.append(m_short.bytes, m_short.length);
    // The bytes and the length stay behind; the held flag alone decides whether they mean
    // anything.
    m_short.held = false;
    m_short.blank = false;
}

// To be called only while a text is held, as SettleText checks; otherwise leftover bytes would be
// appended. Although const, it changes mutable members, so the first read of an element may write
// to it, and threads sharing one element need a lock of their own.
void XmlElement::SettleShortText() const
{
    m_short.held = false;
    // The bytes are tested instead of the blank flag because HoldShortText can hold white space
    // with the flag unset.
    if (IsBlank(m_short.bytes, m_short.length)) {
        m_content.Append(SharedBlank(m_short.bytes, m_short.length));
        return;
    }
    m_content.Append(XmlExpatStrParser::Utf8ToWide(m_short.bytes, m_short.length));
}

// The extra unit in the array is for the terminator after a full 32 bytes. On false the array may
// be partly filled and has no terminator: "aé" leaves just the "a".
bool XmlElement::WidenShortAscii(char16_t (&wide)[shortTextMax + 1]) const
{
    if (!m_short.held) {
        return false;
    }
    for (int i = 0; i < m_short.length; ++i) {
        const auto byte = static_cast<unsigned char>(m_short.bytes[i]);
        if (byte >= 0x80) {
            return false;
        }
        wide[i] = char16_t(byte);
    }
    wide[m_short.length] = u'\0';
    return true;
}

void XmlElement::MakeCurrent() const
{
    XmlExpatHybridParser::SetCurrentElementLine(m_line);
}

// The file and line passed on are those of this function, not of the getter that failed; the
// message has to tell the cases apart. The format takes one %s, the element's name.
void XmlElement::Throw(const char16_t* format) const
{
    XmlExpatHybridParser::ThrowError(__FILE__, __LINE__, jov_text::Format(format, m_name.GetString()));
}

// The format's first %s is the attribute or child looked for, the second this element's name.
void XmlElement::Throw(const char16_t* format, const CJovStringW& first) const
{
    XmlExpatHybridParser::ThrowError(__FILE__, __LINE__,
                                     jov_text::Format(format, first.GetString(), m_name.GetString()));
}

// ---- attributes ----

bool XmlElement::TryGetAttribute(const CJovStringW& name, CJovStringW& value) const
{
    MakeCurrent();
    const auto found = m_attributes.find(name);
    // Without the attribute the caller's value is left alone.
    if (found == m_attributes.end()) {
        return false;
    }
    value = found->second;
    return true;
}

CJovStringW XmlElement::GetAttribute(const CJovStringW& name, const CJovStringW& defaultValue) const
{
    CJovStringW value;
    // An attribute that is present but empty is returned empty; the default stands in for a
    // missing one only.
    return TryGetAttribute(name, value) ? value : defaultValue;
}

CJovStringW XmlElement::GetRequiredAttribute(const CJovStringW& name) const
{
    CJovStringW value;
    if (!TryGetAttribute(name, value)) {
        Throw(u"Required attribute %s not found for element %s", name);
    }
    return value;
}

bool XmlElement::GetAttributeBool(const CJovStringW& name, bool defaultValue) const
{
    CJovStringW value;
    // The default matters only when the attribute is missing: "1" gives false even with a default
    // of true.
    return TryGetAttribute(name, value) ? value == u"true" : defaultValue;
}

double XmlElement::GetAttributeDouble(const CJovStringW& name, double defaultValue) const
{
    CJovStringW value;
    return TryGetAttribute(name, value) ? jov::formats::ParseDouble(value.GetString()) : defaultValue;
}

std::int32_t XmlElement::GetRequiredAttributeInt(const CJovStringW& name) const
{
    const jov_text::CJovStringA text = jov_text::ToNarrow(GetRequiredAttribute(name));
    unsigned value = 0;
    // Only a missing attribute throws. Digits are read up to the first other character, so "12px"
    // gives 12, while "abc" gives 0. A sign is accepted and wraps: "-1" is read as 4294967295,
    // which the cast turns back into -1.
    if (std::sscanf(text.GetString(), "%u", &value) != 1) {
        value = 0;
    }
    return static_cast<std::int32_t>(value);
}

CTime XmlElement::GetRequiredAttributeTime(const CJovStringW& name) const
{
    const jov_text::CJovStringA text = jov_text::ToNarrow(GetRequiredAttribute(name));
    CTime time;
    // A missing attribute has already thrown above with its own message; this one is for a text
    // that is there but does not parse.
    if (!CTime::Parse(text.GetString(), time)) {
        Throw(u"CTime attribute %s not valid for element %s", name);
    }
    return time;
}

// ---- children ----

const XmlElement* XmlElement::FindFirst(const CJovStringW& tag) const
{
    // Besides giving an empty tag no match, this keeps back() below from being called on an empty
    // view.
    if (tag.IsEmpty()) {
        return nullptr;
    }
    // Names mostly differ in their length or their last unit.
    const std::u16string_view wanted = tag.View();
    const char16_t last = wanted.back();
    for (const Ptr& child : m_children) {
        const std::u16string_view name = child->m_name.View();
        // The size is compared first, which also guarantees that the name has a last unit. "Item"
        // and "Note" agree in size but differ in the last unit, so the full comparison is skipped.
        if (name.size() == wanted.size() && name.back() == last && name == wanted) {
            return child.get();
        }
    }
    return nullptr;
}

bool XmlElement::FindChild(const CJovStringW& tag, Ptr& child) const
{
    MakeCurrent();
    const XmlElement* found = FindFirst(tag);
    if (found == nullptr) {
        return false;
    }
    // The children are held by shared pointers, which shared_from_this needs; the new pointer
    // shares ownership with the list.
    child = const_cast<XmlElement*>(found)->shared_from_this();
    return true;
}

// The reference is good as long as this element keeps the child; GetRequiredChild gives a pointer
// that outlives it.
const XmlElement& XmlElement::RequiredChild(const CJovStringW& tag) const
{
    MakeCurrent();
    if (tag.IsEmpty()) {
        Throw(u"Empty child tag for element %s");
    }
    const XmlElement* found = FindFirst(tag);
    if (found == nullptr) {
        // Throw does not return, so the null pointer is not dereferenced below.
        Throw(u"Required child %s not found for element %s", tag);
    }
    return *found;
}

XmlElement::Ptr XmlElement::GetRequiredChild(const CJovStringW& tag) const
{
    MakeCurrent();
    if (tag.IsEmpty()) {
        Throw(u"Empty child tag for element %s");
    }
    Ptr child;
    if (!FindChild(tag, child)) {
        Throw(u"Required child %s not found for element %s", tag);
    }
    return child;
}

XmlElement::Ptr XmlElement::GetChild(int index) const
{
    MakeCurrent();
    // Negative values are refused before the cast to an unsigned index. With 3 children, 0 to 2
    // are valid.
    if (index < 0 || index >= GetChildCount()) {
        XmlExpatHybridParser::Report(__FILE__, __LINE__, XmlExpatHybridParser::severityWarning,
                                     jov_text::Format(u"Child %d not valid (%d elements)", index, GetChildCount()));
        return nullptr;
    }
    return m_children[std::size_t(index)];
}

CJovStringW XmlElement::GetChildText(const CJovStringW& tag, const CJovStringW& defaultText) const
{
    MakeCurrent();
    // When the child's getter runs, the child's line is the current one afterwards; when the
    // default is used, this element's line remains.
    return ValueOr(FindFirst(tag), defaultText, [&](const XmlElement& child) { return child.GetText(); });
}

double XmlElement::GetChildDouble(const CJovStringW& tag, double defaultValue) const
{
    MakeCurrent();
    return ValueOr(FindFirst(tag), defaultValue, [&](const XmlElement& child) { return child.GetDouble(); });
}

int XmlElement::GetChildInt(const CJovStringW& tag, int defaultValue) const
{
    MakeCurrent();
    return ValueOr(FindFirst(tag), defaultValue, [&](const XmlElement& child) { return child.GetInt(); });
}

bool XmlElement::GetChildBool(const CJovStringW& tag, bool defaultValue) const
{
    MakeCurrent();
    return ValueOr(FindFirst(tag), defaultValue, [&](const XmlElement& child) { return child.GetBool(); });
}

std::uint32_t XmlElement::GetChildColor(const CJovStringW& tag, std::uint32_t defaultValue) const
{
    MakeCurrent();
    return ValueOr(FindFirst(tag), defaultValue, [&](const XmlElement& child) { return child.GetColor(); });
}

CTime XmlElement::GetChildTime(const CJovStringW& tag, const CTime& defaultValue) const
{
    MakeCurrent();
    return ValueOr(FindFirst(tag), defaultValue, [&](const XmlElement& child) { return child.GetTime(); });
}

CTime XmlElement::GetChildTime(const CJovStringW& tag, const CTime& defaultValue, detail::TimestampCache& cache) const
{
    MakeCurrent();
    // The cache is used only when the child has content; the default goes back without it.
    return ValueOr(FindFirst(tag), defaultValue, [&](const XmlElement& child) { return child.GetTimeCached(cache); });
}

bool XmlElement::TryGetChildText(const CJovStringW& tag, CJovStringW& value) const
{
    MakeCurrent();
    return TryValue(FindFirst(tag), value, [](const XmlElement& child) { return child.GetText(); });
}

bool XmlElement::TryGetChildDouble(const CJovStringW& tag, double& value) const
{
    MakeCurrent();
    return TryValue(FindFirst(tag), value, [](const XmlElement& child) { return child.GetDouble(); });
}

bool XmlElement::TryGetChildInt(const CJovStringW& tag, int& value) const
{
    MakeCurrent();
    return TryValue(FindFirst(tag), value, [](const XmlElement& child) { return child.GetInt(); });
}

bool XmlElement::TryGetChildTime(const CJovStringW& tag, CTime& value) const
{
    MakeCurrent();
    return TryValue(FindFirst(tag), value, [](const XmlElement& child) { return child.GetTime(); });
}

bool XmlElement::TryGetChildGuid(const CJovStringW& tag, GUID& value) const
{
    MakeCurrent();
    // True says only that the child is there: a text that is no complete braced GUID gives all
    // zeros, not false.
    return TryValue(FindFirst(tag), value, [](const XmlElement& child) { return child.GetGuid(); });
}

bool XmlElement::TryGetChildBinary64(const CJovStringW& tag, std::vector<std::uint8_t>& value) const
{
    MakeCurrent();
    return TryValue(FindFirst(tag), value, [](const XmlElement& child) { return child.GetBinary64(); });
}

CJovStringW XmlElement::GetRequiredChildText(const CJovStringW& tag) const
{
    // The reference is used within this expression only, so no shared pointer has to be made.
    return RequiredChild(tag).GetText();
}

double XmlElement::GetRequiredChildDouble(const CJovStringW& tag) const
{
    return RequiredChild(tag).GetDouble();
}

int XmlElement::GetRequiredChildInt(const CJovStringW& tag) const
{
    return RequiredChild(tag).GetInt();
}

bool XmlElement::GetRequiredChildBool(const CJovStringW& tag) const
{
    return RequiredChild(tag).GetBool();
}

std::vector<std::uint8_t> XmlElement::GetRequiredChildBinary64(const CJovStringW& tag) const
{
    return RequiredChild(tag).GetBinary64();
}

bool XmlElement::TryGetChildAttribute(const CJovStringW& tag, const CJovStringW& name, CJovStringW& value) const
{
    MakeCurrent();
    const XmlElement* child = FindFirst(tag);
    // A missing child and a missing attribute both give false; the caller cannot tell them apart.
    return child != nullptr && child->TryGetAttribute(name, value);
}

bool XmlElement::TryGetChildRequiredAttribute(const CJovStringW& tag, const CJovStringW& name, CJovStringW& value) const
{
    MakeCurrent();
    const XmlElement* child = FindFirst(tag);
    if (child == nullptr) {
        return false;
    }
    // Called on the child, so a missing attribute throws an error that names the child, with the
    // child's line current.
    value = child->GetRequiredAttribute(name);
    return true;
}

CJovStringW XmlElement::GetRequiredChildAttribute(const CJovStringW& tag, const CJovStringW& name,
                                                  const CJovStringW& defaultValue) const
{
    // The child must be there; the default covers the attribute only.
    return RequiredChild(tag).GetAttribute(name, defaultValue);
}

CJovStringW XmlElement::GetRequiredChildRequiredAttribute(const CJovStringW& tag, const CJovStringW& name) const
{
    return RequiredChild(tag).GetRequiredAttribute(name);
}

// ---- iteration ----

XmlElementIterator::XmlElementIterator(XmlElement::Ptr element, const CJovStringW& tag) : m_element(std::move(element))
{
    // A null element gives an iterator without matches, so the first Next returns false.
    if (!m_element) {
        return;
    }
    // The matches are collected once, here: children added to the element later are not visited,
    // and the pointers kept in the list hold the matches alive.
    for (const XmlElement::Ptr& child : m_element->GetChildren()) {
        if (tag.IsEmpty() || child->GetName() == tag) {
            m_matches.push_back(child);
        }
    }
}

bool XmlElementIterator::Next(XmlElement::Ptr& child)
{
    // At the end the caller's pointer keeps the last child, and further calls go on returning
    // false.
    if (m_next >= m_matches.size()) {
        return false;
    }
    child = m_matches[m_next++];
    return true;
}

} // namespace jov
