#include "charts/SeriesPicture.h"

#include "charts/TimeSeries.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <utility>

namespace hl::charts {

namespace {

// Larger frames are painted each time rather than kept twice over.
constexpr qint64 MAX_KEPT_PIXELS = 4096LL * 4096LL;

bool IsSameTransform(const QTransform& a, const QTransform& b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
        && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
        && a.m33() == b.m33();
}

bool IsWhole(double value)
{
    return std::isfinite(value) && std::floor(value) == value && std::abs(value) < 1e6;
}

} // namespace

bool SeriesPicture::Target::operator==(const Target& other) const
{
    return deviceSize == other.deviceSize && format == other.format && offset == other.offset
        && area == other.area && clipping == other.clipping && clip == other.clip
        && clipBounds == other.clipBounds && systemClip == other.systemClip
        && compositionMode == other.compositionMode && renderHints == other.renderHints
        && brushOrigin == other.brushOrigin;
}

bool SeriesPicture::Entry::Matches(const Entry& other) const
{
    return series == other.series && stamp == other.stamp && IsSameTransform(transform, other.transform)
        && opacity == other.opacity;
}

void SeriesPicture::Begin(QPainter& painter, bool eligible)
{
    m_state = State::Idle;
    m_painter = nullptr;
    m_position = 0;
    m_replayed = false;
    m_moved = QRegion();
    m_recordEntries.clear();
    if (!m_enabled || !eligible) {
        return;
    }
    const QImage* image = GetImage(painter);
    Target target;
    if (!image || !MakeTarget(painter, *image, target)) {
        return;
    }
    m_painter = &painter;
    if (m_kept && target == m_target && IsBeneathUnchanged(*image)) {
        m_recordTarget = target;
        m_state = State::Replaying;
        return;
    }
    m_recordTarget = target;
    m_recordBeneath = image->copy(target.area);
    m_state = State::Recording;
}

bool SeriesPicture::CheckIn(QPainter& painter, TimeSeries& series)
{
    if (m_state == State::Replaying) {
        if (&painter == m_painter && m_position < m_entries.size()) {
            const Entry& kept = m_entries[m_position];
            Entry entry = MakeEntry(painter, series, m_target);
            if (kept.Matches(entry)) {
                if (kept.highlight != entry.highlight) {
                    m_moved += kept.highlight;
                    m_moved += entry.highlight;
                }
                m_recordEntries.push_back(std::move(entry));
                ++m_position;
                return false;
            }
        }
        ResumePainting();
    }
    if (m_state == State::Recording) {
        if (&painter == m_painter) {
            m_recordEntries.push_back(MakeEntry(painter, series, m_recordTarget));
        } else {
            m_state = State::Idle;
        }
    }
    return true;
}

void SeriesPicture::End(QPainter& painter)
{
    if (m_state == State::Replaying) {
        if (&painter == m_painter && m_position == m_entries.size()) {
            painter.save();
            painter.resetTransform();
            painter.setOpacity(1.0);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(m_target.area.topLeft() - m_target.offset, m_painted);
            painter.restore();
            if (!m_moved.isEmpty()) {
                Repaint(painter, m_moved & m_target.area);
            }
            m_replayed = true;
        } else {
            ResumePainting();
        }
    }
    if (m_state == State::Recording && &painter == m_painter) {
        const QImage* image = GetImage(painter);
        if (image && image->size() == m_recordTarget.deviceSize && image->format() == m_recordTarget.format) {
            m_painted = image->copy(m_recordTarget.area);
            m_beneath = std::move(m_recordBeneath);
            m_target = m_recordTarget;
            m_entries = std::move(m_recordEntries);
            m_kept = true;
        }
    }
    m_recordBeneath = QImage();
    m_recordEntries.clear();
    m_state = State::Idle;
    m_painter = nullptr;
}

void SeriesPicture::Clear()
{
    m_kept = false;
    m_beneath = QImage();
    m_painted = QImage();
    m_entries.clear();
}

void SeriesPicture::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        Clear();
    }
}

SeriesPicture::Entry SeriesPicture::MakeEntry(QPainter& painter, TimeSeries& series, const Target& target)
{
    Entry entry;
    entry.series = &series;
    entry.stamp = series.GetPaintStamp();
    entry.transform = painter.worldTransform();
    entry.opacity = painter.opacity();
    if (const std::optional<QRectF> disc = series.GetHighlightBounds(entry.transform)) {
        // With a pixel of antialiasing around it.
        entry.highlight = disc->toAlignedRect().adjusted(-2, -2, 2, 2).translated(target.offset);
    }
    return entry;
}

