/*
 * Builds the strings for single tags, attributes and escaped text and returns them to the caller.
 * The only state carried from call to call is the caller's depth, which MakeStartTag and
 * MakeEndTag change, so their calls have to pair up, except for empty tags. Escaping goes through
 * Escape, which asks EntityOf about one character at a time.
 */
#include "jovxml/XmlParser.h"

#include "jovsys/jov_logging.h"

namespace jov::xml {

using jov_text::CJovStringW;

namespace {

void AppendTabs(CJovStringW& text, int count)
{
    for (int i = 0; i < count; ++i) {
        text.AppendChar(u'\t');
    }
}

// The replacement of a character, or null when it stays. `removed` is set
// for the characters that are dropped.
const char16_t* EntityOf(char16_t ch, bool attribute, bool& removed)
{
    removed = false;
    switch (ch) {
    case u'&':
        return u"&amp;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    case u'\'':
        return u"&apos;";
    case u'"':
        return u"&quot;";
    case u'\r':
        return u"&#13;";
    case u'\t':
        // A tab or line feed in element text returns here and so does not reach the control
        // character test below, which would drop it.
        return attribute ? u"&#9;" : nullptr;
    case u'\n':
        return attribute ? u"&#10;" : nullptr;
    default:
        break;
    }
    if (ch >= 0x01 && ch <= 0x1F) {
        removed = true;
    }
    return nullptr;
}

CJovStringW Escape(const CJovStringW& text, bool attribute)
{
    const int length = text.GetLength();
    const char16_t* chars = text.GetString();
    int first = 0;
    bool removed = false;
    // Finds the first character that changes. For "a&b" it stops at 1: "a" is taken over whole and
    // the loop below goes on with the "&".
    while (first < length && EntityOf(chars[first], attribute, removed) == nullptr && !removed) {
        ++first;
    }
    if (first == length) {
        return text;
    }
    CJovStringW result(chars, first);
    for (int i = first; i < length; ++i) {
        if (const char16_t* entity = EntityOf(chars[i], attribute, removed)) {
            result += entity;
        } else if (!removed) {
            result.AppendChar(chars[i]);
        }
    }
    return result;
}

} // namespace

CJovStringW MakeStartTag(const CJovStringW& name, unsigned flags, int& depth)
{
    CJovStringW tag;
    AppendTabs(tag, depth);
    tag.AppendChar(u'<');
    tag.AppendString(name);
    // tagOpen outranks the other flags. An empty tag returns before the depth is raised, as no end
    // tag follows it.
    if ((flags & tagOpen) == 0) {
        if ((flags & tagEmpty) != 0) {
            tag += u"/>\r\n";
            return tag;
        }
        tag.AppendChar(u'>');
        if ((flags & tagInline) == 0) {
            tag += u"\r\n";
        }
    }
    ++depth;
    return tag;
}

CJovStringW MakeEndTag(const CJovStringW& name, unsigned flags, int& depth)
{
    // Lowered first, so that the end tag lines up with its start: a start at depth 1 leaves 2, and
    // the end gets one tab again.
    --depth;
    CJovStringW tag;
    if ((flags & tagInline) != 0) {
        tag += u"</";
        tag.AppendString(name);
    } else if ((flags & (tagBlock | tagEndOwnLine)) != 0) {
        // Tested before tagOpen, so tagOpen together with tagEndOwnLine gives a full end tag
        // instead of "/>".
        AppendTabs(tag, depth);
        tag += u"</";
        tag.AppendString(name);
    } else if ((flags & tagOpen) != 0) {
        tag.AppendChar(u'/');
    } else {
        jov_logging::DbgChk("XmlParser", __LINE__, "");
    }
    tag += u">\r\n";
    return tag;
}

CJovStringW MakeAttribute(const CJovStringW& name, const CJovStringW& value, bool writeEmpty)
{
    if (value.IsEmpty() && !writeEmpty) {
        return {};
    }
    CJovStringW text(u' ', 1);
    text.AppendString(Escape(name, true));
    text += u"=\"";
    text.AppendString(Escape(value, true));
    text.AppendChar(u'"');
    return text;
}

CJovStringW EscapeText(const CJovStringW& text)
{
    return Escape(text, false);
}

CJovStringW EscapeAttribute(const CJovStringW& text)
{
    return Escape(text, true);
}

} // namespace jov::xml
