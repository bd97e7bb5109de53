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
// the opaque layers after it cover there: their union, its gaps narrower
// than a fraction of a pixel closed, shrunk by a pixel at every end and
// within a pixel either side, so that the antialiased edges of those layers
// still fall on what is painted beneath. Cross-sections are taken on up to
// `threads` threads, each over all layers in columns of its own. Empty for
// layers without capsules.
std::vector<QPainterPath> MakeUnoccludedOutlines(const std::vector<StrokeLayer>& layers, double step, std::size_t threads);

} // namespace hl::charts
