/*
 * Turns amounts lying over stations into bars stacked on a base and joins touching bars into
 * closed outlines. Amounts become densities in an AmountMap, are mapped to scene positions by the
 * axis, flattened to sorted pieces and cut against the base into StackedRectangles. Those become
 * either QPolygonFs directly or a PackedPolygons block, whose iterator decodes one run of joined
 * rectangles at a time into PolygonPoints. Both ways break runs by the same CanCombine test, and
 * both need pieces in ascending order. The packing path reuses thread_local buffers, so results
 * are copied out of them before the next call on that thread.
 */
#include "gui/views/IntervalPolygons.h"
#include "gui/views/PackedPolygonsPool.h"

#include "gui/graphics/LocationAxis.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Location.h"
#include "domain/Task.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace hl::gui {

namespace {

using Interval = AmountMap::interval_type;

double GetMapStart(const AmountMap& map)
{
    if (map.empty()) {
        HL_THROW_MESSAGE("GetIntervalContainerStart: Empty intervals");
    }
    return map.begin()->first.lower();
}

double GetMapEnd(const AmountMap& map)
{
    if (map.empty()) {
        HL_THROW_MESSAGE("GetIntervalContainerEnd: Empty intervals");
    }
    return std::prev(map.end())->first.upper();
}

double GetPiecesStart(std::span<const AmountPiece> pieces)
{
    if (pieces.empty()) {
        HL_THROW_MESSAGE("GetIntervalContainerStart: Empty intervals");
    }
    return pieces.front().lower;
}

double GetPiecesEnd(std::span<const AmountPiece> pieces)
{
    if (pieces.empty()) {
        HL_THROW_MESSAGE("GetIntervalContainerEnd: Empty intervals");
    }
    return pieces.back().upper;
}

// Rectangles that touch along x join when they also meet vertically.
bool CanCombine(const QRectF& left, const QRectF& right)
{
    // Bounds count as meeting, so rectangles sharing just a corner still join. Spans 0 to 2 and 2
    // to 5 meet at 2 and go on to the vertical test, while 0 to 2 and 3 to 5 leave a gap and do
    // not join. The arguments must come in left to right order.
    if (utils::AreEqual(right.left(), left.right())) {
        return right.bottom() >= left.top() && right.top() <= left.bottom();
    }
    HL_ASSERT(right.left() > left.right());
    return false;
}

// Along the base side left to right, back along the far side, closed:
// the 4 n + 1 points of the run of rectangles [first, last).
void WriteRunPoints(const QRectF* first, const QRectF* last, QPointF* point)
{
    // Kept to close the outline at the end. The caller must provide the room, as nothing here
    // grows it: two rectangles write four points out, four points back and the first again, 9 in
    // all.
    const QPointF* start = point;
    for (const QRectF* rectangle = first; rectangle != last; ++rectangle) {
        *point++ = QPointF(rectangle->left(), rectangle->top());
        *point++ = QPointF(rectangle->right(), rectangle->top());
    }
    // The way back has to visit the rectangles in reverse, or the outline would jump to the left
    // end and cross itself.
    for (const QRectF* rectangle = last; rectangle != first;) {
        --rectangle;
        *point++ = QPointF(rectangle->right(), rectangle->bottom());
        *point++ = QPointF(rectangle->left(), rectangle->bottom());
    }
    *point = *start;
}

// Calls run(first, last) for each run of rectangles that join, in order.
template <typename Run>
void ForEachRun(const std::vector<QRectF>& rectangles, Run&& run)
{
    std::size_t start = 0;
    for (std::size_t index = 1; index < rectangles.size(); ++index) {
        if (!CanCombine(rectangles[index - 1], rectangles[index])) {
            run(rectangles.data() + start, rectangles.data() + index);
            start = index;
        }
    }
    // The last run has no rectangle after it to end it, so it is handed over here. An empty list
    // makes no call at all.
    if (!rectangles.empty()) {
        run(rectangles.data() + start, rectangles.data() + rectangles.size());
    }
}

// The rectangles of the amounts stacked on the base, left to right.
void MakeStackedRectangles(
    std::span<const AmountPiece> amounts, std::span<const AmountPiece> base, std::vector<StackedRectangle>& rectangles)
{
    // Only the contents go; the vector's memory stays for a caller that reuses it.
    rectangles.clear();
    const double baseStart = GetPiecesStart(base);
    // The base has to reach at least as far as the amounts on both sides. Written as a negated
    // comparison, the test also throws when a bound is NaN.
    if (!(baseStart <= GetPiecesStart(amounts))) {
        HL_THROW_MESSAGE("hl::utils::GetIntervalContainerStart(base) <= hl::utils::GetIntervalContainerStart(amounts)");
    }
    if (!(GetPiecesEnd(base) >= GetPiecesEnd(amounts))) {
        HL_THROW_MESSAGE("hl::utils::GetIntervalContainerEnd(base) >= hl::utils::GetIntervalContainerEnd(amounts)");
    }
    // The base is walked once, forward only, alongside the amounts, so both must be sorted. The
    // walk starts at the base piece that holds the first amount's start.
    auto iBase = FindPieceEndingAfter(base, GetPiecesStart(amounts));
    HL_ASSERT(iBase != base.end() && iBase->lower <= GetPiecesStart(amounts));
    rectangles.reserve(amounts.size());
    for (const AmountPiece& amount : amounts) {
        HL_ASSERT(iBase->lower <= amount.lower);
        const double l = amount.lower;
        // Skips base pieces that end at or before this amount's start. The piece where the
        // previous amount ended is kept if this amount starts inside it too.
        while (iBase != base.end() && !(iBase->lower <= l && l < iBase->upper)) {
            ++iBase;
        }
        HL_ASSERT(iBase != base.end());
        const double t = amount.upper;
        const double height = amount.value;
        // Cuts the amount wherever the base changes. An amount of 3 from 2 to 8, over a base of 1
        // from 0 to 5 and 4 from 5 to 10, gives 2 to 5 on 1 and 5 to 8 on 4, both 3 high.
        while (true) {
            const double b = iBase->value;
            const double x0 = std::max(l, iBase->lower);
            const double x1 = std::min(t, iBase->upper);
            rectangles.push_back({x0, x1, b, height});
            // The base piece is not stepped past here, because the next amount may begin within
            // it.
            if (iBase->upper >= t) {
                break;
            }
            ++iBase;
            HL_ASSERT(iBase != base.end());
        }
    }
}

} // namespace

