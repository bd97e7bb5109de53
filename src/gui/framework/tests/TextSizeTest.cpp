// Sizes remembered for texts must be those measured afresh, font by font,
// whichever order the fonts and texts are asked in.

#include "ShellTestApplication.h"

#include "gui/framework/TextSize.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

using hl::gui::GetTextBoundingSize;

QSizeF Measured(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).boundingRect(QRectF(), 0, text).size();
}

TEST(TextSizeTest, GivesTheSizeOfEachTextInEachFontAskedInAnyOrder)
{
    hl::gui::test::EnsureShellTestApplication();
    QFont bold;
    bold.setBold(true);
    QFont large;
    large.setPointSize(large.pointSize() + 6);
    QFont unhinted;
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    // Equal to the plain font, but not sharing its data.
    QFont plainCopy;
    plainCopy.setFamily(QFont().family());
    const std::vector<QFont> fonts = {QFont(), bold, large, unhinted, plainCopy};
    const std::vector<QString> texts = {QStringLiteral("Excavation 1"), QStringLiteral("Excavation 12"), QString(),
        QStringLiteral("two\nlines"), QStringLiteral("Fill, 1,200 m3"), QStringLiteral("W")};
    // Twice round, texts within fonts and fonts within texts, so that
    // remembered sizes are asked for after others.
    for (int round = 0; round < 2; ++round) {
        for (const QFont& font : fonts) {
            for (const QString& text : texts) {
                EXPECT_EQ(GetTextBoundingSize(font, text), Measured(font, text))
                    << text.toStdString() << " in " << font.toString().toStdString();
            }
        }
        for (const QString& text : texts) {
            for (const QFont& font : fonts) {
                EXPECT_EQ(GetTextBoundingSize(font, text), Measured(font, text))
                    << text.toStdString() << " in " << font.toString().toStdString();
            }
        }
    }
}

TEST(TextSizeTest, StaysRightPastTheFontsItKeeps)
{
    hl::gui::test::EnsureShellTestApplication();
    const QString text = QStringLiteral("Haul 3 to 7");
    std::vector<QFont> fonts;
    for (int size = 6; size < 80; ++size) {
        QFont font;
        font.setPointSize(size);
        fonts.push_back(font);
    }
    for (int round = 0; round < 2; ++round) {
        for (const QFont& font : fonts) {
            EXPECT_EQ(GetTextBoundingSize(font, text), Measured(font, text)) << font.pointSize();
        }
    }
}

} // namespace
