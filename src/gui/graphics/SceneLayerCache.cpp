#include "gui/graphics/SceneLayerCache.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/BandedSceneRender.h"

#include "utils/Exception.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace hl::gui {

namespace {

// A larger widget paints straight: its picture would take more memory
// than a frame is worth.
constexpr double MaximumPixels = 16.0 * 1024.0 * 1024.0;
// Changes over more than this share of the picture make it anew: painting
// most of it again in pieces would cost more than painting it whole.
constexpr double MaximumRepairShare = 0.5;
// More rectangles are repaired as their bounding rectangle: many small
// changes would otherwise cost more in passes over the scene than in paint.
constexpr std::size_t MaximumRepairRects = 32;
// Where their bounding rectangle is most of the picture, the nearest are
// joined down to this many instead.
constexpr std::size_t JoinedRepairRects = 24;
// An area whose overlap with one told before holds one in this many of its
// pixels or more, and this many pixels at least, leaves the overlap to it:
// a small overlap costs less painted twice than more passes over the scene.
constexpr double LargeOverlapShare = 4.0;
constexpr double LargeOverlapPixels = 512.0;
// A column of the background that differs after a scroll in more than one
// of this many rows is a pattern out of step; a text keeps to its rows.
constexpr int PatternColumnShare = 16;
// Differences in a band of rows this close together are painted again as
// one; a band with more runs than this is painted again as wide as all.
constexpr int BandRunGap = 32;
constexpr std::size_t MaximumBandRuns = 8;

// Whether the painter paints on pixels of the picture's kind, premultiplied
// (or opaque): the picture blitted there is then what it would paint.
bool PaintsOnPicturePixels(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) {
        return false;
    }
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

// Moves the pixels of a 32-bit image by shift; what moves in is clear.
void ShiftPixels(QImage& image, const QPoint& shift)
{
    const int width = image.width();
    const int height = image.height();
    if (std::abs(shift.x()) >= width || std::abs(shift.y()) >= height) {
        image.fill(Qt::transparent);
        return;
    }
    uchar* bits = image.bits();
    const qsizetype line = image.bytesPerLine();
    const std::size_t kept = static_cast<std::size_t>(width - std::abs(shift.x())) * 4;
    const std::size_t uncovered = static_cast<std::size_t>(std::abs(shift.x())) * 4;
    const auto moveRow = [&](int to, int from) {
        uchar* target = bits + to * line;
        const uchar* source = bits + from * line;
        if (shift.x() >= 0) {
            std::memmove(target + uncovered, source, kept);
            std::memset(target, 0, uncovered);
        } else {
            std::memmove(target, source + uncovered, kept);
            std::memset(target + kept, 0, uncovered);
        }
    };
    if (shift.y() > 0) {
        for (int y = height - 1; y >= shift.y(); --y) {
            moveRow(y, y - shift.y());
        }
        for (int y = 0; y < shift.y(); ++y) {
            std::memset(bits + y * line, 0, static_cast<std::size_t>(line));
        }
    } else {
        for (int y = 0; y < height + shift.y(); ++y) {
            moveRow(y, y - shift.y());
        }
        for (int y = height + shift.y(); y < height; ++y) {
            std::memset(bits + y * line, 0, static_cast<std::size_t>(line));
        }
    }
}

// The whole number near value, when value is one but for rounding.
std::optional<int> WholeNumber(double value)
{
    const double rounded = std::round(value);
    if (std::abs(value - rounded) > 1e-6 || std::abs(rounded) > 1e6) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

double Pixels(const QRect& rect)
{
    return static_cast<double>(rect.width()) * rect.height();
}

} // namespace

SceneLayerCache::SceneLayerCache() = default;

SceneLayerCache::~SceneLayerCache() = default;

void SceneLayerCache::Release()
{
    Clear();
    CancelRender();
    m_preview = QImage();
    m_valid = false;
    ReleasePictures();
    m_nextBackground = QImage();
    m_lastMade = 0;
}

void SceneLayerCache::ReleasePictures()
{
    m_image = QImage();
    m_packed = CompressedImageBands();
    m_packDue = false;
    m_background = PackedImageRows();
}

void SceneLayerCache::Clear()
{
    m_backgroundShift = QPoint();
    m_valid = false;
    m_hasPicture = false;
    m_stale.clear();
    m_stalePixels = 0.0;
    // The picture being painted in slices goes; the next paint starts it
    // again over the preview.
    if (m_rendering) {
        if (m_inSlice) {
            m_renderDropped = true;
        } else {
            CancelRender();
        }
    }
}

void SceneLayerCache::ClearKeepingPreview()
{
    // While a picture is painted in slices, the preview it shows stays.
    if (!m_rendering) {
        if (m_hasPicture && m_valid) {
            // Shown mapped to the new transform, which takes its pixels
            // as they are.
            UnpackPicture();
        }
        if (m_hasPicture && m_valid && !m_image.isNull()) {
            m_preview = std::move(m_image);
            m_image = QImage();
            m_previewTransform = m_transform;
            m_previewOverBackground = m_overBackground;
        } else {
            m_preview = QImage();
        }
    }
    Clear();
}

void SceneLayerCache::SetSlicing(double slice, double smallRender)
{
    m_slice = slice;
    m_smallRender = smallRender;
}

std::int64_t SceneLayerCache::StartTiming()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

double MillisecondsSince(std::int64_t start)
{
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    return static_cast<double>(now - start) / 1e6;
}

} // namespace

