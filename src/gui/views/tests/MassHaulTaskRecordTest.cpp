/*
 * Checks that the compact forms used for mass haul records give back what was put into them.
 * Rectangles and amount pieces are stored, read back and compared by the bits of their doubles.
 * The two piece holders are moved twice before reading, into a new object and then over a filled
 * one, so leftovers on either side would show. Brushes share storage between threads, so they are
 * stored on several and read after joining.
 */
#include "gui/views/MassHaulTaskRecord.h"

#include <QColor>

#include <cstring>
#include <span>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using hl::gui::AmountPiece;
using hl::gui::AmountPieces;
using hl::gui::MassHaulHauledParts;
using hl::gui::MassHaulKeptBrush;
using hl::gui::MassHaulLineRect;
using hl::gui::MassHaulRecordPieces;
using hl::gui::PackedPolygons;

// Equal to the bit: a zero's sign too, which maps on as it is.
bool SameBits(double a, double b)
{
    // With == a 0.0 and a -0.0 would pass as equal, and a NaN would differ from itself.
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

void ExpectSamePieces(std::span<const AmountPiece> held, const AmountPieces& given)
{
    // Keeps the loop from reading past the end of given. An ASSERT in a helper leaves only the
    // helper, so the calling test goes on.
    ASSERT_EQ(held.size(), given.size());
    for (std::size_t index = 0; index < held.size(); ++index) {
        EXPECT_TRUE(SameBits(held[index].lower, given[index].lower)) << index;
        EXPECT_TRUE(SameBits(held[index].upper, given[index].upper)) << index;
        EXPECT_TRUE(SameBits(held[index].value, given[index].value)) << index;
    }
}

struct LineRectCase {
    double left;
    double right;
    double extent;
    // True spans y from -extent to 0, false from 0 to extent, so one edge is on y = 0 either way.
    bool upper;
};

TEST(MassHaulTaskRecordTest, RectanglesOnTheCentreLineComeBackToTheBit)
{
    const LineRectCase cases[] = {
        {10.0, 250.5, 3.25, false},
        {10.0, 250.5, 3.25, true},
        {-1e7, 1e7 + 0.1, 1e-9, true},
        {0.1, 0.3, 0.7, false},
        {0.1, 0.3, 0.7, true},
        {5.0, 5.0, 0.0, true},
        {5.0, 5.0, 0.0, false},
        {0.0, 0.0, 0.0, true},
        {0.0, 0.0, -0.0, true},
    };
    for (const LineRectCase& c : cases) {
        // As the task shapes make them, from their corners.
        const QRectF given = c.upper ? QRectF(QPointF(c.left, -c.extent), QPointF(c.right, 0.0))
                                     : QRectF(QPointF(c.left, 0.0), QPointF(c.right, c.extent));
        MassHaulLineRect held;
        held = given;
        const QRectF back = held;
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.extent << " upper " << c.upper);
        EXPECT_TRUE(SameBits(back.x(), given.x()));
        EXPECT_TRUE(SameBits(back.y(), given.y()));
        EXPECT_TRUE(SameBits(back.width(), given.width()));
        EXPECT_TRUE(SameBits(back.height(), given.height()));
        EXPECT_EQ(held.isNull(), given.isNull());
        EXPECT_EQ(held.center(), given.center());
    }
    const QRectF none = MassHaulLineRect();
    EXPECT_TRUE(none.isNull());
}

