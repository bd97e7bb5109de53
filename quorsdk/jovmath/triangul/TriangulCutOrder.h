#pragma once

// The order in which the divide and conquer triangulation reads its points
// when its cuts alternate: the halves of a part are its points below and
// above the median along one axis, the halves' halves are split along the
// other axis, and so on down to parts of two or three points.

#include "triangul/TriangulRadixSort.h"

#include <memory>

namespace jov_math {

class TTriangulCutOrder
{
public:
    // Points 0 .. count-1 are distinct and numbered in the order by x, then
    // y; the indices of byY list them in the order by y, then x. The first cut is by x
    // (point count / 2 starts the upper half); a part's median along y is
    // its point of rank count / 2 in the order by y, then x.
    TTriangulCutOrder(const TTriangulKeyedIndex* byY, int count);

    // The points part after part, each part of two or three points in the
    // order by x.
    const int* GetOrder() const { return m_byX; }

private:
    void Split(int* byX, int* byY, int count, int axis);
    void StablePartitionByX(int* list, int count, int median);
    void StablePartitionByY(int* list, int count, int median);

    // Each part keeps its points in both orders: by x (ascending numbers)
    // and by y; one block holds both lists, the ranks by y and the room
    // that a partition needs.
    std::unique_ptr<int[]> m_block;
    int* m_byX;
    int* m_byY;
    int* m_rankY;
    int* m_scratch;
};

} // namespace jov_math
