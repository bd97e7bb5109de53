#include "charts/SwatchCache.h"
#include "charts/ToolTip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QTextDocument>

#include <utility>

namespace hl::charts::testing {
namespace {

QImage MakeCanvas()
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The box as the tool tip frames it beside the anchor, with the HTML read by
// a document of its own: 10 pixels to the right and below, or to the left
// and above where it would leave the canvas.
QImage PaintAsTheDocumentDoes(const QString& html, const QPointF& anchor)
{
    QTextDocument document;
    document.setDefaultStyleSheet(ToolTip::GetStyleSheet());
    document.setHtml(html);
    QImage image = MakeCanvas();
    const QSizeF size = document.size();
    QPointF corner = anchor + QPointF(10.0, 10.0);
    if (corner.x() + size.width() > image.width()) {
        corner.setX(anchor.x() - 10.0 - size.width());
    }
    if (corner.y() + size.height() > image.height()) {
        corner.setY(anchor.y() - 10.0 - size.height());
    }
    QPainter painter(&image);
    painter.translate(corner);
    painter.setPen(QPen(QApplication::palette().brush(QPalette::Text), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QApplication::palette().brush(QPalette::Base));
    painter.drawRect(QRectF(QPointF(0.0, 0.0), size));
    document.drawContents(&painter);
    return image;
}

QImage PaintToolTip(ToolTip& tip)
{
    QImage image = MakeCanvas();
    QPainter painter(&image);
    tip.paint(&painter, nullptr, nullptr);
    return image;
}

// The swatches of the rows reach the document by short names; what it shows
// is what the data URLs show, a repeated swatch and one that does not
// decode included, from one step to the next. Of a tool tip taller than the
// view, the rows that show are those the whole document shows.
TEST(ToolTipTest, ShowsWhatItsHtmlShows)
{
    SwatchCache swatches;
    const QString red = swatches.GetPngBase64(QPen(QColor(200, 0, 0), 3.0), Qt::NoBrush);
    const QString band = swatches.GetPngBase64(Qt::NoPen, QColor(0, 90, 200, 150));
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(band.isEmpty());
    const auto row = [](const QString& png, const QString& name, const QString& value) {
        return QStringLiteral("<tr><td><img src='data:image/png;base64, %1'></td><td>%2</td><td align='right'>%3</td></tr>")
            .arg(png, name, value);
    };
    const QString rows = row(red, QStringLiteral("Digger"), QStringLiteral("2"))
        + row(band, QStringLiteral("<b>Hauler</b>"), QStringLiteral("<b>1.5</b>"))
        + row(red, QStringLiteral("Dozer"), QStringLiteral("4"))
        + row(QStringLiteral("bm90IGFuIGltYWdl"), QStringLiteral("Roller"), QStringLiteral("1"));
    const QString first = QStringLiteral("<table><tr><td colspan='3'>Monday</td></tr>%1</table>").arg(rows);
    QString second = first;
    second.replace(QStringLiteral("Monday"), QStringLiteral("Tuesday"));
    QString tall = QStringLiteral("<table><tr><td colspan='3'>Wednesday</td></tr>");
    for (int index = 0; index < 40; ++index) {
        tall += row(index % 2 == 0 ? red : band, QStringLiteral("Truck %1").arg(index), QString::number(index));
    }
    tall += QStringLiteral("</table>");

    QGraphicsRectItem chart(QRectF(0.0, 0.0, 400.0, 300.0));
    ToolTip tip(&chart);
    const std::pair<QString, QPointF> steps[] = {{first, {5.0, 5.0}}, {second, {5.0, 5.0}}, {tall, {5.0, 290.0}}};
    for (const auto& [html, anchor] : steps) {
        SCOPED_TRACE(html.left(60).toStdString());
        tip.Show(anchor, html);
        EXPECT_EQ(tip.GetHtml(), html);
        EXPECT_EQ(PaintToolTip(tip), PaintAsTheDocumentDoes(html, anchor));
    }
}

// "Truck 10" and its value 1 must not read as "Truck 101": each cell keeps
// space on either side.
TEST(ToolTipTest, ColumnsKeepSpaceBetweenThem)
{
    const QString html = QStringLiteral("<table><tr><td colspan='3'>Monday</td></tr>"
                                        "<tr><td></td><td>Truck 10</td><td align='right'>1</td></tr></table>");
    QTextDocument plain;
    plain.setHtml(html);
    QGraphicsRectItem chart(QRectF(0.0, 0.0, 400.0, 300.0));
    ToolTip tip(&chart);
    tip.Show(QPointF(5.0, 5.0), html);
    PaintToolTip(tip);
    EXPECT_GE(tip.GetLastBox().width(), plain.size().width() + 8) << "4 pixels on either side of the gap";
}

} // namespace
} // namespace hl::charts::testing