// Both sources end up as total amounts per station range. Actual entries may name their two
// stations in either order, so they are sorted; the task's intervals hold densities, so a density
// of 2 from 10 to 15 becomes an amount of 10.
std::vector<StationAmount> GetTaskAmounts(const domain::Task& task, bool actual)
{
    std::vector<StationAmount> amounts;
    if (actual) {
        for (const auto& [s0, s1, amount, start, finish] : task.actuals()) {
            amounts.push_back({std::min(s0, s1), std::max(s0, s1), amount});
        }
        return amounts;
    }
    for (const auto& [interval, density] : task.intervals()) {
        amounts.push_back({interval.lower(), interval.upper(), density * (interval.upper() - interval.lower())});
    }
    return amounts;
}

AmountMap MakeAmountMap(const std::vector<StationAmount>& segments)
{
    AmountMap map;
    for (const StationAmount& segment : segments) {
        // Ranges without a positive length are left out, as the division below needs one. An
        // amount of 12 from 2 to 5 is added as a density of 4.
        if (segment.endStation > segment.startStation) {
            map.add({Interval::right_open(segment.startStation, segment.endStation),
                segment.amount / (segment.endStation - segment.startStation)});
        }
    }
    return map;
}

AmountMap ToAxisMap(const LocationAxis& axis, const domain::Location& location, const AmountMap& stations,
    double scale)
{
    AmountMap result;
    for (const auto& [interval, density] : stations) {
        const auto pieces = axis.MapStationRangeToScene(location, interval.lower(), interval.upper());
        double length = 0.0;
        for (const auto& [x0, x1] : pieces) {
            length += std::abs(x1 - x0);
        }
        // An interval that has no length on the axis has nowhere to be drawn and would divide by
        // zero below.
        if (length <= 0.0) {
            continue;
        }
        const double height = (interval.upper() - interval.lower()) * density / length * scale;
        for (const auto& [x0, x1] : pieces) {
            if (x0 < x1) {
                result.add({Interval::right_open(x0, x1), height});
            }
        }
    }
    return result;
}

