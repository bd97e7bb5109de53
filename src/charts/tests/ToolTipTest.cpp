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

namespace hl::charts::testing {
namespace {

QImage MakeCanvas()
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The box as the tool tip frames it, with the HTML read by a document of
// its own: at the anchor (5, 5), the box begins 10 pixels to the right and
// below.
QImage PaintAsTheDocumentDoes(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    QImage image = MakeCanvas();
    QPainter painter(&image);
    painter.translate(15.0, 15.0);
    painter.setPen(QPen(QApplication::palette().brush(QPalette::Text), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QApplication::palette().brush(QPalette::Base));
    painter.drawRect(QRectF(QPointF(0.0, 0.0), document.size()));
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
// decode included, from one step to the next.
TEST(ToolTipTest, ShowsTheImagesOfItsDataUrls)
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
    const QString first = QStringLiteral("<table><tr><td colspan='3'>Monday</td></tr>%1%2%3%4</table>")
                              .arg(row(red, QStringLiteral("Digger"), QStringLiteral("2")),
                                  row(band, QStringLiteral("<b>Hauler</b>"), QStringLiteral("<b>1.5</b>")),
                                  row(red, QStringLiteral("Dozer"), QStringLiteral("4")),
                                  row(QStringLiteral("bm90IGFuIGltYWdl"), QStringLiteral("Roller"), QStringLiteral("1")));
    QString second = first;
    second.replace(QStringLiteral("Monday"), QStringLiteral("Tuesday"));

    QGraphicsRectItem chart(QRectF(0.0, 0.0, 400.0, 300.0));
    ToolTip tip(&chart);
    for (const QString& html : {first, second}) {
        SCOPED_TRACE(html.left(60).toStdString());
        tip.Show(QPointF(5.0, 5.0), html);
        EXPECT_EQ(tip.GetHtml(), html);
        EXPECT_EQ(PaintToolTip(tip), PaintAsTheDocumentDoes(html));
    }
}

} // namespace
} // namespace hl::charts::testing
