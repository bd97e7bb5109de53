#include "triangul/TriangulCutOrder.h"

#include "triangul/TriangulHugePages.h"

#include <algorithm>
#include <numeric>

namespace jov_math {

TTriangulCutOrder::TTriangulCutOrder(const TTriangulKeyedIndex* byY, int count)
    : m_block(std::make_unique_for_overwrite<int[]>(4 * static_cast<std::size_t>(count)))
    , m_byX(m_block.get())
    , m_byY(m_byX + count)
    , m_rankY(m_byY + count)
    , m_scratch(m_rankY + count)
{
    AdviseHugePages(m_block.get(), 4 * static_cast<std::size_t>(count) * sizeof(int));
    std::iota(m_byX, m_byX + count, 0);
    for (int i = 0; i < count; ++i) {
        m_byY[i] = byY[i].index;
        m_rankY[byY[i].index] = i;
    }
    Split(m_byX, m_byY, count, 0);
}

// Splits the part at its median along the axis: the lower half keeps the
// first count / 2 places of both lists, each list in its order.
void TTriangulCutOrder::Split(int* byX, int* byY, int count, int axis)
{
    if (count <= 3)
        return;
    const int mid = count / 2;
    if (axis == 0)
        StablePartitionByX(byY, count, byX[mid]);
    else
        StablePartitionByY(byX, count, m_rankY[byY[mid]]);
    Split(byX, byY, mid, 1 - axis);
    Split(byX + mid, byY + mid, count - mid, 1 - axis);
}

// Points before the median (in the order by x) first; both sides keep their
// order. Without branches: the side of a point is no better than a coin toss.
void TTriangulCutOrder::StablePartitionByX(int* list, int count, int median)
{
    int* low = list;
    int* high = m_scratch;
    for (int i = 0; i < count; ++i) {
        const int v = list[i];
        const bool below = v < median;
        *low = v;
        *high = v;
        low += below;
        high += !below;
    }
    std::copy(m_scratch, high, low);
}

void TTriangulCutOrder::StablePartitionByY(int* list, int count, int median)
{
    int* low = list;
    int* high = m_scratch;
    const int* rank = m_rankY;
    for (int i = 0; i < count; ++i) {
        const int v = list[i];
        const bool below = rank[v] < median;
        *low = v;
        *high = v;
        low += below;
        high += !below;
    }
    std::copy(m_scratch, high, low);
}

} // namespace jov_math
