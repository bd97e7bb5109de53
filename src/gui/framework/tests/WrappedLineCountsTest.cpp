// Kept line counts are the counts a text laid out anew takes, for texts
// counted one by one or all at once, through a table grown to thousands of
// texts in several fonts and widths; a text not yet counted is not found.

#include "gui/framework/WrappedLineCounts.h"

#include "ShellTestApplication.h"

#include <QFont>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using hl::gui::WrappedLineCounts;

class WrappedLineCountsTest : public ::testing::Test {
protected:
    void SetUp() override { hl::gui::test::EnsureShellTestApplication(); }

    static std::vector<QFont> MakeFonts()
    {
        QFont bold(QStringLiteral("Sans Serif"), 9);
        bold.setBold(true);
        return {QFont(QStringLiteral("Sans Serif"), 9), bold, QFont(QStringLiteral("Serif"), 14)};
    }

    // Names as a plan's grid holds them: short ones, long ones, repeated
    // words and empty ones.
    static std::vector<QString> MakeTexts(int count)
    {
        std::vector<QString> texts {QString(), QStringLiteral("Cut"),
            QStringLiteral("A rather long name of an earthworks task that wraps"),
            QStringLiteral("Unbreakablewordthatgoesonandonandonandon")};
        for (int i = 0; texts.size() < static_cast<std::size_t>(count); ++i) {
            texts.push_back(QStringLiteral("Crew %1 fill section %2 layer %3").arg(i % 10).arg(i).arg(i % 7));
        }
        return texts;
    }
};

const int LineWidths[] = {1, 40, 97, 250, 2000};

TEST_F(WrappedLineCountsTest, KeptCountsAreTheCountsMadeAnew)
{
    const std::vector<QFont> fonts = MakeFonts();
    const std::vector<QString> texts = MakeTexts(1500);
    WrappedLineCounts kept;
    std::vector<std::vector<int>> first;
    for (const QString& text : texts) {
        for (const QFont& font : fonts) {
            for (const int width : LineWidths) {
                EXPECT_FALSE(kept.Find(text, font, width)) << text.toStdString() << " not counted yet";
                first.emplace_back().push_back(kept.Count(text, font, width));
            }
        }
    }
    // Asked again, after the table grew many times, from the table.
    std::size_t at = 0;
    for (const QString& text : texts) {
        for (const QFont& font : fonts) {
            for (const int width : LineWidths) {
                const int expected = first[at++][0];
                EXPECT_EQ(kept.Find(text, font, width), expected) << text.toStdString() << " width " << width;
                EXPECT_EQ(kept.Count(text, font, width), expected) << text.toStdString() << " width " << width;
            }
        }
    }
    // And a fresh count of a sample.
    for (std::size_t i = 0; i < texts.size(); i += 97) {
        for (const QFont& font : fonts) {
            for (const int width : LineWidths) {
                WrappedLineCounts fresh;
                EXPECT_EQ(fresh.Count(texts[i], font, width), kept.Count(texts[i], font, width))
                    << texts[i].toStdString() << " width " << width;
            }
        }
    }
}

// Counts of hundreds of lines and line widths of tens of thousands of
// pixels, past what a slot keeps, are counted again alike each time they
// are asked for, among texts whose counts are kept; widths at the edge of
// a slot's room are kept apart from those past it.
TEST_F(WrappedLineCountsTest, CountsPastTheRoomOfASlotAreCountedAgainAlike)
{
    const QFont font(QStringLiteral("Sans Serif"), 9);
    QString manyWords;
    for (int i = 0; i < 400; ++i) {
        manyWords += QStringLiteral("w%1 ").arg(i);
    }
    const QString name = QStringLiteral("Crew 3 fill section 12 layer 2");
    struct Case {
        QString text;
        int width;
    };
    const std::vector<Case> cases {{manyWords, 1}, {manyWords, 40}, {manyWords, 65535}, {manyWords, 65536},
        {manyWords, 70000}, {name, 1}, {name, 65535}, {name, 65536}, {name, 70000},
        // A width whose low bits are those of one past the room.
        {manyWords, 70000 - 65536}};
    WrappedLineCounts kept;
    std::vector<int> first;
    for (const Case& c : cases) {
        first.push_back(kept.Count(c.text, font, c.width));
        WrappedLineCounts fresh;
        EXPECT_EQ(first.back(), fresh.Count(c.text, font, c.width)) << c.width;
    }
    // The words take hundreds of lines in a narrow column.
    EXPECT_GT(first[0], 255);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(kept.Count(cases[i].text, font, cases[i].width), first[i]) << i;
            const std::optional<int> found = kept.Find(cases[i].text, font, cases[i].width);
            if (found) {
                EXPECT_EQ(*found, first[i]) << i;
            }
        }
    }
    // Counts within the room are kept.
    EXPECT_EQ(kept.Find(name, font, 1), first[5]);
    EXPECT_EQ(kept.Find(name, font, 65535), first[6]);
}

TEST_F(WrappedLineCountsTest, CountingAllAtOnceKeepsWhatCountingOneByOneFinds)
{
    const std::vector<QFont> fonts = MakeFonts();
    const std::vector<QString> texts = MakeTexts(1200);
    std::vector<WrappedLineCounts::Request> requests;
    for (const QString& text : texts) {
        for (std::size_t f = 0; f < fonts.size(); ++f) {
            // The same text twice in a request list is counted once.
            requests.push_back({text, fonts[f], LineWidths[(f + text.size()) % std::size(LineWidths)]});
            requests.push_back({text, fonts[f], LineWidths[(f + text.size()) % std::size(LineWidths)]});
        }
    }
    WrappedLineCounts all;
    all.CountAll(requests);
    WrappedLineCounts single;
    for (const WrappedLineCounts::Request& request : requests) {
        const int expected = single.Count(request.text, request.font, request.lineWidth);
        EXPECT_EQ(request.lines, expected) << request.text.toStdString() << " width " << request.lineWidth;
        EXPECT_EQ(all.Find(request.text, request.font, request.lineWidth), expected)
            << request.text.toStdString() << " width " << request.lineWidth;
    }
}

} // namespace