// The search starts at 0, so an empty map, or one with only negative values, gives 0.
double GetMaximumValue(const AmountMap& map)
{
    double maximum = 0.0;
    for (const auto& piece : map) {
        maximum = std::max(maximum, piece.second);
    }
    return maximum;
}

// The map's order carries over, which gives the sorted pieces that the stacking and the binary
// search rely on.
AmountPieces ToPieces(const AmountMap& map)
{
    AmountPieces pieces;
    pieces.reserve(map.iterative_size());
    for (const auto& [interval, value] : map) {
        pieces.push_back({interval.lower(), interval.upper(), value});
    }
    return pieces;
}

// Pieces that stick out of the range are cut to it: from 3 to 8, pieces 0 to 5 and 5 to 10 come
// out as 3 to 5 and 5 to 8.
AmountPieces CopyPieces(const AmountMap& map, double from, double to)
{
    AmountPieces pieces;
    const auto range = map.equal_range(Interval::right_open(from, to));
    pieces.reserve(static_cast<std::size_t>(std::distance(range.first, range.second)));
    for (auto it = range.first; it != range.second; ++it) {
        // An AmountPiece keeps just the two numbers and not which ends belong to it, so the pieces
        // must all be right-open for neighbours to share a bound without overlapping.
        HL_ASSERT(it->first.bounds() == boost::icl::interval_bounds::right_open());
        const double lower = std::max(from, it->first.lower());
        const double upper = std::min(to, it->first.upper());
        if (lower < upper) {
            pieces.push_back({lower, upper, it->second});
        }
    }
    return pieces;
}

// A binary search, so the upper bounds must ascend. A piece does not contain its own upper bound:
// with pieces 0 to 5 and 5 to 10, x = 5 finds the second. The result is end() when every piece
// ends at or before x, and a found piece may still start after x.
std::span<const AmountPiece>::iterator FindPieceEndingAfter(std::span<const AmountPiece> pieces, double x)
{
    return std::partition_point(
        pieces.begin(), pieces.end(), [x](const AmountPiece& piece) { return piece.upper <= x; });
}

std::vector<QPolygonF> MakePolygons(const AmountMap& amounts, const AmountPieces& base)
{
    // Checked before the base is looked at, so without amounts an empty base is no error.
    if (amounts.empty()) {
        return {};
    }
    std::vector<StackedRectangle> stacked;
    // The temporary pieces live until this call returns, which is long enough because the
    // rectangles hold copies of the numbers.
    MakeStackedRectangles(ToPieces(amounts), base, stacked);
    std::vector<QRectF> rectangles;
    rectangles.reserve(stacked.size());
    for (const StackedRectangle& rectangle : stacked) {
        rectangles.push_back(rectangle.ToRect());
    }
    return GroupRectangles(rectangles);
}

PackedPolygons MakePackedPolygons(const AmountMap& amounts, const AmountPieces& base, PolygonNumbers numbers)
{
    if (amounts.empty()) {
        return {};
    }
    return MakePackedPolygons(ToPieces(amounts), base, numbers);
}

PackedPolygons MakePackedPolygons(std::span<const AmountPiece> amounts, const AmountPieces& base, PolygonNumbers numbers)
{
    if (amounts.empty()) {
        return {};
    }
    // Kept between calls: a diagram makes two sets for each of thousands of
    // tasks.
    thread_local std::vector<StackedRectangle> rectangles;
    // This clears what an earlier call left in the buffer. The PackedPolygons made from it copies
    // what it needs, so the next call may overwrite it.
    MakeStackedRectangles(amounts, base, rectangles);
    return PackedPolygons(rectangles, numbers);
}

