#pragma once

class QTreeView;

namespace hl::gui {

// Widens the columns of the tree to their header and contents whenever the
// tree is shown and whenever its rows are made again; columns the user
// widened stay, and a stretched last column takes the rest. Stretched
// columns are kept as wide as the widest of their headers.
void FitColumnsWhenShown(QTreeView& tree);

// The same, once.
void FitColumns(QTreeView& tree);

} // namespace hl::gui
