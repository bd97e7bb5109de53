#include "charts/StrokeOcclusion.h"

#include "charts/ColumnOutlineBuilder.h"
#include "charts/ParallelWork.h"
#include "charts/RoundStrokeCapsules.h"

#include "utils/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hl::charts {

namespace {

// Cross-sections of a range of columns are taken together, on one thread.
constexpr long long CHUNK_STEPS = 256;

// How far inside the edges of the opaque lines after it a layer is still
// painted, in pixels: an antialiased edge reaches into the next pixel.
constexpr double EDGE_REACH = 1.0;

// The opaque lines right after a layer whose antialiased edges it is still
// painted under; under more lines than that, an edge's pixel is as good as
// theirs.
constexpr std::size_t EDGE_LAYERS = 3;

using Spans = std::vector<ColumnSpan>;

// value / divisor rounded down, for a positive divisor.
long long FloorDivide(long long value, long long divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// The spans of `a` that are in `b` too.
void Intersect(const Spans& a, const Spans& b, Spans& result)
{
    result.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const double low = std::max(a[i].low, b[j].low);
        const double high = std::min(a[i].high, b[j].high);
        if (low < high) {
            result.push_back({low, high});
        }
        if (a[i].high < b[j].high) {
            ++i;
        } else {
            ++j;
        }
    }
}

// The spans of `a` less those of `b`.
void Subtract(const Spans& a, const Spans& b, Spans& result)
{
    result.clear();
    std::size_t j = 0;
    for (const ColumnSpan& span : a) {
        double low = span.low;
        while (j < b.size() && b[j].high <= low) {
            ++j;
        }
        std::size_t k = j;
        while (k < b.size() && b[k].low < span.high) {
            if (b[k].low > low) {
                result.push_back({low, b[k].low});
            }
            low = std::max(low, b[k].high);
            ++k;
        }
        if (low < span.high) {
            result.push_back({low, span.high});
        }
    }
}

// Adds `b` to the covered spans `a`, closing narrow gaps.
void Unite(Spans& a, const Spans& b, double gap, Spans& scratch)
{
    if (b.empty()) {
        return;
    }
    scratch.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        const ColumnSpan& next = (j >= b.size() || (i < a.size() && a[i].low < b[j].low)) ? a[i++] : b[j++];
        if (!scratch.empty() && next.low - scratch.back().high < gap) {
            scratch.back().high = std::max(scratch.back().high, next.high);
        } else {
            scratch.push_back(next);
        }
    }
    a.swap(scratch);
}

// One layer's cross-sections in one chunk, less what covers them.
struct ChunkSections {
    std::vector<double> xs;
    std::vector<std::uint32_t> ends;
    Spans spans;
};

// The covered spans of the lines painted after a layer, in a chunk: at
// every grid step and where one of those lines' boundaries turns.
class Cover {
public:
    // Empty at the grid steps [first, last); gaps narrower than `gap` are
    // closed. What the spans held before keeps its room for them.
    void Reset(double step, long long first, long long last, double gap)
    {
        m_gap = gap;
        m_xs.clear();
        for (long long n = first; n < last; ++n) {
            m_xs.push_back(static_cast<double>(n) * step);
        }
        m_spans.resize(m_xs.size());
        for (Spans& spans : m_spans) {
            spans.clear();
        }
    }

    // The spans at x: between two cross-sections, those covered at both.
    const Spans& GetAt(double x, std::size_t& hint)
    {
        while (hint < m_xs.size() && m_xs[hint] < x) {
            ++hint;
        }
        if (hint < m_xs.size() && m_xs[hint] == x) {
            return m_spans[hint];
        }
        m_between.clear();
        if (hint > 0 && hint < m_xs.size()) {
            Intersect(m_spans[hint - 1], m_spans[hint], m_between);
        }
        return m_between;
    }

