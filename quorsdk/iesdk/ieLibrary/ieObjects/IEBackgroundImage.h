#pragma once

// A raster image placed under the plan (a background image) or inserted
// into it, with its world file and the values that place it in the world.
// Datasets hold images through shared pointers.

#include "ieObjects/IECoords.h"
#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEInterfaces.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace jov::ie {

class DexLayer;

class DexBackgroundImage : public IDexIdInterface,
                           public IDexNameInterface,
                           public boost::enable_shared_from_this<DexBackgroundImage> {
public:
    // Raster formats; 0 means none given.
    enum RasterFormat { FormatNone, FormatBmp, FormatPng, FormatJpeg, FormatTiff, FormatTga, FormatPdf, FormatGeoTiff };

    DexBackgroundImage();
    DexBackgroundImage(const DexBackgroundImage&) = delete;
    DexBackgroundImage& operator=(const DexBackgroundImage&) = delete;
    ~DexBackgroundImage() override;

    virtual boost::shared_ptr<DexBackgroundImage> Clone() const;
    virtual bool IsValid() const;
    // Every field, the layer reference as it is.
    virtual void CopyFrom(const DexBackgroundImage& other);

    void SetImageFile(const DexExternalDataFile& file) { m_imageFile = file; }
    const DexExternalDataFile& GetImageFile() const { return m_imageFile; }
    DexExternalDataFile& GetImageFile() { return m_imageFile; }
    void SetWorldFile(const DexExternalDataFile& file) { m_worldFile = file; }
    const DexExternalDataFile& GetWorldFile() const { return m_worldFile; }
    DexExternalDataFile& GetWorldFile() { return m_worldFile; }

    void SetRaster(int format, std::uint32_t width, std::uint32_t height);
    int GetRasterFormat() const { return m_rasterFormat; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    // A format, or both sizes.
    bool HasRaster() const;

    // A linear unit code; 27 means none given.
    void SetWorldUnits(int units) { m_worldUnits = units; }
    int GetWorldUnits() const { return m_worldUnits; }
    void SetInsertPoint(const DexPosition2D& point) { m_insertPoint = point; }
    const DexPosition2D& GetInsertPoint() const { return m_insertPoint; }
    void SetWorldPlacement(double scaleX, double scaleY, double rotation, double shearFactor);
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    double GetRotation() const { return m_rotation; }
    double GetShearFactor() const { return m_shearFactor; }
    // A world file, both scales, a rotation, a shear or a set insert point.
    bool HasWorldPlacement() const;

    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    void SetTransparency(std::int16_t transparency) { m_transparency = transparency; }
    std::int16_t GetTransparency() const { return m_transparency; }
    // Inserted images are written in their own section; the flag is never cleared.
    void MarkInserted() { m_inserted = true; }
    bool IsInserted() const { return m_inserted; }
    void SetLayer(DexLayer* layer) { m_layer = layer; }
    DexLayer* GetLayer() const { return m_layer; }

private:
    DexExternalDataFile m_imageFile;
    int m_rasterFormat = FormatNone;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    DexExternalDataFile m_worldFile;
    int m_worldUnits = 27;
    DexPosition2D m_insertPoint;
    double m_scaleX = 0.0;
    double m_scaleY = 0.0;
    double m_rotation = 0.0;
    double m_shearFactor = 0.0;
    bool m_visible = true;
    std::int16_t m_transparency = 0;
    bool m_inserted = false;
    DexLayer* m_layer = nullptr;
};

} // namespace jov::ie
