#pragma once

#include <QPoint>
#include <QRectF>
#include <QString>

class QComboBox;
class QGraphicsRectItem;
class QTreeWidget;
class QWidget;

namespace hl::gui {

// The editable font-size box of the ribbon: 8 to 72 points; typed sizes are
// used but not added to the list.
QComboBox* MakeFontSizeComboBox(QWidget* parent);

// Where a popup opened from the anchor goes, in global coordinates: below
// the anchor, or above it when it fits only there, moved left or right to
// stay on the anchor's screen.
QPoint GetPopupPosition(const QWidget& anchor, const QWidget& popup);

// Makes the widget a popup window that deletes itself when it closes, puts
// it at GetPopupPosition and shows it: the drop-down of an editor.
void ShowDropDown(const QWidget& anchor, QWidget& popup);

// Shows the items whose text in the column (any column for -1) contains the
// text, ignoring case, with the path to them expanded; hides the others.
void FilterTreeWidget(QTreeWidget* tree, const QString& text, int column);

// A new selection rectangle above a scene's items, in the palette's
// highlight colour; the caller owns it.
QGraphicsRectItem* MakeRubberBandItem(const QRectF& rect);

} // namespace hl::gui
