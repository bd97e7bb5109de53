// A pooled font paints as the font it was asked for: equal fonts share one
// copy, and fonts that differ in any value, or only in which properties were
// set, get copies of their own.

#include "gui/graphics/FontPool.h"

#include "ShellTestApplication.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

using hl::gui::PoolFont;

// Fonts made here start from the same family and size, so two of them differ only by what their
// callbacks did. An empty callback gives the plain font.
QFont MakeFont(const std::function<void(QFont&)>& change)
{
    QFont font(QStringLiteral("Sans Serif"), 9);
    change(font);
    return font;
}

// Functions are kept here instead of fonts, because this table is initialised before SetUp has
// made the application. Each entry changes one property of the base font. "larger" goes from 9 to
// 9.5 points, which a pool comparing sizes cut to whole points would take for the plain font.
const struct {
    const char* what;
    std::function<void(QFont&)> change;
} Changes[] = {
    {"bold", [](QFont& font) { font.setBold(true); }},
    {"italic", [](QFont& font) { font.setItalic(true); }},
    {"underlined", [](QFont& font) { font.setUnderline(true); }},
    {"struck out", [](QFont& font) { font.setStrikeOut(true); }},
    {"larger", [](QFont& font) { font.setPointSizeF(9.5); }},
    {"in pixels", [](QFont& font) { font.setPixelSize(12); }},
    {"other family", [](QFont& font) { font.setFamily(QStringLiteral("Serif")); }},
    {"spaced", [](QFont& font) { font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5); }},
    {"hinted fully", [](QFont& font) { font.setHintingPreference(QFont::PreferFullHinting); }},
};

QImage Paint(const QFont& font)
{
    QImage image(160, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill, two pictures of the same font could
    // differ.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 160, 40), Qt::AlignCenter, QStringLiteral("Cut 12+345"));
    return image;
}

class FontPoolTest : public ::testing::Test {
protected:
    // Qt needs a QGuiApplication before fonts are used and text is painted.
    void SetUp() override { hl::gui::test::EnsureShellTestApplication(); }
};

TEST_F(FontPoolTest, APooledFontIsTheFontAskedFor)
{
    for (const auto& entry : Changes) {
        const QFont font = MakeFont(entry.change);
        const QFont& pooled = PoolFont(font);
        EXPECT_TRUE(pooled == font) << entry.what;
        // Compared separately because QFont's equality ignores which properties were set; the last
        // test shows two equal fonts with different masks.
        EXPECT_EQ(pooled.resolve(), font.resolve()) << entry.what;
        EXPECT_EQ(pooled.toString(), font.toString()) << entry.what;
        EXPECT_EQ(Paint(pooled), Paint(font)) << entry.what;
    }
}

TEST_F(FontPoolTest, EqualFontsShareOneCopyAndOthersDoNot)
{
    const QFont plain = MakeFont([](QFont&) {});
    const QFont& pooledPlain = PoolFont(plain);
    // The argument is a temporary, so the pool has to find its own earlier copy by value. The
    // reference to the plain copy is used throughout the loop, so copies must stay where they are
    // as the pool grows.
    EXPECT_EQ(&PoolFont(MakeFont([](QFont&) {})), &pooledPlain) << "a font made again";
    for (const auto& entry : Changes) {
        const QFont& pooled = PoolFont(MakeFont(entry.change));
        EXPECT_NE(&pooled, &pooledPlain) << entry.what;
        EXPECT_EQ(&PoolFont(MakeFont(entry.change)), &pooled) << entry.what << " made again";
    }
}

TEST_F(FontPoolTest, AFontSetInOtherPropertiesGetsItsOwnCopy)
{
    // The same values, but one font was told its weight and the other
    // takes it from where it is painted.
    QFont told(QStringLiteral("Sans Serif"), 9);
    // Normal is already the default weight: the call changes no value and only marks the weight as
    // set.
    told.setWeight(QFont::Normal);
    QFont untold(QStringLiteral("Sans Serif"), 9);
    // These two assertions establish the premise. If the fonts were unequal, or their masks the
    // same, separate copies would prove nothing about the mask.
    ASSERT_TRUE(told == untold);
    ASSERT_NE(told.resolve(), untold.resolve());
    const QFont& pooledTold = PoolFont(told);
    const QFont& pooledUntold = PoolFont(untold);
    EXPECT_NE(&pooledTold, &pooledUntold);
    EXPECT_EQ(pooledTold.resolve(), told.resolve());
    EXPECT_EQ(pooledUntold.resolve(), untold.resolve());
}

} // namespace
