// The code library: code descriptions and their attribute definitions.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDrawProperties.h"

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordOf;

namespace jov::ie {

namespace {

// Object code handed to WriteReference together with a layer pointer, so the two belong together.
constexpr int kCodeLibraryLayerCode = 22;
// Default for the fraction length of every attribute type, not just the real ones.
constexpr int kCodeLibraryFractionLength = 18;

// The order of the words is the code: 0 is a point, 1 a line, 2 an area and 3 a monument.
// WriteCodeDescription tests the same numbers when it picks the drawing properties, so a
// reordering here has to be matched there.
const char16_t* const kCodeTypeWords[] = {u"point", u"line", u"area", u"monument"};
// There is no word for "no prompt"; WriteCodeDescription leaves the element out for PromptNone
// instead of looking it up.
const char16_t* const kAttribPromptWords[] = {u"start", u"each_node", u"end"};
const char16_t* const kDtmFlagWords[] = {u"unused", u"used", u"used_breakline", u"used_exclusion_area"};
const char16_t* const kAttributeTypeWords[] = {u"string", u"bool", u"integer", u"real", u"list", u"date_time"};

// Element names, built once as strings so that writing an entry creates none of them again. The
// member "empty" is not a name but the default passed to WriteString for optional texts.
struct CodeLibraryTags {
    CJovStringW name{u"jov:Name"}, attrDescription{u"jov:AttrDescription"};
    CJovStringW pointDrawProperties{u"jov:PointDrawProperties"}, lineDrawProperties{u"jov:LineDrawProperties"};
    CJovStringW areaDrawProperties{u"jov:AreaDrawProperties"}, layer{u"jov:Layer"};
    CJovStringW description{u"jov:Description"}, typeCode{u"jov:TypeCode"};
    CJovStringW typeAttribPrompt{u"jov:TypeAttribPrompt"}, dtmCodeFlag{u"jov:DTMCodeFlag"};
    CJovStringW type{u"jov:Type"}, listValue{u"jov:ListValue"}, textLength{u"jov:TextLength"};
    CJovStringW fractLength{u"jov:FractLength"}, nullable{u"jov:Nullable"}, alphaSorted{u"jov:AlphaSorted"};
    CJovStringW defaultValue{u"jov:DefaultValue"}, rangeMin{u"jov:RangeMin"}, rangeMax{u"jov:RangeMax"};
    CJovStringW empty;
};

const CodeLibraryTags& CodeLibraryTagNames()
{
    // A function-local static is built on the first call, which avoids any dependence on the
    // initialization order of other globals.
    static const CodeLibraryTags tags;
    return tags;
}

// The text length an attribute of the type has unless told otherwise.
int CodeLibraryDefaultTextLength(int type)
{
    switch (type) {
    case DexAttributeDescription::TypeBool:
    case DexAttributeDescription::TypeInteger:
        return 10;
    case DexAttributeDescription::TypeReal:
        return 18;
    case DexAttributeDescription::TypeDateTime:
        return 19;
    // Strings and lists end here, and so does any type code that is not listed above.
    default:
        return 255;
    }
}

// Fetches the drawing properties of one kind as their concrete class. The result is null when the
// entry has none of that kind or when the object is of another class, so callers must test it
// before use.
template <class Properties>
const Properties* CodeLibraryDrawProperties(const DexCodeDescription& entry, int kind)
{
    return dynamic_cast<const Properties*>(entry.GetDrawProperties(kind));
}

} // namespace

CJovStringW OstrelXmlElemWriter::CodeTypeWord(int code)
{
    // The type of every new entry: "free" says so, and is no fault.
    if (code == DexCodeDescription::TypeUndefined)
        return CJovStringW(u"free");
    // TypeUndefined has been dealt with above, so the message is meant for codes that are neither
    // undefined nor in the table.
    return OstrelWordOf(kCodeTypeWords, code, u"free", u"Unknown code type (%d)");
}

CJovStringW OstrelXmlElemWriter::AttribPromptWord(int code)
{
    return OstrelWordOf(kAttribPromptWords, code, u"start", u"Unknown attrib prompt type (%d)");
}

CJovStringW OstrelXmlElemWriter::DtmFlagWord(int code)
{
    return OstrelWordOf(kDtmFlagWords, code, u"unused", u"Unknown dtm flag (%d)");
}

CJovStringW OstrelXmlElemWriter::AttributeTypeWord(int code)
{
    return OstrelWordOf(kAttributeTypeWords, code, u"string", u"Unknown attribute description type (%d)");
}

// Writes the content of one code entry; the enclosing start and end tags are the caller's
// business. The attribute definitions come first, then drawing properties, layer, description and
// the coded words.
void OstrelXmlElemWriter::WriteCodeDescription(const DexCodeDescription& entry)
{
    const CodeLibraryTags& tags = CodeLibraryTagNames();
    WriteElement(tags.name, entry.GetName());
    for (int i = 0; i < entry.GetAttributeCount(); ++i) {
        // Null slots are skipped together with their tags, so an entry with three slots, one of
        // them null, gets two attribute elements.
        if (const DexAttributeDescription* attribute = entry.GetAttribute(i)) {
            WriteStartTag(tags.attrDescription);
            // Fills in the body only; the surrounding tag pair is written here.
            WriteAttrDescription(*attribute);
            WriteEndTag(tags.attrDescription);
        }
    }
    // Only the four geometric kinds carry drawing: points all of them,
    // lines the line and area codes, fills the area codes.
    const int type = entry.GetTypeCode();
    if (type >= 0 && type <= 3) {
        const auto* point = CodeLibraryDrawProperties<DexDrawPointProperties>(entry, IDexDrawProperties::KindPoint);
        // This test is the one thing between a possibly null cast result and the dereference
        // below, and it also keeps an empty element from being opened.
        if (HasPointDrawProperties(point)) {
            WriteStartTag(tags.pointDrawProperties);
            WritePointDrawProperties(*point);
            WriteEndTag(tags.pointDrawProperties);
        }
        const auto* line = CodeLibraryDrawProperties<DexDrawLineProperties>(entry, IDexDrawProperties::KindLine);
        // A code of type 2 can get point, line and area elements, one of type 1 point and line,
        // and those of types 0 and 3 the point element alone.
        if ((type == 1 || type == 2) && HasLineDrawProperties(line)) {
            WriteStartTag(tags.lineDrawProperties);
            WriteLineDrawProperties(*line);
            WriteEndTag(tags.lineDrawProperties);
        }
        const auto* area = CodeLibraryDrawProperties<DexDrawAreaProperties>(entry, IDexDrawProperties::KindArea);
        if (type == 2 && HasAreaDrawProperties(area)) {
            WriteStartTag(tags.areaDrawProperties);
            WriteAreaDrawProperties(*area);
            WriteEndTag(tags.areaDrawProperties);
        }
    }
    // The layer is written as a reference, not as a nested definition, and an entry without a
    // layer gets no element.
    if (entry.GetLayer() != nullptr) {
        WriteReference(tags.layer, kCodeLibraryLayerCode, entry.GetLayer());
    }
    WriteString(tags.description, entry.GetDescription(), tags.empty);
    WriteElement(tags.typeCode, CodeTypeWord(type));
    if (entry.GetAttribPrompt() != DexCodeDescription::PromptNone) {
        WriteElement(tags.typeAttribPrompt, AttribPromptWord(entry.GetAttribPrompt()));
    }
    // Unlike the prompt, the flag is written for every entry, "unused" included.
    WriteElement(tags.dtmCodeFlag, DtmFlagWord(entry.GetDtmFlag()));
}

// Writes the body of one attribute definition. The type is read once because it decides three
// things: the word, whether list values follow, and which text length counts as the default.
void OstrelXmlElemWriter::WriteAttrDescription(const DexAttributeDescription& attribute)
{
    const CodeLibraryTags& tags = CodeLibraryTagNames();
    const int type = attribute.GetType();
    WriteElement(tags.type, AttributeTypeWord(type));
    WriteElement(tags.name, attribute.GetName());
    if (type == DexAttributeDescription::TypeList) {
        // Each value becomes an element of its own with the same name, in the stored order; an
        // empty list adds nothing.
        for (const CJovStringW& value : attribute.GetListValues()) {
            WriteElement(tags.listValue, value);
        }
    }
    // The default depends on the type: a length of 10 equals the default for an integer attribute,
    // but for a string the value 10 is compared with 255.
    WriteInt(tags.textLength, attribute.GetTextLength(), CodeLibraryDefaultTextLength(type));
    WriteInt(tags.fractLength, attribute.GetFractLength(), kCodeLibraryFractionLength);
    // The two flags have opposite defaults: nullable is true unless stated, alpha sorting is
    // false.
    WriteBool(tags.nullable, attribute.IsNullable(), true);
    WriteBool(tags.alphaSorted, attribute.IsAlphaSorted(), false);
    WriteString(tags.defaultValue, attribute.GetDefaultValue(), tags.empty);
    WriteString(tags.rangeMin, attribute.GetRangeMin(), tags.empty);
    WriteString(tags.rangeMax, attribute.GetRangeMax(), tags.empty);
}

} // namespace jov::ie