    // Adds the spans a line covers whole at each x of `xs` (increasing).
    void Add(const std::vector<double>& xs, const std::vector<Spans>& covered)
    {
        if (AddInPlace(xs, covered)) {
            return;
        }
        m_newXs.clear();
        std::size_t used = 0;
        std::size_t i = 0;
        std::size_t j = 0;
        const auto next = [&]() -> Spans& {
            if (used == m_newSpans.size()) {
                m_newSpans.emplace_back();
            }
            return m_newSpans[used++];
        };
        while (i < m_xs.size() || j < xs.size()) {
            if (j >= xs.size() || (i < m_xs.size() && m_xs[i] < xs[j])) {
                m_newXs.push_back(m_xs[i]);
                next().swap(m_spans[i]);
                ++i;
                continue;
            }
            Spans& spans = next();
            if (i < m_xs.size() && m_xs[i] == xs[j]) {
                spans.swap(m_spans[i]);
                ++i;
            } else {
                spans.clear();
                if (i > 0 && i < m_xs.size()) {
                    Intersect(m_spans[i - 1], m_spans[i], spans);
                }
            }
            Unite(spans, covered[j], m_gap, m_scratch);
            m_newXs.push_back(xs[j]);
            ++j;
        }
        m_xs.swap(m_newXs);
        m_newSpans.resize(used);
        m_spans.swap(m_newSpans);
    }

private:
    // Add where each x of `xs` has its cross-section already, as those of
    // lines lying on lines added before have; false, with nothing added,
    // where one has not.
    bool AddInPlace(const std::vector<double>& xs, const std::vector<Spans>& covered)
    {
        m_places.clear();
        std::size_t i = 0;
        for (const double x : xs) {
            while (i < m_xs.size() && m_xs[i] < x) {
                ++i;
            }
            if (i == m_xs.size() || m_xs[i] != x) {
                return false;
            }
            m_places.push_back(i);
        }
        for (std::size_t j = 0; j < xs.size(); ++j) {
            Unite(m_spans[m_places[j]], covered[j], m_gap, m_scratch);
        }
        return true;
    }

    double m_gap = 0.0;
    std::vector<std::size_t> m_places;
    std::vector<double> m_xs;
    std::vector<Spans> m_spans;
    std::vector<double> m_newXs;
    std::vector<Spans> m_newSpans;
    Spans m_between;
    Spans m_scratch;
};

// The layer's cross-sections at `xs` less what covers them, into
// `result`, and where they are taken, into `sections`: where the capsules
// reach out of those of the layer covering whole (`uncovered`); elsewhere
// they are empty. Returns how many were taken.
std::size_t TakeSections(const RoundStrokeCapsules& capsules, const std::vector<double>& xs, const Spans& uncovered,
    Cover& near, Cover& far, std::vector<Spans>& sections, ChunkSections& result)
{
    if (sections.size() < xs.size()) {
        sections.resize(xs.size());
    }
    // Capsules that lie within what covers them are left out.
    RoundStrokeCapsules::Sweep sweep(capsules, xs.front());
    // Called for every layer of every chunk: the spans keep their room.
    thread_local Spans culled;
    thread_local Spans nearCulled;
    std::size_t next = 0;
    // Empty cross-sections in a row so far.
    int emptyRun = 0;
    std::size_t nearHint = 0;
    std::size_t farHint = 0;
    std::size_t taken = 0;
    for (std::size_t at = 0; at < xs.size(); ++at) {
        while (next < uncovered.size() && uncovered[next].high < xs[at]) {
            ++next;
        }
        if (next < uncovered.size() && uncovered[next].low <= xs[at]) {
            const Spans& nearCover = near.GetAt(xs[at], nearHint);
            const Spans& farCover = far.GetAt(xs[at], farHint);
            sweep.GetSpansAt(xs[at], sections[at], &nearCover, &farCover);
            ++taken;
            Subtract(sections[at], nearCover, nearCulled);
            Subtract(nearCulled, farCover, culled);
        } else {
            sections[at].clear();
            culled.clear();
        }
        // Of runs of empty cross-sections, only the ends tell the outline
        // anything.
        if (culled.empty()) {
            ++emptyRun;
            if (emptyRun > 2) {
                result.xs.back() = xs[at];
                continue;
            }
        } else {
            emptyRun = 0;
        }
        result.xs.push_back(xs[at]);
        result.spans.insert(result.spans.end(), culled.begin(), culled.end());
        result.ends.push_back(static_cast<std::uint32_t>(result.spans.size()));
    }
    return taken;
}