std::vector<QPolygonF> MakePolygons(const AmountMap& amounts, const AmountMap& base)
{
    if (amounts.empty()) {
        return {};
    }
    if (base.empty()) {
        HL_THROW_MESSAGE("GetIntervalContainerStart: Empty intervals");
    }
    return MakePolygons(amounts, CopyPieces(base, GetMapStart(base), GetMapEnd(base)));
}

std::vector<QPolygonF> GroupRectangles(const std::vector<QRectF>& rectangles)
{
    std::vector<QPolygonF> polygons;
    ForEachRun(rectangles, [&polygons](const QRectF* first, const QRectF* last) {
        // Given its full size at once, since the points are written through a bare pointer: three
        // rectangles need 13.
        QPolygonF polygon(static_cast<int>(4 * (last - first) + 1));
        WriteRunPoints(first, last, polygon.data());
        polygons.push_back(std::move(polygon));
    });
    return polygons;
}

void PolygonPoints::WritePoints(QPointF* points) const
{
    WriteRunPoints(begin(), end(), points);
}

QRectF PolygonPoints::boundingRect() const
{
    // Without rectangles there is no first edge to start the search from, so the result is a null
    // rectangle at the origin.
    if (m_count == 0) {
        return QRectF(0, 0, 0, 0);
    }
    // The points hold the rectangles' edges and nothing else.
    double minX = m_rectangles->left();
    double maxX = minX;
    double minY = m_rectangles->top();
    double maxY = minY;
    // Both edges count in each direction, because a QRectF may have a negative width or height and
    // then its left() lies right of its right().
    for (const QRectF& rectangle : *this) {
        minX = std::min({minX, rectangle.left(), rectangle.right()});
        maxX = std::max({maxX, rectangle.left(), rectangle.right()});
        minY = std::min({minY, rectangle.top(), rectangle.bottom()});
        maxY = std::max({maxY, rectangle.top(), rectangle.bottom()});
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QPolygonF PolygonPoints::ToPolygon() const
{
    QPolygonF polygon(size());
    // Without this check an empty set would still touch one point, as the closing step writes to
    // it.
    if (m_count > 0) {
        WritePoints(polygon.data());
    }
    return polygon;
}

PolygonPoints::PolygonPoints(PolygonPoints&& other) noexcept
    : m_more(std::move(other.m_more))
    , m_count(other.m_count)
{
    // Inline rectangles live inside the other object, so they are copied; taking over its pointer
    // would leave this one pointing into foreign memory. Larger runs move with the vector, and the
    // pointer is taken from its new owner.
    if (other.m_rectangles == other.Inline()) {
        std::memcpy(m_inline, other.m_inline, sizeof(QRectF) * static_cast<std::size_t>(m_count));
    } else {
        m_rectangles = m_more.data();
    }
    // Leaves the other object empty and pointing at its own storage, no longer at memory that now
    // belongs to this one.
    other.m_rectangles = other.Inline();
    other.m_count = 0;
}

// Gives room for exactly count rectangles and counts them as present at once, so the caller has to
// fill every one. Earlier contents are not kept in any dependable way. Short runs stay in the
// object and need no allocation.
QRectF* PolygonPoints::Reserve(int count)
{
    m_count = count;
    if (count <= INLINE_COUNT) {
        m_rectangles = Inline();
        return Inline();
    }
    m_more.resize(static_cast<std::size_t>(count));
    m_rectangles = m_more.data();
    return m_more.data();
}

namespace {

// The kinds of numbers of packed polygons: an index follows the one
// before of its kind.
enum PackedNumberKind : std::uint8_t { EDGE_NUMBER, BASE_NUMBER, HEIGHT_NUMBER };

// An index's difference to the one before, zigzagged, in 7 bits a byte,
// the low first, each but the last with its high bit set.
void WritePackedIndex(std::vector<std::uint8_t>& bytes, std::uint16_t index, std::uint16_t& last)
{
    const std::int32_t delta = static_cast<std::int32_t>(index) - static_cast<std::int32_t>(last);
    // Small steps either way become small numbers: from 10 to 7 is -3 and gives 5, one byte; from
    // 10 to 110 is 100 and gives 200, written as 0xC8 and 0x01. The widest 16-bit step takes three
    // bytes.
    auto zigzag = static_cast<std::uint32_t>(delta < 0 ? -2 * delta - 1 : 2 * delta);
    while (zigzag >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(zigzag | 0x80));
        zigzag >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(zigzag));
    last = index;
}

// The numbers of packed polygons as they keep them, read in turn.
struct OwnNumbers {
    // Here the position counts doubles, whereas in PooledNumbers it counts bytes. The kind does
    // not matter because the values are stored whole.
    const double* numbers;
    std::uint32_t at;
    double Next(PackedNumberKind) { return numbers[at++]; }
};

// Each index is known only from the one before of its kind, so reading can start or resume only
// where both the byte position and the three last indices are known.
struct PooledNumbers {
    const std::uint8_t* bytes;
    const PackedPolygonsPool* pool;
    std::uint32_t at;
    std::uint16_t last[3];
    double Next(PackedNumberKind kind)
    {
        // Most differences take one byte: a frame reads hundreds of
        // thousands.
        std::uint32_t zigzag = bytes[at++];
        if (zigzag & 0x80) [[unlikely]] {
            // The first byte gives the low 7 bits and each further byte the next 7: 0xC8 leaves
            // 72, then 0x01 adds 128, which makes 200.
            zigzag &= 0x7f;
            int shift = 7;
            std::uint8_t byte = 0;
            do {
                byte = bytes[at++];
                zigzag |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
                shift += 7;
            } while (byte & 0x80);
        }
        // As 16-bit indices wrap.
        const std::uint32_t delta = (zigzag >> 1) ^ (0U - (zigzag & 1U));
        // Zigzag 5 unfolds to -3 as an unsigned number; added to 10 and cut to 16 bits it gives 7.
        last[kind] = static_cast<std::uint16_t>(last[kind] + delta);
        return pool->Get(last[kind]);
    }
};

} // namespace

// Keeps a number only where it cannot be taken from the rectangle before, and notes in a mark of
// four bits which ones are there. Rectangles 0 to 2 on 1 and 2 to 5 on 4, both 3 high, need six
// numbers: 0, 2, 1, 3 and then 5, 4. Every reader must ask for them in this order of left, right,
// base, height.
PackedPolygons::PackedPolygons(const std::vector<StackedRectangle>& rectangles, PolygonNumbers kept)
{
    if (rectangles.empty()) {
        return;
    }
    // The marks and the numbers first, in memory of their own.
    thread_local std::vector<std::uint8_t> marks;
    thread_local std::vector<double> numbers;
    thread_local std::vector<std::uint8_t> kinds;
    marks.assign(MarkBytes(rectangles.size()), 0);
    numbers.clear();
    kinds.clear();
    QRectF before;
    for (std::size_t index = 0; index < rectangles.size(); ++index) {
        const StackedRectangle& rectangle = rectangles[index];
        const QRectF shown = rectangle.ToRect();
        std::uint8_t mark = 0;
        // The test ForEachRun uses, on the same ToRect() shapes, so the packed runs match those of
        // GroupRectangles.
        if (index == 0 || !CanCombine(before, shown)) {
            mark |= STARTS_RUN;
            ++m_runCount;
        }
        // The bits decide: an edge equal but for its sign is kept apart.
        const auto differ = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) != 0; };
        if (index == 0 || differ(rectangle.left, rectangles[index - 1].right)) {
            mark |= OWN_LEFT;
            numbers.push_back(rectangle.left);
            kinds.push_back(EDGE_NUMBER);
        }
        numbers.push_back(rectangle.right);
        kinds.push_back(EDGE_NUMBER);
        numbers.push_back(rectangle.base);
        kinds.push_back(BASE_NUMBER);
        if (index == 0 || differ(rectangle.height, rectangles[index - 1].height)) {
            mark |= OWN_HEIGHT;
            numbers.push_back(rectangle.height);
            kinds.push_back(HEIGHT_NUMBER);
        }
        // Two marks share a byte, the even rectangle in the low half and the odd one in the high
        // half. The bytes were zeroed above, so OR is enough.
        marks[index / 2] |= static_cast<std::uint8_t>(mark << ((index % 2) * 4));
        before = shown;
    }
    m_numberCount = static_cast<std::uint32_t>(numbers.size());
    m_rectangleCount = static_cast<std::uint32_t>(rectangles.size());
    if (kept == PolygonNumbers::Pooled) {
        // Polygons too large for a pool keep their own.
        thread_local std::vector<std::uint16_t> indices;
        thread_local std::vector<std::uint8_t> bytes;
        indices.resize(numbers.size());
        m_pool = PackedPolygonsPool::Add(numbers.data(), numbers.size(), indices.data());
        if (m_pool) {
            bytes.clear();
            // Each kind starts counting from 0, and a reader starting at the first number has to
            // do the same.
            std::uint16_t last[3] = {0, 0, 0};
            for (std::size_t index = 0; index < indices.size(); ++index) {
                WritePackedIndex(bytes, indices[index], last[kinds[index]]);
            }
            // Must be set before BlockWords(), which works out the size from it and from m_pool.
            m_indexBytes = static_cast<std::uint32_t>(bytes.size());
            m_block = std::make_unique<std::uint64_t[]>(BlockWords());
            std::memcpy(m_block.get(), bytes.data(), bytes.size());
        }
    }
    if (!m_pool) {
        m_block = std::make_unique<std::uint64_t[]>(BlockWords());
        std::memcpy(m_block.get(), numbers.data(), numbers.size() * sizeof(double));
    }
    // Comes last because Marks() finds its place from m_pool and the counts set above. The cast
    // only lifts the const of the accessor; the block is this object's own.
    std::memcpy(const_cast<std::uint8_t*>(Marks()), marks.data(), marks.size());
}

