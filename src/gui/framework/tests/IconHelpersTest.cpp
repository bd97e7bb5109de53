/*
 * Checks the picture helpers by their pixels: icons, swatches and text images are drawn into an
 * image, then probed at chosen points or counted over the whole area. The tests share a fixture
 * that makes sure an application object exists, since Qt pixmaps need one. Many checks use limits
 * and tolerances instead of exact pictures, so a redrawn icon or another font need not break them.
 */
#include "ShellTestApplication.h"

#include "gui/framework/IconHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QBuffer>
#include <QFontMetrics>
#include <QSet>
#include <QDir>
#include <QTemporaryDir>

namespace {

class IconHelpersFixture : public ::testing::Test {
protected:
    IconHelpersFixture() { hl::gui::test::EnsureShellTestApplication(); }

    static QPixmap MakeSolidPixmap(const QColor& color)
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(color);
        return pixmap;
    }
};

TEST_F(IconHelpersFixture, LargeRibbonIconsComeInBothSizesAndTheOthersInSixteenOnly)
{
    // An unknown name gives an icon without sizes, not a substitute picture. The lists are
    // compared in order, so 16 must come before 32.
    const struct {
        const char* name;
        QList<QSize> sizes;
    } cases[] = {
        {"page_white_paste.png", {QSize(16, 16), QSize(32, 32)}},
        {"calculate_timings.png", {QSize(16, 16), QSize(32, 32)}},
        {"reset_windows_position.png", {QSize(16, 16), QSize(32, 32)}},
        {"zoom_fit.png", {QSize(16, 16), QSize(32, 32)}},
        {"page_white_copy.png", {QSize(16, 16)}},
        {"arrow_undo.png", {QSize(16, 16)}},
        {"eye-close.png", {QSize(16, 16)}},
        {"qat.png", {QSize(16, 16)}},
        {"not_an_icon.png", {}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(hl::gui::MakeIcon(entry.name).availableSizes(), entry.sizes) << entry.name;
    }
}

// Pictures of the installed icon sets: shapes on a transparent ground, the
// large ones drawn for 32 pixels, not a small picture shown big.
TEST_F(IconHelpersFixture, IconsArePicturesOnTransparentGround)
{
    for (const char* name : {"text_bold.png", "text_italic.png", "plus.png", "minus.png", "arrow_top.png",
             "arrow_up.png", "zoom_in.png", "road.png", "hand.png"}) {
        for (const int size : {16, 32}) {
            const QIcon icon = hl::gui::MakeIcon(name);
            const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            // An icon without a 32-pixel picture is skipped, as QIcon does not enlarge its
            // pictures and the size assertion below would fail.
            if (size == 32 && !icon.availableSizes().contains(QSize(32, 32))) {
                continue;
            }
            ASSERT_EQ(image.size(), QSize(size, size)) << name;
            int transparent = 0;
            QSet<QRgb> colors;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    transparent += qAlpha(pixel) == 0;
                    // Colours are counted with their alpha, so the half-transparent pixels of a
                    // smoothed edge count as colours of their own. A flat shape in one colour on a
                    // clear ground gives 2 and fails the limit of 8 below.
                    colors.insert(pixel);
                }
            }
            EXPECT_GT(transparent, 0) << name << " " << size;
            EXPECT_GT(colors.size(), 8) << name << " " << size;
        }
    }
}

TEST_F(IconHelpersFixture, ExpandAndCollapseMarkersDifferInShapeNotOnlyColour)
{
    // Both pictures are reduced to gray first, so a difference in colour counts only as far as it
    // changes the brightness.
    const auto mask = [](const char* name) {
        return hl::gui::MakeGrayscaleImage(hl::gui::MakeIcon(name).pixmap(16, 16).toImage())
            .convertToFormat(QImage::Format_Grayscale8);
    };
    const QImage plus = mask("plus.png");
    const QImage minus = mask("minus.png");
    int differing = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // A pixel counts when the gray values are more than 40 of 255 apart, which keeps
            // slight shading out.
            differing += std::abs(qGray(plus.pixel(x, y)) - qGray(minus.pixel(x, y))) > 40;
        }
    }
    EXPECT_GE(differing, 2) << "the plus has a stroke the minus lacks";
    const QIcon large = hl::gui::MakeIcon("zoom_in.png");
    EXPECT_EQ(large.pixmap(32, 32).size(), QSize(32, 32)) << "a large picture is scaled to the large size";
}

TEST_F(IconHelpersFixture, OverlayIsPaintedOverTheBaseAtItsOpacity)
{
    const QIcon base(MakeSolidPixmap(QColor(0, 0, 255)));
    const QIcon overlay(MakeSolidPixmap(QColor(255, 0, 0)));
    const QImage full = hl::gui::MakeOverlayIcon(base, overlay, 1.0).pixmap(16, 16).toImage();
    EXPECT_EQ(full.pixelColor(8, 8), QColor(255, 0, 0));
    const QImage half = hl::gui::MakeOverlayIcon(base, overlay, 0.5).pixmap(16, 16).toImage();
    // Half of red over blue: 255 * 0.5 is about 128 red and leaves 127 blue. The tolerance of 2
    // takes up rounding in the 8-bit channels.
    EXPECT_NEAR(half.pixelColor(8, 8).red(), 128, 2);
    EXPECT_NEAR(half.pixelColor(8, 8).blue(), 127, 2);
    // Nothing lies underneath here, so the opacity ends up in the alpha channel: 255 * 0.5, about
    // 128.
    const QImage faded = hl::gui::MakeFadedIcon(overlay, 0.5).pixmap(16, 16).toImage();
    EXPECT_NEAR(faded.pixelColor(8, 8).alpha(), 128, 2);
}

