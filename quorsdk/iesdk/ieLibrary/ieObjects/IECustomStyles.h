#pragma once

// Custom drawing resources of a document that drawing properties point at:
// line styles and point symbols drawn from a block definition, textures
// drawn from a shared image; and the document's dictionary of all of them.
// Every record lives under shared ownership.

#include "ieObjects/IECoords.h"
#include "ieObjects/IEInterfaces.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <set>
#include <vector>

namespace jov::ie {

class DexBlockDefinition;
class DexDataCloner;

// 0 "no_clip", 1 "rectangle", 2 "auto_circle", 3 "polygon", 4 "circle".
enum DexClipMode : std::int32_t { cmNoClip = 0, cmRectangle, cmAutoCircle, cmPolygon, cmCircle };
// 0 none, 1 "bmp", 2 "png", 3 "jpeg", 4 "tiff", 5 "tga", 6 "pdf", 7 "geotiff".
enum DexImageFormat : std::int32_t { ifNone = 0, ifBmp, ifPng, ifJpeg, ifTiff, ifTga, ifPdf, ifGeoTiff };

class DexCustomStyle : public IDexNameInterface, public IDexIdInterface {
public:
    // Style kinds.
    static constexpr int KindPointSymbol = 0;
    static constexpr int KindLineStyle = 1;
    static constexpr int KindTexture = 2;

    DexCustomStyle(const DexCustomStyle&) = delete;
    DexCustomStyle& operator=(const DexCustomStyle&) = delete;
    ~DexCustomStyle() override;

    virtual int GetStyleKind() const = 0;
    virtual boost::shared_ptr<DexCustomStyle> Clone() const = 0;
    // Named.
    virtual bool IsValid() const { return GetName().GetLength() != 0; }

    const jov_text::CJovStringW& GetDescription() const { return m_description; }
    void SetDescription(const jov_text::CJovStringW& text) { m_description = text; }
    bool IsScalable() const { return m_scalable; }
    void SetScalable(bool scalable) { m_scalable = scalable; }
    double GetScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(double factor) { m_scaleFactor = factor; }
    double GetRotationAngle() const { return m_rotationAngle; }
    void SetRotationAngle(double degrees) { m_rotationAngle = degrees; }

    // Id, name and the four common values.
    void CopyFrom(const DexCustomStyle& other);

protected:
    DexCustomStyle() = default;
    // The entities of a copy: the other's shared without a cloner, the
    // cloner's copy of the definition with one.
    static void CopyEntities(boost::shared_ptr<DexBlockDefinition>& entities,
                             const boost::shared_ptr<DexBlockDefinition>& other, DexDataCloner* cloner);

private:
    jov_text::CJovStringW m_description;
    double m_scaleFactor = 1.0;
    double m_rotationAngle = 0.0;
    bool m_scalable = false;
};

class DexCustomLineStyle : public DexCustomStyle, public boost::enable_shared_from_this<DexCustomLineStyle> {
public:
    DexCustomLineStyle() = default;
    ~DexCustomLineStyle() override;

    int GetStyleKind() const override { return KindLineStyle; }
    boost::shared_ptr<DexCustomStyle> Clone() const override;
    // Named, and a repeated pattern needs a positive length.
    bool IsValid() const override;

    bool IsRepeatable() const { return m_repeatable; }
    void SetRepeatable(bool repeatable) { m_repeatable = repeatable; }
    double GetPatternLength() const { return m_patternLength; }
    void SetPatternLength(double length) { m_patternLength = length; }
    const boost::shared_ptr<DexBlockDefinition>& GetEntities() const { return m_entities; }
    void SetEntities(const boost::shared_ptr<DexBlockDefinition>& entities) { m_entities = entities; }

    void CopyFrom(const DexCustomLineStyle& other, DexDataCloner* cloner);

private:
    boost::shared_ptr<DexBlockDefinition> m_entities;
    double m_patternLength = 0.0;
    bool m_repeatable = true;
};

class DexCustomPointSymbol : public DexCustomStyle, public boost::enable_shared_from_this<DexCustomPointSymbol> {
public:
    DexCustomPointSymbol() = default;
    ~DexCustomPointSymbol() override;

    int GetStyleKind() const override { return KindPointSymbol; }
    boost::shared_ptr<DexCustomStyle> Clone() const override;
    // Named; a polygon clip needs three vertices, a circle clip a radius.
    bool IsValid() const override;

    bool IsNorthPoint() const { return m_northPoint; }
    void SetNorthPoint(bool northPoint) { m_northPoint = northPoint; }
    DexClipMode GetClipMode() const { return m_clipMode; }
    void SetClipMode(DexClipMode mode) { m_clipMode = mode; }
    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }

    // Gives the new vertex count.
    int AddVertex(const DexPosition2D& vertex);
    int GetVertexCount() const { return int(m_polygon.size()); }
    // Null when the index is out of range.
    const DexPosition2D* GetVertex(unsigned index) const;

    const boost::shared_ptr<DexBlockDefinition>& GetEntities() const { return m_entities; }
    void SetEntities(const boost::shared_ptr<DexBlockDefinition>& entities) { m_entities = entities; }

    // The other's vertices are appended after those held.
    void CopyFrom(const DexCustomPointSymbol& other, DexDataCloner* cloner);

private:
    std::vector<DexPosition2D> m_polygon;
    boost::shared_ptr<DexBlockDefinition> m_entities;
    double m_radius = 0.0;
    DexClipMode m_clipMode = cmNoClip;
    bool m_northPoint = false;
};

// The encoded image file that textures share.
class DexTextureImage : public IDexIdInterface, public boost::enable_shared_from_this<DexTextureImage> {
public:
    DexTextureImage() = default;
    DexTextureImage(const DexTextureImage&) = delete;
    DexTextureImage& operator=(const DexTextureImage&) = delete;
    ~DexTextureImage() override;

    // A format and some data.
    virtual bool IsValid() const;

    DexImageFormat GetFormat() const { return m_format; }
    const std::vector<std::uint8_t>& GetData() const { return m_data; }
    void SetData(DexImageFormat format, const std::vector<std::uint8_t>& data);

    void CopyFrom(const DexTextureImage& other);

private:
    std::vector<std::uint8_t> m_data;
    DexImageFormat m_format = ifNone;
};

class DexTexture : public DexCustomStyle, public boost::enable_shared_from_this<DexTexture> {
public:
    // The image is fixed for the texture's life.
    explicit DexTexture(const boost::shared_ptr<DexTextureImage>& image) : m_image(image) {}
    ~DexTexture() override;

    int GetStyleKind() const override { return KindTexture; }
    // The copy holds the very same image.
    boost::shared_ptr<DexCustomStyle> Clone() const override;
    // A valid image; the name does not count.
    bool IsValid() const override;

    const boost::shared_ptr<DexTextureImage>& GetImage() const { return m_image; }

    // The common values only; the image stays.
    void CopyFrom(const DexTexture& other, DexDataCloner* cloner);

private:
    boost::shared_ptr<DexTextureImage> m_image;
};

class DexCustomStylesDictionary {
public:
    DexCustomStylesDictionary() = default;
    DexCustomStylesDictionary(const DexCustomStylesDictionary&) = delete;
    DexCustomStylesDictionary& operator=(const DexCustomStylesDictionary&) = delete;
    virtual ~DexCustomStylesDictionary();

    // Each refuses an empty or invalid record and a name already listed:
    // line styles and textures compare names exactly (unnamed textures are
    // all taken), point symbols as caseSensitive says.
    bool AddLineStyle(const boost::shared_ptr<DexCustomLineStyle>& style);
    bool AddPointSymbol(const boost::shared_ptr<DexCustomPointSymbol>& symbol, bool caseSensitive);
    // Also puts the texture's image into the image set.
    bool AddTexture(const boost::shared_ptr<DexTexture>& texture);
    // True also when the image is already there.
    bool AddTextureImage(const boost::shared_ptr<DexTextureImage>& image);

    // Empty for an empty name or none.
    boost::shared_ptr<DexCustomLineStyle> FindLineStyle(const jov_text::CJovStringW& name) const;
    boost::shared_ptr<DexCustomPointSymbol> FindPointSymbol(const jov_text::CJovStringW& name,
                                                            bool caseSensitive) const;
    boost::shared_ptr<DexTexture> FindTexture(const jov_text::CJovStringW& name) const;

    int GetLineStyleCount() const { return int(m_lineStyles.size()); }
    boost::shared_ptr<DexCustomLineStyle> GetLineStyle(unsigned index) const;
    int GetPointSymbolCount() const { return int(m_pointSymbols.size()); }
    boost::shared_ptr<DexCustomPointSymbol> GetPointSymbol(unsigned index) const;
    int GetTextureCount() const { return int(m_textures.size()); }
    boost::shared_ptr<DexTexture> GetTexture(unsigned index) const;
    int GetTextureImageCount() const { return int(m_textureImages.size()); }
    // In no meaningful order.
    boost::shared_ptr<DexTextureImage> GetTextureImage(unsigned index) const;

private:
    std::vector<boost::shared_ptr<DexCustomPointSymbol>> m_pointSymbols;
    std::vector<boost::shared_ptr<DexCustomLineStyle>> m_lineStyles;
    std::vector<boost::shared_ptr<DexTexture>> m_textures;
    std::set<boost::shared_ptr<DexTextureImage>> m_textureImages;
};

} // namespace jov::ie