// Rounds up to whole 8-byte words. Pooled, 13 index bytes and 3 mark bytes take 2 words; otherwise
// 6 numbers and 1 mark byte take 7. The members it reads must already describe the block.
std::size_t PackedPolygons::BlockWords() const
{
    if (m_pool) {
        return (std::size_t(m_indexBytes) + MarkBytes(m_rectangleCount) + 7) / 8;
    }
    return m_numberCount + (MarkBytes(m_rectangleCount) + 7) / 8;
}

// The marks follow directly after the indices or the doubles. The numbers come first so that
// doubles stay aligned.
const std::uint8_t* PackedPolygons::Marks() const
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_block.get());
    return bytes + (m_pool ? std::size_t(m_indexBytes) : 8 * std::size_t(m_numberCount));
}

// Chooses the kind of reader once, so the loops in read need no test per number. The second
// argument passed to read tells the place reached so far; it refers to the local reader and must
// not be kept after read returns.
template <typename Read>
decltype(auto) PackedPolygons::WithNumbers(const NumberPlace& place, Read&& read) const
{
    if (m_pool) {
        PooledNumbers numbers {reinterpret_cast<const std::uint8_t*>(m_block.get()), m_pool, place.at,
            {place.last[0], place.last[1], place.last[2]}};
        return read(numbers, [&numbers] {
            return NumberPlace {numbers.at, {numbers.last[0], numbers.last[1], numbers.last[2]}};
        });
    }
    OwnNumbers numbers {reinterpret_cast<const double*>(m_block.get()), place.at};
    return read(numbers, [&numbers] { return NumberPlace {numbers.at, {0, 0, 0}}; });
}