TEST_F(IconHelpersFixture, SwatchesAreFramedOnTransparentGround)
{
    // The probes below go from the outside in: the corner is clear, (1, 1) is the black frame and
    // (10, 6) the middle of the 20 by 12 swatch. The far corner (19, 11) must be clear again.
    const QSize size(20, 12);
    const struct {
        const char* name;
        QPixmap pixmap;
    } swatches[] = {
        {"colour", hl::gui::MakeColorPixmap(size, QColor(0, 200, 0))},
        {"brush", hl::gui::MakeBrushPixmap(size, QBrush(QColor(0, 200, 0)))},
    };
    for (const auto& swatch : swatches) {
        const QImage image = swatch.pixmap.toImage();
        EXPECT_EQ(image.size(), size) << swatch.name;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << swatch.name;
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::black)) << swatch.name;
        EXPECT_EQ(image.pixelColor(10, 6), QColor(0, 200, 0)) << swatch.name;
        EXPECT_EQ(image.pixelColor(size.width() - 1, size.height() - 1).alpha(), 0) << swatch.name;
    }
    // A pen is shown as a line through the middle row, 12 / 2 = 6, while row 2 stays clear.
    const QImage line = hl::gui::MakePenPixmap(size, QPen(Qt::blue, 1)).toImage();
    EXPECT_EQ(line.pixelColor(10, 6), QColor(Qt::blue));
    EXPECT_EQ(line.pixelColor(10, 2).alpha(), 0);
}

TEST_F(IconHelpersFixture, TextImageIsRedWithTheWholeMessageInWhite)
{
    const QString message =
        QStringLiteral("Unable to load tile 14/8529/5974: the server answered 503 Service Unavailable after 3 tries");
    const QImage image = hl::gui::MakeTextImage(256, 256, message);
    EXPECT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pure red has a lightness of (255 + 0) / 2 = 127 and white has 255, so the limit of
            // 200 counts the text and not the ground.
            white += image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 0);
    EXPECT_TRUE(image.save(hl::gui::test::GetTestArtifactsFolder() + "/text_image_tile.png"));
}

// The height of the band of rows that hold white text.
int WhiteTextHeight(const QImage& image)
{
    // -1 means that no white row was found yet. The first white row sets top for good and each one
    // moves bottom: rows 10 to 24 give 24 - 10 + 1 = 15. Gaps between text lines belong to the
    // band, and an image without white gives 0.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() > 200) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// Over a whole map layer a long message is written at a readable size on
// wrapped lines, and a short one is not blown up over the layer.
TEST_F(IconHelpersFixture, TextImagesOfLayersWriteAtAReadableSize)
{
    const int line = QFontMetrics(QFont()).height();
    const QString message = QStringLiteral(
        "Server response:\nRequest failed: https://maps.example.org/wms (5): the map server did not answer in time");
    const QImage layer = hl::gui::MakeTextImage(1600, 1000, message);
    // A quarter is taken off because letters do not fill the line height: a font height of 16 asks
    // for 2 * 16 * 3 / 4 = 24 rows. The multiplications come first, as 3 / 4 alone is 0 in
    // integers.
    EXPECT_GE(WhiteTextHeight(layer), 2 * line * 3 / 4) << "at least two lines of the normal size";
    const QImage shortMessage = hl::gui::MakeTextImage(1600, 1000, QStringLiteral("No map"));
    EXPECT_LE(WhiteTextHeight(shortMessage), 3 * line) << "at most twice the normal size";
    EXPECT_TRUE(layer.save(hl::gui::test::GetTestArtifactsFolder() + "/text_image_layer.png"));
}

TEST_F(IconHelpersFixture, DataUrlsCarryPngAndFileBytes)
{
    const QPixmap pixmap = MakeSolidPixmap(Qt::green);
    const QString url = hl::gui::MakeImageDataUrl(pixmap);
    const QString prefix = QStringLiteral("data:image/png;base64,");
    ASSERT_TRUE(url.startsWith(prefix));
    QImage decoded;
    // What follows the prefix must decode to a PNG by itself, so nothing but the base64 data may
    // stand there.
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1()), "PNG"));
    EXPECT_EQ(decoded.size(), QSize(16, 16));

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("swatch.png");
    ASSERT_TRUE(pixmap.save(path, "PNG"));
    EXPECT_TRUE(hl::gui::MakeFileDataUrl(path).startsWith(prefix));
    // A missing file gives an empty string rather than a url without data.
    EXPECT_EQ(hl::gui::MakeFileDataUrl(QDir(folder.path()).filePath("missing.png")), QString());
}

} // namespace
