#pragma once

// The text of tags, attributes and escaped content as the XML writer puts
// them out. The start and end tag functions indent by and keep the nesting
// depth that the caller holds for its document.

#include "jovtext/JovString.h"

namespace jov::xml {

enum TagFlags : unsigned {
    // Start tag: closed with "/>" and a line end; the depth stays.
    tagEmpty = 1,
    // Start tag: ">" and a line end; end tag: on its own line, indented.
    tagBlock = 2,
    // Start tag: only indentation, "<" and the name, the caller adds the
    // attributes and closes it; end tag alone: "/>".
    tagOpen = 4,
    // Start tag: no line end after ">"; end tag: right after the content.
    tagInline = 8,
    // End tag: as tagBlock.
    tagEndOwnLine = 16,
};

// A start tag raises the depth, an end tag lowers it.
jov_text::CJovStringW MakeStartTag(const jov_text::CJovStringW& name, unsigned flags, int& depth);
jov_text::CJovStringW MakeEndTag(const jov_text::CJovStringW& name, unsigned flags, int& depth);

// " name="value"" with both escaped; empty for an empty value unless
// `writeEmpty`.
jov_text::CJovStringW MakeAttribute(const jov_text::CJovStringW& name, const jov_text::CJovStringW& value,
                                    bool writeEmpty);

// Element text with the XML entities: "&", "<", ">", "'" and the double
// quote become entities, a carriage return "&#13;" (a reader would turn a
// bare one into a line feed), and the control characters that XML 1.0 does
// not allow are removed. Text without any of them comes back shared.
jov_text::CJovStringW EscapeText(const jov_text::CJovStringW& text);
// The same for attribute values, where a reader would also turn a tab or a
// line feed into a blank: they become "&#9;" and "&#10;".
jov_text::CJovStringW EscapeAttribute(const jov_text::CJovStringW& text);

} // namespace jov::xml
