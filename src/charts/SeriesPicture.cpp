/*
 * Keeps the pixels of the last painted frame and puts them back while nothing they depend on has
 * changed. A frame runs from Begin through a CheckIn per series to End: Begin chooses between
 * replaying and recording, CheckIn compares or notes the series, and End copies the kept pixels or
 * paints what was put off, straight or in slabs shared among threads. When only transforms changed
 * and painting is slow, a preview mapped from the kept picture is shown while a worker paints the
 * frame. Its result is handed over under a mutex and adopted by the painting thread.
 */
#include "charts/SeriesPicture.h"

#include "charts/LatestWork.h"
#include "charts/ParallelWork.h"
#include "charts/TimeSeries.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

namespace hl::charts {

namespace {

// Larger frames are painted each time rather than kept twice over.
constexpr qint64 MAX_KEPT_PIXELS = 4096LL * 4096LL;

// Series of fewer path elements in all are painted without threads, which
// would take longer to start than to paint them.
constexpr std::size_t MIN_PARALLEL_ELEMENTS = 8192;

// Compares all nine elements exactly: shifts of 10.0 and 10.25 place antialiased edges
// differently, so kept pixels would not do.
bool IsSameTransform(const QTransform& a, const QTransform& b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
        && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
        && a.m33() == b.m33();
}

// Names each frame's cut of the lines covered by others.
std::uint64_t MakeCut()
{
    static std::atomic<std::uint64_t> last {0};
    return ++last;
}

bool IsWhole(double value)
{
    // The limit of 1e6 lets callers cast to int without overflow; infinities and not-a-number fail
    // the first test. 12.0 passes, 12.5 does not.
    return std::isfinite(value) && std::floor(value) == value && std::abs(value) < 1e6;
}

// Whole device pixels, each composed over what is beneath: where painting
// slab by slab and leaving out covered lines give what straight painting
// gives.
bool IsOnWholePixels(const QPainter& painter, double pixelRatio)
{
    return pixelRatio == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// What the worker needs to paint one frame without the painter. The worker's closure and m_job
// share ownership, so a job dropped while running stays alive.
struct SeriesPicture::Job {
    // Names the job among all of the process.
    std::uint64_t number = 0;
    std::vector<Entry> entries;
    TimeSeries::DeviceArea area;
    Target target;
    QImage beneath;
    // The device's pixels, the series painted over them.
    QImage image;
    // Points at `image` above, so the two have to stay together in one Job that is not copied.
    SlabDevice device;
    std::uint64_t cut = 0;
};

struct SeriesPicture::Result {
    // Matched against the current job's number, so a late result of a replaced job is dropped.
    std::uint64_t job = 0;
    // The target's area once painted; null where the series could not be
    // painted so.
    QImage painted;
    double seconds = 0.0;
};

SeriesPicture::SeriesPicture()
    : m_worker(std::make_unique<LatestWork>())
{
}

SeriesPicture::~SeriesPicture()
{
    // The work uses `this`, so it has to be stopped before the members go.
    m_worker->Stop();
}

bool SeriesPicture::Target::operator==(const Target& other) const
{
    // The clips are compared besides the area, which is only their bounding rectangle: clips of
    // different shapes can share it.
    return deviceSize == other.deviceSize && format == other.format && offset == other.offset
        && area == other.area && clipping == other.clipping && clip == other.clip
        && clipBounds == other.clipBounds && systemClip == other.systemClip
        && compositionMode == other.compositionMode && renderHints == other.renderHints
        && brushOrigin == other.brushOrigin;
}

bool SeriesPicture::Target::IsPartOf(const Target& whole) const
{
    // Clips are left out and the area need only lie inside, so a 50 by 50 corner of an 800 by 600
    // target counts.
    return deviceSize == whole.deviceSize && format == whole.format && offset == whole.offset
        && whole.area.contains(area) && compositionMode == whole.compositionMode
        && renderHints == whole.renderHints && brushOrigin == whole.brushOrigin;
}

bool SeriesPicture::Entry::Matches(const Entry& other) const
{
    // The highlight is not compared: CheckIn has one that moved repainted on its own instead of
    // the whole frame.
    return series == other.series && stamp == other.stamp && IsSameTransform(transform, other.transform)
        && opacity == other.opacity;
}

void SeriesPicture::Begin(QPainter& painter, bool eligible)
{
    // A finished job becomes the kept picture first, so the comparison below is already made
    // against it.
    AdoptResult();
    m_previewed = false;
    m_state = State::Idle;
    m_painter = nullptr;
    m_position = 0;
    m_puttingOff = false;
    m_replayed = false;
    m_paintedInSlabs = false;
    m_moved = QRegion();
    m_recordEntries.clear();
    m_recordCut = 0;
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
    // Copied before any series is painted, as the image does not hold these pixels afterwards.
    m_recordBeneath = image->copy(target.area);
    m_state = State::Recording;
    m_puttingOff = true;
}

// Gives false when the series is left to End, true when the caller is to paint it now. Series are
// compared by position: with A, B, C kept and B changed, A matches, B turns the replay into a
// recording, and C follows, so all three are painted in order.
bool SeriesPicture::CheckIn(QPainter& painter, TimeSeries& series)
{
    if (m_state == State::Replaying) {
        if (&painter == m_painter && m_position < m_entries.size()) {
            const Entry& kept = m_entries[m_position];
            Entry entry = MakeEntry(painter, series, m_target);
            if (kept.Matches(entry)) {
                if (kept.highlight != entry.highlight) {
                    // Both the old place, to wipe the disc there, and the new one, to draw it.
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
            if (m_puttingOff) {
                return false;
            }
            StopWork(true);
            return true;
        }
        // A series on another painter ends the recording. Those put off so far are painted first,
        // which keeps the painting order.
        PaintPutOff();
        m_state = State::Idle;
    }
    StopWork(true);
    return true;
}

void SeriesPicture::End(QPainter& painter)
{
    if (m_state == State::Replaying) {
        // Fewer series than kept also count as a change: with three kept and two checked in, the
        // frame is painted anew.
        if (&painter == m_painter && m_position == m_entries.size()) {
            // Back on the kept transforms, the series painted on for others
            // are not to be shown any more.
            if (m_job) {
                m_worker->Cancel();
                m_job.reset();
            }
            painter.save();
            painter.resetTransform();
            painter.setOpacity(1.0);
            // Source replaces the pixels: the kept ones already include what was beneath, and
            // composing them over it would blend translucent parts twice.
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
    if (m_state == State::Recording) {
        PaintPutOff();
    }
    // A preview is not kept: the picture it was mapped from stays, so the next preview is not
    // mapped from a preview.
    if (m_state == State::Recording && &painter == m_painter && !m_previewed) {
        const QImage* image = GetImage(painter);
        if (image && image->size() == m_recordTarget.deviceSize && image->format() == m_recordTarget.format) {
            m_painted = image->copy(m_recordTarget.area);
            m_beneath = std::move(m_recordBeneath);
            m_target = m_recordTarget;
            m_entries = std::move(m_recordEntries);
            m_cut = m_recordCut;
            m_kept = true;
            // StartProgressive hands only such frames to the worker, since RunJob paints a frame
            // wholly in slabs or not at all.
            m_keptInSlabs = m_paintedInSlabs
                && std::all_of(m_entries.begin(), m_entries.end(),
                    [](const Entry& entry) { return entry.series->IsPaintedInSlabs(); });
        }
    }
    m_recordBeneath = QImage();
    m_recordEntries.clear();
    m_state = State::Idle;
    m_puttingOff = false;
    m_painter = nullptr;
}

void SeriesPicture::Clear()
{
    StopWork(false);
    m_job.reset();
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
    // Without a highlight the rectangle stays null and adds nothing to a region. A disc from 10.3
    // to 18.6 aligns to 10 to 19 and widens to 8 to 21, then moves by the offset into device
    // pixels.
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
    // Both formats take four bytes a pixel, which the row comparisons and copies count on. At a
    // pixel ratio other than 1, the painter's units would not be pixels.
    if (!copied || image->devicePixelRatioF() != 1.0) {
        return nullptr;
    }
    return image;
}

bool SeriesPicture::MakeTarget(QPainter& painter, const QImage& image, Target& target)
{
    // With the painter's own transform off, the clip is read in units that only the offset
    // separates from device pixels. The restore precedes the first return, so a refusal leaves the
    // painter as it was.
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
        // With an offset of (10, 20), a clip of 200 by 100 at the origin becomes the device area
        // of that size at (10, 20), cut to the image.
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
    // Counted in 64 bits, since the product of two int sides can overflow, as 50000 by 50000 does.
    return !area.isEmpty() && static_cast<qint64>(area.width()) * area.height() <= MAX_KEPT_PIXELS;
}

bool SeriesPicture::IsBeneathUnchanged(const QImage& image) const
{
    const QRect& area = m_target.area;
    const std::size_t bytes = static_cast<std::size_t>(area.width()) * 4;
    // Row by row, because the image and the kept copy can differ in stride; only the area's own
    // bytes are compared.
    for (int row = 0; row < area.height(); ++row) {
        const uchar* current = image.constScanLine(area.top() + row) + static_cast<std::size_t>(area.left()) * 4;
        if (std::memcmp(current, m_beneath.constScanLine(row), bytes) != 0) {
            return false;
        }
    }
    return true;
}

// Turns a replay into a recording midway. Nothing has been drawn yet, and the entries matched so
// far stay in m_recordEntries, so the series already answered with false are painted too.
void SeriesPicture::ResumePainting()
{
    // The pixels beneath are the kept ones: the frame is recorded from here.
    m_recordTarget = m_target;
    m_recordBeneath = m_beneath;
    m_position = 0;
    m_moved = QRegion();
    m_state = State::Recording;
    m_puttingOff = true;
}

void SeriesPicture::PaintPutOff()
{
    if (!m_puttingOff) {
        return;
    }
    m_puttingOff = false;
    if (m_recordEntries.empty()) {
        return;
    }
    QPainter& painter = *m_painter;
    // Small charts are painted as they come, without threads.
    std::size_t elements = 0;
    for (const Entry& entry : m_recordEntries) {
        elements += static_cast<std::size_t>(
            entry.series->GetLinePath().elementCount() + entry.series->GetAreaPath().elementCount());
    }
    const bool parallel = elements >= MIN_PARALLEL_ELEMENTS;
    const TimeSeries::DeviceArea area = TimeSeries::GetDeviceArea(painter);
    // Lines that opaque lines painted after them cover are cut, where each
    // pixel is painted over whole and the lines composed over what is
    // beneath.
    const bool cutting = parallel && IsOnWholePixels(painter, area.pixelRatio);
    // On true the preview is painted and a job is under way that will supply the real frame.
    if (StartProgressive(painter, area.visible, area.pixelRatio, parallel, cutting)) {
        return;
    }
    // The frame the mapped picture awaits is asked for again.
    StopWork(true);
    const auto start = std::chrono::steady_clock::now();
    RunInParallel(m_recordEntries.size(), parallel ? GetPaintingThreads() : 1,
        [this, &area, cutting](std::size_t index) {
            const Entry& entry = m_recordEntries[index];
            entry.series->PrepareContent(entry.transform, area, cutting);
        });
    m_recordCut = 0;
    if (cutting) {
        std::vector<TimeSeries*> series;
        std::vector<double> opacities;
        for (const Entry& entry : m_recordEntries) {
            series.push_back(entry.series);
            opacities.push_back(entry.opacity);
        }
        m_recordCut = MakeCut();
        // Cutting needs all series prepared and in painting order, as a line is covered by those
        // painted after it.
        TimeSeries::CutCoveredLines(series, opacities, area.pixelRatio, m_recordCut, GetPaintingThreads());
    }
    const QImage* image = parallel && m_slabsEnabled ? GetImage(painter) : nullptr;
    const std::optional<SlabDevice> device = image ? MakeSlabDevice(painter, *image, area.pixelRatio) : std::nullopt;
    // Runs of series that can be painted slab by slab are, the others
    // straight, in their order.
    std::size_t runStart = 0;
    // Goes one past the end, so that the last run is painted as well. With series S, S, P, S,
    // where P cannot go in slabs, index 2 paints the run 0 to 1 and then P, and index 4 paints the
    // run holding only 3.
    for (std::size_t index = 0; index <= m_recordEntries.size(); ++index) {
        const bool inSlabs = index < m_recordEntries.size() && device
            && m_recordEntries[index].series->IsPaintedInSlabs();
        if (inSlabs) {
            continue;
        }
        if (runStart < index) {
            m_paintedInSlabs = true;
            PaintInSlabs(*device, m_recordEntries, runStart, index);
        }
        if (index < m_recordEntries.size()) {
            const Entry& entry = m_recordEntries[index];
            painter.save();
            painter.setWorldTransform(entry.transform);
            painter.setOpacity(entry.opacity);
            entry.series->PaintContent(painter, QRectF(), m_recordCut);
            painter.restore();
        }
        runStart = index + 1;
    }
    m_lastPaintSeconds = SecondsSince(start);
}

std::optional<SeriesPicture::SlabDevice> SeriesPicture::MakeSlabDevice(
    QPainter& painter, const QImage& image, double pixelRatio)
{
    // Slabs of whole pixels only.
    if (!IsOnWholePixels(painter, pixelRatio)) {
        return std::nullopt;
    }
    SlabDevice device;
    device.image = &image;
    // The painter's redirection and clip, in device pixels.
    painter.save();
    painter.resetTransform();
    device.redirection = painter.deviceTransform();
    device.clipping = painter.hasClipping();
    QRectF clipBounds;
    if (device.clipping) {
        device.clip = painter.clipRegion();
        clipBounds = painter.clipBoundingRect();
    }
    painter.restore();
    const QTransform& redirection = device.redirection;
    if (redirection.type() > QTransform::TxTranslate || !IsWhole(redirection.dx()) || !IsWhole(redirection.dy())) {
        return std::nullopt;
    }
    // A clip of a path or of a rectangle off the pixel grid is not told
    // exactly by its region.
    if (device.clipping && (device.clip.rectCount() != 1 || QRectF(device.clip.boundingRect()) != clipBounds)) {
        return std::nullopt;
    }
    device.systemClip = painter.paintEngine()->systemClip();
    device.hints = static_cast<int>(painter.renderHints());
    // The slabs over the image's columns, in the painter's coordinates.
    device.width = TimeSeries::GetSlabWidth(pixelRatio);
    device.area = QRectF(image.rect()).translated(-redirection.dx(), -redirection.dy());
    // Floor rather than a cast, since a redirection can make the left edge negative: with slabs of
    // 256, an image 1000 wide shifted by 100 spans -100 to 900, giving slabs -1 to 3. The 1.0
    // taken off below keeps a right edge on a slab boundary from opening another slab.
    device.first = static_cast<long long>(std::floor(device.area.left() / device.width));
    device.last = static_cast<long long>(std::floor((device.area.right() - 1.0) / device.width));
    return device;
}

// Paints the entries [from, to), one vertical slab per task. Inside a slab they go in their order,
// so overlapping series compose as in straight painting, while the slabs may finish in any order.
// A null `cancelled` means the work cannot be called off.
void SeriesPicture::PaintInSlabs(const SlabDevice& device, const std::vector<Entry>& entries, std::size_t from,
    std::size_t to, const std::atomic<bool>* cancelled, bool highlights)
{
    if (device.last < device.first) {
        return;
    }
    const auto count = static_cast<std::size_t>(device.last - device.first + 1);
    // Slabs differ in cost several times over: shared out from the
    // costliest, as the last frame found them, none is left to start last.
    const std::vector<std::size_t> order = OrderCostliestFirst(m_slabSeconds.Find(device.first, count));
    std::vector<double> taken(count, 0.0);
    RunInParallel(count, GetPaintingThreads(), [&](std::size_t turn) {
        const std::size_t index = order[turn];
        if (cancelled && cancelled->load(std::memory_order_relaxed)) {
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const long long slab = device.first + static_cast<long long>(index);
        const QRectF columns(
            static_cast<double>(slab) * device.width, device.area.top() - 1.0, device.width, device.area.height() + 2.0);
        // Other devices on the same pixels: all of them, and the slab's
        // columns only, whose painter sees the image moved by whole pixels.
        const QImage& image = *device.image;
        // Taken through constBits, because bits() would detach a shared image and the painting
        // would go into a copy. Each task wraps the memory in QImages of its own, as a paint
        // device takes one painter at a time.
        uchar* bits = const_cast<uchar*>(image.constBits());
        QImage slabDevice(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
        // Clamped to the image: at width 256 and shift 100, slab -1 spans device columns -156 to
        // 100 and gets 0 to 100; slab 0 goes on from 100 to 356 without overlap.
        const int left = std::clamp(static_cast<int>(columns.left() + device.redirection.dx()), 0, image.width());
        const int right = std::clamp(static_cast<int>(columns.right() + device.redirection.dx()), left, image.width());
        const std::size_t pixelBytes = static_cast<std::size_t>(image.depth() / 8);
        // Begins at column `left` but keeps the whole image's stride, so the device's own edges
        // hold painting to the slab.
        QImage columnsDevice(bits + static_cast<std::size_t>(left) * pixelBytes, right - left, image.height(),
            image.bytesPerLine(), image.format());
        QPainter slabPainter(&slabDevice);
        QPainter columnsPainter(&columnsDevice);
        const auto setUp = [&device](QPainter& painter, int shift) {
            painter.setRenderHints(QPainter::RenderHints(device.hints));
            painter.setRenderHint(QPainter::Antialiasing, true);
            if (!device.systemClip.isEmpty()) {
                // Set while the transform is still the identity, as the system clip is in device
                // pixels. The painter's clip is in the painter's coordinates and so follows after
                // the transform.
                painter.setClipRegion(device.systemClip.translated(-shift, 0));
            }
            painter.setWorldTransform(device.redirection * QTransform::fromTranslate(-shift, 0.0));
            if (device.clipping) {
                painter.setClipRegion(device.clip, Qt::IntersectClip);
            }
        };
        setUp(slabPainter, 0);
        setUp(columnsPainter, left);
        for (std::size_t at = from; at < to; ++at) {
            const Entry& entry = entries[at];
            slabPainter.setOpacity(entry.opacity);
            columnsPainter.setOpacity(entry.opacity);
            entry.series->PaintSlab(slabPainter, columnsPainter, slab, columns, highlights);
        }
        taken[index] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    m_slabSeconds = CallCosts {device.first, std::move(taken)};
}

// Renews only `region`, in device pixels within the kept area, on a frame just replayed: clips to
// it, puts back the pixels beneath, paints the series over them and copies the outcome into the
// kept picture.
void SeriesPicture::Repaint(QPainter& painter, const QRegion& region)
{
    if (region.isEmpty()) {
        return;
    }
    // End has dropped the job but only cancelled its work, which may still be using the series.
    // With no job left, nothing is adopted here that would change m_target midway.
    StopWork(true);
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
        // The kept cut still holds, because the replay matched every series' transform and stamp.
        entry.series->PaintContent(painter, within, m_cut);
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
                // For an area from column 10 and a rectangle from column 30, the copy goes 80
                // bytes into the kept row but is read 120 bytes into the image's row.
                std::memcpy(m_painted.scanLine(row - m_target.area.top())
                        + static_cast<std::size_t>(rect.left() - m_target.area.left()) * 4,
                    image->constScanLine(row) + static_cast<std::size_t>(rect.left()) * 4,
                    static_cast<std::size_t>(rect.width()) * 4);
            }
        }
    }
    // Takes over the new highlight rectangles, against which the next frame tells whether one
    // moved.
    m_entries = m_recordEntries;
}

} // namespace hl::charts

namespace hl::charts {

void SeriesPicture::SetProgressive(bool progressive, double minimumSeconds)
{
    m_progressive = progressive;
    m_progressiveSeconds = minimumSeconds;
    if (!progressive) {
        StopWork(false);
        m_job.reset();
    }
}

void SeriesPicture::WaitForPending()
{
    m_worker->Wait();
}

// Ends the worker's use of the series before this thread paints them. A job that finished in time
// is still adopted; otherwise it is dropped and, with `requestFrame`, another frame is asked for,
// because only its preview may have been shown.
void SeriesPicture::StopWork(bool requestFrame)
{
    // Work no longer wanted may still be giving up.
    if (!m_job && m_worker->IsIdle()) {
        return;
    }
    m_worker->Stop();
    AdoptResult();
    if (m_job) {
        // Painted anew by the next frame.
        m_job.reset();
        if (requestFrame && m_frameRequest) {
            m_frameRequest();
        }
    }
}

// Shows a preview and sees that the worker paints the real frame; gives false, with nothing drawn,
// when the frame has to be painted at once.
bool SeriesPicture::StartProgressive(
    QPainter& painter, const QRectF& visible, double pixelRatio, bool parallel, bool cutting)
{
    // Only what the thread paints as the frame would, slab by slab, and
    // only in place of a kept picture of other transforms on the same
    // target.
    if (!m_progressive || !parallel || !cutting || !m_slabsEnabled || !m_kept || !m_keptInSlabs
        || m_lastPaintSeconds < m_progressiveSeconds || !m_recordTarget.IsPartOf(m_target)
        || m_entries.size() != m_recordEntries.size()) {
        return false;
    }
    bool moved = false;
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& kept = m_entries[index];
        const Entry& entry = m_recordEntries[index];
        if (kept.series != entry.series || kept.stamp != entry.stamp || kept.opacity != entry.opacity) {
            return false;
        }
        moved = moved || !IsSameTransform(kept.transform, entry.transform);
    }
    // The entries are not empty here: PaintPutOff returns early without any, and the counts are
    // equal. The preview's mapping needs the inverse of the first kept transform.
    if (!moved || !m_entries.front().transform.isInvertible()) {
        return false;
    }
    const QImage* image = GetImage(painter);
    if (!image) {
        return false;
    }
    const auto isPainting = [this] {
        if (!m_job || m_job->entries.size() != m_recordEntries.size()) {
            return false;
        }
        for (std::size_t index = 0; index < m_recordEntries.size(); ++index) {
            if (!m_job->entries[index].Matches(m_recordEntries[index])) {
                return false;
            }
        }
        return true;
    };
    // A smaller exposure starts no job, as the result would cover only part of the kept area; it
    // gets a preview only while a job for the same series and transforms is held.
    if (!(m_recordTarget == m_target)) {
        // A part of the frame meanwhile.
        if (!isPainting() || !m_recordTarget.IsPartOf(m_job->target)) {
            return false;
        }
    } else if (!isPainting() || !(m_job->target == m_recordTarget) || m_job->beneath != m_recordBeneath) {
        // Reached when no job paints this very frame; one that does is left running, so repeated
        // exposures do not start it over.
        auto job = std::make_shared<Job>();
        job->image = image->copy();
        std::optional<SlabDevice> device = MakeSlabDevice(painter, job->image, pixelRatio);
        if (!device) {
            return false;
        }
        job->device = *device;
        job->entries = m_recordEntries;
        // Painted without them.
        for (Entry& entry : job->entries) {
            // Once the job is adopted, a null rectangle differs from a highlight checked in, so
            // the next replay has the disc painted by Repaint.
            entry.highlight = QRect();
        }
        job->area = TimeSeries::DeviceArea {visible, pixelRatio};
        job->target = m_recordTarget;
        job->beneath = m_recordBeneath;
        job->cut = MakeCut();
        job->number = job->cut;
        m_job = job;
        m_worker->Start([this, job](const std::atomic<bool>& cancelled) { RunJob(*job, cancelled); });
    }
    PaintPreview(painter);
    m_previewed = true;
    return true;
}

// The first series' transforms serve for the whole picture. With a kept scale of 2 and shift of
// 100, and a new scale of 4 and shift of 50, a pixel at 120 goes back to 10 in the scene and on to
// 90.
void SeriesPicture::PaintPreview(QPainter& painter) const
{
    painter.save();
    painter.resetTransform();
    painter.setClipRect(m_recordTarget.area.translated(-m_recordTarget.offset), Qt::IntersectClip);
    painter.setOpacity(1.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // From the kept picture's pixels through the scene to the new ones.
    painter.setWorldTransform(m_entries.front().transform.inverted() * m_recordEntries.front().transform);
    painter.drawImage(m_target.area.topLeft() - m_target.offset, m_painted);
    painter.restore();
}

// Runs on the worker with the job's own image, through the steps of PaintPutOff. A cancellation
// noticed between the steps leaves neither a result nor a frame request.
void SeriesPicture::RunJob(Job& job, const std::atomic<bool>& cancelled)
{
    auto result = std::make_unique<Result>();
    result->job = job.number;
    const auto start = std::chrono::steady_clock::now();
    try {
        const std::size_t threads = GetPaintingThreads();
        RunInParallel(job.entries.size(), threads, [&job, &cancelled](std::size_t index) {
            if (!cancelled.load(std::memory_order_relaxed)) {
                const Entry& entry = job.entries[index];
                entry.series->PrepareContent(entry.transform, job.area, true);
            }
        });
        if (cancelled) {
            return;
        }
        std::vector<TimeSeries*> series;
        std::vector<double> opacities;
        for (const Entry& entry : job.entries) {
            series.push_back(entry.series);
            opacities.push_back(entry.opacity);
        }
        TimeSeries::CutCoveredLines(series, opacities, job.area.pixelRatio, job.cut, threads);
        if (cancelled) {
            return;
        }
        const bool inSlabs = std::all_of(
            job.entries.begin(), job.entries.end(), [](const Entry& entry) { return entry.series->IsPaintedInSlabs(); });
        // Otherwise the picture stays null, which makes AdoptResult clear the kept one.
        if (inSlabs) {
            PaintInSlabs(job.device, job.entries, 0, job.entries.size(), &cancelled, false);
            if (cancelled) {
                return;
            }
            result->painted = job.image.copy(job.target.area);
        }
    } catch (...) {
        // Left to the next frame to paint as usual.
        result->painted = QImage();
    }
    result->seconds = SecondsSince(start);
    {
        // Held for the hand-over alone and released before the frame request, since AdoptResult
        // takes the same mutex in the next frame.
        const std::lock_guard<std::mutex> lock(m_resultMutex);
        m_result = std::move(result);
    }
    if (m_frameRequest) {
        m_frameRequest();
    }
}

// Makes a finished job the kept picture. Pixels, target, entries and cut change together, since
// each is valid only with the others.
void SeriesPicture::AdoptResult()
{
    if (!m_job) {
        return;
    }
    std::unique_ptr<Result> result;
    {
        const std::lock_guard<std::mutex> lock(m_resultMutex);
        result = std::move(m_result);
    }
    if (!result || result->job != m_job->number) {
        return;
    }
    // Moved out before Clear, whose StopWork may call this method again: without a job, that call
    // returns at once.
    const std::shared_ptr<Job> job = std::move(m_job);
    if (result->painted.isNull()) {
        // The next frame paints the series itself.
        Clear();
        return;
    }
    m_painted = std::move(result->painted);
    m_beneath = job->beneath;
    m_target = job->target;
    m_entries = job->entries;
    m_cut = job->cut;
    m_kept = true;
    m_keptInSlabs = true;
    m_lastPaintSeconds = result->seconds;
}

} // namespace hl::charts
