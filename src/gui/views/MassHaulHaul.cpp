#include "gui/views/MassHaulHaul.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/DateText.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/TextAtLayout.h"
#include "gui/framework/TextBoundsMemo.h"
#include "gui/framework/ThreadStaticTexts.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/BandedSceneRender.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/PixelCover.h"
#include "gui/graphics/PointBounds.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/SplitStroke.h"
#include "gui/views/MassHaulItem.h"
#include "gui/views/MassHaulArrowKeeping.h"
#include "gui/views/MassHaulView.h"
#include "gui/views/KeptBrushes.h"
#include "gui/views/KeptPartCoverage.h"
#include "gui/views/KeptPartPixels.h"
#include "gui/views/KeptPartRuns.h"

#include "date/Date.h"
#include "domain/Haul.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QStaticText>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <span>

namespace hl::gui {

namespace {

QString TranslateArrowText(const char* text)
{
    return QCoreApplication::translate("hl::gui::MassHaulHaul", text);
}

QString LengthUnit()
{
    const domain::Project* project = GetProject();
    return project ? QString::fromStdString(project->lengthUnit()) : QString();
}

// Pixels the label's box and its antialiased frame may reach past the
// label's rectangle: the box is laid out about the label's centre with
// roundings of its own, which on some places reach past the measured text
// by more than its margin.
constexpr double LABEL_REACH = 8.0;
// Pixels wide the line reacts to the mouse.
constexpr double SHAPE_WIDTH = 5.0;

// Where the rounded corner of the route at b, between the legs from a and to
// c, lies in device pixels, with reach added: the quarter circle lies within
// the square from its start on the one leg to its end on the other, whose
// radius the shorter leg may limit. A straight run or a turn back makes no
// arc; the legs cover it.
QRectF MakeCornerArea(const QPointF& a, const QPointF& b, const QPointF& c, double reach)
{
    const QPointF in = a - b;
    const QPointF out = c - b;
    const double inLength = std::hypot(in.x(), in.y());
    const double outLength = std::hypot(out.x(), out.y());
    if (inLength <= 0.0 || outLength <= 0.0) {
        return QRectF(b, b).adjusted(-reach, -reach, reach, reach);
    }
    const double radius = std::min(HAUL_ARROW_CORNER_RADIUS, 0.5 * std::min(inLength, outLength));
    return QRectF(b + in * (radius / inLength), b + out * (radius / outLength))
        .normalized()
        .united(QRectF(b, b))
        .adjusted(-reach, -reach, reach, reach);
}

// Where leg index of the route paints, with reach added.
QRectF MakeLegArea(const std::vector<QPointF>& route, std::size_t index, double reach)
{
    return QRectF(route[index], route[index + 1]).normalized().adjusted(-reach, -reach, reach, reach);
}

// Of a leg's areas before and after a move, what may have changed. A leg
// that stays on its line, as the legs up to a new level do, paints the same
// pixels where both runs lie, but near the corners, whose areas are painted
// again anyway: only the stretches between the old and new ends changed.
// Other legs change wholly.
void AddChangedLegAreas(const std::vector<QPointF>& before, const std::vector<QPointF>& after, double reach,
    std::vector<QRectF>& areas)
{
    const bool sameShape = before.size() == after.size();
    for (std::size_t index = 0; index + 1 < before.size(); ++index) {
        const QRectF old = MakeLegArea(before, index, reach);
        if (!sameShape) {
            areas.push_back(old);
            continue;
        }
        const QRectF now = MakeLegArea(after, index, reach);
        const QPointF a0 = before[index];
        const QPointF a1 = before[index + 1];
        const QPointF b0 = after[index];
        const QPointF b1 = after[index + 1];
        const bool vertical = a0.x() == a1.x() && b0.x() == b1.x() && a0.x() == b0.x();
        const bool horizontal = a0.y() == a1.y() && b0.y() == b1.y() && a0.y() == b0.y();
        if ((!vertical && !horizontal) || !old.intersects(now)) {
            areas.push_back(old);
            areas.push_back(now);
            continue;
        }
        // The two bands between the old and the new ends; an end that
        // stayed, as at the item a leg up to a new level starts from,
        // paints as it did.
        const auto addBand = [&areas, reach, vertical](double before, double after, const QRectF& leg) {
            if (before == after) {
                return;
            }
            if (vertical) {
                areas.emplace_back(QPointF(leg.left(), std::min(before, after) - reach),
                    QPointF(leg.right(), std::max(before, after) + reach));
            } else {
                areas.emplace_back(QPointF(std::min(before, after) - reach, leg.top()),
                    QPointF(std::max(before, after) + reach, leg.bottom()));
            }
        };
        if (vertical) {
            addBand(old.top(), now.top(), old);
            addBand(old.bottom(), now.bottom(), old);
        } else {
            addBand(old.left(), now.left(), old);
            addBand(old.right(), now.right(), old);
        }
    }
    if (!sameShape) {
        for (std::size_t index = 0; index + 1 < after.size(); ++index) {
            areas.push_back(MakeLegArea(after, index, reach));
        }
    }
}

// Whether the elements from first to before last are the very same:
// QPainterPath's own comparison allows for rounding.
bool IsSameElements(const QPainterPath& a, const QPainterPath& b, int first, int last)
{
    if (a.elementCount() != b.elementCount()) {
        return false;
    }
    for (int index = first; index < last; ++index) {
        const QPainterPath::Element p = a.elementAt(index);
        const QPainterPath::Element q = b.elementAt(index);
        if (p.type != q.type || p.x != q.x || p.y != q.y) {
            return false;
        }
    }
    return true;
}

bool IsSamePath(const QPainterPath& a, const QPainterPath& b)
{
    return IsSameElements(a, b, 0, a.elementCount());
}

// Whether the rounded corner at index of both routes is made of the same
// points: its lines' ends may differ, its start, its arc and their
// directions do not.
bool IsSameCorner(const std::vector<QPointF>& before, const std::vector<QPointF>& after, std::size_t index)
{
    if (before[index] != after[index]) {
        return false;
    }
    const QPainterPath a =
        MakeRoundedPath({before[index - 1], before[index], before[index + 1]}, HAUL_ARROW_CORNER_RADIUS);
    const QPainterPath b = MakeRoundedPath({after[index - 1], after[index], after[index + 1]}, HAUL_ARROW_CORNER_RADIUS);
    // All but the move to the first point and the line to the last.
    return IsSameElements(a, b, 1, a.elementCount() - 1);
}

QColor MakeArrowColor(const QColor& color)
{
    const double luminance = 0.299 * color.redF() + 0.587 * color.greenF() + 0.114 * color.blueF();
    return luminance > 0.5 ? color.darker(200) : color.lighter(150);
}


// The parts are painted into one reused image and read back, and blitted
// from another: a painter begun on a new image sets up a paint engine of
// its own, which costs more than a part.
constexpr int KEPT_SCRATCH_SIDE = 256;

struct KeptScratch {
    QImage making {KEPT_SCRATCH_SIDE, KEPT_SCRATCH_SIDE, QImage::Format_ARGB32_Premultiplied};
    QPainter painter;
};

std::unique_ptr<KeptScratch>& KeptScratchHolder()
{
    static std::unique_ptr<KeptScratch> holder;
    return holder;
}

void DropKeptScratch()
{
    KeptScratchHolder().reset();
}

KeptScratch& GetKeptScratch()
{
    std::unique_ptr<KeptScratch>& holder = KeptScratchHolder();
    if (!holder) {
        holder = std::make_unique<KeptScratch>();
        holder->making.fill(Qt::transparent);
        // Freed with the application, before the font engines it used.
        static const bool routineAdded = [] {
            qAddPostRoutine(&DropKeptScratch);
            return true;
        }();
        (void)routineAdded;
    }
    return *holder;
}

// Making the kept parts costs more than painting them straight once, and
// the frame after a zoom paints every arrow a second time: arrows keep
// their parts within a share of the time passing, the others paint
// straight, which paints the same, and keep theirs on a later paint.
constexpr double KEEP_TIME_SHARE = 0.5;
constexpr std::int64_t KEEP_CREDIT_LIMIT = 8'000'000;

QElapsedTimer& KeepClock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

struct KeepCredit {
    std::int64_t nanoseconds = KEEP_CREDIT_LIMIT;
    std::int64_t at = 0;
};

KeepCredit& GetKeepCredit()
{
    static KeepCredit credit;
    return credit;
}

bool MayMakeKept()
{
    KeepCredit& credit = GetKeepCredit();
    const std::int64_t now = KeepClock().nsecsElapsed();
    credit.nanoseconds = std::min(KEEP_CREDIT_LIMIT,
        credit.nanoseconds + static_cast<std::int64_t>(KEEP_TIME_SHARE * static_cast<double>(now - credit.at)));
    credit.at = now;
    return credit.nanoseconds > 0;
}

void SpendOnKeeping(std::int64_t nanoseconds)
{
    GetKeepCredit().nanoseconds -= nanoseconds;
}

// Fills a copy of the path of its own: the conversion the paint engine
// leaves in a painted path, some 3 KB, goes with the copy.
void FillOwnCopy(QPainter& painter, const QPainterPath& path, const QBrush& brush)
{
    QPainterPath copy(path);
    const Qt::FillRule rule = copy.fillRule();
    copy.setFillRule(rule == Qt::OddEvenFill ? Qt::WindingFill : Qt::OddEvenFill);
    copy.setFillRule(rule);
    painter.fillPath(copy, brush);
}

// The box of the label the build measured in the arrow's font, where the
// painter's font lays text out as that one did: the same font at the same
// resolution.
std::optional<QSizeF> GetMeasuredLabelBox(const QPainter& painter, const QFont& font, const QRectF& labelRect)
{
    const QFont& painterFont = painter.font();
    if (painterFont != font || QFontMetricsF(painterFont).fontDpi() != QFontMetricsF(font).fontDpi()) {
        return std::nullopt;
    }
    // The label's rectangle is the box grown by 2 on every side.
    return labelRect.size() - QSizeF(4.0, 4.0);
}

// The amount of each source material the hauls haul and, where it is
// hauled in some quantity, its mean distance, in the order the hauls name
// them: most arrows haul one.
struct MaterialAmount {
    const domain::Material* material = nullptr;
    double amount = 0.0;
    double distance = 0.0;
    bool hasDistance = false;
};

std::vector<MaterialAmount> SumMaterials(const MassHaulHaul::Hauls& hauls)
{
    std::vector<MaterialAmount> materials;
    for (const domain::Haul* haul : hauls) {
        const domain::Material* material = haul->sourceMaterial();
        auto found = std::find_if(materials.begin(), materials.end(),
            [material](const MaterialAmount& entry) { return entry.material == material; });
        if (found == materials.end()) {
            found = materials.insert(found, MaterialAmount {material});
        }
        found->amount += haul->quantity();
        found->distance += haul->distance() * haul->quantity();
    }
    // A material hauled in no quantity has no mean distance.
    for (MaterialAmount& entry : materials) {
        entry.hasDistance = entry.amount > 0.0;
        entry.distance = entry.hasDistance ? entry.distance / entry.amount : 0.0;
    }
    return materials;
}

// The fonts arrows were made in, held for the program's life: one, but
// after a change of the application's font. Never changed once held:
// painters on any thread read them without a lock. Never destroyed either:
// a font let go after the application would free what its font engines
// freed already.
const QFont* GetArrowFont(const QFont& font)
{
    static std::mutex mutex;
    static auto* fonts = new std::vector<const QFont*>();
    const std::lock_guard<std::mutex> lock(mutex);
    for (const QFont* held : *fonts) {
        if (held->isCopyOf(font) && held->resolve() == font.resolve()) {
            return held;
        }
    }
    fonts->push_back(new QFont(font));
    return fonts->back();
}

} // namespace

// What the parts of an arrow paint onto transparency, in premultiplied
// pixels. The raster engine blends a solid colour at a pixel's coverage as
// it blends such a pixel of an image: blitted over any picture, the pixels
// give what painting the part there gives, to the bit, for a part that
// paints each pixel once. Each part is kept as runs of its rows in indices
// into a palette of its own, or, in one opaque colour at its pixels'
// coverages, the coverages instead; the pixels are held once for all parts
// that paint the same (see KeptPartPixels). What a part is made in before
// it is held, reused by the parts of an arrow.
struct MassHaulHaul::KeptPartMaking {
    // At most 256 colours: a part whose colours do not fit leaves its
    // arrow to paint straight, which paints the same.
    std::vector<QRgb> palette;
    // The runs of the rows, in two bytes each as a part lies within the
    // scratch image (see KeptPartRunWriter); a run of one colour has its
    // one index follow the indices before. Longer runs are kept as several.
    std::vector<std::uint8_t> runs;
    std::vector<std::uint8_t> indices;
    QRgb coveredColour = 0;
    int firstRow = 0;