const QImage* SeriesPicture::GetImage(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) {
        return nullptr;
    }
    const QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) {
        return nullptr;
    }
    const auto* image = static_cast<const QImage*>(device);
    // Formats that a plain copy gives back unchanged.
    const bool copied =
        image->format() == QImage::Format_ARGB32_Premultiplied || image->format() == QImage::Format_RGB32;
    if (!copied || image->devicePixelRatioF() != 1.0) {
        return nullptr;
    }
    return image;
}

bool SeriesPicture::MakeTarget(QPainter& painter, const QImage& image, Target& target)
{
    painter.save();
    painter.resetTransform();
    // What is left is the painter's redirection onto the image.
    const QTransform redirection = painter.deviceTransform();
    target.clipping = painter.hasClipping();
    if (target.clipping) {
        target.clip = painter.clipRegion();
        target.clipBounds = painter.clipBoundingRect();
    }
    painter.restore();
    if (redirection.type() > QTransform::TxTranslate || !IsWhole(redirection.dx()) || !IsWhole(redirection.dy())) {
        return false;
    }
    target.offset = QPoint(static_cast<int>(redirection.dx()), static_cast<int>(redirection.dy()));
    target.deviceSize = image.size();
    target.format = image.format();
    QRect area(QPoint(0, 0), image.size());
    if (target.clipping) {
        area &= target.clipBounds.toAlignedRect().translated(target.offset);
    }
    target.systemClip = painter.paintEngine()->systemClip();
    if (!target.systemClip.isEmpty()) {
        area &= target.systemClip.boundingRect();
    }
    target.area = area;
    target.compositionMode = static_cast<int>(painter.compositionMode());
    target.renderHints = static_cast<int>(painter.renderHints());
    target.brushOrigin = painter.brushOrigin();
    return !area.isEmpty() && static_cast<qint64>(area.width()) * area.height() <= MAX_KEPT_PIXELS;
}

bool SeriesPicture::IsBeneathUnchanged(const QImage& image) const
{
    const QRect& area = m_target.area;
    const std::size_t bytes = static_cast<std::size_t>(area.width()) * 4;
    for (int row = 0; row < area.height(); ++row) {
        const uchar* current = image.constScanLine(area.top() + row) + static_cast<std::size_t>(area.left()) * 4;
        if (std::memcmp(current, m_beneath.constScanLine(row), bytes) != 0) {
            return false;
        }
    }
    return true;
}

void SeriesPicture::ResumePainting()
{
    // The pixels beneath are the kept ones: the frame is recorded from here.
    m_recordTarget = m_target;
    m_recordBeneath = m_beneath;
    for (const Entry& entry : m_recordEntries) {
        m_painter->save();
        m_painter->setWorldTransform(entry.transform);
        m_painter->setOpacity(entry.opacity);
        entry.series->PaintContent(*m_painter);
        m_painter->restore();
    }
    m_position = 0;
    m_moved = QRegion();
    m_state = State::Recording;
}

void SeriesPicture::Repaint(QPainter& painter, const QRegion& region)
{
    if (region.isEmpty()) {
        return;
    }
    const QRegion local = region.translated(-m_target.offset);
    const QRectF within = QRectF(local.boundingRect()).adjusted(-1.0, -1.0, 1.0, 1.0);
    painter.save();
    painter.resetTransform();
    painter.setClipRegion(local, Qt::IntersectClip);
    painter.save();
    painter.setOpacity(1.0);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(m_target.area.topLeft() - m_target.offset, m_beneath);
    painter.restore();
    for (const Entry& entry : m_recordEntries) {
        painter.save();
        painter.setWorldTransform(entry.transform);
        painter.setOpacity(entry.opacity);
        entry.series->PaintContent(painter, within);
        painter.restore();
    }
    painter.restore();
    // The kept picture takes the new pixels.
    const QImage* image = GetImage(painter);
    if (!image) {
        Clear();
        return;
    }
    {
        for (const QRect& rect : region) {
            for (int row = rect.top(); row <= rect.bottom(); ++row) {
                std::memcpy(m_painted.scanLine(row - m_target.area.top())
                        + static_cast<std::size_t>(rect.left() - m_target.area.left()) * 4,
                    image->constScanLine(row) + static_cast<std::size_t>(rect.left()) * 4,
                    static_cast<std::size_t>(rect.width()) * 4);
            }
        }
    }
    m_entries = m_recordEntries;
}

} // namespace hl::charts