void SceneLayerCache::NoteWholeRender(std::int64_t start)
{
    m_wholeRender = MillisecondsSince(start);
}

bool SceneLayerCache::MayRenderInSlices(const QSize& size, double ratio, bool overBackground) const
{
    if (m_preview.isNull() || m_previewOverBackground != overBackground || m_wholeRender < m_smallRender) {
        return false;
    }
    return std::ceil(size.width() * ratio) * std::ceil(size.height() * ratio) <= MaximumPixels;
}

void SceneLayerCache::BeginRender(const QPainter& painter)
{
    const QSize pixels(static_cast<int>(std::ceil(m_size.width() * m_pixelRatio)),
        static_cast<int>(std::ceil(m_size.height() * m_pixelRatio)));
    m_renderImage = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_renderImage.setDevicePixelRatio(m_pixelRatio);
    m_renderImage.fill(Qt::transparent);
    if (!m_renderPainter) {
        m_renderPainter = std::make_unique<QPainter>();
    }
    m_renderPainter->begin(&m_renderImage);
    CopyPainterState(painter, *m_renderPainter);
    m_rendering = true;
    m_renderFilled = !m_overBackground;
    m_renderBackground = PackedImageRows();
    m_renderBackgroundImage = QImage();
    m_renderRestart = true;
    m_renderTime = 0.0;
    m_renderDropped = false;
}

void SceneLayerCache::FillRender(const QImage& background)
{
    if (!m_renderFilled) {
        // Copied under the items at each start.
        m_renderBackgroundImage = background;
        m_renderFilled = true;
    }
}

