#include "ieObjects/IEBackgroundImage.h"

#include <boost/make_shared.hpp>

#include <cmath>

namespace jov::ie {

namespace {

const char16_t kImageFolder[] = u"BkgImages";

// A NaN placement value counts as zero.
bool IsNonZero(double value)
{
    return !std::isnan(value) && value != 0.0;
}

} // namespace

DexBackgroundImage::DexBackgroundImage()
    : m_imageFile(jov_text::CJovStringW(kImageFolder)), m_worldFile(jov_text::CJovStringW(kImageFolder))
{
}

DexBackgroundImage::~DexBackgroundImage() = default;

boost::shared_ptr<DexBackgroundImage> DexBackgroundImage::Clone() const
{
    auto copy = boost::make_shared<DexBackgroundImage>();
    copy->CopyFrom(*this);
    return copy;
}

bool DexBackgroundImage::IsValid() const
{
    return m_imageFile.IsValid();
}

void DexBackgroundImage::CopyFrom(const DexBackgroundImage& other)
{
    if (this == &other)
        return;
    SetId(other.GetId());
    SetName(other.GetName());
    m_imageFile = other.m_imageFile;
    m_rasterFormat = other.m_rasterFormat;
    m_width = other.m_width;
    m_height = other.m_height;
    m_worldFile = other.m_worldFile;
    m_worldUnits = other.m_worldUnits;
    m_insertPoint = other.m_insertPoint;
    m_scaleX = other.m_scaleX;
    m_scaleY = other.m_scaleY;
    m_rotation = other.m_rotation;
    m_shearFactor = other.m_shearFactor;
    m_visible = other.m_visible;
    m_transparency = other.m_transparency;
    m_inserted = other.m_inserted;
    m_layer = other.m_layer;
}

void DexBackgroundImage::SetRaster(int format, std::uint32_t width, std::uint32_t height)
{
    m_rasterFormat = format;
    m_width = width;
    m_height = height;
}

bool DexBackgroundImage::HasRaster() const
{
    return m_rasterFormat != FormatNone || (m_width != 0 && m_height != 0);
}

void DexBackgroundImage::SetWorldPlacement(double scaleX, double scaleY, double rotation, double shearFactor)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_rotation = rotation;
    m_shearFactor = shearFactor;
}

bool DexBackgroundImage::HasWorldPlacement() const
{
    if (m_worldFile.IsValid())
        return true;
    if (IsNonZero(m_scaleX) && IsNonZero(m_scaleY))
        return true;
    if (IsNonZero(m_rotation) || IsNonZero(m_shearFactor))
        return true;
    return m_insertPoint.IsValid();
}

} // namespace jov::ie
