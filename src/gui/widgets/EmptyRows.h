#pragma once

// The rows of a grid that show no text in any cell: a sort carries each
// run of them along with the row below.

#include <QLocale>
#include <QVariant>

#include <cstddef>
#include <vector>

namespace hl::gui {

class StandardItem;

// Whether the cell shows an empty text under the display role; a missing
// item shows none.
bool ShowsNoText(const StandardItem* item, const QLocale& locale);
// The same for a cell's stored display value, null for none.
bool ShowsNoText(const QVariant* value, const QLocale& locale);

// A flag per row of rows × columns cells held row by row: whether no cell
// shows a text. The rows flagged in shownTexts (which may be shorter) are
// known to show one and are not read.
std::vector<char> FindEmptyRows(const std::vector<StandardItem*>& cells, std::size_t rows, std::size_t columns,
    const std::vector<char>& shownTexts);

} // namespace hl::gui