PackedPolygons::PackedPolygons(const PackedPolygons& other)
    : m_pool(other.m_pool)
    , m_indexBytes(other.m_indexBytes)
    , m_numberCount(other.m_numberCount)
    , m_rectangleCount(other.m_rectangleCount)
    , m_runCount(other.m_runCount)
{
    // Both objects now release the pool when destroyed, so the copy needs a hold of its own.
    if (m_pool) {
        PackedPolygonsPool::Hold(m_pool);
    }
    if (other.m_block) {
        m_block = std::make_unique<std::uint64_t[]>(BlockWords());
        std::copy(other.m_block.get(), other.m_block.get() + BlockWords(), m_block.get());
    }
}

PackedPolygons& PackedPolygons::operator=(const PackedPolygons& other)
{
    // The copy is finished in a temporary before this object changes, so a failed allocation
    // leaves it as it was. The move then releases the old pool.
    if (this != &other) {
        *this = PackedPolygons(other);
    }
    return *this;
}

// The other object is left without a pool or rectangles, so its destructor does not release the
// hold that has passed to this one.
PackedPolygons::PackedPolygons(PackedPolygons&& other) noexcept
    : m_block(std::move(other.m_block))
    , m_pool(std::exchange(other.m_pool, nullptr))
    , m_indexBytes(std::exchange(other.m_indexBytes, 0))
    , m_numberCount(std::exchange(other.m_numberCount, 0))
    , m_rectangleCount(std::exchange(other.m_rectangleCount, 0))
    , m_runCount(std::exchange(other.m_runCount, 0))
{
}