    void Clear()
    {
        palette.clear();
        runs.clear();
        indices.clear();
        coveredColour = 0;
        firstRow = 0;
    }
};

class MassHaulHaul::KeptPart {
public:
    // Paints the part with draw, in the painter's coordinates before the
    // translation to the scratch image, over the area it may reach; false
    // where it does not fit the scratch or paints beyond the reach. The
    // scratch image is transparent before and after.
    bool Make(QPainter& painter, QImage& image, const QRectF& reach, const std::function<void(QPainter&)>& draw,
        KeptPartMaking& making)
    {
        const QRect area = reach.toAlignedRect().adjusted(-2, -2, 2, 2);
        if (area.isEmpty() || area.width() > image.width() || area.height() > image.height()) {
            return false;
        }
        // A whole-pixel shift keeps every edge's coverage as it is on the
        // picture.
        painter.setTransform(QTransform::fromTranslate(-area.left(), -area.top()));
        draw(painter);
        m_left = area.left();
        m_top = area.top();
        making.Clear();
        const bool encoded = Encode(image, area.size(), making);
        uchar* bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
        for (int y = 0; y < area.height(); ++y) {
            std::memset(bits + y * stride, 0, rowBytes);
        }
        if (encoded) {
            KeptPartPixels::Made made;
            made.width = area.width();
            made.height = area.height();
            made.firstRow = making.firstRow;
            made.coveredColour = making.coveredColour;
            made.palette = making.palette.data();
            made.paletteSize = making.palette.size();
            made.runs = making.runs.data();
            made.runBytes = making.runs.size();
            made.indices = making.indices.data();
            made.indexBytes = making.indices.size();
            m_pixels = KeptPartPixels::Hold(made);
        }
        return m_pixels != nullptr;
    }

    // Empty for a part not made.
    QRect GetBounds() const
    {
        return m_pixels ? QRect(m_left, m_top, m_pixels->GetWidth(), m_pixels->GetHeight()) : QRect();
    }
    // Null for a part not made; the arrow's kept paint lets go of them.
    const KeptPartPixels* GetPixels() const { return m_pixels; }

    // Through the scratch image, which must be as large as the part. Only
    // the part's pixels inside visible (the painter's coordinates, holding
    // all it may paint) are made and drawn: a band of a frame meets a few
    // rows of most parts, and the pixels outside it are clipped anyway.
    void Paint(QPainter& painter, QImage& scratch, const QRectF& visible) const;

private:
    // The part's pixels at the top left of the image, as runs and either
    // coverages of one colour or indices into its palette; false where
    // they reach the rim or their colours do not fit it.
    bool Encode(const QImage& image, const QSize& size, KeptPartMaking& pixels)
    {
        pixels.coveredColour = FindCoveredColour(image, size);
        // Palette indices by a hash of their colour, which finds most.
        std::array<std::uint8_t, 64> recent {};
        const auto addIndex = [&](QRgb value) {
            if (pixels.coveredColour) {
                pixels.indices.push_back(static_cast<std::uint8_t>(qAlpha(value)));
                return true;
            }
            std::uint8_t& slot = recent[(value * 2654435761U) >> 26];
            const QRgb* palette = pixels.palette.data();
            const std::size_t size = pixels.palette.size();
            if (slot < size && palette[slot] == value) {
                pixels.indices.push_back(slot);
                return true;
            }
            const std::size_t index = static_cast<std::size_t>(std::find(palette, palette + size, value) - palette);
            if (index == size) {
                if (size > 255) {
                    return false;
                }
                pixels.palette.push_back(value);
            }
            slot = static_cast<std::uint8_t>(index);
            pixels.indices.push_back(slot);
            return true;
        };
        KeptPartRunWriter writer(pixels.runs);
        const auto addRun = [&](int row, int column, int length, bool repeat) {
            writer.Add(row, column, length, repeat);
            pixels.firstRow = writer.GetFirstRow();
        };
        const int width = size.width();
        const int height = size.height();
        const uchar* bits = image.constBits();
        const qsizetype stride = image.bytesPerLine();
        bool kept = true;
        for (int y = 0; y < height && kept; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(bits + y * stride);
            // Nothing may reach the area's rim: the reach was too small.
            if (line[0] || line[width - 1]
                || ((y == 0 || y == height - 1) && std::any_of(line, line + width, [](QRgb value) { return value; }))) {
                return false;
            }
            // A row as the one before, which has pixels, as down the middle
            // of the label's box, is told as such.
            if (writer.GetLastRow() == y - 1 && y > 0
                && std::memcmp(line, bits + (y - 1) * stride, static_cast<std::size_t>(width) * sizeof(QRgb)) == 0) {
                writer.AddSameRow();
                continue;
            }
            int x = 1;
            while (x < width - 1 && kept) {
                if (!line[x]) {
                    ++x;
                    continue;
                }
                int end = x + 1;
                while (end < width && line[end] == line[x]) {
                    ++end;
                }
                if (end - x >= MinimumRepeat) {
                    for (int start = x; start < end && kept; start += MaximumLength) {
                        addRun(y, start, std::min(MaximumLength, end - start), true);
                        kept = addIndex(line[x]);
                    }
                    x = end;
                    continue;
                }
                // Up to a transparent pixel or a run of one colour.
                end = x;
                while (end < width && line[end]
                    && !(end + MinimumRepeat <= width && line[end + 1] == line[end] && line[end + 2] == line[end]
                        && line[end + 3] == line[end])) {
                    ++end;
                }
                for (int start = x; start < end; start += MaximumLength) {
                    addRun(y, start, std::min(MaximumLength, end - start), false);
                }
                for (; x < end && kept; ++x) {
                    kept = addIndex(line[x]);
                }
                x = end;
            }
        }
        return kept;
    }