TEST(MassHaulTaskRecordTest, KeptBrushesComeBackAsGivenAcrossThreads)
{
    EXPECT_EQ(MassHaulKeptBrush().Get(), QBrush());
    // More colours than the first block of the table holds, given on
    // several threads at once and read on another.
    constexpr int THREADS = 4;
    // Red runs from 0 to 149, blue from 255 down to 106, green reaches 120 and alpha 203, so the
    // channels stay in range and the 600 brushes all differ.
    constexpr int COLOURS = 150;
    // Sized in full before the threads start, so no vector grows while they run and each thread
    // writes only its own row.
    std::vector<std::vector<MassHaulKeptBrush>> kept(THREADS, std::vector<MassHaulKeptBrush>(COLOURS));
    std::vector<std::thread> threads;
    for (int thread = 0; thread < THREADS; ++thread) {
        threads.emplace_back([&kept, thread] {
            for (int colour = 0; colour < COLOURS; ++colour) {
                kept[thread][colour] = QBrush(QColor::fromRgb(colour, thread * 40, 255 - colour, 200 + thread));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int thread = 0; thread < THREADS; ++thread) {
        for (int colour = 0; colour < COLOURS; ++colour) {
            const QBrush& brush = kept[thread][colour].Get();
            EXPECT_EQ(brush, QBrush(QColor::fromRgb(colour, thread * 40, 255 - colour, 200 + thread)));
            EXPECT_EQ(brush.style(), Qt::SolidPattern);
        }
    }
    // The same brush given again is the one kept.
    MassHaulKeptBrush again;
    again = QBrush(QColor::fromRgb(7, 40, 248, 201));
    // Thread 1 stored colour 7 as (7, 1 * 40, 255 - 7, 200 + 1), the same four channels. Comparing
    // addresses shows that equal brushes share one object.
    EXPECT_EQ(&again.Get(), &kept[1][7].Get());
}

struct HauledPartsCase {
    const char* name;
    AmountPieces overPolygons;
    bool polygons;
};

TEST(MassHaulTaskRecordTest, HauledPartsKeepTheirPiecesToTheBitOrElseTheirPolygons)
{
    const AmountPieces base {{0.0, 10.0, 0.0}};
    const AmountPieces hauled {{1.0, 2.5, 0.1}, {2.5, 4.0, 0.3}};
    const HauledPartsCase cases[] = {
        {"nothing", {}, false},
        {"polygons", {}, true},
        {"one piece", {{0.1, 0.7, 1e-9}}, false},
        {"pieces over polygons", {{1.0, 2.0, 0.3}, {2.0, 3.0, -0.0}, {3.0, 9.5, 1e7}}, true},
    };
    for (const HauledPartsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PackedPolygons polygons = c.polygons ? hl::gui::MakePackedPolygons(hauled, base) : PackedPolygons();
        MassHaulHauledParts parts(polygons, c.overPolygons);
        // Moved about as the records of a build are.
        MassHaulHauledParts moved(std::move(parts));
        // The move has to leave its source empty, not just in some valid state; the move
        // assignment below is held to the same.
        EXPECT_TRUE(parts.empty());
        // Filled with polygons and pieces first, so the case with nothing shows whether the
        // assignment drops the old contents.
        MassHaulHauledParts held(PackedPolygons(hl::gui::MakePackedPolygons(hauled, base)), hauled);
        held = std::move(moved);
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(held.empty(), !c.polygons && c.overPolygons.empty());
        ExpectSamePieces(held.GetOverPolygons(), c.overPolygons);
        // The polygons are made from the pieces where those are kept.
        EXPECT_TRUE(held.GetPolygons().IsSameAs(c.overPolygons.empty() ? polygons : PackedPolygons()));
    }
}

struct RecordPiecesCase {
    const char* name;
    AmountPieces amounts;
    AmountPieces base;
};

// Amounts and base are filled independently of each other, so a wrong split between the two lists
// would show, as with two amounts beside two base pieces.
TEST(MassHaulTaskRecordTest, RecordPiecesGiveBackTheirAmountsAndBaseToTheBit)
{
    const RecordPiecesCase cases[] = {
        {"nothing", {}, {}},
        {"one piece", {{0.25, 0.5, 1e-9}}, {}},
        {"pieces", {{0.0, 0.1, 0.3}, {0.1, 0.7, -0.0}, {0.7, 1e7, 2.5}}, {}},
        {"base alone", {}, {{0.0, 1.0, 0.5}}},
        {"pieces and base", {{0.2, 0.4, 3.0}, {0.6, 0.8, 1.0}}, {{0.0, 0.5, 0.1}, {0.5, 1.0, 0.2}}},
    };
    for (const RecordPiecesCase& c : cases) {
        SCOPED_TRACE(c.name);
        MassHaulRecordPieces pieces(c.amounts, c.base);
        // Moved about as the records of a build are, over pieces held.
        MassHaulRecordPieces moved(std::move(pieces));
        EXPECT_TRUE(pieces.GetAmounts().empty());
        EXPECT_TRUE(pieces.GetBase().empty());
        MassHaulRecordPieces held(AmountPieces {{1.0, 2.0, 3.0}}, AmountPieces {{0.0, 4.0, 1.0}});
        held = std::move(moved);
        ExpectSamePieces(held.GetAmounts(), c.amounts);
        ExpectSamePieces(held.GetBase(), c.base);
    }
}

} // namespace
