/*
 * Resets a triangulation record to its empty state and releases the C-allocated lists it holds.
 * Freeing ends with the same reset, so freeing a record again meets only null pointers.
 */
#include "triangul/TriangulIO.h"

#include <cstdlib>

namespace jov_math {

void InitTriangulIO(TTriangulIO* io)
{
    if (io)
        *io = TTriangulIO{};
}

void FreeTriangulIO(TTriangulIO* io)
{
    if (!io)
        return;
    std::free(io->points);
    std::free(io->pointAttributes);
    std::free(io->pointMarkers);
    std::free(io->triangles);
    std::free(io->triangleAttributes);
    std::free(io->triangleAreas);
    std::free(io->neighbours);
    std::free(io->segments);
    std::free(io->segmentMarkers);
    std::free(io->holes);
    std::free(io->regions);
    std::free(io->edges);
    std::free(io->edgeMarkers);
    std::free(io->normals);
    InitTriangulIO(io);
}

} // namespace jov_math