    // The opaque colour whose coverages give every pixel of the part, to the
    // bit, as KeptPartColourAt makes them; 0 where there is none.
    static QRgb FindCoveredColour(const QImage& image, const QSize& size)
    {
        const uchar* bits = image.constBits();
        const qsizetype stride = image.bytesPerLine();
        QRgb colour = 0;
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(bits + y * stride);
            for (int x = 0; x < size.width(); ++x) {
                if (qAlpha(line[x]) == 255) {
                    if (colour && line[x] != colour) {
                        return 0;
                    }
                    colour = line[x];
                }
            }
        }
        if (!colour) {
            return 0;
        }
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(bits + y * stride);
            for (int x = 0; x < size.width(); ++x) {
                if (KeptPartColourAt(colour, qAlpha(line[x])) != line[x]) {
                    return 0;
                }
            }
        }
        return colour;
    }

    static constexpr int MinimumRepeat = 4;
    // Rows and columns are below the scratch image's side, and so are the
    // part's width and height less one.
    static_assert(KEPT_SCRATCH_SIDE <= 256);
    static constexpr int MaximumLength = KeptPartRunWriter::MAXIMUM_LENGTH;

    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    const KeptPartPixels* m_pixels = nullptr;
};

void MassHaulHaul::KeptPart::Paint(QPainter& painter, QImage& scratch, const QRectF& visible) const
{
    const QRect bounds = GetBounds();
    const QRect shown = bounds & visible.toAlignedRect();
    if (shown.isEmpty()) {
        return;
    }
    // Of the part's own rows.
    const int firstRow = shown.top() - bounds.top();
    const int lastRow = shown.bottom() - bounds.top();
    uchar* bits = scratch.bits();
    const qsizetype stride = scratch.bytesPerLine();
    const std::size_t rowBytes = static_cast<std::size_t>(bounds.width()) * sizeof(QRgb);
    for (int y = firstRow; y <= lastRow; ++y) {
        std::memset(bits + y * stride, 0, rowBytes);
    }
    const KeptPartPixels& pixels = *m_pixels;
    const QRgb* palette = pixels.GetPalette();
    const QRgb covered = pixels.GetCoveredColour();
    const auto colourOf = [palette, covered](std::uint8_t index) {
        return covered ? KeptPartColourAt(covered, index) : palette[index];
    };
    const std::uint8_t* runs = pixels.GetRuns();
    const std::uint8_t* next = pixels.GetIndices();
    const std::size_t runsEnd = pixels.GetRunBytes();
    // Paints a run at row, reading its indices from index on.
    const auto paintRun = [&](const KeptPartRun& run, int row, const std::uint8_t*& index) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + row * stride) + run.column;
        if (run.repeat) {
            std::fill_n(line, run.length, colourOf(*index++));
        } else {
            for (int column = 0; column < run.length; ++column) {
                line[column] = colourOf(*index++);
            }
        }
    };
    // The runs of the last row told and where its indices start: rows of
    // the same pixels paint them again.
    std::size_t rowStart = 0;
    std::size_t rowEnd = 0;
    const std::uint8_t* rowIndices = next;
    int rowOfRuns = -1;
    // The runs go down the rows: those above are passed over, those below
    // end the walk.
    KeptPartRunReader reader(pixels.GetFirstRow());
    for (std::size_t at = 0; at < runsEnd; at += 2) {
        const KeptPartRun run = reader.Read(runs + at);
        if (run.row > lastRow) {
            break;
        }
        if (run.sameRows > 0) {
            const int last = std::min(run.row + run.sameRows - 1, lastRow);
            for (int row = std::max(run.row, firstRow); row <= last; ++row) {
                const std::uint8_t* index = rowIndices;
                KeptPartRunReader again(0);
                for (std::size_t other = rowStart; other < rowEnd; other += 2) {
                    paintRun(again.Read(runs + other), row, index);
                }
            }
            continue;
        }
        if (run.row != rowOfRuns) {
            rowOfRuns = run.row;
            rowStart = at;
            rowIndices = next;
        }
        rowEnd = at + 2;
        if (run.row < firstRow) {
            next += run.repeat ? 1 : run.length;
            continue;
        }
        paintRun(run, run.row, next);
    }
    painter.drawImage(shown.topLeft(), scratch, shown.translated(-bounds.topLeft()));
}

struct MassHaulHaul::KeptPaint {
    KeptPaint(const KeptPaint&) = delete;
    KeptPaint& operator=(const KeptPaint&) = delete;
    ~KeptPaint()
    {
        // A few at a time under the pool's lock.
        std::array<const KeptPartPixels*, 16> held {};
        std::size_t count = 0;
        const auto release = [&held, &count](const KeptPartPixels* pixels) {
            held[count++] = pixels;
            if (count == held.size()) {
                KeptPartPixels::Release(held.data(), count);
                count = 0;
            }
        };
        for (const KeptPart& part : GetParts()) {
            release(part.GetPixels());
        }
        release(labelBox.GetPixels());
        KeptPartPixels::Release(held.data(), count);
    }
    // Made with the boxes and the parts after it, in one block: thousands
    // of arrows keep them. The parts and the box go with it.
    static std::unique_ptr<KeptPaint> Make(
        const std::vector<QRectF>& boxes, const std::vector<KeptPart>& parts, const KeptPart& labelBox)
    {
        static_assert(alignof(QRectF) <= alignof(KeptPaint) && alignof(KeptPart) <= alignof(QRectF));
        static_assert(sizeof(KeptPaint) % alignof(QRectF) == 0 && sizeof(QRectF) % alignof(KeptPart) == 0);
        void* memory = ::operator new(sizeof(KeptPaint) + boxes.size() * sizeof(QRectF) + parts.size() * sizeof(KeptPart));
        auto* kept = new (memory) KeptPaint(boxes.size(), parts.size(), labelBox);
        std::uninitialized_copy(boxes.begin(), boxes.end(), const_cast<QRectF*>(kept->GetBoxes().data()));
        std::uninitialized_copy(parts.begin(), parts.end(), const_cast<KeptPart*>(kept->GetParts().data()));
        return std::unique_ptr<KeptPaint>(kept);
    }
    static void operator delete(void* memory) { ::operator delete(memory); }

    // Painted straight: the runs along the axes fill whole pixels cheaply,
    // and the slanted ones, rare, where they do not fit the scratch image.
    std::span<const QRectF> GetBoxes() const
    {
        return {std::launder(reinterpret_cast<const QRectF*>(this + 1)), boxCount};
    }
    // The bends, the round ends, the head, its outline and the dot.
    std::span<const KeptPart> GetParts() const
    {
        return {std::launder(reinterpret_cast<const KeptPart*>(GetBoxes().data() + boxCount)), partCount};
    }

    // Null for the transform the arrow's paths were made for, which stay
    // while the parts do.
    std::unique_ptr<KeptTransform> transform;
    std::unique_ptr<std::vector<QLineF>> lines;
    // The line, laid out as the straight paint lays it out.
    QStaticText text;
    QSize dpi;
    QPainter::RenderHints hints;
    // An arrow's line is cut into a few pieces.
    static constexpr std::size_t MOST_PIECES = 0xffff;

private:
    KeptPaint(std::size_t boxes, std::size_t parts, const KeptPart& box)
        : boxCount(static_cast<std::uint16_t>(boxes))
        , partCount(static_cast<std::uint16_t>(parts))
        , labelBox(box)
    {
    }
    // With the hints in a word.
    std::uint16_t boxCount = 0;
    std::uint16_t partCount = 0;

public:
    // The fill of the label's box; its frame, which the raster engine
    // strokes in segments that may blend a pixel twice, and its line are
    // painted straight over it. About the label's centre as painted, from
    // the arrow's label rectangle, which stays while the parts do: the
    // reach of its box, the area of its text, the box and the line's place.
    KeptPart labelBox;
    QSizeF boxSize;
    QSizeF textSize;

    static QRectF GetLabelBounds(const QRectF& labelRect, const QPointF& labelPoint)
    {
        QRectF bounds = labelRect.adjusted(-LABEL_REACH, -LABEL_REACH, LABEL_REACH, LABEL_REACH);
        bounds.moveCenter(labelPoint);
        return bounds;
    }
    static QRectF GetTextArea(const QPointF& labelPoint) { return MakeTextAtArea(labelPoint).adjusted(2, 2, -2, -2); }
    static QRectF GetBoxRect(const QRectF& textArea, const QSizeF& box)
    {
        QRectF boxRect(QPointF(), box);
        boxRect.moveCenter(textArea.center());
        return boxRect;
    }
    static QPointF GetTextTopLeft(const QRectF& textArea, const QSizeF& textSize)
    {
        return QPointF(textArea.x() + (textArea.width() - textSize.width()) / 2,
            textArea.y() + (textArea.height() - textSize.height()) / 2);
    }
};

// What reacts to the mouse, made when first asked after a change (a zoom
// makes every arrow anew); from the mouse to the label's centre while it is
// dragged; the transform of the last straight paint that could have been
// kept where it is not the one the paths were made for, as it is in the
// view's frames.
struct MassHaulHaul::Passing {
    QPainterPath shape;
    std::optional<QPointF> dragOffset;
    std::optional<KeptTransform> straightTransform;
};

double GetHaulArrowWidth(double quantity, double largestQuantity)
{
    return largestQuantity > 0.0 && quantity > 0.0 ? 2.0 * quantity / largestQuantity + 1.0 : 1.0;
}