// Adds what an opaque layer covers, shrunk by the reach of an edge at both
// ends, to the cover of the layers whose edges are painted under it.
void AddShrunk(const std::vector<double>& xs, const std::vector<Spans>& sections, std::vector<Spans>& covered, Cover& near)
{
    if (covered.size() < xs.size()) {
        covered.resize(xs.size());
    }
    for (std::size_t at = 0; at < xs.size(); ++at) {
        Spans& cut = covered[at];
        cut.clear();
        for (const ColumnSpan& span : sections[at]) {
            const double low = span.low + EDGE_REACH;
            const double high = span.high - EDGE_REACH;
            if (low < high) {
                cut.push_back({low, high});
            }
        }
    }
    near.Add(xs, covered);
}

// A layer's cross-sections while the layers before it are cut.
struct Held {
    const RoundStrokeCapsules* capsules = nullptr;
    // Hidden whole: its cross-sections are not taken, nor added to the
    // covers, which hold them already.
    bool hidden = false;
    std::vector<double> xs;
    std::vector<Spans> sections;
};

// What cutting a chunk works in. A frame cuts dozens of chunks on each
// thread, and each would otherwise allocate its thousands of spans anew.
struct ChunkScratch {
    Cover near;
    Cover far;
    std::vector<Held> held = std::vector<Held>(EDGE_LAYERS + 1);
    Held passing;
    std::vector<Spans> covered;
    Spans uncovered;
};

