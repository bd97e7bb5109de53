// A text line laid out once paints as the painter's own text drawing does,
// at every transform a label on a sloped line takes, for fonts of every
// style, and after a change of text or font; within a clip, drawing only
// the glyphs that reach into it, it paints what the painter would there.

#include "ValueTextTestSupport.h"

#include "gui/framework/TextLineLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>

namespace hl::gui {
namespace {

QImage Paint(const std::function<void(QPainter&)>& draw)
{
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    draw(painter);
    painter.end();
    return image;
}

QFont MakeFont(int pointSize, bool bold, bool italic, bool underline, QFont::HintingPreference hinting)
{
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(hinting);
    return font;
}

class TextLineLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureGuiApplication(); }
};

TEST_F(TextLineLayoutTest, PaintsAsTheTextDrawingOfThePainter)
{
    const QString texts[] = {QStringLiteral("Fill 12"), QStringLiteral("Cut (north) 1,250 m\u00b3 \u00c4\u00d6\u00dc"),
        QStringLiteral("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac mixed \u4e2d\u6587"),
        // Painted straight: a trailing space, a tab and a break.
        QStringLiteral("Haul "), QStringLiteral("a\tb"), QStringLiteral("two\nlines")};
    const QFont fonts[] = {MakeFont(9, false, false, false, QFont::PreferNoHinting),
        MakeFont(14, true, true, true, QFont::PreferNoHinting), MakeFont(7, false, false, false, QFont::PreferDefaultHinting)};
    // Placements of a label: upright, moved by parts of a pixel, turned.
    QTransform turned;
    turned.translate(150.25, 100.6);
    turned.rotate(-33.7);
    QTransform steep;
    steep.translate(80.5, 150.125);
    steep.rotate(71.0);
    const QTransform placements[] = {QTransform::fromTranslate(150.0, 100.0), QTransform::fromTranslate(33.37, 60.81),
        turned, steep};
    for (const QFont& font : fonts) {
        TextLineLayout layout;
        for (const QString& text : texts) {
            const QSizeF size = QFontMetricsF(font).boundingRect(QRectF(), 0, text).size();
            // The text's own rectangle, and one too narrow that clips it.
            const QRectF rectangles[] = {QRectF(QPointF(-size.width() / 2.0, -size.height() - 2.0), size),
                QRectF(-10.0, -size.height(), 20.0, size.height() / 2.0)};
            for (const QRectF& rectangle : rectangles) {
                for (const QTransform& placement : placements) {
                    const auto draw = [&](bool kept) {
                        return Paint([&](QPainter& painter) {
                            painter.setFont(font);
                            painter.setPen(QColor(20, 40, 160));
                            painter.setTransform(placement);
                            if (kept) {
                                layout.Draw(painter, rectangle, text);
                            } else {
                                painter.drawText(rectangle, Qt::AlignLeft, text);
                            }
                        });
                    };
                    const QImage expected = draw(false);
                    ASSERT_NE(expected, Paint([](QPainter&) {})) << "something is drawn";
                    EXPECT_EQ(draw(true), expected)
                        << text.toStdString() << ", " << font.toString().toStdString() << ", at "
                        << placement.dx() << ", " << placement.dy() << ", " << rectangle.width();
                }
            }
        }
    }
}

// Strips as a scroll paints them again: across the text, along it, through
// a single glyph, beside it, and a line that crosses the device's edge.
TEST_F(TextLineLayoutTest, PaintsWithinAClipAsThePainterDoes)
{
    const QString text = QStringLiteral("Excavation (north) 12,345 m\u00b3 \u00c4fi");
    const QFont fonts[] = {MakeFont(9, false, false, false, QFont::PreferNoHinting),
        MakeFont(11, false, true, false, QFont::PreferDefaultHinting),
        MakeFont(10, false, false, true, QFont::PreferNoHinting)};
    const auto turned = [](double x, double y, double angle) {
        QTransform transform;
        transform.translate(x, y);
        transform.rotate(angle);
        return transform;
    };
    // The text runs about 90 pixels either side of its place.
    const QTransform placements[] = {QTransform::fromTranslate(150.3, 100.7),
        QTransform::fromTranslate(20.37, 160.81), QTransform::fromTranslate(150.61, 8.2),
        turned(150.25, 100.6, -33.7), turned(30.5, 120.125, 71.0), turned(10.2, 30.7, -12.5),
        turned(150.0, 100.0, 89.9)};
    const QRect clips[] = {QRect(149, 0, 1, 200), QRect(0, 93, 300, 1), QRect(100, 0, 3, 200),
        QRect(0, 80, 300, 12), QRect(0, 0, 300, 5), QRect(0, 0, 2, 200), QRect(120, 90, 40, 15),
        QRect(280, 0, 20, 200)};
    for (const QFont& font : fonts) {
        TextLineLayout layout;
        const QSizeF size = QFontMetricsF(font).boundingRect(QRectF(), 0, text).size();
        const QRectF rectangle(QPointF(-size.width() / 2.0, -size.height() - 2.0), size);
        for (const QTransform& placement : placements) {
            for (const QRect& clip : clips) {
                const auto draw = [&](bool kept) {
                    return Paint([&](QPainter& painter) {
                        painter.setClipRect(clip);
                        painter.setFont(font);
                        painter.setPen(QColor(20, 40, 160));
                        painter.setTransform(placement);
                        if (kept) {
                            layout.Draw(painter, rectangle, text);
                        } else {
                            painter.drawText(rectangle, Qt::AlignLeft, text);
                        }
                    });
                };
                EXPECT_EQ(draw(true), draw(false))
                    << font.toString().toStdString() << ", at " << placement.dx() << ", " << placement.dy()
                    << " turned " << placement.m12() << ", clipped to " << clip.x() << ", " << clip.y() << ", "
                    << clip.width() << " x " << clip.height();
            }
        }
    }
}

} // namespace
} // namespace hl::gui