PackedPolygons& PackedPolygons::operator=(PackedPolygons&& other) noexcept
{
    if (this != &other) {
        // The old hold must be given back before the pointer is overwritten, as nothing else
        // remembers it.
        if (m_pool) {
            PackedPolygonsPool::Release(m_pool);
        }
        m_block = std::move(other.m_block);
        m_pool = std::exchange(other.m_pool, nullptr);
        m_indexBytes = std::exchange(other.m_indexBytes, 0);
        m_numberCount = std::exchange(other.m_numberCount, 0);
        m_rectangleCount = std::exchange(other.m_rectangleCount, 0);
        m_runCount = std::exchange(other.m_runCount, 0);
    }
    return *this;
}

PackedPolygons::~PackedPolygons()
{
    if (m_pool) {
        PackedPolygonsPool::Release(m_pool);
    }
}

void PackedPolygons::ReadBase(AmountPieces& base) const
{
    // From the edges as kept: a rectangle's right() adds its width back.
    base.clear();
    base.reserve(m_rectangleCount);
    if (m_rectangleCount == 0) {
        return;
    }
    const std::uint8_t* marks = Marks();
    WithNumbers(NumberPlace(), [&](auto& numbers, const auto&) {
        double right = 0.0;
        for (std::uint32_t rectangle = 0; rectangle < m_rectangleCount; ++rectangle) {
            const std::uint8_t mark = MarkAt(marks, rectangle);
            const double left = (mark & OWN_LEFT) ? numbers.Next(EDGE_NUMBER) : right;
            right = numbers.Next(EDGE_NUMBER);
            base.push_back({left, right, numbers.Next(BASE_NUMBER)});
            // The height is not wanted here but has to be read past, or the next rectangle would
            // take it for one of its own numbers.
            if (mark & OWN_HEIGHT) {
                numbers.Next(HEIGHT_NUMBER);
            }
        }
    });
}

// Compares the values and not the pool indices, so a pooled set can equal one that keeps its own
// numbers. The marks are compared first because one set of marks then steers both readers.
bool PackedPolygons::IsSameAs(const PackedPolygons& other) const
{
    if (m_numberCount != other.m_numberCount || m_rectangleCount != other.m_rectangleCount
        || m_runCount != other.m_runCount) {
        return false;
    }
    if (m_rectangleCount == 0) {
        return true;
    }
    // The half byte after an odd count's last mark is 0 in both.
    if (std::memcmp(Marks(), other.Marks(), MarkBytes(m_rectangleCount)) != 0) {
        return false;
    }
    const std::uint8_t* marks = Marks();
    return WithNumbers(NumberPlace(), [&](auto& mine, const auto&) {
        return other.WithNumbers(NumberPlace(), [&](auto& theirs, const auto&) {
            const auto same = [&](PackedNumberKind kind) {
                const double a = mine.Next(kind);
                const double b = theirs.Next(kind);
                // Compared bit by bit, as in packing: 0.0 and -0.0 differ, and NaNs with equal
                // bits are the same.
                return std::memcmp(&a, &b, sizeof a) == 0;
            };
            for (std::uint32_t rectangle = 0; rectangle < m_rectangleCount; ++rectangle) {
                const std::uint8_t mark = MarkAt(marks, rectangle);
                if (((mark & OWN_LEFT) && !same(EDGE_NUMBER)) || !same(EDGE_NUMBER) || !same(BASE_NUMBER)
                    || ((mark & OWN_HEIGHT) && !same(HEIGHT_NUMBER))) {
                    return false;
                }
            }
            return true;
        });
    });
}