MassHaulHaul::MassHaulHaul(MassHaulView& view, const MassHaulEnd& source, const MassHaulEnd& destination,
    const Hauls& hauls, bool calculated, double largestQuantity, const MassHaulArrowShared* shared)
    : GraphicsItem(*view.GetSceneWidget())
    , m_view(&view)
    , m_hauls(hauls)
    , m_source(source)
    , m_destination(destination)
    , m_font(shared ? shared->font : GetArrowFont(QFont()))
    , m_calculated(calculated)
{
    HL_ASSERT(!hauls.empty());
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    SetPixelMargin(2);
    m_positionHaul = hauls.front();

    double q = 0.0;
    double d = 0.0;
    double s = 0.0;
    double t = 0.0;
    double plainSource = 0.0;
    double plainDestination = 0.0;
    for (const domain::Haul* haul : hauls) {
        q += haul->quantity();
        d += haul->destinationQuantity();
        s += haul->sourceCenterStation() * haul->quantity();
        t += haul->destinationCenterStation() * haul->destinationQuantity();
        plainSource += haul->sourceCenterStation();
        plainDestination += haul->destinationCenterStation();
    }
    const double count = static_cast<double>(hauls.size());
    if (shared) {
        LoadPosition(hauls, shared->xKey, shared->yKey);
    } else {
        LoadPosition(view, hauls);
    }
    const std::optional<double> sourceX = GetEndX(source, s, q, plainSource / count);
    const std::optional<double> destinationX = GetEndX(destination, t, d, plainDestination / count);
    m_placed = sourceX && destinationX;
    m_sourceX = sourceX.value_or(0.0);
    m_destinationX = destinationX.value_or(0.0);
    m_sourcePoint = source.GetHaulPoint(m_sourceX, true);
    m_destinationPoint = destination.GetHaulPoint(m_destinationX, false);

    // One label line per unit: the summed amount and the amount-weighted
    // mean distance.
    struct UnitSum {
        double amount = 0.0;
        double distance = 0.0;
        double weight = 0.0;
    };
    std::map<std::string, UnitSum> units;
    for (const MaterialAmount& entry : SumMaterials(hauls)) {
        UnitSum& sum = units[entry.material ? entry.material->unit() : std::string()];
        sum.amount += entry.amount;
        if (entry.hasDistance) {
            sum.distance += entry.distance * entry.amount;
            sum.weight += entry.amount;
        }
    }
    const QLocale locale = shared ? shared->locale : QLocale();
    const QString lengthUnit = shared ? shared->lengthUnit : LengthUnit();
    QStringList lines;
    for (const auto& [unit, sum] : units) {
        QString line = ToString(sum.amount, locale, 0) + QLatin1Char(' ') + QString::fromStdString(unit);
        if (sum.weight > 0.0) {
            line += QStringLiteral(", ") + ToString(sum.distance / sum.weight, locale, 0) + QLatin1Char(' ')
                + lengthUnit;
        }
        lines.append(line);
    }
    m_label = lines.join(QLatin1Char('\n'));
    if (shared) {
        m_label = *shared->labels.insert(m_label);
    }

    TextBoundsMemo* labelBounds = shared ? shared->labelBounds : nullptr;
    const QRect textBounds = labelBounds ? labelBounds->Get(m_label, *m_font, Qt::AlignCenter, 32767, 32767)
                                         : GetTextBoundingRect(m_label, *m_font, Qt::AlignCenter, 32767, 32767);
    m_labelRect = QRectF(textBounds).adjusted(-2, -2, 2, 2);

    const domain::Task* sourceTask = hauls.front()->source();
    const QColor color = MakeArrowColor(sourceTask ? GetObjectColor(*sourceTask, 1.0, false) : QColor(Qt::gray));
    m_brush = GetSharedSolidBrush(color);
    m_penWidth = GetHaulArrowWidth(q, largestQuantity);
}