// Takes the cross-sections of all layers over the grid steps [first, last);
// returns how many it took.
std::size_t CutChunk(const std::vector<StrokeLayer>& layers, double step, long long first, long long last,
    std::vector<ChunkSections>& out)
{
    thread_local ChunkScratch scratch;
    // Covered, but for the reach of an edge: by every opaque layer after
    // this one, gaps between the shrunk spans of spans that meet closed.
    Cover& near = scratch.near;
    near.Reset(step, first, last, 2.0 * EDGE_REACH);
    // Covered whole: by the opaque layers EDGE_LAYERS after this one and
    // later, and those layers' cross-sections, the last first.
    Cover& far = scratch.far;
    far.Reset(step, first, last, 0.0);
    std::vector<Held>& held = scratch.held;
    for (Held& one : held) {
        one.capsules = nullptr;
        one.hidden = false;
    }
    std::size_t heldCount = 0;
    // The cross-sections of a layer that is not held.
    Held& passing = scratch.passing;
    std::vector<Spans>& covered = scratch.covered;
    // Where a layer's capsules reach out of those of the layer last moved
    // to the layers covering whole.
    Spans& uncovered = scratch.uncovered;
    for (ChunkSections& sections : out) {
        sections.xs.clear();
        sections.ends.clear();
        sections.spans.clear();
    }
    std::size_t sectionsTaken = 0;
    for (std::size_t index = layers.size(); index-- > 0;) {
        const StrokeLayer& layer = layers[index];
        if (!layer.capsules || !(layer.capsules->GetFrom() <= layer.capsules->GetTo())) {
            continue;
        }
        const RoundStrokeCapsules& capsules = *layer.capsules;
        // The cross-sections RoundStrokeCapsules::MakeOutline takes, those
        // in this chunk.
        const auto gridLeft = static_cast<long long>(std::floor(capsules.GetFrom() / step));
        const auto gridRight = static_cast<long long>(std::ceil(capsules.GetTo() / step));
        const long long own = std::max(first, gridLeft);
        const long long ownEnd = std::min(last, gridRight + 1);
        if (own >= ownEnd) {
            continue;
        }
        // An opaque layer's cross-sections are taken where they are held,
        // in place of the oldest, which went to the layers covering whole.
        Held& taken = layer.opaque ? held[heldCount % held.size()] : passing;
        // The layer moved last to those covering whole.
        const RoundStrokeCapsules* coveringWhole =
            heldCount > EDGE_LAYERS ? held[heldCount % held.size()].capsules : nullptr;
        std::vector<double>& xs = taken.xs;
        std::vector<Spans>& sections = taken.sections;
        const double front = static_cast<double>(own) * step;
        const double gridBack = static_cast<double>(ownEnd - 1) * step;
        const double to = ownEnd == gridRight + 1
            ? std::nextafter(static_cast<double>(gridRight) * step, std::numeric_limits<double>::infinity())
            : static_cast<double>(ownEnd) * step;
        // Where its capsules lie within those of a layer covering whole, the
        // layer is hidden: its cross-section there is within that layer's,
        // which the whole cover holds, and what it would add to the covers
        // they hold already. Lines stacked on each other lie so wherever
        // the series between them are 0.
        if (coveringWhole) {
            capsules.FindUncovered(*coveringWhole, front, to, uncovered);
        } else {
            uncovered.assign(1, ColumnSpan{front, to});
        }
        ChunkSections& result = out[index];
        xs.clear();
        taken.hidden = uncovered.empty();
        if (taken.hidden) {
            // Empty cross-sections at both ends, as a run of them leaves:
            // the last is the last grid step or a turn after it.
            capsules.AddTurns(gridBack, to, xs);
            const double back = xs.empty() ? gridBack : std::max(gridBack, *std::max_element(xs.begin(), xs.end()));
            result.xs.push_back(front);
            if (back != front) {
                result.xs.push_back(back);
            }
            result.ends.assign(result.xs.size(), 0);
        } else {
            for (long long n = own; n < ownEnd; ++n) {
                xs.push_back(static_cast<double>(n) * step);
            }
            // The grid is in order; the turns are put in order and among it.
            const auto grid = static_cast<std::ptrdiff_t>(xs.size());
            capsules.AddTurns(front, to, xs);
            std::sort(xs.begin() + grid, xs.end());
            std::inplace_merge(xs.begin(), xs.begin() + grid, xs.end());
            xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
            sectionsTaken += TakeSections(capsules, xs, uncovered, near, far, sections, result);
        }
        if (!layer.opaque) {
            continue;
        }
        taken.capsules = &capsules;
        if (!taken.hidden) {
            AddShrunk(xs, sections, covered, near);
        }
        // Layers are held from the last on; the oldest held moves to the
        // layers covering whole.
        ++heldCount;
        if (heldCount > EDGE_LAYERS) {
            const Held& oldest = held[(heldCount - 1 - EDGE_LAYERS) % held.size()];
            if (!oldest.hidden) {
                far.Add(oldest.xs, oldest.sections);
            }
        }
    }
    return sectionsTaken;
}

} // namespace

