#include "gui/views/KeptPartRuns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using hl::gui::KeptPartRun;

// Runs read back as they were written, whatever rows they skip, in two
// bytes each and two for each row without pixels between them.
TEST(KeptPartRunsTest, RunsReadBackAcrossRowsWithoutPixels)
{
    constexpr int LONGEST = hl::gui::KeptPartRunWriter::MAXIMUM_LENGTH;
    const struct {
        const char* name;
        std::vector<KeptPartRun> runs;
        std::size_t emptyRows;
    } cases[] = {
        {"one run", {{2, 3, 4, false}}, 0},
        {"from the top row", {{0, 1, 1, false}, {0, 5, 6, true}, {1, 0, 2, false}}, 0},
        {"several a row", {{2, 2, 1, false}, {2, 3, LONGEST, true}, {2, 66, 2, false}, {3, 1, 5, false}}, 0},
        {"rows without pixels between", {{3, 10, 2, false}, {6, 9, 4, true}, {7, 8, 1, false}, {12, 0, 3, false}}, 6},
        {"the far corner", {{254, 255, 1, false}, {255, 192, LONGEST, true}}, 0},
        {"longest runs side by side", {{5, 0, LONGEST, true}, {5, LONGEST, LONGEST, false}, {5, 2 * LONGEST, 1, true}},
            0},
    };
    for (const auto& runsCase : cases) {
        std::vector<std::uint8_t> bytes = {0xaa};
        hl::gui::KeptPartRunWriter writer(bytes);
        for (const KeptPartRun& run : runsCase.runs) {
            writer.Add(run.row, run.column, run.length, run.repeat);
        }
        ASSERT_EQ(bytes.size(), 1 + 2 * (runsCase.runs.size() + runsCase.emptyRows)) << runsCase.name;
        EXPECT_EQ(bytes.front(), 0xaa) << runsCase.name << ": written after what was there";
        hl::gui::KeptPartRunReader reader(writer.GetFirstRow());
        std::vector<KeptPartRun> read;
        for (std::size_t at = 1; at < bytes.size(); at += 2) {
            const KeptPartRun run = reader.Read(bytes.data() + at);
            if (run.length > 0) {
                read.push_back(run);
            }
        }
        ASSERT_EQ(read.size(), runsCase.runs.size()) << runsCase.name;
        for (std::size_t index = 0; index < read.size(); ++index) {
            const KeptPartRun& expected = runsCase.runs[index];
            EXPECT_EQ(read[index].row, expected.row) << runsCase.name << ": run " << index;
            EXPECT_EQ(read[index].column, expected.column) << runsCase.name << ": run " << index;
            EXPECT_EQ(read[index].length, expected.length) << runsCase.name << ": run " << index;
            EXPECT_EQ(read[index].repeat, expected.repeat) << runsCase.name << ": run " << index;
        }
    }
}

// Rows that hold what the row before holds are told by count, in two bytes
// for up to 255 of them, between the runs of other rows, whichever rows
// without pixels lie about them; the runs after read on at their rows.
TEST(KeptPartRunsTest, SameRowsReadBackByCountBetweenRuns)
{
    // A run at row, or, with a length of 0, as many rows as column up to
    // row that hold what the row before them holds.
    struct Step {
        int row;
        int column;
        int length;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        // What the reader gives: runs and counts of same rows.
        std::vector<KeptPartRun> read;
        std::size_t bytes;
    } cases[] = {
        {"one same row", {{4, 2, 3}, {5, 1, 0}}, {{4, 2, 3, false}, {5, 0, 0, false, 1}}, 4},
        {"a row of two runs three times", {{0, 1, 2}, {0, 6, 1}, {3, 3, 0}, {4, 3, 1}},
            {{0, 1, 2, false}, {0, 6, 1, false}, {1, 0, 0, false, 3}, {4, 3, 1, false}}, 8},
        {"after rows without pixels",
            {{1, 5, 2}, {4, 5, 2}, {6, 2, 0}, {9, 1, 1}},
            {{1, 5, 2, false}, {4, 5, 2, false}, {5, 0, 0, false, 2}, {9, 1, 1, false}}, 2 * (4 + 2 + 2)},
        {"more than a count holds", {{0, 7, 4}, {265, 265, 0}},
            {{0, 7, 4, false}, {1, 0, 0, false, 255}, {256, 0, 0, false, 10}}, 6},
    };
    for (const auto& runsCase : cases) {
        std::vector<std::uint8_t> bytes;
        hl::gui::KeptPartRunWriter writer(bytes);
        for (const Step& step : runsCase.steps) {
            if (step.length == 0) {
                for (int row = 0; row < step.column; ++row) {
                    writer.AddSameRow();
                }
                EXPECT_EQ(writer.GetLastRow(), step.row) << runsCase.name;
            } else {
                writer.Add(step.row, step.column, step.length, false);
            }
        }
        ASSERT_EQ(bytes.size(), runsCase.bytes) << runsCase.name;
        hl::gui::KeptPartRunReader reader(writer.GetFirstRow());
        std::vector<KeptPartRun> read;
        for (std::size_t at = 0; at < bytes.size(); at += 2) {
            const KeptPartRun run = reader.Read(bytes.data() + at);
            if (run.length > 0 || run.sameRows > 0) {
                read.push_back(run);
            }
        }
        ASSERT_EQ(read.size(), runsCase.read.size()) << runsCase.name;
        for (std::size_t index = 0; index < read.size(); ++index) {
            const KeptPartRun& expected = runsCase.read[index];
            EXPECT_EQ(read[index].row, expected.row) << runsCase.name << ": " << index;
            EXPECT_EQ(read[index].sameRows, expected.sameRows) << runsCase.name << ": " << index;
            if (expected.sameRows == 0) {
                EXPECT_EQ(read[index].column, expected.column) << runsCase.name << ": " << index;
                EXPECT_EQ(read[index].length, expected.length) << runsCase.name << ": " << index;
                EXPECT_FALSE(read[index].repeat) << runsCase.name << ": " << index;
            }
        }
    }
}

} // namespace