QPen MassHaulHaul::GetPen() const
{
    return QPen(m_brush, m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

MassHaulHaul::~MassHaulHaul()
{
    if (m_notedForKeeping) {
        m_view->GetArrowKeeping().Drop(*this);
    }
}

bool MassHaulHaul::IsSameAs(const MassHaulHaul& other) const
{
    // The label's place follows from the route; its size is the text's. The
    // tool tip, which alone names the materials and the dates, is made anew
    // when next asked.
    return m_source == other.m_source && m_destination == other.m_destination && m_hauls == other.m_hauls
        && m_calculated == other.m_calculated && m_placed == other.m_placed && m_penWidth == other.m_penWidth
        && m_brush == other.m_brush && m_label == other.m_label && m_labelRect.size() == other.m_labelRect.size()
        && m_labelFraction == other.m_labelFraction && m_level == other.m_level
        && m_hasStoredPosition == other.m_hasStoredPosition && m_positionHaul == other.m_positionHaul
        && m_sourceX == other.m_sourceX
        && m_destinationX == other.m_destinationX && *m_font == *other.m_font;
}

bool MassHaulHaul::KeepsEndPlaces() const
{
    // The side an end faces moves its point up or down, never along.
    return m_source.GetHaulPoint(m_sourceX, true).x() == GetSourcePoint().x()
        && m_destination.GetHaulPoint(m_destinationX, false).x() == GetDestinationPoint().x();
}

void MassHaulHaul::ForgetToolTip()
{
    // Only a tool tip made was ever shown: most arrows are never hovered.
    if (!m_toolTipMade) {
        return;
    }
    m_toolTipMade = false;
    setToolTip(QString());
}

QString MassHaulHaul::GetToolTip() const
{
    // Made at the first hover: the haul's name alone cost more than the
    // rest of the arrow.
    const QLocale locale;
    const QString lengthUnit = LengthUnit();
    date::Date startTime;
    date::Date finishTime;
    for (const domain::Haul* haul : m_hauls) {
        if (haul->startTime().IsValid() && (!startTime.IsValid() || haul->startTime() < startTime)) {
            startTime = haul->startTime();
        }
        if (haul->finishTime().IsValid() && (!finishTime.IsValid() || haul->finishTime() > finishTime)) {
            finishTime = haul->finishTime();
        }
    }
    QString toolTip = QStringLiteral("<p style='white-space: pre'><b>%1</b></p>")
                          .arg(QString::fromStdString(m_hauls.front()->GetName()).toHtmlEscaped());
    if (startTime.IsValid() || finishTime.IsValid()) {
        toolTip += QStringLiteral("<p>%1 - %2</p>").arg(ToString(startTime), ToString(finishTime));
    }
    QStringList amountLines;
    for (const MaterialAmount& entry : SumMaterials(m_hauls)) {
        const domain::Material* material = entry.material;
        amountLines.append(QStringLiteral("%1: %2 %3, %4 %5")
                               .arg(material ? QString::fromStdString(material->GetName()).toHtmlEscaped() : QString(),
                                   ToString(entry.amount, locale),
                                   material ? QString::fromStdString(material->unit()).toHtmlEscaped() : QString(),
                                   entry.hasDistance ? ToString(entry.distance, locale) : QString(),
                                   lengthUnit.toHtmlEscaped()));
    }
    toolTip += TranslateArrowText("<p><u>Amounts</u><br/>%1</p>").arg(amountLines.join(QStringLiteral("<br/>")));
    return toolTip;
}

std::optional<double> MassHaulHaul::GetEndX(
    const MassHaulEnd& end, double weighted, double quantity, double plain) const
{
    if (end.IsRect()) {
        return 0.0;
    }
    const domain::Location* location = end.GetLocation();
    if (!location) {
        return std::nullopt;
    }
    const double station = quantity > 0.0 ? weighted / quantity : plain;
    const LocationAxis& axis = m_view->GetLocationAxis();
    // A centre beyond the location is clamped to its last station, which
    // only the end side of the last span reaches.
    if (const std::optional<double> x = axis.MapStationToScene(*location, station, false, nullptr, true)) {
        return x;
    }
    return axis.MapStationToScene(*location, station, true, nullptr, true);
}

MassHaulArrowShared::MassHaulArrowShared(const MassHaulView& view, TextBoundsMemo* labelBounds)
    : xKey(view.MakeSettingsKey(QStringLiteral("x")).toStdString())
    , yKey(view.MakeSettingsKey(QStringLiteral("y")).toStdString())
    , lengthUnit(LengthUnit())
    , labelBounds(labelBounds)
    , font(GetArrowFont(QFont()))
{
}

void MassHaulHaul::LoadPosition(const MassHaulView& view, const Hauls& hauls)
{
    LoadPosition(hauls, view.MakeSettingsKey(QStringLiteral("x")).toStdString(),
        view.MakeSettingsKey(QStringLiteral("y")).toStdString());
}

void MassHaulHaul::LoadPosition(const Hauls& hauls, const std::string& xKey, const std::string& yKey)
{
    for (const domain::Haul* haul : hauls) {
        const std::any x = haul->GetPropertyValue(xKey);
        if (x.type() != typeid(double)) {
            continue;
        }
        const std::any y = haul->GetPropertyValue(yKey);
        if (y.type() != typeid(double)) {
            HL_THROW_MESSAGE("py");
        }
        m_labelFraction = std::any_cast<double>(x);
        m_level = std::any_cast<double>(y);
        m_positionHaul = haul;
        m_hasStoredPosition = true;
        return;
    }
}

void MassHaulHaul::SetLevel(double level, std::vector<QRectF>* changed)
{
    if (m_hasStoredPosition) {
        return;
    }
    m_level = level;
    // Out of the scene the route waits for the entry.
    if (scene()) {
        Relayout(changed);
    }
}

std::vector<QRectF> MassHaulHaul::MakePaintedAreas(
    const std::vector<QPointF>& route, const QRectF& labelRect, const MovedParts& moved) const
{
    // As MayPaintOver reaches, with the antialiased fringe: each rounded
    // corner, the head about its tip, the dot and the label.
    std::vector<QRectF> areas;
    if (route.empty()) {
        return areas;
    }
    const auto around = [](const QPointF& point, double reach) {
        return QRectF(point - QPointF(reach, reach), point + QPointF(reach, reach));
    };
    const double reach = m_penWidth / 2.0 + 2.0;
    areas.push_back(labelRect.adjusted(-LABEL_REACH, -LABEL_REACH, LABEL_REACH, LABEL_REACH));
    if (moved.dot) {
        areas.push_back(around(route.front(), HAUL_ARROW_DOT_RADIUS + reach));
    }
    if (moved.head) {
        areas.push_back(around(route.back(), 2.0 * HAUL_ARROW_HEAD_SIZE + reach));
    }
    for (std::size_t index = 1; index + 1 < route.size(); ++index) {
        if (index - 1 >= moved.corners.size() || moved.corners[index - 1]) {
            areas.push_back(MakeCornerArea(route[index - 1], route[index], route[index + 1], reach));
        }
    }
    return areas;
}

void MassHaulHaul::Relayout(std::vector<QRectF>* changed)
{
    EnsureGeometry();
    const QTransform transform = GetViewTransform();
    // A move that leaves the drawn route and label where they were changes
    // no pixel: the arrow keeps its geometry and what it kept of its paint.
    if (IsLaidOutAt(transform)) {
        return;
    }
    // An arrow not painted yet, as while the view builds, has no areas to
    // paint again: its bounds are told once.
    if (!m_painted || m_paths.route.empty() || m_paths.viewTransform != transform) {
        Update();
        return;
    }
    const std::vector<QPointF> route = m_paths.route.ToVector();
    const QRectF labelRect = m_labelRect;
    const QPainterPath head = m_paths.MakeDeviceHead();
    const double reach = m_penWidth / 2.0 + 2.0;
    const QRectF bounds = m_bounds;
    InvalidatePaint();
    UpdateGeometry(transform);
    // Bounds that still hold all the arrow may reach stay: telling the scene
    // of smaller ones would paint all of both again.
    if (m_bounds != bounds && bounds.contains(m_bounds)) {
        m_bounds = bounds;
    }
    if (m_bounds != bounds) {
        // The item tells the scene of its new bounds and paints all of them.
        Update();
        return;
    }
    // A new level alone leaves the ends where they were: the dot, the head
    // and the corners by the ends, made of the same points, paint the same
    // pixels there.
    const std::vector<QPointF> after = m_paths.route.ToVector();
    MovedParts moved;
    moved.dot = route.front() != after.front();
    moved.head = !IsSamePath(head, m_paths.MakeDeviceHead());
    if (route.size() == after.size()) {
        for (std::size_t index = 1; index + 1 < route.size(); ++index) {
            moved.corners.push_back(!IsSameCorner(route, after, index));
        }
    }
    std::vector<QRectF> areas = MakePaintedAreas(route, labelRect, moved);
    const std::vector<QRectF> now = MakePaintedAreas(after, m_labelRect, moved);
    areas.insert(areas.end(), now.begin(), now.end());
    AddChangedLegAreas(route, after, reach, areas);
    const QTransform inverse = transform.inverted();
    for (const QRectF& area : areas) {
        if (changed) {
            changed->push_back(inverse.mapRect(area));
        } else {
            scene()->update(inverse.mapRect(area));
        }
    }
}

bool MassHaulHaul::UpdatePaintedAreas()
{
    const QTransform transform = GetViewTransform();
    if (!scene() || m_paths.route.empty() || m_paths.viewTransform != transform || IsGeometryDeferred()) {
        return false;
    }
    if (!m_painted) {
        return true;
    }
    const std::vector<QPointF> route = m_paths.route.ToVector();
    std::vector<QRectF> areas = MakePaintedAreas(route, m_labelRect, MovedParts());
    const double reach = m_penWidth / 2.0 + 2.0;
    for (std::size_t index = 0; index + 1 < route.size(); ++index) {
        areas.push_back(MakeLegArea(route, index, reach));
    }
    const QTransform inverse = transform.inverted();
    for (const QRectF& area : areas) {
        scene()->update(inverse.mapRect(area));
    }
    return true;
}

QVariant MassHaulHaul::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Hidden, as before it goes, the arrow paints again where it painted,
    // not all its bounds over the band of levels: it then has no contents,
    // whose bounds the scene does not tell.
    if (change == ItemVisibleChange && isVisible() != value.toBool()) {
        if (!value.toBool()) {
            if (UpdatePaintedAreas()) {
                setFlag(ItemHasNoContents, true);
            }
        } else {
            setFlag(ItemHasNoContents, false);
        }
    }
    return GraphicsItem::itemChange(change, value);
}

QPointF MassHaulHaul::ToDevice(const QPointF& scenePoint) const
{
    return GetViewTransform().map(scenePoint);
}

QPointF MassHaulHaul::GetEndPoint(const MassHaulEnd& end, double x, bool source) const
{
    QPointF& point = source ? m_sourceEndPoint : m_destinationEndPoint;
    std::uint32_t& knownCount = source ? m_sourceEndCount : m_destinationEndCount;
    const bool known = source ? m_sourceEndKnown : m_destinationEndKnown;
    const bool knownUpper = source ? m_sourceEndUpper : m_destinationEndUpper;
    const bool upper = end.GetCenterY() > m_level;
    // The offset first: the item's geometry made now may move its points.
    const double offset = end.GetBaseOffset();
    // Thousands of arrows moved to new levels ask their ends again, most
    // of which did not change: reading a task's amounts costs far more. A
    // record the layer no longer shows, as while a build replaces the
    // arrow, leaves the points as they were.
    const std::optional<std::uint32_t> count = end.GetHaulPointsCount();
    if (!known || (count && (knownCount != *count || knownUpper != upper))) {
        point = end.GetHaulPoint(x, upper);
        knownCount = count.value_or(0);
        if (source) {
            m_sourceEndUpper = upper;
            m_sourceEndKnown = true;
        } else {
            m_destinationEndUpper = upper;
            m_destinationEndKnown = true;
        }
    }
    return point + QPointF(0.0, offset);
}

double MassHaulHaul::DrawLevel(double level) const
{
    // The level's leg on whole pixels where the pen's width allows: its
    // edges then paint no fringe, and a small move of the level, as every
    // arrow of a band takes when one comes or goes, paints the same pixels.
    const double half = m_penWidth / 2.0;
    return std::round(level - half) + half;
}

std::vector<QPointF> MassHaulHaul::MakeRoute(const QTransform& viewTransform, const QPointF& source,
    const QPointF& destination, QPointF& labelPoint) const
{
    const QPointF a = viewTransform.map(source);
    const QPointF b = viewTransform.map(destination);
    const double level = DrawLevel(viewTransform.map(QPointF(0.0, m_level)).y());
    labelPoint = QPointF(a.x() + (b.x() - a.x()) * m_labelFraction, level);
    if (std::abs(a.x() - b.x()) > 4.0 || (level >= std::min(a.y(), b.y()) && level <= std::max(a.y(), b.y()))) {
        return {a, QPointF(a.x(), level), QPointF(b.x(), level), b};
    }
    return {a, QPointF(a.x() - 10.0, a.y()), QPointF(a.x() - 10.0, level), QPointF(b.x(), level), b};
}

bool MassHaulHaul::IsLaidOutAt(const QTransform& viewTransform) const
{
    if (m_paths.route.empty() || m_paths.viewTransform != viewTransform || (m_level < 0.0) != m_boundsBelow) {
        return false;
    }
    QPointF labelPoint;
    const std::vector<QPointF> route = MakeRoute(
        viewTransform, GetEndPoint(m_source, m_sourceX, true), GetEndPoint(m_destination, m_destinationX, false),
        labelPoint);
    // The label's rectangle was moved to the centre its route gave.
    return route == m_paths.route && labelPoint == m_labelRect.center();
}

void MassHaulHaul::UpdateGeometry(const QTransform& viewTransform)
{
    // The item announces a change of its bounds itself: a scroll, which
    // keeps them, paints nothing again for the arrows.
    m_sourcePoint = GetEndPoint(m_source, m_sourceX, true);
    m_destinationPoint = GetEndPoint(m_destination, m_destinationX, false);
    QPointF labelPoint;
    std::vector<QPointF> route = MakeRoute(viewTransform, m_sourcePoint, m_destinationPoint, labelPoint);
    const QPointF& a = route.front();
    const QPointF& b = route.back();
    const double level = labelPoint.y();
    m_paths = MakeHaulArrowPaths(route, viewTransform);
    m_labelRect.moveCenter(labelPoint);
    m_shapeMade = false;
    m_kept.reset();
    m_straightKnown = false;
    if (m_passing) {
        m_passing->shape = QPainterPath();
        m_passing->straightTransform.reset();
        DropEmptyPassing();
    }
    m_keepTried = false;
    const QRectF bounds = MakeRouteBounds();
    const QPointF reach(SHAPE_WIDTH / 2.0, SHAPE_WIDTH / 2.0);
    const QTransform inverse = viewTransform.inverted();
    // The label anywhere along the route, the level anywhere in the band of
    // the arrows on its side of the line: moving either there keeps the
    // bounds.
    QRectF label = m_labelRect;
    label.moveCenter(QPointF(a.x(), level));
    QRectF reachable = bounds.united(label);
    label.moveCenter(QPointF(b.x(), level));
    reachable = reachable.united(label);
    const double near = viewTransform.map(QPointF(0.0, m_level < 0.0 ? -0.5 : 0.5)).y();
    const double far = viewTransform.map(QPointF(0.0, m_level < 0.0 ? -1.0 : 1.0)).y();
    // Half a pixel more for the level drawn on whole pixels.
    const double labelReach = m_labelRect.height() / 2.0 + reach.y() + 0.5;
    reachable.setTop(std::min(reachable.top(), std::min(near, far) - labelReach));
    reachable.setBottom(std::max(reachable.bottom(), std::max(near, far) + labelReach));
    m_bounds = inverse.mapRect(reachable);
    m_boundsBelow = m_level < 0.0;
}

QRectF MassHaulHaul::MakeRouteBounds() const
{
    const HaulArrowRoute& route = m_paths.route;
    if (route.empty()) {
        return QRectF();
    }
    // The stroke of the shape reaches half its width past the route, whose
    // rounded corners lie inside its legs' hull.
    QPointF low = route.front();
    QPointF high = route.front();
    for (std::size_t index = 0; index < route.size(); ++index) {
        const QPointF point = route[index];
        low = QPointF(std::min(low.x(), point.x()), std::min(low.y(), point.y()));
        high = QPointF(std::max(high.x(), point.x()), std::max(high.y(), point.y()));
    }
    const QPointF reach(SHAPE_WIDTH / 2.0, SHAPE_WIDTH / 2.0);
    return QRectF(low - reach, high + reach)
        .united(m_labelRect)
        .united(m_paths.MakeDeviceHead().boundingRect())
        .united(m_paths.MakeDeviceDot());
}

QRectF MassHaulHaul::GetSceneRect() const
{
    EnsureGeometry();
    // Asked for a zoom to the selection alone: made again then.
    return m_paths.route.empty() ? QRectF() : m_paths.viewTransform.inverted().mapRect(MakeRouteBounds());
}

bool MassHaulHaul::GetScaleFreeBounds(QRectF& rect, double& reachPixels) const
{
    if (m_dragging) {
        return false;
    }
    // Both sides of each end, whichever the level picks.
    const QPointF points[] = {m_source.GetHaulPoint(m_sourceX, true), m_source.GetHaulPoint(m_sourceX, false),
        m_destination.GetHaulPoint(m_destinationX, true), m_destination.GetHaulPoint(m_destinationX, false)};
    const QRectF span = BoundsOfPoints(points);
    double top = span.top();
    double bottom = span.bottom();
    // The level and the band of levels on its side of the line.
    const double side = m_level < 0.0 ? -1.0 : 1.0;
    for (const double y : {m_level, 0.5 * side, side}) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    rect = QRectF(QPointF(span.left(), top), QPointF(span.right(), bottom));
    // The items' offset from the line (2 pixels), the turn before a short
    // drop (10), then the widest of the label about a point of the route,
    // the stroke of the shape, the dot and the head; a pixel for rounding.
    const double label = std::max(m_labelRect.width() / 2.0, m_labelRect.height() / 2.0 + SHAPE_WIDTH / 2.0);
    const double ends = std::max({SHAPE_WIDTH / 2.0, HAUL_ARROW_DOT_RADIUS, 2.0 * HAUL_ARROW_HEAD_SIZE});
    // Half a pixel more for the level drawn on whole pixels. The turn's ten
    // pixels and more hold what the label's box reaches past it.
    reachPixels = 2.0 + 10.0 + std::max(label, ends) + 1.0 + 0.5;
    return true;
}

QPainterPath MassHaulHaul::shape() const
{
    EnsureGeometry();
    if (!m_shapeMade) {
        QPainterPathStroker stroker;
        stroker.setWidth(SHAPE_WIDTH);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        QPainterPath shape = stroker.createStroke(m_paths.MakeDeviceLine());
        shape.addRect(m_labelRect);
        QPainterPath& made = GetPassing().shape;
        made = m_paths.viewTransform.inverted().map(shape);
        made.addPath(m_paths.GetDot());
        made.addPath(m_paths.GetHead());
        m_shapeMade = true;
    }
    return m_passing->shape;
}

bool MassHaulHaul::MayPaintOver(const QRectF& sceneRect) const
{
    EnsureGeometry();
    // A repaint of a small area passes over most arrows, whose bounds span
    // much of the chart while their legs cover little of it. In device
    // pixels, with the antialiased fringe: the legs as wide as the pen,
    // each rounded corner, the head about its tip, the dot and the label.
    if (m_paths.route.empty()) {
        return true;
    }
    const QRectF area = m_paths.viewTransform.Get().mapRect(sceneRect);
    const auto around = [&area](const QPointF& point, double reach) {
        return area.intersects(QRectF(point - QPointF(reach, reach), point + QPointF(reach, reach)));
    };
    if (area.intersects(m_labelRect.adjusted(-LABEL_REACH, -LABEL_REACH, LABEL_REACH, LABEL_REACH))) {
        return true;
    }
    const double reach = m_penWidth / 2.0 + 2.0;
    if (around(m_paths.route.front(), HAUL_ARROW_DOT_RADIUS + reach)
        || around(m_paths.route.back(), 2.0 * HAUL_ARROW_HEAD_SIZE + reach)) {
        return true;
    }
    for (std::size_t index = 0; index + 1 < m_paths.route.size(); ++index) {
        const QRectF leg = QRectF(m_paths.route[index], m_paths.route[index + 1]).normalized();
        if (area.intersects(leg.adjusted(-reach, -reach, reach, reach))) {
            return true;
        }
        if (index > 0 && area.intersects(MakeCornerArea(m_paths.route[index - 1], m_paths.route[index], m_paths.route[index + 1], reach))) {
            return true;
        }
    }
    return false;
}

void MassHaulHaul::AddOpaquePixels(const QPainter& painter, std::vector<QRect>& pixels) const
{
    EnsureGeometry();
    // Painted straight or from the kept parts, the legs along the axes are
    // the same boxes, filled in the opaque pen's colour inside, wherever
    // the split stroke serves the painter: without a transform of the
    // device, at full opacity, as the scene widget asks.
    const QPaintDevice* device = painter.device();
    if (!device || !isVisible() || graphicsEffect() || effectiveOpacity() < 1.0 || !sceneTransform().isIdentity()) {
        return;
    }
    const QTransform transform = painter.worldTransform();
    std::span<const QRectF> boxes;
    if (m_kept && IsKeptAt(transform)) {
        // Kept only for a pen the split stroke serves: every frame asks
        // this of every arrow, which then makes no pen.
        boxes = m_kept->GetBoxes();
    } else {
        const QPen pen = GetPen();
        if (!CanSplitStrokePen(pen)) {
            return;
        }
        const std::vector<QRectF>* made = GetHaulArrowLineBoxes(m_paths, transform, pen, m_brush, true);
        if (!made) {
            return;
        }
        boxes = *made;
    }
    for (const QRectF& box : boxes) {
        const QRect inside = GetCoveredRectInterior(box, *device);
        if (!inside.isEmpty()) {
            pixels.push_back(inside);
        }
    }
}

bool MassHaulHaul::CanKeep(const QPainter& painter) const
{
    // Of what maps the parts onto the device's pixels, all but the whole
    // pixel offset below the world transform, which the parts check.
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    return engine && engine->type() == QPaintEngine::Raster && device && device->devicePixelRatioF() == 1.0
        && painter.opacity() >= 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void MassHaulHaul::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    EnsureGeometry();
    m_painted = true;
    // Zooming and scrolling paint every arrow at a new transform on every
    // frame: the parts are kept from the second paint at one transform, not
    // in the frame of the first, whose areas may each paint the arrow.
    const bool keepable = CanKeep(*painter);
    const std::optional<std::uint64_t> frame = m_view->GetPaintingFrame();
    if (keepable && m_kept
        && (!IsKeptAt(painter->transform()) || m_kept->hints != painter->renderHints()
            || m_kept->dpi != GetLogicalDpi(*painter))) {
        m_kept.reset();
    }
    if (keepable && !m_kept && !m_keepTried && IsStraightAt(painter->transform())
        && (!frame || !m_straightInFrame || *frame != m_straightFrame)) {
        // The budget and the scratch are the arrows' together.
        const std::lock_guard<SharedPaintMutex> lock(BandedSceneRender::GetSharedPaintMutex());
        if (MayMakeKept()) {
            const std::int64_t start = KeepClock().nsecsElapsed();
            MakeKept(*painter);
            SpendOnKeeping(KeepClock().nsecsElapsed() - start);
        }
    }
    // Parts that arrows painted later cover wholly are left out.
    const PixelCoverAbove cover = GetSceneWidget().GetCoverAbove(*this);
    if (keepable && m_kept && PaintKept(*painter, cover)) {
        return;
    }
    if (!keepable || !IsStraightAt(painter->transform())) {
        m_straightInFrame = frame.has_value();
        m_straightFrame = frame.value_or(0);
    }
    NoteStraight(keepable, painter->transform());
    NoteForKeeping(*painter);
    PaintStraight(*painter, cover);
}

void MassHaulHaul::PrepareWorkerPaint(QPainter& painter)
{
    // As paint() decides, and makes what its paint there would make.
    EnsureGeometry();
    m_painted = true;
    const bool keepable = CanKeep(painter);
    const std::optional<std::uint64_t> frame = m_view->GetPaintingFrame();
    if (keepable && m_kept
        && (!IsKeptAt(painter.transform()) || m_kept->hints != painter.renderHints()
            || m_kept->dpi != GetLogicalDpi(painter))) {
        m_kept.reset();
    }
    if (keepable && !m_kept && !m_keepTried && IsStraightAt(painter.transform())
        && (!frame || !m_straightInFrame || *frame != m_straightFrame)) {
        const std::lock_guard<SharedPaintMutex> lock(BandedSceneRender::GetSharedPaintMutex());
        if (MayMakeKept()) {
            const std::int64_t start = KeepClock().nsecsElapsed();
            MakeKept(painter);
            SpendOnKeeping(KeepClock().nsecsElapsed() - start);
        }
    }
    bool mapsOntoPixels = false;
    if (keepable && m_kept) {
        // As PaintKept asks.
        painter.save();
        painter.resetTransform();
        mapsOntoPixels = MapsOntoDevicePixels(painter);
        painter.restore();
    }
    m_workerKept = mapsOntoPixels;
    if (m_workerKept) {
        return;
    }
    if (!keepable || !IsStraightAt(painter.transform())) {
        m_straightInFrame = frame.has_value();
        m_straightFrame = frame.value_or(0);
    }
    NoteStraight(keepable, painter.transform());
    NoteForKeeping(painter);
    PrepareHaulArrow(painter, m_paths, GetPen(), m_brush, true);
    // The label as PaintStraightLabel lays it out, where the frame's bands
    // may paint it: the painter is clipped to all of theirs.
    QPointF labelPoint;
    if (IsLabelPainted(painter, GetSceneWidget().GetCoverAbove(*this), labelPoint)) {
        painter.save();
        SetLabelPainter(painter);
        const std::optional<QSizeF> box = GetMeasuredLabelBox(painter, *m_font, m_labelRect);
        GetLabelLayout().PrepareDraw(painter, labelPoint, m_label, box ? &*box : nullptr);
        painter.restore();
    }
}

bool MassHaulHaul::IsStraightAt(const QTransform& transform) const
{
    if (!m_straightKnown) {
        return false;
    }
    return m_passing && m_passing->straightTransform ? *m_passing->straightTransform == transform
                                                     : m_paths.viewTransform == transform;
}

void MassHaulHaul::NoteStraight(bool keepable, const QTransform& transform)
{
    m_straightKnown = keepable;
    if (!keepable) {
        return;
    }
    // The paths stay while the note does: a new geometry forgets it.
    if (m_paths.viewTransform != transform) {
        GetPassing().straightTransform.emplace(transform);
    } else if (m_passing) {
        m_passing->straightTransform.reset();
        DropEmptyPassing();
    }
}

MassHaulHaul::Passing& MassHaulHaul::GetPassing() const
{
    if (!m_passing) {
        m_passing = std::make_unique<Passing>();
    }
    return *m_passing;
}

void MassHaulHaul::DropEmptyPassing() const
{
    if (m_passing && !m_shapeMade && !m_passing->dragOffset && !m_passing->straightTransform) {
        m_passing.reset();
    }
}

bool MassHaulHaul::IsKeptAt(const QTransform& transform) const
{
    return m_kept->transform ? *m_kept->transform == transform : m_paths.viewTransform == transform;
}

QPointF MassHaulHaul::MapLabelPoint(const QTransform& transform) const
{
    return transform.map(GetViewTransform().inverted().map(m_labelRect.center()));
}

TextAtLayout& MassHaulHaul::GetLabelLayout()
{
    if (!m_labelLayout) {
        m_labelLayout = std::make_unique<TextAtLayout>();
    }
    return *m_labelLayout;
}

void MassHaulHaul::NoteForKeeping(const QPainter& painter)
{
    // Only a frame of the view paints at the transform its later frames
    // paint at.
    if (m_straightKnown && !m_keepTried && m_view->GetPaintingFrame()) {
        m_view->GetArrowKeeping().Note(*this, painter);
    }
}

void MassHaulHaul::KeepWhileIdle(QPainter& painter)
{
    if (m_kept || m_keepTried || !m_straightKnown) {
        return;
    }
    painter.setTransform(m_passing && m_passing->straightTransform ? m_passing->straightTransform->Get()
                                                                   : m_paths.viewTransform.Get());
    if (CanKeep(painter)) {
        MakeKept(painter);
    }
}

void MassHaulHaul::PaintOnWorker(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/)
{
    const PixelCoverAbove cover = GetSceneWidget().GetCoverAbove(*this);
    if (m_workerKept && PaintKept(*painter, cover)) {
        return;
    }
    const QPen pen = GetPen();
    if (!PaintHaulArrowOnWorker(*painter, m_paths, pen, m_brush, true, &cover)) {
        // Not made for this painter: as on the gui thread, one thread at a
        // time.
        const std::lock_guard<SharedPaintMutex> lock(BandedSceneRender::GetSharedPaintMutex());
        PaintHaulArrow(*painter, m_paths, pen, m_brush, true, &cover);
    }
    QPointF labelPoint;
    if (!IsLabelPainted(*painter, cover, labelPoint)) {
        return;
    }
    painter->save();
    SetLabelPainter(*painter);
    const QColor fill = m_calculated ? Qt::white : Qt::gray;
    if (!m_labelLayout || !m_labelLayout->DrawPrepared(*painter, labelPoint, m_label, m_brush.color(), fill)) {
        // Not laid out for this painter: by a layout of its own, with the
        // texts of the gui thread's fonts, one thread at a time.
        const std::lock_guard<SharedPaintMutex> lock(BandedSceneRender::GetSharedPaintMutex());
        const std::optional<QSizeF> box = GetMeasuredLabelBox(*painter, *m_font, m_labelRect);
        TextAtLayout().Draw(*painter, labelPoint, m_label, m_brush.color(), fill, box ? &*box : nullptr);
    }
    painter->restore();
}

void MassHaulHaul::PaintStraight(QPainter& painter, const PixelCoverAbove& cover)
{
    PaintHaulArrow(painter, m_paths, GetPen(), m_brush, true, &cover);
    PaintStraightLabel(painter, cover);
}

bool MassHaulHaul::IsLabelPainted(const QPainter& painter, const PixelCoverAbove& cover, QPointF& labelPoint) const
{
    labelPoint = MapLabelPoint(painter.transform());
    // The label's box and text lie within its rectangle; a label wholly
    // outside the clip is not laid out or painted.
    QRectF labelBounds = m_labelRect.adjusted(-LABEL_REACH, -LABEL_REACH, LABEL_REACH, LABEL_REACH);
    labelBounds.moveCenter(labelPoint);
    return labelBounds.intersects(GetPaintableBounds(painter)) && !cover.CoversAround(labelBounds);
}

void MassHaulHaul::SetLabelPainter(QPainter& painter) const
{
    painter.resetTransform();
    painter.setFont(*m_font);
    painter.setPen(Qt::black);
    painter.setOpacity(painter.opacity() * 0.9);
}

void MassHaulHaul::PaintStraightLabel(QPainter& painter, const PixelCoverAbove& cover)
{
    QPointF labelPoint;
    if (!IsLabelPainted(painter, cover, labelPoint)) {
        return;
    }
    // Texts on one thread at a time.
    const std::lock_guard<SharedPaintMutex> lock(BandedSceneRender::GetSharedPaintMutex());
    painter.save();
    SetLabelPainter(painter);
    const std::optional<QSizeF> box = GetMeasuredLabelBox(painter, *m_font, m_labelRect);
    GetLabelLayout().Draw(
        painter, labelPoint, m_label, m_brush.color(), m_calculated ? Qt::white : Qt::gray, box ? &*box : nullptr);
    painter.restore();
}

void MassHaulHaul::ReleaseKeepingScratch()
{
    const std::lock_guard<SharedPaintMutex> lock(BandedSceneRender::GetSharedPaintMutex());
    DropKeptScratch();
}

void MassHaulHaul::ReleaseOutlines()
{
    ReleaseHaulArrowOutlines(m_paths);
}

void MassHaulHaul::MakeKept(QPainter& painter)
{
    // The outlines the end of the straight paint's frame let go are made
    // again, the same, for the parts; let go again where the arrow keeps
    // none.
    const bool released = HasReleasedHaulArrowOutlines(m_paths, painter.transform(), GetPen());
    if (released) {
        RestoreHaulArrowOutlines(m_paths, m_brush, true);
    }
    MakeKeptParts(painter);
    if (released && !m_kept) {
        ReleaseHaulArrowOutlines(m_paths, true);
    }
}

void MassHaulHaul::MakeKeptParts(QPainter& painter)
{
    // What the straight paint at this transform cut the line into.
    const QTransform transform = painter.transform();
    const HaulArrowPaths::KeptStroke& stroke = m_paths.deviceStroke;
    const QPen pen = GetPen();
    m_straightKnown = false;
    if (m_passing) {
        m_passing->straightTransform.reset();
        DropEmptyPassing();
    }
    // Tried once for the geometry: what does not keep paints straight.
    m_keepTried = true;
    if (!stroke || stroke->transform != transform || stroke->pen != pen || !stroke->line || !stroke->dotOverStart
        || m_label.isEmpty() || m_label.contains(QLatin1Char('\n'))
        || stroke->line->boxes.size() > KeptPaint::MOST_PIECES
        || stroke->line->bends.size() + stroke->line->discs.size() + 4 > KeptPaint::MOST_PIECES) {
        return;
    }
    const QPainter::RenderHints hints = painter.renderHints();
    const QSize dpi = GetLogicalDpi(painter);

    // The label as the straight paint lays out a single line.
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(*m_font);
    const QFont font = painter.font();
    const bool fits = font.pointSizeF() >= 1.0 && MapsOntoDevicePixels(painter) && CanPaintSplitStroke(painter, pen);
    if (fits) {
        // The straight paint laid the line out already, unless its label lay
        // outside the clip; the kept paint shares that layout.
        const std::optional<QSizeF> measured = GetMeasuredLabelBox(painter, *m_font, m_labelRect);
        GetLabelLayout().Prepare(painter, m_label, measured ? &*measured : nullptr);
    }
    painter.restore();
    if (!fits) {
        return;
    }
    const QSizeF box = m_labelLayout->GetBoxSize();
    const QSizeF textSize = m_labelLayout->GetTextSize();
    const QRectF textArea = KeptPaint::GetTextArea(MapLabelPoint(transform));
    const QRectF boxRect = KeptPaint::GetBoxRect(textArea, box);
    if (!boxRect.isValid()) {
        return;
    }

    KeptScratch& scratch = GetKeptScratch();
    QPainter& imagePainter = scratch.painter;
    if (imagePainter.isActive()) {
        // A paint that threw left it begun.
        imagePainter.end();
    }
    imagePainter.begin(&scratch.making);
    CopyPainterState(painter, imagePainter);
    imagePainter.setRenderHint(QPainter::Antialiasing, true);
    bool made = true;
    KeptPartMaking making;
    const auto keep = [&](KeptPart& part, const QRectF& reach, const std::function<void(QPainter&)>& draw) {
        made = made && part.Make(imagePainter, scratch.making, reach, draw, making);
    };
    std::vector<KeptPart> parts;
    const auto add = [&](const QRectF& reach, const std::function<void(QPainter&)>& draw) {
        parts.emplace_back();
        keep(parts.back(), reach, draw);
    };
    // As PaintHaulArrow paints them, in its order. The slanted runs are one
    // fill together, which paints each pixel once; where they do not fit
    // the scratch they are painted straight.
    const std::vector<QLineF>& lines = stroke->line->lines;
    std::unique_ptr<std::vector<QLineF>> slanted;
    if (!lines.empty()) {
        QRectF reach;
        for (const QLineF& line : lines) {
            reach |= QRectF(line.p1(), line.p2()).normalized();
        }
        const double halfWidth = m_penWidth / 2.0;
        reach.adjust(-halfWidth, -halfWidth, halfWidth, halfWidth);
        KeptPart part;
        QPen flat(pen);
        flat.setCapStyle(Qt::FlatCap);
        if (part.Make(imagePainter, scratch.making, reach,
                [&](QPainter& p) {
                    p.setPen(flat);
                    p.setBrush(Qt::NoBrush);
                    p.drawLines(lines.data(), static_cast<int>(lines.size()));
                },
                making)) {
            parts.push_back(part);
        } else {
            slanted = std::make_unique<std::vector<QLineF>>(lines);
        }
    }
    const QColor color = m_brush.color();
    for (const QPainterPath& bend : stroke->line->bends) {
        add(bend.controlPointRect(), [&](QPainter& p) { FillOwnCopy(p, bend, color); });
    }
    const double radius = m_penWidth / 2.0;
    for (const QPointF& disc : stroke->line->discs) {
        add(QRectF(disc - QPointF(radius, radius), disc + QPointF(radius, radius)), [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(disc, radius, radius);
        });
    }
    add(stroke->head.controlPointRect(), [&](QPainter& p) { FillOwnCopy(p, stroke->head, m_brush); });
    add(stroke->headOutline.controlPointRect(), [&](QPainter& p) { FillOwnCopy(p, stroke->headOutline, pen.brush()); });
    const QRectF dot = stroke->dot;
    const double dotRadius = dot.width() / 2.0 + m_penWidth / 2.0;
    add(QRectF(dot.center() - QPointF(dotRadius, dotRadius), dot.center() + QPointF(dotRadius, dotRadius)),
        [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_brush);
            p.drawEllipse(dot.center(), dotRadius, dotRadius);
        });
    // The box as DrawTextBox draws it, its fill apart from its frame.
    QColor boxFill(m_calculated ? Qt::white : Qt::gray);
    boxFill.setAlphaF(0.9);
    const double opacity = 0.9;
    KeptPart labelBox;
    keep(labelBox, boxRect, [&](QPainter& p) {
        p.setOpacity(opacity);
        p.setPen(Qt::NoPen);
        p.setBrush(boxFill);
        p.drawRoundedRect(boxRect, 2, 2, Qt::AbsoluteSize);
    });
    imagePainter.end();
    // Those made go with the kept paint, made or not.
    std::unique_ptr<KeptPaint> kept = KeptPaint::Make(stroke->line->boxes, parts, labelBox);
    if (m_paths.viewTransform != transform) {
        kept->transform = std::make_unique<KeptTransform>(transform);
    }
    kept->lines = std::move(slanted);
    kept->text = m_labelLayout->GetStaticText();
    kept->dpi = dpi;
    kept->hints = hints;
    kept->boxSize = box;
    kept->textSize = textSize;
    if (made) {
        m_kept = std::move(kept);
        // The kept parts serve this transform; another makes the cut line
        // and the label's layout again.
        m_paths.deviceStroke.reset();
        m_labelLayout.reset();
    }
}

