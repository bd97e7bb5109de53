// Background and inserted images: the file, its raster, its placement in
// the world and how it is shown.

#include "writer/OstrelXmlElemWriter.h"

#include "OstrelElementTags.h"

#include "ieObjects/IEBackgroundImage.h"

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

constexpr std::uint16_t kImagePlacementPrecision = 6;
constexpr int kImageLayerCode = 22;
constexpr int kImageNoWorldUnits = 27;

using ImageTags = detail::OstrelImageTags;

const ImageTags& ImageTagNames()
{
    return detail::OstrelImageTagNames();
}

// The name under which the file is stored beside the document; empty when
// the record names no file or the file cannot be placed.
CJovStringW ResolvedImagePath(DexExternalDataFile& file, const CJovStringW& documentPath)
{
    CJovStringW path;
    if (!file.GetResolvedPath(documentPath, path)) {
        return {};
    }
    return path;
}

} // namespace

void OstrelXmlElemWriter::WriteImage(DexBackgroundImage& image)
{
    const ImageTags& tags = ImageTagNames();
    WriteElement(tags.sourcePath, ResolvedImagePath(image.GetImageFile(), GetFileName()));

    const int format = image.GetRasterFormat();
    if (format != 0 || (image.GetWidth() != 0 && image.GetHeight() != 0)) {
        WriteStartTag(tags.raster);
        if (format != 0) {
            WriteElement(tags.format, ImageFormatWord(static_cast<unsigned>(format)));
        }
        WriteInt(tags.width, static_cast<int>(image.GetWidth()), 0);
        WriteInt(tags.height, static_cast<int>(image.GetHeight()), 0);
        WriteEndTag(tags.raster);
    }

    if (image.HasWorldPlacement()) {
        WriteStartTag(tags.world);
        WriteString(tags.worldFile, ResolvedImagePath(image.GetWorldFile(), GetFileName()), tags.empty);
        if (image.GetWorldUnits() != kImageNoWorldUnits) {
            WriteElement(tags.worldUnits, DistanceUnitWord(static_cast<unsigned>(image.GetWorldUnits())));
        }
        if (image.GetInsertPoint().IsValid()) {
            WriteStartTag(tags.insertPoint);
            WriteXY(image.GetInsertPoint());
            WriteEndTag(tags.insertPoint);
        }
        WriteMeasure(tags.scaleX, image.GetScaleX(), 0.0, MeasureLinear, kImagePlacementPrecision);
        WriteMeasure(tags.scaleY, image.GetScaleY(), 0.0, MeasureLinear, kImagePlacementPrecision);
        WriteMeasure(tags.rotation, image.GetRotation(), 0.0, MeasureAngle, kImagePlacementPrecision);
        WriteMeasure(tags.shearFactor, image.GetShearFactor(), 0.0, MeasureAngle, kImagePlacementPrecision);
        WriteEndTag(tags.world);
    }

    WriteString(tags.name, image.GetName(), tags.empty);
    WriteBool(tags.visible, image.IsVisible(), true);
    WriteInt(tags.transparency, image.GetTransparency(), 0);
    if (image.GetLayer() != nullptr) {
        WriteReference(tags.layerRef, kImageLayerCode, image.GetLayer());
    }
}

} // namespace jov::ie
