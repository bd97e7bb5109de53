/*
 * Checks that equal pixel data is held as one shared object, that each holder counts, and that the
 * object goes when its last holder lets go. The tests build their input in a struct of vectors,
 * pass it to Hold as raw pointers and sizes, read the result back through the getters and then
 * release it. The held objects are state shared by all tests here, so each test first takes
 * CountHeld and compares with that number instead of zero. Every Hold that returns an object needs
 * its own Release, or the count does not come back.
 */
#include "gui/views/KeptPartPixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using hl::gui::KeptPartPixels;

// What a part made, with storage of its own.
struct Pixels {
    int width = 12;
    int height = 9;
    int firstRow = 2;
    QRgb covered = 0;
    std::vector<QRgb> palette {0x80402010U, 0xff000000U};
    std::vector<std::uint8_t> runs {3, 0x82, 5, 0x41};
    std::vector<std::uint8_t> indices {1, 0, 1, 1};

    // The result points into this object's vectors, so it is good only while the object lives and
    // the vectors are not resized. A temporary works as an argument to Hold because it lasts until
    // the end of the full expression.
    KeptPartPixels::Made ToMade() const
    {
        KeptPartPixels::Made made;
        made.width = width;
        made.height = height;
        made.firstRow = firstRow;
        made.coveredColour = covered;
        made.palette = palette.data();
        made.paletteSize = palette.size();
        made.runs = runs.data();
        made.runBytes = runs.size();
        made.indices = indices.data();
        made.indexBytes = indices.size();
        return made;
    }
};

// Release takes an array of pointers and its length, so a single pointer is passed as an array of
// one.
void Release(const KeptPartPixels* pixels)
{
    KeptPartPixels::Release(&pixels, 1);
}

// Runs and indices are read by the byte counts the held object reports, so a wrong count fails
// too. The palette is read for as many colours as were made.
void ExpectReadsAs(const KeptPartPixels& held, const Pixels& made)
{
    EXPECT_EQ(held.GetWidth(), made.width);
    EXPECT_EQ(held.GetHeight(), made.height);
    EXPECT_EQ(held.GetFirstRow(), made.firstRow);
    EXPECT_EQ(held.GetCoveredColour(), made.covered);
    EXPECT_EQ(std::vector<QRgb>(held.GetPalette(), held.GetPalette() + made.palette.size()), made.palette);
    EXPECT_EQ(std::vector<std::uint8_t>(held.GetRuns(), held.GetRuns() + held.GetRunBytes()), made.runs);
    EXPECT_EQ(std::vector<std::uint8_t>(held.GetIndices(), held.GetIndices() + held.GetIndexBytes()), made.indices);
}

// Parts that paint the same share their pixels; any difference, even one
// that moves bytes from the runs to the indices, keeps them apart.
TEST(KeptPartPixelsTest, SameMadePixelsAreHeldOnce)
{
    const Pixels base;
    // Each case alters a fresh copy of the base. The height of 256 does not fit in a byte, so
    // reading it back also shows that it is not cut to one.
    const struct {
        const char* name;
        void (*change)(Pixels&);
    } cases[] = {
        {"width", [](Pixels& p) { p.width = 13; }},
        {"height", [](Pixels& p) { p.height = 256; }},
        {"first row", [](Pixels& p) { p.firstRow = 0; }},
        {"covered", [](Pixels& p) { p.covered = 0xff102030U; p.palette.clear(); }},
        {"palette colour", [](Pixels& p) { p.palette[0] = 0x80402011U; }},
        {"palette size", [](Pixels& p) { p.palette.push_back(0); }},
        {"run byte", [](Pixels& p) { p.runs[1] = 0x83; }},
        {"index byte", [](Pixels& p) { p.indices.back() = 0; }},
        {"byte moved to the indices", [](Pixels& p) {
             // Runs become 3, 0x82, 5 and indices 0x41, 1, 0, 1, 1: joined, the same eight bytes
             // as before, so only the two sizes tell the parts apart.
             p.indices.insert(p.indices.begin(), p.runs.back());
             p.runs.pop_back();
         }},
        {"no indices", [](Pixels& p) { p.indices.clear(); }},
    };
    const std::size_t before = KeptPartPixels::CountHeld();
    const KeptPartPixels* first = KeptPartPixels::Hold(base.ToMade());
    // Built from separate vectors, so a match can come only from the contents, not from the
    // addresses.
    const KeptPartPixels* second = KeptPartPixels::Hold(Pixels().ToMade());
    EXPECT_EQ(first, second);
    EXPECT_EQ(KeptPartPixels::CountHeld(), before + 1);
    ExpectReadsAs(*first, base);
    for (const auto& entry : cases) {
        Pixels changed;
        entry.change(changed);
        const KeptPartPixels* other = KeptPartPixels::Hold(changed.ToMade());
        EXPECT_NE(other, first) << entry.name;
        ExpectReadsAs(*other, changed);
        Release(other);
    }
    // One holder let go: the other still reads them.
    Release(second);
    ExpectReadsAs(*first, base);
    EXPECT_EQ(KeptPartPixels::CountHeld(), before + 1);
    Release(first);
    EXPECT_EQ(KeptPartPixels::CountHeld(), before);
}

