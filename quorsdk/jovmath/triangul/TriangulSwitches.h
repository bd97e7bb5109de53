#pragma once

namespace jov_math {

// Settings chosen by the triangulator's switch letters.
struct TTriangulSwitches
{
    bool poly = false;          // p: planar straight-line graph
    bool refine = false;        // r
    bool quality = false;       // q
    double minAngle = 0.0;
    bool fixedArea = false;     // a with a number
    bool varArea = false;       // a without a number
    double maxArea = -1.0;
    bool useSize = false;       // u
    bool regionAttrib = false;  // A
    bool convex = false;        // c
    bool weighted = false;      // w, W
    bool jettison = false;      // j
    bool firstNumber = true;    // numbering from 1 unless z
    bool edgesOut = false;      // e
    bool voronoi = false;       // v
    bool neighbours = false;    // n
    bool noMarkers = false;     // B
    bool noSegmentOut = false;  // P
    bool noVertexOut = false;   // N
    bool noTriangleOut = false; // E
    bool noHoles = false;       // O
    bool noExact = false;       // X
    int order = 1;              // o2: second order
    int noBisect = 0;           // Y, repeatable
    int steiner = -1;           // S: limit, -1 unlimited
    bool incremental = false;   // i
    bool sweepline = false;     // F
    bool dwyer = true;          // alternating cuts unless l
    bool splitSegments = false; // s
    bool conformDelaunay = false; // D or L
    bool check = false;         // C
    bool quiet = false;         // Q
    int verbose = 0;            // V, repeatable

    // Derived settings.
    bool qualityRefine = false; // q, a, u, D or L
    bool useSegments = false;   // p, r, c or quality refinement
    bool badAreaNumber = false; // a followed by a number not above 0
    // The first switch given whose feature is not implemented (refinement,
    // other construction methods, Voronoi output, second order, checks):
    // "q", "o2", ...; null when none.
    const char* unsupported = nullptr;

    int FirstNumber() const { return firstNumber ? 1 : 0; }
};

// Walks the zero-terminated switch string one character at a time; unknown
// characters are ignored.
TTriangulSwitches ParseTriangulSwitches(const char16_t* switches);

} // namespace jov_math