bool MassHaulHaul::PaintKept(QPainter& painter, const PixelCoverAbove& cover) const
{
    const KeptPaint& kept = *m_kept;
    const QColor color = m_brush.color();
    painter.save();
    painter.resetTransform();
    if (!MapsOntoDevicePixels(painter)) {
        painter.restore();
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF visible = GetPaintableBounds(painter);
    std::optional<DirectPixels> pixels;
    bool pixelsSought = false;
    for (const QRectF& box : kept.GetBoxes()) {
        if (box.intersects(visible) && !cover.CoversAround(box)) {
            if (!pixelsSought) {
                pixels = FindDirectPixels(painter);
                pixelsSought = true;
            }
            FillCoveredRect(painter, box, color, pixels ? &*pixels : nullptr);
        }
    }
    if (kept.lines) {
        QPen flat(GetPen());
        flat.setCapStyle(Qt::FlatCap);
        painter.setPen(flat);
        painter.setBrush(Qt::NoBrush);
        painter.drawLines(kept.lines->data(), static_cast<int>(kept.lines->size()));
    }
    // A thread's own: arrows may paint on several at once.
    thread_local QImage scratch(KEPT_SCRATCH_SIDE, KEPT_SCRATCH_SIDE, QImage::Format_ARGB32_Premultiplied);
    for (const KeptPart& part : kept.GetParts()) {
        if (QRectF(part.GetBounds()).intersects(visible) && !cover.CoversAround(QRectF(part.GetBounds()))) {
            part.Paint(painter, scratch, visible);
        }
    }
    const QPointF labelPoint = MapLabelPoint(kept.transform ? kept.transform->Get() : m_paths.viewTransform.Get());
    const QRectF labelBounds = KeptPaint::GetLabelBounds(m_labelRect, labelPoint);
    if (labelBounds.intersects(visible) && !cover.CoversAround(labelBounds)) {
        kept.labelBox.Paint(painter, scratch, visible);
        // The frame and the text are clipped to the text's area, which a
        // band may not reach: then neither paints a pixel.
        const QRectF textArea = KeptPaint::GetTextArea(labelPoint);
        if (textArea.adjusted(-1.0, -1.0, 1.0, 1.0).intersects(visible)) {
            painter.setClipRect(textArea, Qt::IntersectClip);
            painter.setOpacity(0.9);
            painter.setPen(color);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(KeptPaint::GetBoxRect(textArea, kept.boxSize), 2, 2, Qt::AbsoluteSize);
            painter.setFont(*m_font);
            painter.setPen(Qt::black);
            // The kept text holds the glyphs of the gui thread's fonts: another
            // thread paints the same line as it laid it out itself.
            painter.drawStaticText(KeptPaint::GetTextTopLeft(textArea, kept.textSize),
                ThreadStaticTexts::ForThisThread(kept.text, m_label, painter.font(), GetLogicalDpi(painter)));
        }
    }
    painter.restore();
    return true;
}

void MassHaulHaul::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    EnsureGeometry();
    if (toolTip().isEmpty()) {
        setToolTip(GetToolTip());
        m_toolTipMade = true;
    }
    const bool overLabel = m_labelRect.contains(ToDevice(event->scenePos()));
    if (overLabel) {
        setCursor(QCursor(Qt::SizeAllCursor));
    } else {
        unsetCursor();
    }
    GraphicsItem::hoverMoveEvent(event);
}

