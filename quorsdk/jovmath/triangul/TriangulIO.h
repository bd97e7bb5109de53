#pragma once

#include <cstdint>

namespace jov_math {

// Input and output record of the triangulator. Lists are C-allocated arrays
// (malloc/free); an absent list is null. For output, a list that is present
// is written in place and must be large enough; an absent one is allocated.
struct TTriangulIO
{
    double* points = nullptr;             // x, y per point
    double* pointAttributes = nullptr;    // pointAttributeCount per point
    std::int32_t* pointMarkers = nullptr; // one per point; absent means 0
    std::int32_t pointCount = 0;
    std::int32_t pointAttributeCount = 0;

    std::int32_t* triangles = nullptr;    // cornerCount per triangle, counterclockwise
    double* triangleAttributes = nullptr;
    double* triangleAreas = nullptr;
    std::int32_t* neighbours = nullptr;   // three per triangle, -1 for none
    std::int32_t triangleCount = 0;
    std::int32_t cornerCount = 3;
    std::int32_t triangleAttributeCount = 0;

    std::int32_t* segments = nullptr;     // two vertex numbers per segment
    std::int32_t* segmentMarkers = nullptr;
    std::int32_t segmentCount = 0;

    double* holes = nullptr;              // x, y per hole point
    std::int32_t holeCount = 0;

    double* regions = nullptr;            // x, y, attribute, maximum area per region point
    std::int32_t regionCount = 0;

    std::int32_t* edges = nullptr;
    std::int32_t* edgeMarkers = nullptr;
    double* normals = nullptr;
    std::int32_t edgeCount = 0;
};

// Every list absent, every count 0, cornerCount 3.
void InitTriangulIO(TTriangulIO* io);

// Frees every list and resets the record as InitTriangulIO does. An output
// record's holes and regions are the input's own lists: set them to null
// first.
void FreeTriangulIO(TTriangulIO* io);

} // namespace jov_math