// Runs or indices beyond what pixels keep are not held: the part is not
// kept, and its arrow paints straight.
TEST(KeptPartPixelsTest, TooManyBytesAreNotHeld)
{
    const std::size_t before = KeptPartPixels::CountHeld();
    // The limit is inclusive and applies to runs and indices separately: both may be full at once.
    const std::size_t most = KeptPartPixels::MAXIMUM_BYTES;
    const struct {
        const char* name;
        std::size_t runs;
        std::size_t indices;
        bool held;
    } cases[] = {
        {"most of both", most, most, true},
        {"a run byte more", most + 1, 4, false},
        {"an index more", 4, most + 1, false},
    };
    for (const auto& entry : cases) {
        Pixels made;
        made.runs.assign(entry.runs, 0x41);
        made.indices.assign(entry.indices, 1);
        const KeptPartPixels* held = KeptPartPixels::Hold(made.ToMade());
        EXPECT_EQ(held != nullptr, entry.held) << entry.name;
        if (held) {
            ExpectReadsAs(*held, made);
            Release(held);
        }
        EXPECT_EQ(KeptPartPixels::CountHeld(), before) << entry.name;
    }
}

// Thousands held and let go in another order, as the arrows of a zoom drop
// theirs: those still held are found again, and nothing is left.
TEST(KeptPartPixelsTest, PixelsStayFoundWhileOthersGo)
{
    const std::size_t before = KeptPartPixels::CountHeld();
    std::vector<Pixels> made(5000);
    std::vector<const KeptPartPixels*> held;
    for (std::size_t index = 0; index < made.size(); ++index) {
        // The low and high byte of the index make every part different: 4999 gives 0x87, 0x13. The
        // count must therefore grow by the full 5000.
        made[index].runs = {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8), 7, 0x41};
        held.push_back(KeptPartPixels::Hold(made[index].ToMade()));
    }
    EXPECT_EQ(KeptPartPixels::CountHeld(), before + made.size());
    for (std::size_t index = 0; index < made.size(); index += 3) {
        Release(held[index]);
        held[index] = nullptr;
    }
    for (std::size_t index = 0; index < made.size(); ++index) {
        if (!held[index]) {
            continue;
        }
        const KeptPartPixels* again = KeptPartPixels::Hold(made[index].ToMade());
        ASSERT_EQ(again, held[index]) << index;
        // Gives back only the extra hold just taken; the first one stays until the end.
        Release(again);
        ExpectReadsAs(*held[index], made[index]);
    }
    // The slots let go earlier are still in the array as nulls, so this call relies on Release
    // passing over them.
    KeptPartPixels::Release(held.data(), held.size());
    EXPECT_EQ(KeptPartPixels::CountHeld(), before);
}

} // namespace
