#pragma once

// Passes over many cells of a large grid (sorting, finding the empty rows)
// read each cell's item, its list of values, the value and a text's
// characters, all lying apart on the heap. They ask the processor for a
// later step's cells while the steps before run, in the stages of
// StandardItem's prefetches, each reading only what the one before brought
// into the cache. Only hints: nothing changes.

#include "gui/widgets/StandardItem.h"

#include <QVariant>

#include <cstddef>

namespace hl::gui {

// What a value keeps outside itself, once the value is in the cache.
void PrefetchValueData(const QVariant* value) noexcept;
// The characters of a text or tree cell value, once what it keeps outside
// itself is in the cache; other values ask for nothing.
void PrefetchText(const QVariant* value) noexcept;

// Asks for the values under role of count cells of the step ahead steps
// after next, and the nearer stages of the steps in between. cells(step, i)
// is the item of the i-th cell read at that step: null for none or past the
// end of the pass.
template <class Cells>
void PrefetchCellValues(const Cells& cells, std::size_t next, std::size_t count, std::size_t ahead, int role) noexcept
{
    for (std::size_t i = 0; i < count; ++i) {
        if (const StandardItem* item = cells(next + ahead, i)) {
            item->PrefetchValueList();
        }
        if (const StandardItem* item = cells(next + ahead / 2, i)) {
            item->PrefetchValues();
        }
        if (const StandardItem* item = cells(next + ahead / 4, i)) {
            PrefetchValueData(item->FindData(role));
        }
        if (const StandardItem* item = cells(next + ahead / 8, i)) {
            PrefetchText(item->FindData(role));
        }
    }
}

} // namespace hl::gui