// Reads the one run starting at the place and moves the place behind it. Without points the
// numbers are still decoded, since the next run cannot be found otherwise. The place must not be
// at the end.
template <typename Numbers>
void PackedPolygons::Iterator::ReadFrom(Numbers& numbers, PolygonPoints* points, Place& place) const
{
    const std::uint8_t* marks = m_polygons->Marks();
    const std::uint32_t count = m_polygons->m_rectangleCount;
    std::uint32_t last = place.rectangle + 1;
    while (last < count && !(MarkAt(marks, last) & STARTS_RUN)) {
        ++last;
    }
    QRectF* into = points ? points->Reserve(static_cast<int>(last - place.rectangle)) : nullptr;
    // Carried over from the run before: a run that starts only because of a vertical gap may still
    // share its left edge or height with the rectangle before it.
    double right = place.right;
    double height = place.height;
    for (std::uint32_t rectangle = place.rectangle; rectangle < last; ++rectangle) {
        const std::uint8_t mark = MarkAt(marks, rectangle);
        const double left = (mark & OWN_LEFT) ? numbers.Next(EDGE_NUMBER) : right;
        right = numbers.Next(EDGE_NUMBER);
        const double base = numbers.Next(BASE_NUMBER);
        if (mark & OWN_HEIGHT) {
            height = numbers.Next(HEIGHT_NUMBER);
        }
        if (into) {
            // Constructed in place, as Reserve may hand out raw inline storage.
            new (into++) QRectF(StackedRectangle {left, right, base, height}.ToRect());
        }
    }
    place.rectangle = last;
    place.right = right;
    place.height = height;
}

void PackedPolygons::Iterator::Read(PolygonPoints* points, Place& place) const
{
    m_polygons->WithNumbers(place.number, [&](auto& numbers, const auto& where) {
        ReadFrom(numbers, points, place);
        // Saved so that the next run goes on from here without decoding from the beginning.
        place.number = where();
    });
}

// Remembers where the run ended, so the increment that usually follows need not decode it again.
// It writes to the iterator although it is const, so one iterator must not be read from two
// threads at once.
PolygonPoints PackedPolygons::Iterator::operator*() const
{
    PolygonPoints points;
    m_next = m_place;
    Read(&points, m_next);
    m_nextKnown = true;
    return points;
}

PackedPolygons::Iterator& PackedPolygons::Iterator::operator++()
{
    if (m_nextKnown) {
        m_place = m_next;
        m_nextKnown = false;
    } else {
        Read(nullptr, m_place);
    }
    return *this;
}

// Runs differ in length, so every run before the wanted one is decoded first; going through all of
// them is cheaper with the iterator. The index is not checked and must be below the number of
// runs.
PolygonPoints PackedPolygons::operator[](std::size_t index) const
{
    Iterator it = begin();
    for (; index > 0; --index) {
        ++it;
    }
    return *it;
}

domain::Location* SelectLocation(
    QWidget* parent, const std::unordered_set<const domain::Location*>& candidates, int flags)
{
    ObjectSet objects;
    // The set takes pointers to non-const objects, hence the cast; nothing is changed through them
    // here.
    for (const domain::Location* candidate : candidates) {
        objects.insert(const_cast<domain::Location*>(candidate));
    }
    ObjectSelectionDialog dialog(domain::Location::ClassId(), objects, flags, parent);
    // Cancelling and accepting without a choice both give null, which the caller has to expect. If
    // several are selected, the first in the set's order is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.GetSelectedObjects().empty()) {
        return nullptr;
    }
    return dynamic_cast<domain::Location*>(*dialog.GetSelectedObjects().begin());
}

} // namespace hl::gui