void MassHaulHaul::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    unsetCursor();
    GraphicsItem::hoverLeaveEvent(event);
}

void MassHaulHaul::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    EnsureGeometry();
    const QPointF mouse = ToDevice(event->scenePos());
    if (event->button() == Qt::LeftButton && m_labelRect.contains(mouse)) {
        m_dragging = true;
        m_moved = false;
        GetPassing().dragOffset = m_labelRect.center() - mouse;
        event->accept();
        return;
    }
    GraphicsItem::mousePressEvent(event);
}

void MassHaulHaul::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_dragging) {
        GraphicsItem::mouseMoveEvent(event);
        return;
    }
    const QPointF p = GetViewTransform().inverted().map(ToDevice(event->scenePos()) + *GetPassing().dragOffset);
    const double fraction = (p.x() - m_sourcePoint.x()) / (m_destinationPoint.x() - m_sourcePoint.x());
    m_labelFraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    m_level = p.y();
    m_moved = true;
    m_movedSinceBuild = true;
    Relayout(nullptr);
}

void MassHaulHaul::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_dragging) {
        GraphicsItem::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    if (m_passing) {
        m_passing->dragOffset.reset();
        DropEmptyPassing();
    }
    if (!m_moved) {
        return;
    }
    auto* haul = const_cast<domain::Haul*>(m_positionHaul);
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    haul->SetProperty(m_view->MakeSettingsKey(QStringLiteral("x")).toStdString(), m_labelFraction);
    haul->SetProperty(m_view->MakeSettingsKey(QStringLiteral("y")).toStdString(), m_level);
    Relayout(nullptr);
    transaction->Commit(TranslateArrowText("Move haul"));
}

} // namespace hl::gui
