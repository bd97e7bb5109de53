#include "gui/widgets/ItemPaintCache.h"

#include "gui/framework/PaintHelpers.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <memory>
#include <numbers>

namespace hl::gui {

namespace {

// An item larger than this on the screen paints straight: there are few
// of them in a view, and their images would be large.
constexpr int MaximumSide = 512;
constexpr int MaximumArea = 256 * 128;
// All images together; past it further items paint straight.
constexpr std::size_t Budget = std::size_t {64} << 20;

std::size_t& TotalBytes()
{
    static std::size_t bytes = 0;
    return bytes;
}

std::uint64_t& FirstPaints()
{
    static std::uint64_t paints = 0;
    return paints;
}

// The images are painted in one reused image and copied out of it: a
// painter begun on a new image sets up a paint engine of its own, which
// costs more than painting a small item.
struct Scratch {
    QImage image;
    QPainter painter;
};

std::unique_ptr<Scratch>& ScratchHolder()
{
    static std::unique_ptr<Scratch> holder;
    return holder;
}

void DropScratch()
{
    ScratchHolder().reset();
}

Scratch& GetScratch(const QSize& size)
{
    std::unique_ptr<Scratch>& holder = ScratchHolder();
    if (!holder) {
        holder = std::make_unique<Scratch>();
        // Freed with the application, before the font engines it used.
        qAddPostRoutine(&DropScratch);
    }
    QImage& image = holder->image;
    if (image.width() < size.width() || image.height() < size.height()) {
        image = QImage(std::max(image.width(), size.width()), std::max(image.height(), size.height()),
            QImage::Format_ARGB32_Premultiplied);
    }
    return *holder;
}

} // namespace

ItemPaintCache::~ItemPaintCache()
{
    // Most items of a rebuilt view go before they kept an image.
    if (!m_image.isNull()) {
        SetImage(QImage());
    }
}

void ItemPaintCache::Clear()
{
    SetImage(QImage());
    m_bounds = QRectF();
}

std::size_t ItemPaintCache::GetTotalBytes()
{
    return TotalBytes();
}

std::uint64_t ItemPaintCache::CountFirstPaints()
{
    return FirstPaints();
}

void ItemPaintCache::SetImage(QImage image)
{
    TotalBytes() -= static_cast<std::size_t>(m_image.sizeInBytes());
    m_image = std::move(image);
    TotalBytes() += static_cast<std::size_t>(m_image.sizeInBytes());
}

QRectF ItemPaintCache::PadForPen(const QRectF& geometry, const QPen& pen)
{
    double reach = 0.0;
    if (pen.style() != Qt::NoPen) {
        // A cosmetic width of 0 is one pixel. A square cap or a bevel
        // reaches half the width past a corner along both axes; a miter
        // reaches as far as its limit.
        const double half = std::max(pen.widthF(), 1.0) / 2.0;
        const bool miter = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin;
        reach = half * (miter ? std::max(pen.miterLimit(), std::numbers::sqrt2) : std::numbers::sqrt2);
    }
    // The antialiased fringe covers part of the next pixel.
    const double margin = reach + 1.0;
    return geometry.normalized().adjusted(-margin, -margin, margin, margin);
}

bool ItemPaintCache::CanTake(const QPainter& painter)
{
    // With the world transform the identity the device transform is the
    // device's own.
    return painter.worldTransform().isIdentity() && CanTakeOnDevice(painter);
}

bool ItemPaintCache::CanTakeOnDevice(const QPainter& painter)
{
    // The kept images are made at a pixel ratio of 1.
    return MapsOntoDevicePixels(painter) && painter.device()->devicePixelRatioF() == 1.0;
}

bool ItemPaintCache::BlitKept(QPainter& painter, const QRectF& bounds, std::uint64_t version) const
{
    // With the world transform off and the window on the viewport the
    // painter maps straight to the device, as after a reset.
    if (m_image.isNull() || version != m_version || bounds != m_bounds || !painter.worldMatrixEnabled()
        || painter.window() != painter.viewport()) {
        return false;
    }
    // The device transform is the whole transform, the world's included.
    painter.setWorldMatrixEnabled(false);
    const bool can = CanTakeOnDevice(painter);
    if (can) {
        Blit(painter);
    }
    painter.setWorldMatrixEnabled(true);
    return can;
}

ItemPaintCache::Use ItemPaintCache::Prepare(
    const QPainter& painter, const QRectF& bounds, std::uint64_t version, bool allowed)
{
    if (!allowed || bounds.isEmpty() || !CanTake(painter)) {
        return Use::Straight;
    }
    if (version != m_version || bounds != m_bounds) {
        // Painted straight once; the next paint of the same makes the image.
        SetImage(QImage());
        m_version = version;
        m_bounds = bounds;
        ++FirstPaints();
        return Use::Straight;
    }
    if (!m_image.isNull()) {
        return Use::Image;
    }
    const QRect pixels = bounds.toAlignedRect();
    const std::size_t bytes = static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height()) * 4;
    if (pixels.width() > MaximumSide || pixels.height() > MaximumSide || pixels.width() * pixels.height() > MaximumArea
        || TotalBytes() + bytes > Budget) {
        return Use::Straight;
    }
    return Use::Make;
}

QPainter* ItemPaintCache::BeginImage(const QPainter& painter)
{
    const QRect pixels = m_bounds.toAlignedRect();
    m_origin = pixels.topLeft();
    Scratch& scratch = GetScratch(pixels.size());
    QPainter& imagePainter = scratch.painter;
    if (imagePainter.isActive()) {
        // A paint that threw left it begun.
        imagePainter.end();
    }
    imagePainter.begin(&scratch.image);
    imagePainter.setCompositionMode(QPainter::CompositionMode_Source);
    imagePainter.fillRect(QRect(QPoint(0, 0), pixels.size()), Qt::transparent);
    imagePainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    CopyPainterState(painter, imagePainter);
    // A whole-pixel shift keeps every edge's coverage as it is on the
    // screen.
    imagePainter.setTransform(QTransform::fromTranslate(-m_origin.x(), -m_origin.y()));
    return &imagePainter;
}

void ItemPaintCache::EndImage()
{
    Scratch& scratch = *ScratchHolder();
    scratch.painter.end();
    SetImage(scratch.image.copy(QRect(QPoint(0, 0), m_bounds.toAlignedRect().size())));
}

void ItemPaintCache::Blit(QPainter& painter) const
{
    painter.drawImage(QPointF(m_origin), m_image);
}

} // namespace hl::gui