namespace {

// The cross-sections each chunk took, by chunk number, at a call on a grid
// of `step` in chunks of `chunkSteps` steps.
struct ChunkCosts {
    double step = 0.0;
    long long chunkSteps = 0;
    CallCosts sections;
};

// The cross-sections of every layer, chunk by chunk from the first, each
// of `chunkSteps` grid steps; none where no layer has capsules. They are
// the calling thread's store, kept for its next call with the room they
// took: a frame's store holds thousands of vectors. (Work on other threads
// reaches it through this reference; its name there names their own.)
const std::vector<std::vector<ChunkSections>>& TakeChunks(const std::vector<StrokeLayer>& layers, double step,
    long long chunkSteps, std::size_t threads, long long& firstChunk)
{
    thread_local std::vector<std::vector<ChunkSections>> kept;
    std::vector<std::vector<ChunkSections>>& sections = kept;
    long long gridLeft = std::numeric_limits<long long>::max();
    long long gridRight = std::numeric_limits<long long>::min();
    for (const StrokeLayer& layer : layers) {
        if (layer.capsules && layer.capsules->GetFrom() <= layer.capsules->GetTo()) {
            gridLeft = std::min(gridLeft, static_cast<long long>(std::floor(layer.capsules->GetFrom() / step)));
            gridRight = std::max(gridRight, static_cast<long long>(std::ceil(layer.capsules->GetTo() / step)));
        }
    }
    if (gridLeft > gridRight) {
        firstChunk = 0;
        sections.clear();
        return sections;
    }
    firstChunk = FloorDivide(gridLeft, chunkSteps);
    const auto chunks = static_cast<std::size_t>((gridRight + 1 - firstChunk * chunkSteps + chunkSteps - 1) / chunkSteps);
    sections.resize(chunks);
    // Chunks differ in cost several times over; shared out from the
    // costliest, as the last call found them, none is left to start last.
    thread_local ChunkCosts last;
    const std::vector<std::size_t> order = OrderCostliestFirst(last.step == step && last.chunkSteps == chunkSteps
            ? last.sections.Find(firstChunk, chunks)
            : std::vector<double>(chunks, 0.0));
    std::vector<double> taken(chunks, 0.0);
    RunInParallel(chunks, threads, [&](std::size_t turn) {
        const std::size_t chunk = order[turn];
        const long long first = (firstChunk + static_cast<long long>(chunk)) * chunkSteps;
        sections[chunk].resize(layers.size());
        taken[chunk] = static_cast<double>(CutChunk(layers, step, first, first + chunkSteps, sections[chunk]));
    });
    last = ChunkCosts {step, chunkSteps, CallCosts {firstChunk, std::move(taken)}};
    return sections;
}

// Adds a chunk's cross-sections of a layer, the first `count` of them.
void AddSections(ColumnOutlineBuilder& builder, const ChunkSections& part, std::size_t count, std::vector<ColumnSpan>& spans)
{
    for (std::size_t at = 0; at < count; ++at) {
        const std::uint32_t begin = at == 0 ? 0 : part.ends[at - 1];
        spans.assign(part.spans.begin() + begin, part.spans.begin() + part.ends[at]);
        builder.Add(part.xs[at], spans);
    }
}

} // namespace

std::vector<QPainterPath> MakeUnoccludedOutlines(const std::vector<StrokeLayer>& layers, double step, std::size_t threads)
{
    HL_ASSERT(step > 0.0);
    long long firstChunk = 0;
    const std::vector<std::vector<ChunkSections>>& sections =
        TakeChunks(layers, step, CHUNK_STEPS, threads, firstChunk);
    std::vector<QPainterPath> outlines(layers.size());
    if (sections.empty()) {
        return outlines;
    }
    RunInParallel(layers.size(), threads, [&](std::size_t index) {
        if (!layers[index].capsules) {
            return;
        }
        ColumnOutlineBuilder builder;
        std::vector<ColumnSpan> spans;
        for (const std::vector<ChunkSections>& chunk : sections) {
            AddSections(builder, chunk[index], chunk[index].xs.size(), spans);
        }
        outlines[index] = builder.Finish();
        outlines[index].setFillRule(Qt::WindingFill);
    });
    return outlines;
}

std::vector<OutlinePieces> MakeUnoccludedOutlinePieces(
    const std::vector<StrokeLayer>& layers, double step, double sliceWidth, std::size_t threads)
{
    std::vector<OutlinePieces> outlines;
    MakeUnoccludedOutlinePieces(layers, step, sliceWidth, threads, outlines);
    return outlines;
}

