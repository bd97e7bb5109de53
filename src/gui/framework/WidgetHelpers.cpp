/*
 * Builds and adjusts small pieces of interface. Popups are placed from the anchor's geometry and
 * the popup's minimum size hint, on the screen that holds the anchor. The tree filter sorts the
 * items into matches and others first and then changes their visibility in two passes.
 */
#include "gui/framework/WidgetHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsRectItem>
#include <QPalette>
#include <QPen>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace hl::gui {

QComboBox* MakeFontSizeComboBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setFixedWidth(50);
    for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
        box->addItem(QString::number(size));
    }
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void ShowDropDown(const QWidget& anchor, QWidget& popup)
{
    // Changing window flags hides a widget and can turn a child into a window with global
    // coordinates, so the flags come before the move and the show comes last.
    popup.setWindowFlags(Qt::Popup);
    popup.setAttribute(Qt::WA_DeleteOnClose);
    popup.move(GetPopupPosition(anchor, popup));
    popup.show();
}

QPoint GetPopupPosition(const QWidget& anchor, const QWidget& popup)
{
    const QScreen* screen = anchor.screen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    const QSize size = popup.minimumSizeHint();
    // The frame is in the parent's coordinates, hence the mapping through the parent; a widget
    // without one has global coordinates already.
    const QRect frame = anchor.frameGeometry();
    const auto toGlobal = [&anchor](const QPoint& point) {
        return anchor.parentWidget() != nullptr ? anchor.parentWidget()->mapToGlobal(point) : point;
    };
    QPoint below = toGlobal(QPoint(frame.x(), frame.y() + frame.height()));
    QPoint above = toGlobal(frame.topLeft());
    const int anchorX = below.x();
    const int screenRight = area.x() + area.width();
    const int screenBottom = area.y() + area.height();
    // With the screen's right edge at 1920, a popup 300 wide at x 1700 would end at 2000, so both
    // candidates move to 1620.
    if (below.x() + size.width() > screenRight) {
        below.setX(screenRight - size.width());
        above.setX(below.x());
    } else if (below.x() < area.x()) {
        below.setX(area.x());
        above.setX(below.x());
    }
    if (screenBottom - below.y() >= size.height()) {
        return below;
    }
    // With the screen from 0 to 1080, a popup 200 high does not fit below y 1000; above an anchor
    // whose top is 970 it goes to 770.
    if (above.y() - area.y() >= size.height()) {
        return QPoint(above.x(), above.y() - size.height());
    }
    return QPoint(anchorX, below.y());
}

static bool TreeItemMatches(const QTreeWidgetItem& item, const QString& text, int column)
{
    // An empty text matches every item, so clearing the filter shows and expands the whole tree.
    if (text.isEmpty()) {
        return true;
    }
    if (column >= 0) {
        return item.text(column).contains(text, Qt::CaseInsensitive);
    }
    for (int index = 0; index < item.columnCount(); ++index) {
        if (item.text(index).contains(text, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

void FilterTreeWidget(QTreeWidget* tree, const QString& text, int column)
{
    std::vector<QTreeWidgetItem*> matches;
    std::vector<QTreeWidgetItem*> others;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        (TreeItemMatches(**it, text, column) ? matches : others).push_back(*it);
    }
    const auto withAncestors = [](QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem&)>& change) {
        for (; item != nullptr; item = item->parent()) {
            change(*item);
        }
    };
    // Hiding first and showing second: a parent of both kinds ends visible.
    for (QTreeWidgetItem* item : others) {
        withAncestors(item, [](QTreeWidgetItem& each) {
            each.setHidden(true);
            each.setExpanded(false);
        });
    }
    // Changes run upwards only, so a matching parent does not bring back its children that fail to
    // match.
    for (QTreeWidgetItem* item : matches) {
        withAncestors(item, [](QTreeWidgetItem& each) {
            each.setHidden(false);
            each.setExpanded(true);
        });
    }
}

QGraphicsRectItem* MakeRubberBandItem(const QRectF& rect)
{
    auto* item = new QGraphicsRectItem(rect);
    QColor color = QApplication::palette().color(QPalette::Highlight);
    color.setAlphaF(1.0);
    QPen pen(color, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // A cosmetic pen keeps the outline equally thin at any zoom of the view.
    pen.setCosmetic(true);
    item->setPen(pen);
    color.setAlphaF(0.2);
    item->setBrush(color);
    item->setZValue(1000);
    return item;
}

} // namespace hl::gui
