#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl::gui {

// A run of a kept part's pixels: in a row of the part, from a column, that
// many pixels, each with an index of its own or, repeated, all with one.
// Or, with sameRows, no run but that many rows from row on that hold what
// the row before them holds.
struct KeptPartRun {
    int row = 0;
    int column = 0;
    int length = 0;
    bool repeat = false;
    int sameRows = 0;
};

// Runs down the rows of a part within 256 pixels a side, in two bytes each:
// the column, then the length with the flag for a repeated index and the
// flag for a run that starts the next row. A row without pixels between
// two with some is a run of none; the rows before the first run are told
// by its row alone. Rows that hold what the row before holds, as down the
// middle of a box, are two bytes for up to 255 of them: their count, then
// no length with both flags.
class KeptPartRunWriter {
public:
    static constexpr int MAXIMUM_LENGTH = 0x3f;

    explicit KeptPartRunWriter(std::vector<std::uint8_t>& runs)
        : m_runs(runs)
    {
    }

    // Rows only go down; longer runs are for the caller to cut.
    void Add(int row, int column, int length, bool repeat)
    {
        if (m_firstRow < 0) {
            m_firstRow = row;
            m_lastRow = row - 1;
        }
        for (; m_lastRow < row - 1; ++m_lastRow) {
            m_runs.push_back(0);
            m_runs.push_back(NEXT_ROW);
        }
        const bool nextRow = m_lastRow < row;
        m_lastRow = row;
        m_runs.push_back(static_cast<std::uint8_t>(column));
        m_runs.push_back(static_cast<std::uint8_t>(length | (repeat ? REPEAT : 0) | (nextRow ? NEXT_ROW : 0)));
    }

    // The row after the last written holds the same pixels, whose runs and
    // indices the caller leaves out: the reader's caller paints that row's
    // again. Only after a row with runs.
    void AddSameRow()
    {
        const std::size_t size = m_runs.size();
        ++m_lastRow;
        if (m_sameKept && m_sameAt + 2 == size && m_runs[m_sameAt] < 0xff) {
            ++m_runs[m_sameAt];
            return;
        }
        m_sameAt = size;
        m_sameKept = true;
        m_runs.push_back(1);
        m_runs.push_back(REPEAT | NEXT_ROW);
    }

    // The row of the first run; 0 before one.
    int GetFirstRow() const { return m_firstRow < 0 ? 0 : m_firstRow; }
    // The last row told; -1 before one.
    int GetLastRow() const { return m_firstRow < 0 ? -1 : m_lastRow; }

private:
    friend class KeptPartRunReader;
    static constexpr std::uint8_t REPEAT = 0x40;
    static constexpr std::uint8_t NEXT_ROW = 0x80;

    std::vector<std::uint8_t>& m_runs;
    int m_firstRow = -1;
    int m_lastRow = -1;
    // Where the last mark of same rows lies, if any.
    std::size_t m_sameAt = 0;
    bool m_sameKept = false;
};

// Reads the runs a writer wrote, in order, from the first run's row.
class KeptPartRunReader {
public:
    explicit KeptPartRunReader(int firstRow)
        : m_row(firstRow - 1)
    {
    }

    // The run of the two bytes at run.
    KeptPartRun Read(const std::uint8_t* run)
    {
        const std::uint8_t flags = run[1];
        m_row += (flags & KeptPartRunWriter::NEXT_ROW) ? 1 : 0;
        const int length = flags & KeptPartRunWriter::MAXIMUM_LENGTH;
        const bool repeat = (flags & KeptPartRunWriter::REPEAT) != 0;
        if (length == 0 && repeat) {
            const int first = m_row;
            m_row += run[0] - 1;
            return {first, 0, 0, false, run[0]};
        }
        return {m_row, run[0], length, repeat};
    }

private:
    int m_row;
};

} // namespace hl::gui
