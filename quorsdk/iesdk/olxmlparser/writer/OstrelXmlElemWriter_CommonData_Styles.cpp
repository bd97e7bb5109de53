// Custom line styles, point symbols, texture images and textures.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IECustomStyles.h"

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordOf;

namespace jov::ie {

namespace {

// Precision argument of every measure written for styles, lengths and angles alike.
constexpr std::uint16_t kStylePrecision = 6;
// Entities of line styles and point symbols are referenced under this code, images of textures
// under the next one.
constexpr int kStyleBlockDefinitionCode = 38;
constexpr int kStyleTextureImageCode = 42;

// The position of a word is its clip mode code. "auto_circle" and "circle" are separate modes, and
// WritePointSymbol adds a radius for cmCircle only.
const char16_t* const kClipModeWords[] = {u"no_clip", u"rectangle", u"auto_circle", u"polygon", u"circle"};

// Names shared by all the style writers below, kept in one object that StyleTagNames builds on
// first use.
struct StyleTags {
    CJovStringW name{u"jov:Name"}, description{u"jov:Description"}, scalable{u"jov:Scalable"};
    CJovStringW scaleFactor{u"jov:ScaleFactor"}, rotationAngle{u"jov:RotationAngle"};
    CJovStringW entities{u"jov:Entities"}, patternLength{u"jov:PatternLength"}, repeatable{u"jov:Repeatable"};
    CJovStringW clip{u"jov:Clip"}, mode{u"jov:Mode"}, radius{u"jov:Radius"}, polygon{u"jov:Polygon"};
    CJovStringW vertex{u"jov:Vertex"}, northPoint{u"jov:NorthPoint"};
    CJovStringW data{u"jov:Data"}, imageRef{u"jov:ImageRef"};
    CJovStringW empty;
};

const StyleTags& StyleTagNames()
{
    static const StyleTags tags;
    return tags;
}

} // namespace

CJovStringW OstrelXmlElemWriter::ClipModeWord(int code)
{
    return OstrelWordOf(kClipModeWords, code, u"no_clip", u"Unknown clip mode (%d)");
}

// Common front part of line styles, point symbols and textures. Each of their writers calls it
// first, so an element added here appears in all three, ahead of their own elements.
void OstrelXmlElemWriter::WriteCustomStyleHeader(const DexCustomStyle& style)
{
    const StyleTags& tags = StyleTagNames();
    WriteElement(tags.name, style.GetName());
    WriteString(tags.description, style.GetDescription(), tags.empty);
    WriteBool(tags.scalable, style.IsScalable(), false);
    // The neutral values serve as defaults: a factor of 1.0 and an angle of 0.0. The angle is
    // passed as MeasureAngle, the factor as a plain number.
    WriteMeasure(tags.scaleFactor, style.GetScaleFactor(), 1.0, MeasureNumber, kStylePrecision);
    WriteMeasure(tags.rotationAngle, style.GetRotationAngle(), 0.0, MeasureAngle, kStylePrecision);
}

// Writes the shared header, then the reference to the drawing entities and the repeat settings.
// Missing entities are reported but do not stop the writing, so the pattern length and the repeat
// flag still follow.
void OstrelXmlElemWriter::WriteLineStyle(const DexCustomLineStyle& style)
{
    const StyleTags& tags = StyleTagNames();
    WriteCustomStyleHeader(style);
    if (style.GetEntities()) {
        WriteReference(tags.entities, kStyleBlockDefinitionCode, style.GetEntities().get());
    } else {
        Report(__FILE__, __LINE__, true,
               jov_text::Format(u"Missing drawing entities in Custom line style %s", style.GetName().GetString()));
    }
    // No default is passed for the pattern length, in contrast to the scale factor in the header.
    WriteMeasure(tags.patternLength, style.GetPatternLength(), MeasureNumber, kStylePrecision);
    WriteBool(tags.repeatable, style.IsRepeatable(), true);
}

// Writes the shared header, the entities reference and the clip, then the north point flag. As
// with line styles, missing entities lead to a report and the remaining elements are still
// written.
void OstrelXmlElemWriter::WritePointSymbol(const DexCustomPointSymbol& symbol)
{
    const StyleTags& tags = StyleTagNames();
    WriteCustomStyleHeader(symbol);
    if (symbol.GetEntities()) {
        WriteReference(tags.entities, kStyleBlockDefinitionCode, symbol.GetEntities().get());
    } else {
        Report(__FILE__, __LINE__, true,
               jov_text::Format(u"Missing drawing entities in Custom point symbol %s", symbol.GetName().GetString()));
    }
    const int mode = symbol.GetClipMode();
    // The clip element is opened for every mode, "no_clip" too; only its content varies, with a
    // radius for a circle and vertices for a polygon.
    WriteStartTag(tags.clip);
    WriteElement(tags.mode, ClipModeWord(mode));
    if (mode == cmCircle) {
        WriteMeasure(tags.radius, symbol.GetRadius(), MeasureNumber, kStylePrecision);
    } else if (mode == cmPolygon) {
        WriteStartTag(tags.polygon);
        for (int i = 0; i < symbol.GetVertexCount(); ++i) {
            const DexPosition2D* vertex = symbol.GetVertex(unsigned(i));
            // Null and invalid vertices are dropped one by one, so five stored vertices with one
            // invalid give four elements. The polygon element itself stays even if no vertex is
            // left.
            if (vertex != nullptr && vertex->IsValid()) {
                WriteStartTag(tags.vertex);
                WriteXY(*vertex);
                WriteEndTag(tags.vertex);
            }
        }
        WriteEndTag(tags.polygon);
    }
    WriteEndTag(tags.clip);
    WriteBool(tags.northPoint, symbol.IsNorthPoint(), false);
}

// Writes nothing but the binary data, and nothing at all when the data is empty.
void OstrelXmlElemWriter::WriteTextureImage(const DexTextureImage& image)
{
    if (!image.GetData().empty()) {
        WriteBinary(StyleTagNames().data, image.GetData());
    }
}

// Writes the header and a reference to the image; the pixels are not repeated here, since
// WriteTextureImage writes the data of the image object. A texture without an image is reported
// and keeps its header.
void OstrelXmlElemWriter::WriteTexture(const DexTexture& texture)
{
    WriteCustomStyleHeader(texture);
    if (texture.GetImage()) {
        WriteReference(StyleTagNames().imageRef, kStyleTextureImageCode, texture.GetImage().get());
    } else {
        Report(__FILE__, __LINE__, true,
               jov_text::Format(u"Missing image in Texture %s", texture.GetName().GetString()));
    }
}

} // namespace jov::ie
