#pragma once

// The address of one tile of a tile map layer and the zoom levels the layer
// asks for. Plain functions over copied values, for the tile renderers.

#include <string>
#include <utility>
#include <vector>

namespace hl::presentation {

// The quadkey of tile (x, y) at zoom z: z digits "0" to "3", the i-th from
// bit z - i of x plus twice bit z - i of y.
std::string MakeQuadkey(int x, int y, int zoom);

// The template with "{s}" (subdomains[(x + y) mod n], kept when there are
// none), "{x}", "{y}", "{z}" and "{q}" (the quadkey) filled in.
std::string MakeTileUrl(const std::string& urlTemplate, const std::vector<std::string>& subdomains, int x, int y, int zoom);

// The zoom levels requested: from the smaller to the larger of the two.
std::pair<int, int> GetZoomRange(int minZoom, int maxZoom);

// A zoom level clamped into that range.
int ClampZoom(int zoom, int minZoom, int maxZoom);

} // namespace hl::presentation