void MakeUnoccludedOutlinePieces(const std::vector<StrokeLayer>& layers, double step, double sliceWidth,
    std::size_t threads, std::vector<OutlinePieces>& outlines)
{
    HL_ASSERT(step > 0.0);
    const auto sliceSteps = static_cast<long long>(std::llround(sliceWidth / step));
    HL_ASSERT(sliceSteps > 0 && static_cast<double>(sliceSteps) * step == sliceWidth);
    // Cross-sections are taken in chunks of half a slice where a slice has
    // an even number of steps: a chunk where many lines show costs several
    // times one where few do, and smaller chunks share out more evenly.
    const long long chunksPerSlice = sliceSteps % 2 == 0 ? 2 : 1;
    const long long chunkSteps = sliceSteps / chunksPerSlice;
    long long firstChunk = 0;
    const std::vector<std::vector<ChunkSections>>& sections = TakeChunks(layers, step, chunkSteps, threads, firstChunk);
    outlines.resize(layers.size());
    const auto clear = [&outlines] {
        for (OutlinePieces& outline : outlines) {
            outline.pieces.clear();
            outline.slices.clear();
        }
    };
    if (sections.empty()) {
        clear();
        return;
    }
    // Pieces lend their room by the slice named beside each, in order.
    for (OutlinePieces& outline : outlines) {
        if (outline.pieces.size() != outline.slices.size()
            || !std::is_sorted(outline.slices.begin(), outline.slices.end())) {
            outline.pieces.clear();
            outline.slices.clear();
        }
    }
    const auto sliceOf = [chunksPerSlice](long long chunk) { return FloorDivide(chunk, chunksPerSlice); };
    const auto chunks = static_cast<long long>(sections.size());
    const long long firstSlice = sliceOf(firstChunk);
    const auto slices = static_cast<std::size_t>(sliceOf(firstChunk + chunks - 1) - firstSlice + 1);
    // The chunk of that absolute number, if there are sections of it.
    const auto chunkAt = [&](long long chunk, std::size_t index) -> const ChunkSections* {
        const long long at = chunk - firstChunk;
        return at >= 0 && at < chunks ? &sections[static_cast<std::size_t>(at)][index] : nullptr;
    };
    std::vector<std::vector<QPainterPath>> pieces(layers.size() * slices);
    // A slice's piece runs on to the first cross-section of the next, on
    // the line between the two slices, where the next piece begins.
    RunInParallel(pieces.size(), threads, [&](std::size_t task) {
        const std::size_t index = task / slices;
        const long long slice = firstSlice + static_cast<long long>(task % slices);
        if (!layers[index].capsules) {
            return;
        }
        std::vector<const ChunkSections*> parts;
        bool left = false;
        for (long long chunk = slice * chunksPerSlice; chunk < (slice + 1) * chunksPerSlice; ++chunk) {
            const ChunkSections* part = chunkAt(chunk, index);
            if (part && !part->xs.empty()) {
                parts.push_back(part);
                left = left || !part->spans.empty();
            }
        }
        if (parts.empty()) {
            return;
        }
        const ChunkSections* next = chunkAt((slice + 1) * chunksPerSlice, index);
        const double boundary = static_cast<double>((slice + 1) * sliceSteps) * step;
        if (next && (next->xs.empty() || next->xs.front() != boundary)) {
            next = nullptr;
        }
        // Nothing left of the layer here, nor where the next piece begins.
        if (!left && (!next || next->ends.front() == 0)) {
            return;
        }
        ColumnOutlineBuilder builder;
        std::vector<ColumnSpan> spans;
        for (const ChunkSections* part : parts) {
            AddSections(builder, *part, part->xs.size(), spans);
        }
        if (next) {
            AddSections(builder, *next, 1, spans);
        }
        // The layer's pieces of this slice from before lend their room;
        // no other task takes those.
        std::vector<QPainterPath>& made = pieces[task];
        OutlinePieces& before = outlines[index];
        const auto [first, last] = std::equal_range(before.slices.begin(), before.slices.end(), slice);
        for (auto at = first; at != last; ++at) {
            // Swapped in: QPainterPath has no move constructor, and a copy
            // would share the old one, to be copied again once filled anew.
            made.emplace_back().swap(before.pieces[static_cast<std::size_t>(at - before.slices.begin())]);
        }
        builder.FinishApart(made);
        for (QPainterPath& piece : made) {
            piece.setFillRule(Qt::WindingFill);
        }
    });
    clear();
    for (std::size_t index = 0; index < layers.size(); ++index) {
        for (std::size_t slice = 0; slice < slices; ++slice) {
            for (QPainterPath& piece : pieces[index * slices + slice]) {
                if (!piece.isEmpty()) {
                    outlines[index].pieces.emplace_back().swap(piece);
                    outlines[index].slices.push_back(firstSlice + static_cast<long long>(slice));
                }
            }
        }
    }
}

} // namespace hl::charts