bool SceneLayerCache::ContinueRender(double budget, const RenderSlice& slice)
{
    if (!m_rendering) {
        return true;
    }
    HL_ASSERT(m_renderFilled);
    const std::int64_t start = StartTiming();
    const bool restart = m_renderRestart;
    m_renderRestart = false;
    bool complete = false;
    m_inSlice = true;
    try {
        if (restart) {
            m_renderTime = 0.0;
            QPainter& imagePainter = *m_renderPainter;
            if (m_overBackground && !m_renderBackgroundImage.isNull()) {
                Copy(imagePainter, m_renderBackgroundImage);
                // The preview and the picture painted take two more of its
                // size for as long as the slices take: it waits packed, as
                // the picture keeps it. Packed here, not in the frame that
                // showed the preview first.
                m_renderBackground = PackedImageRows(m_renderBackgroundImage);
                m_renderBackgroundImage = QImage();
            } else if (m_overBackground) {
                // The very pixels copied at the first start, as drawn with
                // the source composition.
                m_renderBackground.WriteTo(m_renderImage);
            } else {
                imagePainter.setCompositionMode(QPainter::CompositionMode_Source);
                imagePainter.fillRect(QRect(QPoint(0, 0), m_size), Qt::transparent);
                imagePainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
        }
        // What the start took of the budget is left out.
        complete = slice(*m_renderPainter, restart, restart ? budget - MillisecondsSince(start) : budget);
    } catch (...) {
        m_inSlice = false;
        CancelRender();
        throw;
    }
    m_inSlice = false;
    m_renderTime += MillisecondsSince(start);
    if (m_renderDropped) {
        CancelRender();
        return true;
    }
    // A change told while the slice was painted starts it again.
    if (complete && !m_renderRestart) {
        CompleteRender();
        return true;
    }
    return false;
}

void SceneLayerCache::FinishRender(const RenderSlice& slice)
{
    while (m_rendering && !ContinueRender(std::numeric_limits<double>::infinity(), slice)) {
    }
}

void SceneLayerCache::CompleteRender()
{
    m_renderPainter->end();
    m_image = std::move(m_renderImage);
    m_renderImage = QImage();
    if (m_overBackground) {
        m_background = std::move(m_renderBackground);
    }
    m_renderBackground = PackedImageRows();
    m_renderBackgroundImage = QImage();
    m_backgroundShift = QPoint();
    m_stale.clear();
    m_stalePixels = 0.0;
    m_hasPicture = true;
    m_rendering = false;
    m_preview = QImage();
    m_wholeRender = m_renderTime;
    PackMadePicture();
}

void SceneLayerCache::CancelRender()
{
    if (m_renderPainter && m_renderPainter->isActive()) {
        m_renderPainter->end();
    }
    m_rendering = false;
    m_renderDropped = false;
    m_renderImage = QImage();
    m_renderBackground = PackedImageRows();
    m_renderBackgroundImage = QImage();
}

void SceneLayerCache::PaintPreview(QPainter& painter) const
{
    if (m_overBackground) {
        // The frame's background shows where the preview does not reach.
        Copy(painter, m_nextBackground);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // From the widget's pixels at the preview's transform to those at the
    // new one.
    painter.setWorldTransform(m_previewTransform.inverted() * m_transform);
    painter.drawImage(QPointF(0.0, 0.0), m_preview);
    painter.restore();
}

bool SceneLayerCache::Scroll(const QTransform& transform)
{
    // The picture painted in slices starts again at the new place.
    if (m_rendering) {
        return false;
    }
    if (!m_valid || !transform.isAffine() || !m_transform.isAffine() || transform.m11() != m_transform.m11()
        || transform.m12() != m_transform.m12() || transform.m21() != m_transform.m21()
        || transform.m22() != m_transform.m22()) {
        return false;
    }
    if (!m_hasPicture) {
        // Painted straight since the last change: the next paint makes the
        // picture that the scrolls after it move, rather than waiting for
        // a paint without a change.
        m_transform = transform;
        return true;
    }
    // Whole pixels of the widget and of the device both.
    const std::optional<int> dx = WholeNumber(transform.dx() - m_transform.dx());
    const std::optional<int> dy = WholeNumber(transform.dy() - m_transform.dy());
    const std::optional<int> deviceDx = dx ? WholeNumber(*dx * m_pixelRatio) : std::nullopt;
    const std::optional<int> deviceDy = dy ? WholeNumber(*dy * m_pixelRatio) : std::nullopt;
    if (!deviceDx || !deviceDy) {
        return false;
    }
    const QPoint shift(*dx, *dy);
    const QRect picture(QPoint(0, 0), m_size);
    const QRect moved = picture.translated(shift).intersected(picture);
    const double uncovered = static_cast<double>(picture.width()) * picture.height()
        - static_cast<double>(moved.width()) * moved.height();
    if (moved.isEmpty() || uncovered > MaximumRepairShare * picture.width() * picture.height()) {
        return false;
    }
    UnpackPicture();
    m_packDue = true;
    ShiftPixels(m_image, QPoint(*deviceDx, *deviceDy));
    m_backgroundShift += QPoint(*deviceDx, *deviceDy);
    m_transform = transform;
    // What was out of date moves along; the strips moved in are too.
    std::vector<QRect> stale;
    stale.swap(m_stale);
    m_stalePixels = 0.0;
    for (const QRect& rect : stale) {
        Invalidate(rect.translated(shift));
    }
    if (moved.top() > 0) {
        Invalidate(QRect(0, 0, picture.width(), moved.top()));
    }
    if (moved.bottom() < picture.bottom()) {
        Invalidate(QRect(0, moved.bottom() + 1, picture.width(), picture.bottom() - moved.bottom()));
    }
    if (moved.left() > 0) {
        Invalidate(QRect(0, moved.top(), moved.left(), moved.height()));
    }
    if (moved.right() < picture.right()) {
        Invalidate(QRect(moved.right() + 1, moved.top(), picture.right() - moved.right(), moved.height()));
    }
    // The strips may have been too much after all: the picture went, and
    // the next paint is straight.
    return m_valid;
}

void SceneLayerCache::Invalidate(const QRect& area)
{
    if (m_rendering) {
        // The slices painted may hold the area as it was: they start again.
        if (!(area & QRect(QPoint(0, 0), m_size)).isEmpty()) {
            m_renderRestart = true;
        }
        return;
    }
    if (!m_hasPicture) {
        // The next paint paints all.
        return;
    }
    const QRect picture(QPoint(0, 0), m_size);
    const QRect stale = area.intersected(picture);
    if (stale.isEmpty()) {
        return;
    }
    // An area overlapping one told before (an item's old and new place
    // after a small move) joins it when their union paints no more pixels
    // than the two apart: one pass over the scene instead of two.
    QRect merged = stale;
    for (bool joined = true; joined;) {
        joined = false;
        for (auto rect = m_stale.begin(); rect != m_stale.end(); ++rect) {
            if (!rect->intersects(merged)) {
                continue;
            }
            const QRect both = merged | *rect;
            if (Pixels(both) > Pixels(merged) + Pixels(*rect)) {
                continue;
            }
            m_stalePixels -= Pixels(*rect);
            merged = both;
            m_stale.erase(rect);
            joined = true;
            break;
        }
    }
    // What an area told before holds of a large share of this one is left
    // to it, and the rest painted in pieces: the items over the overlap, as
    // the amounts under an arrow gone and under the band of the arrows that
    // moved when it went, are then painted once, not in both.
    std::vector<QRect> pieces {merged};
    for (const QRect& rect : m_stale) {
        std::vector<QRect> rest;
        for (const QRect& piece : pieces) {
            const QRect overlap = piece & rect;
            if (overlap.isEmpty() || Pixels(overlap) < LargeOverlapPixels
                || Pixels(overlap) * LargeOverlapShare < Pixels(piece)) {
                rest.push_back(piece);
                continue;
            }
            if (overlap.top() > piece.top()) {
                rest.emplace_back(piece.topLeft(), QPoint(piece.right(), overlap.top() - 1));
            }
            if (overlap.bottom() < piece.bottom()) {
                rest.emplace_back(QPoint(piece.left(), overlap.bottom() + 1), piece.bottomRight());
            }
            if (overlap.left() > piece.left()) {
                rest.emplace_back(QPoint(piece.left(), overlap.top()), QPoint(overlap.left() - 1, overlap.bottom()));
            }
            if (overlap.right() < piece.right()) {
                rest.emplace_back(QPoint(overlap.right() + 1, overlap.top()), QPoint(piece.right(), overlap.bottom()));
            }
        }
        pieces.swap(rest);
    }
    const double most = MaximumRepairShare * picture.width() * picture.height();
    for (const QRect& piece : pieces) {
        m_stalePixels += Pixels(piece);
    }
    if (m_stalePixels > most) {
        Clear();
        return;
    }
    m_stale.insert(m_stale.end(), pieces.begin(), pieces.end());
    if (m_stale.size() > MaximumRepairRects) {
        QRect bounds;
        for (const QRect& rect : m_stale) {
            bounds |= rect;
        }
        if (Pixels(bounds) <= most) {
            m_stale.assign(1, bounds);
            m_stalePixels = Pixels(bounds);
            return;
        }
        // Changes spread over the picture, as the items along all four
        // edges that a scroll paints again: their bounds would clear it.
        JoinNearestAreas();
        if (m_stalePixels > most) {
            Clear();
        }
    }
}

void SceneLayerCache::JoinNearestAreas()
{
    // Two at a time, those whose union adds the fewest pixels, until there
    // is room for more again.
    while (m_stale.size() > JoinedRepairRects) {
        std::size_t best = 0;
        std::size_t other = 1;
        double bestAdded = std::numeric_limits<double>::infinity();
        for (std::size_t first = 0; first + 1 < m_stale.size(); ++first) {
            for (std::size_t second = first + 1; second < m_stale.size(); ++second) {
                const double added =
                    Pixels(m_stale[first] | m_stale[second]) - Pixels(m_stale[first]) - Pixels(m_stale[second]);
                if (added < bestAdded) {
                    bestAdded = added;
                    best = first;
                    other = second;
                }
            }
        }
        m_stale[best] |= m_stale[other];
        m_stale.erase(m_stale.begin() + static_cast<std::ptrdiff_t>(other));
    }
    m_stalePixels = 0.0;
    for (const QRect& rect : m_stale) {
        m_stalePixels += Pixels(rect);
    }
}

bool SceneLayerCache::WillShowPreview(
    const QPainter& painter, const QSize& size, const QTransform& transform, bool overBackground) const
{
    // As Prepare decides.
    if (size.isEmpty() || !painter.worldTransform().isIdentity() || !MapsOntoDevicePixels(painter)) {
        return false;
    }
    const double ratio = painter.device()->devicePixelRatioF();
    const bool changed = !m_valid || size != m_size || transform != m_transform || ratio != m_pixelRatio
        || overBackground != m_overBackground;
    if (m_rendering && !changed) {
        return true;
    }
    return changed && MayRenderInSlices(size, ratio, overBackground);
}

void SceneLayerCache::StartAnew(const QSize& size, const QTransform& transform, double ratio, bool overBackground)
{
    m_hasPicture = false;
    m_backgroundShift = QPoint();
    m_stale.clear();
    m_stalePixels = 0.0;
    m_valid = true;
    m_size = size;
    m_transform = transform;
    m_pixelRatio = ratio;
    m_overBackground = overBackground;
}

SceneLayerCache::Use SceneLayerCache::Prepare(
    const QPainter& painter, const QSize& size, const QTransform& transform, bool overBackground, bool progressive)
{
    if (size.isEmpty() || !painter.worldTransform().isIdentity() || !MapsOntoDevicePixels(painter)) {
        return Use::Straight;
    }
    if (!m_hasPicture) {
        // A picture dropped since the last paint: its memory goes before
        // the next is made.
        ReleasePictures();
    }
    const double ratio = painter.device()->devicePixelRatioF();
    const bool changed = !m_valid || size != m_size || transform != m_transform || ratio != m_pixelRatio
        || overBackground != m_overBackground;
    if (m_rendering) {
        if (!changed) {
            return progressive ? Use::Preview : Use::Finish;
        }
        CancelRender();
    }
    if (changed && progressive && MayRenderInSlices(size, ratio, overBackground)) {
        StartAnew(size, transform, ratio, overBackground);
        BeginRender(painter);
        return Use::Preview;
    }
    if (changed) {
        // Painted straight once; the next paint of the same makes the
        // picture, unless it is made at once over the background, where it
        // is the straight frame to the pixel.
        m_preview = QImage();
        StartAnew(size, transform, ratio, overBackground);
        if (!(overBackground && m_picturesAtOnce && PaintsOnPicturePixels(painter))) {
            return Use::Straight;
        }
    }
    if (m_hasPicture) {
        if (m_stale.empty()) {
            return Use::Picture;
        }
        m_repairAreas.swap(m_stale);
        m_stale.clear();
        m_stalePixels = 0.0;
        return Use::Repair;
    }
    const double width = std::ceil(size.width() * ratio);
    const double height = std::ceil(size.height() * ratio);
    return width * height > MaximumPixels ? Use::Straight : Use::Make;
}

QPainter& SceneLayerCache::BeginPicture(const QPainter& painter)
{
    m_packed = CompressedImageBands();
    m_packDue = false;
    return BeginImage(m_image, painter);
}

QPainter& SceneLayerCache::BeginImage(QImage& image, const QPainter& painter)
{
    const QSize pixels(static_cast<int>(std::ceil(m_size.width() * m_pixelRatio)),
        static_cast<int>(std::ceil(m_size.height() * m_pixelRatio)));
    if (image.size() != pixels) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    image.setDevicePixelRatio(m_pixelRatio);
    image.fill(Qt::transparent);
    if (!m_imagePainter) {
        m_imagePainter = std::make_unique<QPainter>();
    }
    QPainter& imagePainter = *m_imagePainter;
    imagePainter.begin(&image);
    CopyPainterState(painter, imagePainter);
    return imagePainter;
}

QPainter& SceneLayerCache::BeginRepair(const QPainter& painter)
{
    UnpackPicture();
    m_packDue = true;
    QPainter& imagePainter = *m_imagePainter;
    imagePainter.begin(&m_image);
    CopyPainterState(painter, imagePainter);
    return imagePainter;
}

void SceneLayerCache::StartArea(const QRect& area)
{
    QPainter& imagePainter = *m_imagePainter;
    imagePainter.save();
    imagePainter.setClipRect(area);
    if (m_overBackground) {
        // The frame's background, which is the picture's.
        Copy(imagePainter, m_nextBackground);
    } else {
        imagePainter.setCompositionMode(QPainter::CompositionMode_Source);
        imagePainter.fillRect(area, Qt::transparent);
        imagePainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

std::vector<QRect> SceneLayerCache::MakeRepairAreasApart() const
{
    // Each area less those before it: a render that paints areas together
    // paints every pixel of an area as the whole picture does, so what an
    // area leaves to another comes out the same. The largest first keep
    // their shape: those cost most when cut.
    std::vector<QRect> areas = m_repairAreas;
    std::stable_sort(areas.begin(), areas.end(), [](const QRect& one, const QRect& other) {
        return static_cast<std::int64_t>(one.width()) * one.height()
            > static_cast<std::int64_t>(other.width()) * other.height();
    });
    std::vector<QRect> apart;
    QRegion before;
    for (const QRect& area : areas) {
        if (!before.intersects(area)) {
            apart.push_back(area);
        } else {
            for (const QRect& rest : QRegion(area).subtracted(before)) {
                apart.push_back(rest);
            }
        }
        before += area;
    }
    return apart;
}

void SceneLayerCache::EndArea()
{
    m_imagePainter->restore();
}

void SceneLayerCache::EndPicture(bool made)
{
    m_imagePainter->end();
    // Areas told while the picture was painted may have cleared it.
    m_hasPicture = made && m_valid;
}

void SceneLayerCache::PaintOver(QPainter& painter, const QSize& size, const QTransform& transform,
    const std::function<void(QPainter&)>& background, const std::function<void(QPainter&, const QRect*)>& render,
    const RenderSlice* slice, bool progressive)
{
    Use use = Prepare(painter, size, transform, true, progressive && slice);
    if (use == Use::Finish && !slice) {
        CancelRender();
        use = Prepare(painter, size, transform, true, false);
    } else if (use == Use::Finish) {
        FinishRender(*slice);
        use = Prepare(painter, size, transform, true, false);
    }
    if (use == Use::Straight) {
        background(painter);
        const auto start = StartTiming();
        render(painter, nullptr);
        NoteWholeRender(start);
        return;
    }
    PaintBackground(painter, background);
    // The frame's background lives for the frame alone.
    const auto releaseBackground = qScopeGuard([this] { m_nextBackground = QImage(); });
    if (use == Use::Preview) {
        FillRender(m_nextBackground);
        PaintPreview(painter);
        return;
    }
    if (use == Use::Picture || use == Use::Repair) {
        if (use == Use::Picture) {
            m_repairAreas.clear();
        }
        bool same = false;
        bool scrolled = false;
        if (m_backgroundShift.isNull()) {
            same = m_background.IsEqual(m_nextBackground);
        } else if (std::vector<QRect> unscrolled; FindUnscrolledBackground(unscrolled)) {
            // Scrolled: what of the background did not move along (texts
            // and patterns that keep to the widget) is painted again like
            // the strips moved in, over the new background.
            m_repairAreas.insert(m_repairAreas.end(), unscrolled.begin(), unscrolled.end());
            m_backgroundShift = QPoint();
            same = true;
            scrolled = true;
        }
        if (same) {
            if (!m_repairAreas.empty()) {
                RepairPicture(BeginRepair(painter), render);
            }
            if (scrolled && m_hasPicture) {
                m_background = PackedImageRows(m_nextBackground);
            }
            Blit(painter);
            return;
        }
        // The background changed under the items: straight once, as after
        // any other change, with the background just painted. The picture
        // over the old one is of no more use until the next is made.
        m_hasPicture = false;
        ReleasePictures();
        Copy(painter, m_nextBackground);
        const auto start = StartTiming();
        render(painter, nullptr);
        NoteWholeRender(start);
        return;
    }
    // The items over a copy of the background, as they are painted over
    // it on the screen.
    m_backgroundShift = QPoint();
    QPainter& imagePainter = BeginPicture(painter);
    Copy(imagePainter, m_nextBackground);
    MakePicture(imagePainter, render);
    if (m_hasPicture) {
        m_background = PackedImageRows(m_nextBackground);
    }
    Blit(painter);
    PackMadePicture();
}

void SceneLayerCache::Copy(QPainter& painter, const QImage& image)
{
    // Pixels and all: what the items left translucent over the opaque
    // background (an exclusive-or handle clears them) is so on the device
    // too when painted straight.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0.0, 0.0), image);
    painter.setCompositionMode(mode);
}

void SceneLayerCache::PaintBackground(const QPainter& painter, const std::function<void(QPainter&)>& background)
{
    // On transparent: whatever the background leaves uncovered compares
    // as such.
    QPainter& backgroundPainter = BeginImage(m_nextBackground, painter);
    try {
        background(backgroundPainter);
    } catch (...) {
        backgroundPainter.end();
        throw;
    }
    backgroundPainter.end();
}

bool SceneLayerCache::FindUnscrolledBackground(std::vector<QRect>& areas) const
{
    if (m_background.IsNull() || m_nextBackground.size() != m_background.GetSize()
        || m_nextBackground.format() != m_background.GetFormat()) {
        return false;
    }
    const QRect pixels(QPoint(0, 0), m_background.GetSize());
    const QRect overlap = pixels.translated(m_backgroundShift).intersected(pixels);
    const int width = overlap.width();
    const int height = overlap.height();
    const auto now = [&](int y) {
        return reinterpret_cast<const quint32*>(m_nextBackground.constScanLine(y)) + overlap.left();
    };
    // The row of the picture's background that moved to row y.
    std::vector<std::uint32_t> beforeRow(static_cast<std::size_t>(pixels.width()));
    const auto before = [&](int y) {
        m_background.ReadRow(y - m_backgroundShift.y(), beforeRow.data());
        return beforeRow.data() + (overlap.left() - m_backgroundShift.x());
    };
    // Columns that differ down much of the picture (lines of a pattern
    // drawn from the widget's edge, whose dashes differ where the pattern
    // is out of step) are painted again whole; of the rest, the rows that
    // differ anywhere (texts that keep their place).
    std::vector<int> columnDifferences(static_cast<std::size_t>(width), 0);
    // The rows that differ anywhere, the only ones to look at again.
    std::vector<char> rowDiffers(static_cast<std::size_t>(pixels.height()), 0);
    for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
        const quint32* nowPixels = now(y);
        const quint32* beforePixels = before(y);
        if (std::memcmp(nowPixels, beforePixels, static_cast<std::size_t>(width) * 4) == 0) {
            continue;
        }
        rowDiffers[static_cast<std::size_t>(y)] = 1;
        for (int x = 0; x < width; ++x) {
            columnDifferences[static_cast<std::size_t>(x)] += nowPixels[x] != beforePixels[x];
        }
    }
    std::vector<QRect> found;
    std::vector<bool> wholeColumn(static_cast<std::size_t>(width), false);
    for (int x = 0; x < width;) {
        if (columnDifferences[static_cast<std::size_t>(x)] * PatternColumnShare <= height) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < width && columnDifferences[static_cast<std::size_t>(x)] * PatternColumnShare > height) {
            wholeColumn[static_cast<std::size_t>(x)] = true;
            ++x;
        }
        found.emplace_back(overlap.left() + first, pixels.top(), x - first, pixels.height());
    }
    // Rows that differ, in bands, each band in the runs of columns where it
    // differs: the texts that keep their place take a few pixels of rows
    // that run across the view, and the items over those rows are many.
    std::vector<char> bandColumns(static_cast<std::size_t>(width), 0);
    const auto addBand = [&](int top, int bottom) {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < width; ++x) {
            if (bandColumns[static_cast<std::size_t>(x)] == 0) {
                continue;
            }
            if (!runs.empty() && x - runs.back().second <= BandRunGap) {
                runs.back().second = x + 1;
            } else {
                runs.emplace_back(x, x + 1);
            }
        }
        if (runs.size() > MaximumBandRuns) {
            runs.front().second = runs.back().second;
            runs.resize(1);
        }
        for (const auto& [left, right] : runs) {
            found.emplace_back(overlap.left() + left, top, right - left, bottom - top);
        }
        std::fill(bandColumns.begin(), bandColumns.end(), 0);
    };
    int firstRow = -1;
    for (int y = overlap.top(); y <= overlap.bottom() + 1; ++y) {
        bool differs = false;
        if (y <= overlap.bottom() && rowDiffers[static_cast<std::size_t>(y)] != 0) {
            const quint32* nowPixels = now(y);
            const quint32* beforePixels = before(y);
            for (int x = 0; x < width; ++x) {
                if (nowPixels[x] != beforePixels[x] && !wholeColumn[static_cast<std::size_t>(x)]) {
                    bandColumns[static_cast<std::size_t>(x)] = 1;
                    differs = true;
                }
            }
        }
        if (differs && firstRow < 0) {
            firstRow = y;
        } else if (!differs && firstRow >= 0) {
            addBand(firstRow, y);
            firstRow = -1;
        }
    }
    double foundPixels = 0.0;
    for (const QRect& rect : found) {
        foundPixels += static_cast<double>(rect.width()) * rect.height();
    }
    if (found.size() > MaximumRepairRects
        || foundPixels > MaximumRepairShare * static_cast<double>(pixels.width()) * pixels.height()) {
        return false;
    }
    // In the widget's pixels, whole ones around the device's.
    for (const QRect& rect : found) {
        const int left = static_cast<int>(std::floor(rect.left() / m_pixelRatio));
        const int top = static_cast<int>(std::floor(rect.top() / m_pixelRatio));
        const int right = static_cast<int>(std::ceil((rect.right() + 1) / m_pixelRatio));
        const int bottom = static_cast<int>(std::ceil((rect.bottom() + 1) / m_pixelRatio));
        areas.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    return true;
}

void SceneLayerCache::SetPacking(std::size_t smallest, int rows, double rest)
{
    m_smallestPacked = smallest;
    m_packRows = std::max(1, rows);
    m_rest = rest;
}

void SceneLayerCache::Pack()
{
    if (m_imagePainter && m_imagePainter->isActive()) {
        return;
    }
    PackPicture();
    m_packDue = false;
}

void SceneLayerCache::PackMadePicture()
{
    // Pictures made one soon after another, as by scroll steps past what
    // moving the picture mends, wait for the rest.
    const std::int64_t now = StartTiming();
    const bool soon = m_lastMade != 0 && static_cast<double>(now - m_lastMade) / 1e6 < m_rest;
    m_lastMade = now;
    if (soon) {
        m_packDue = true;
        return;
    }
    PackPicture();
    m_packDue = false;
}

void SceneLayerCache::PackPicture()
{
    if (!m_hasPicture || m_image.isNull() || static_cast<std::size_t>(m_image.sizeInBytes()) < m_smallestPacked) {
        return;
    }
    m_packed = CompressedImageBands(m_image, m_packRows, BandedSceneRender::GetThreads());
    m_image = QImage();
}

bool SceneLayerCache::PackDenselyStep()
{
    if (!IsDensePackDue() || (m_imagePainter && m_imagePainter->isActive())) {
        return false;
    }
    return m_packed.PackNextBandDensely();
}

void SceneLayerCache::UnpackPicture()
{
    if (m_image.isNull() && !m_packed.IsNull()) {
        try {
            m_image = m_packed.ToImage(BandedSceneRender::GetThreads());
        } catch (...) {
            // No picture rather than one that misses what is told to it.
            Clear();
            ReleasePictures();
            throw;
        }
        m_packed = CompressedImageBands();
    }
}

std::size_t SceneLayerCache::GetHeldBytes() const
{
    std::vector<const uchar*> counted;
    std::size_t bytes = 0;
    for (const QImage* image : {&m_image, &m_nextBackground, &m_preview, &m_renderImage, &m_renderBackgroundImage}) {
        // Shallow copies share their pixels.
        const uchar* pixels = image->constBits();
        if (pixels && std::find(counted.begin(), counted.end(), pixels) == counted.end()) {
            counted.push_back(pixels);
            bytes += static_cast<std::size_t>(image->sizeInBytes());
        }
    }
    return bytes + m_packed.GetBytes() + m_background.GetBytes() + m_renderBackground.GetBytes();
}

std::pair<int, int> SceneLayerCache::FindPaintedRows(const QPainter& painter) const
{
    // The picture's pixels are the device's less its whole-pixel offset.
    const QTransform device = painter.deviceTransform();
    const int offset = static_cast<int>(device.dy());
    int first = 0;
    int last = m_packed.GetSize().height() - 1;
    // A row more on either side: rounding the clip never leaves one out.
    if (const QPaintEngine* engine = painter.paintEngine(); engine && !engine->systemClip().isEmpty()) {
        const QRect system = engine->systemClip().boundingRect();
        first = std::max(first, system.top() - offset - 1);
        last = std::min(last, system.bottom() - offset + 1);
    }
    if (painter.hasClipping()) {
        const QRectF clip = device.mapRect(painter.clipBoundingRect());
        first = std::max(first, static_cast<int>(std::floor(clip.top())) - offset - 1);
        last = std::min(last, static_cast<int>(std::ceil(clip.bottom())) - offset + 1);
    }
    return {first, last};
}

void SceneLayerCache::Blit(QPainter& painter) const
{
    if (m_image.isNull() && !m_packed.IsNull()) {
        const auto [first, last] = FindPaintedRows(painter);
        // As Copy copies the whole picture, over the background.
        const QPainter::CompositionMode mode = painter.compositionMode();
        if (m_overBackground) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        }
        m_packed.Draw(painter, first, last, BandedSceneRender::GetThreads());
        painter.setCompositionMode(mode);
        return;
    }
    if (m_overBackground) {
        Copy(painter, m_image);
    } else {
        painter.drawImage(QPointF(0.0, 0.0), m_image);
    }
}

} // namespace hl::gui
