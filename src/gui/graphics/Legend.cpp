/*
 * Turns a list of texts, each with a brush or a pen, into a legend, on screen as tool bar actions
 * and on paper as an HTML table. Both draw on the items last stored by SetItems and render the
 * symbols afresh through MakeSymbol, so the two outputs show the same entries in the same order.
 */
#include "gui/graphics/Legend.h"

#include "gui/framework/IconHelpers.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/GraphicalView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace hl::gui {

namespace {

constexpr int kSymbolSize = 16;

QPixmap MakeTransparentSymbol()
{
    QPixmap pixmap(kSymbolSize, kSymbolSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap MakeBrushSymbol(const QBrush& brush)
{
    QPixmap pixmap = MakeTransparentSymbol();
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(brush);
    // The outline adds a pixel to the right and below: a width of 15 covers pixels 0 to 15, while
    // 16 would lose two edges.
    painter.drawRect(0, 0, kSymbolSize - 1, kSymbolSize - 1);
    return pixmap;
}

QPixmap MakePenSymbol(const QPen& pen)
{
    QPixmap pixmap = MakeTransparentSymbol();
    QPainter painter(&pixmap);
    painter.setPen(pen);
    painter.drawLine(QPointF(0.0, kSymbolSize / 2.0), QPointF(kSymbolSize, kSymbolSize / 2.0));
    return pixmap;
}

QPixmap Legend::Item::MakeSymbol() const
{
    if (const auto* pen = std::get_if<QPen>(&symbol)) {
        return MakePenSymbol(*pen);
    }
    return MakeBrushSymbol(std::get<QBrush>(symbol));
}

Legend::Legend(GraphicalView* view)
    : QToolBar(view)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void Legend::SetItems(const Items& items)
{
    // The list from GetItems may be passed back in to rebuild the actions.
    if (&items != &m_items) {
        m_items = items;
    }
    clear();
    for (const Item& item : m_items) {
        // The tool bar shows the text as it stands, markup included.
        addAction(QIcon(item.MakeSymbol()), item.text);
    }
}

void Legend::Print(QPainter& painter, const QRectF& rect) const
{
    const auto [scaleX, scaleY] = GetDeviceScale(*this, painter);
    painter.save();
    // Clip and offset come before the scaling, so the rectangle counts in the caller's units.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    painter.scale(scaleX, scaleY);
    QTextDocument document;
    QFont font = QApplication::font();
    font.setPointSize(12);
    document.setDefaultFont(font);
    QString html = QStringLiteral("<table>");
    for (const Item& item : m_items) {
        // Both places are filled in one call, so a "%1" within an item's text stays as it is.
        html += QStringLiteral("<tr><td><img src='%1'></td><td>%2</td></tr>")
                    .arg(MakeImageDataUrl(item.MakeSymbol()), item.text);
    }
    html += QStringLiteral("</table>");
    document.setHtml(html);
    document.setPageSize(rect.size());
    document.drawContents(&painter);
    painter.restore();
}

} // namespace hl::gui
