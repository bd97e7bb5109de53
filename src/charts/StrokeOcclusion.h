#pragma once

// Outlines of round lines painted one over the other, less what the opaque
// lines painted after them hide.

#include <QPainterPath>

#include <cstddef>
#include <vector>

namespace hl::charts {

class RoundStrokeCapsules;

// A long round line in painting order: its capsules (none for a layer that
// is neither cut nor hides anything) and whether what it covers is painted
// over whole, in an opaque colour without effects.
struct StrokeLayer {
    const RoundStrokeCapsules* capsules = nullptr;
    bool opaque = false;
};

// The outline of each layer with capsules as RoundStrokeCapsules::MakeOutline
// makes it, from the same cross-sections, each of them less the spans that
// the opaque layers after it cover there: those of the next few shrunk by a
// pixel at both ends (where they met before, they stay joined), so that the
// antialiased edges of those layers still fall on what is painted beneath,
// and those of the layers after them whole. Cross-sections are taken on up to
// `threads` threads, each over all layers in columns of its own. Empty for
// layers without capsules.
std::vector<QPainterPath> MakeUnoccludedOutlines(const std::vector<StrokeLayer>& layers, double step, std::size_t threads);

// A layer's outline in pieces, each with the slice of columns it lies in;
// the pieces of one slice share no pixel (ColumnOutlineBuilder::FinishApart).
struct OutlinePieces {
    std::vector<QPainterPath> pieces;
    std::vector<long long> slices;
};

// The same outlines in pieces, one for each slice of `sliceWidth` columns
// (a whole number of steps) from a multiple of it to the next that the
// outline reaches, in order, a slice in one piece or several: filled, the
// pieces of a layer fill what its outline fills, and no pixel of a slice
// lies in a piece of another.
std::vector<OutlinePieces> MakeUnoccludedOutlinePieces(
    const std::vector<StrokeLayer>& layers, double step, double sliceWidth, std::size_t threads);
// The same into `outlines`, whose pieces from an earlier call are filled
// anew where a layer has a piece in the same slice again: a frame would
// otherwise free and allocate thousands of paths, on threads that contend
// for the heap.
void MakeUnoccludedOutlinePieces(const std::vector<StrokeLayer>& layers, double step, double sliceWidth,
    std::size_t threads, std::vector<OutlinePieces>& outlines);

} // namespace hl::charts
