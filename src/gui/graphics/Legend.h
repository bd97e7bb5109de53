#pragma once

#include <QBrush>
#include <QPen>
#include <QPixmap>
#include <QString>
#include <QToolBar>

#include <variant>
#include <vector>

namespace hl::gui {

class GraphicalView;

// The 16 by 16 symbols of legend entries on a transparent background: a
// brush-filled square with a black outline, a line drawn with the pen.
QPixmap MakeBrushSymbol(const QBrush& brush);
QPixmap MakePenSymbol(const QPen& pen);

// The row of symbols and texts that explains what a graphical view draws;
// shown in the view's tool row and printed on the legend page.
class Legend : public QToolBar {
    Q_OBJECT

public:
    struct Item {
        std::variant<QBrush, QPen> symbol;
        QString text;

        QPixmap MakeSymbol() const;
    };
    using Items = std::vector<Item>;

    explicit Legend(GraphicalView* view);

    // Replaces the entries: one action per item, in order.
    void SetItems(const Items& items);
    const Items& GetItems() const { return m_items; }

    // Paints the entries as a table into the rectangle; texts may be markup.
    void Print(QPainter& painter, const QRectF& rect) const;

private:
    Items m_items;
};

} // namespace hl::gui
