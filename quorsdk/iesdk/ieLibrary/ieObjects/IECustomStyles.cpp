/*
 * Implements copying, validity checks and name lookup for a document's line styles, point symbols
 * and textures, and the dictionary that lists them. Copying runs from the common base values to
 * the derived ones; block definitions are shared or cloned depending on whether a cloner is given,
 * while a cloned texture keeps its image. The dictionary takes in a record after checking its
 * validity and, where it has a name, that the name is free. Lookups hand out shared pointers to
 * the very records listed, so a change made through one is seen by every holder.
 */
#include "ieObjects/IECustomStyles.h"

#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEDataCloner.h"

#include <boost/make_shared.hpp>

#include <iterator>

namespace jov::ie {

namespace {

// The index is unsigned, so a negative int passed by a caller turns into a huge value and yields
// an empty pointer; -1 becomes 4294967295 with a 32-bit unsigned.
template <class Record>
boost::shared_ptr<Record> At(const std::vector<boost::shared_ptr<Record>>& records, unsigned index)
{
    return index < records.size() ? records[index] : boost::shared_ptr<Record>();
}

template <class Record>
boost::shared_ptr<Record> FindByName(const std::vector<boost::shared_ptr<Record>>& records,
                                     const jov_text::CJovStringW& name, bool ignoreCase)
{
    // An empty name never matches, so unnamed records cannot be found by name.
    if (name.GetLength() == 0)
        return {};
    // The scan runs in the order of adding, and the first match wins.
    for (const auto& record : records)
        if (NamesMatch(record->GetName(), name, ignoreCase))
            return record;
    return {};
}

} // namespace

DexCustomStyle::~DexCustomStyle() = default;

void DexCustomStyle::CopyFrom(const DexCustomStyle& other)
{
    SetId(other.GetId());
    SetName(other.GetName());
    m_description = other.m_description;
    m_scalable = other.m_scalable;
    m_scaleFactor = other.m_scaleFactor;
    m_rotationAngle = other.m_rotationAngle;
}

// Without a cloner a null source clears the target; with one it leaves the target's entities as
// they were.
void DexCustomStyle::CopyEntities(boost::shared_ptr<DexBlockDefinition>& entities,
                                  const boost::shared_ptr<DexBlockDefinition>& other, DexDataCloner* cloner)
{
    if (!cloner) {
        entities = other;
        return;
    }
    if (!other)
        return;
    // The cloner gives a raw pointer. Taking shared_from_this joins the ownership the definition
    // already has; building a new shared_ptr from the raw pointer would start a second count and
    // free it twice.
    DexBlockDefinition* copy = cloner->CloneBlockDefinition(other.get());
    // A definition not held by a shared owner throws bad_weak_ptr here.
    entities = copy ? copy->shared_from_this() : boost::shared_ptr<DexBlockDefinition>();
}

DexCustomLineStyle::~DexCustomLineStyle() = default;

boost::shared_ptr<DexCustomStyle> DexCustomLineStyle::Clone() const
{
    // The copy needs a shared owner because the class derives from enable_shared_from_this. The
    // null cloner makes it share the block definition, so editing the entities through the copy
    // also alters the source.
    auto copy = boost::make_shared<DexCustomLineStyle>();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

bool DexCustomLineStyle::IsValid() const
{
    // A new style is repeatable with length 0.0, so a name alone does not make it valid: with
    // length 2.5 it passes, and with length 0.0 it passes only once repeatable is switched off.
    return DexCustomStyle::IsValid() && !(m_repeatable && m_patternLength <= 0.0);
}

void DexCustomLineStyle::CopyFrom(const DexCustomLineStyle& other, DexDataCloner* cloner)
{
    DexCustomStyle::CopyFrom(other);
    m_repeatable = other.m_repeatable;
    m_patternLength = other.m_patternLength;
    CopyEntities(m_entities, other.m_entities, cloner);
}

DexCustomPointSymbol::~DexCustomPointSymbol() = default;

boost::shared_ptr<DexCustomStyle> DexCustomPointSymbol::Clone() const
{
    auto copy = boost::make_shared<DexCustomPointSymbol>();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

bool DexCustomPointSymbol::IsValid() const
{
    if (!DexCustomStyle::IsValid())
        return false;
    // Just the value that the clip mode uses is checked: a radius of 0.0 is fine under cmPolygon,
    // and two vertices are fine under cmCircle. A number outside the enum makes the symbol
    // invalid.
    switch (m_clipMode) {
    case cmNoClip:
    case cmRectangle:
    case cmAutoCircle:
        return true;
    case cmPolygon:
        return m_polygon.size() >= 3;
    case cmCircle:
        return m_radius > 0.0;
    default:
        return false;
    }
}

int DexCustomPointSymbol::AddVertex(const DexPosition2D& vertex)
{
    m_polygon.push_back(vertex);
    return GetVertexCount();
}

// The pointer goes into the vector's storage; adding a vertex may reallocate it, so do not keep
// the pointer across AddVertex or CopyFrom.
const DexPosition2D* DexCustomPointSymbol::GetVertex(unsigned index) const
{
    return index < m_polygon.size() ? &m_polygon[index] : nullptr;
}

void DexCustomPointSymbol::CopyFrom(const DexCustomPointSymbol& other, DexDataCloner* cloner)
{
    DexCustomStyle::CopyFrom(other);
    m_northPoint = other.m_northPoint;
    m_clipMode = other.m_clipMode;
    m_radius = other.m_radius;
    // The count is read before the loop, so the loop ends even when the source is this same
    // symbol. A target holding 3 vertices and a source with 4 give 7; Clone starts from an empty
    // polygon and therefore gets an exact copy.
    const std::size_t count = other.m_polygon.size();
    for (std::size_t i = 0; i < count; ++i)
        m_polygon.push_back(other.m_polygon[i]);
    CopyEntities(m_entities, other.m_entities, cloner);
}

DexTextureImage::~DexTextureImage() = default;

bool DexTextureImage::IsValid() const
{
    return m_format != ifNone && !m_data.empty();
}

// The bytes are copied, so the caller's buffer may go afterwards. Textures sharing this image see
// the new data at once.
void DexTextureImage::SetData(DexImageFormat format, const std::vector<std::uint8_t>& data)
{
    m_format = format;
    m_data = data;
}

void DexTextureImage::CopyFrom(const DexTextureImage& other)
{
    SetId(other.GetId());
    m_format = other.m_format;
    m_data = other.m_data;
}

DexTexture::~DexTexture() = default;

boost::shared_ptr<DexCustomStyle> DexTexture::Clone() const
{
    // The image can be set only through the constructor, so it goes in here. The base CopyFrom is
    // named in full because the texture's own two-argument CopyFrom hides it.
    auto copy = boost::make_shared<DexTexture>(m_image);
    copy->DexCustomStyle::CopyFrom(*this);
    return copy;
}

bool DexTexture::IsValid() const
{
    return m_image && m_image->IsValid();
}

void DexTexture::CopyFrom(const DexTexture& other, DexDataCloner*)
{
    DexCustomStyle::CopyFrom(other);
}

DexCustomStylesDictionary::~DexCustomStylesDictionary() = default;

bool DexCustomStylesDictionary::AddLineStyle(const boost::shared_ptr<DexCustomLineStyle>& style)
{
    // The null test must come first, as the later ones use the pointer. The list then holds the
    // caller's object itself, and a later rename or edit is not checked again.
    if (!style || !style->IsValid() || FindLineStyle(style->GetName()))
        return false;
    m_lineStyles.push_back(style);
    return true;
}

bool DexCustomStylesDictionary::AddPointSymbol(const boost::shared_ptr<DexCustomPointSymbol>& symbol,
                                               bool caseSensitive)
{
    if (!symbol || !symbol->IsValid() || FindPointSymbol(symbol->GetName(), caseSensitive))
        return false;
    m_pointSymbols.push_back(symbol);
    return true;
}

bool DexCustomStylesDictionary::AddTexture(const boost::shared_ptr<DexTexture>& texture)
{
    if (!texture || !texture->IsValid())
        return false;
    // Two unnamed textures can both be listed; the name is compared only when there is one.
    if (texture->GetName().GetLength() != 0 && FindTexture(texture->GetName()))
        return false;
    m_textures.push_back(texture);
    // The set drops repeats by ownership, so two textures with one image add it once, while two
    // separate images with equal bytes both stay.
    m_textureImages.insert(texture->GetImage());
    return true;
}

bool DexCustomStylesDictionary::AddTextureImage(const boost::shared_ptr<DexTextureImage>& image)
{
    if (!image || !image->IsValid())
        return false;
    m_textureImages.insert(image);
    return true;
}

boost::shared_ptr<DexCustomLineStyle> DexCustomStylesDictionary::FindLineStyle(const jov_text::CJovStringW& name) const
{
    return FindByName(m_lineStyles, name, false);
}

boost::shared_ptr<DexCustomPointSymbol>
DexCustomStylesDictionary::FindPointSymbol(const jov_text::CJovStringW& name, bool caseSensitive) const
{
    // The flag is turned round because FindByName asks whether to ignore case.
    return FindByName(m_pointSymbols, name, !caseSensitive);
}

boost::shared_ptr<DexTexture> DexCustomStylesDictionary::FindTexture(const jov_text::CJovStringW& name) const
{
    return FindByName(m_textures, name, false);
}

boost::shared_ptr<DexCustomLineStyle> DexCustomStylesDictionary::GetLineStyle(unsigned index) const
{
    return At(m_lineStyles, index);
}

boost::shared_ptr<DexCustomPointSymbol> DexCustomStylesDictionary::GetPointSymbol(unsigned index) const
{
    return At(m_pointSymbols, index);
}

boost::shared_ptr<DexTexture> DexCustomStylesDictionary::GetTexture(unsigned index) const
{
    return At(m_textures, index);
}

boost::shared_ptr<DexTextureImage> DexCustomStylesDictionary::GetTextureImage(unsigned index) const
{
    if (index >= m_textureImages.size())
        return {};
    // Set iterators step one by one, so the cost grows with the index. Inserting an image can
    // shift the indexes of others.
    return *std::next(m_textureImages.begin(), index);
}

} // namespace jov::ie
