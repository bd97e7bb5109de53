#pragma once

#include <cstdint>

namespace jov_math {

// Progress and cancel callback of one triangulation, owned by the caller.
// The triangulator calls only OnProgress and IsCancelled.
class ITriangulProgress
{
public:
    virtual ~ITriangulProgress() = default;
    // percent: 0 to 99; 100 is never reported.
    virtual void OnProgress(std::int32_t percent) = 0;
    virtual void OnMessage(const char16_t* /*text*/) {}
    virtual bool IsCancelled() = 0;
};

// Failure raised inside the triangulator and turned into its result code
// before Triangulate returns.
struct TErrorOfTriangul
{
    std::int32_t code;
};

// Failure codes of Triangulate.
enum TriangulResult : std::int32_t
{
    TriangulOk = 0,
    TriangulErrorInput = 2,
    TriangulErrorFindDirection = 7,
    TriangulErrorSegmentIntersection = 8,
    TriangulErrorInsertSegment = 10,
    TriangulErrorFlip = 12,
    TriangulCancelled = 13,
    TriangulErrorOutOfMemory = 14,
};

} // namespace jov_math
