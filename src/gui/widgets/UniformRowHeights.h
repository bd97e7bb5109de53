#pragma once

#include <QFont>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QModelIndex;
class QTableView;
class QVariant;

namespace hl::gui {

class ItemDelegate;
class StandardItemModel;
class WrappedLineCounts;
struct WrappedLineCountRequest;

// Fits the rows of a table to their contents as QTableView does, measuring
// only one row of each look: rows whose cells hold the same kinds of values
// in the same fonts, wrapped texts on as many lines, are equally high. Rows
// that may differ otherwise (line breaks, characters another font may draw,
// pictures) are measured one by one. Made for one pass over the rows:
// column widths and fonts must not change meanwhile. Line counts of wrapped
// texts may be kept in a store that outlives the pass.
class UniformRowHeights {
public:
    explicit UniformRowHeights(QTableView& table, WrappedLineCounts* lineCounts = nullptr);
    ~UniformRowHeights();

    void FitRow(int row);
    // FitRow for each of the rows, in their order; the wrapped texts not yet
    // counted are counted all at once first.
    void FitRows(const std::vector<int>& rows);

private:
    struct Cell {
        QFont font;
        // qHash of the font, made once for the cells sharing it.
        std::size_t fontHash = 0;
        int type = 0;
        bool hasFont = false;
        bool hasText = false;
        bool hasCheck = false;
        bool hasObject = false;
        bool editable = false;
        // Of a wrapped text; all lines of a plain text are equally high.
        int lines = 0;

        friend bool operator==(const Cell&, const Cell&) = default;
    };
    using Look = std::vector<Cell>;
    struct LookHash {
        std::size_t operator()(const Look& look) const noexcept;
    };

    // Texts of dates and durations, made once per column and value.
    struct TextMemo;

    // A wrapped text of a look whose line count is still to be found.
    struct PendingCount {
        std::size_t look = 0;
        std::size_t cell = 0;
    };

    // The format of a cell, all but what its value makes: false for a cell
    // with a picture, which has to be measured itself.
    bool ReadCellFormat(const QModelIndex& index, const QFont& tableFont, Cell& cell);
    // The format of the plain cells of a kind in a column (see
    // StandardItemModel::FindPlainCellValue), read from the first of them;
    // null when they have a picture.
    const Cell* FindPlainFormat(const QModelIndex& index, int kind, const QFont& tableFont);
    // Whether the text the cell shows is empty, and whether it is a plain
    // line (see IsPlainLine), as for the text MakeDisplayText makes.
    std::pair<bool, bool> ReadDisplayText(int column, const QVariant& display);

    // The look of the row, or nothing when it has to be measured itself.
    // With pending, the line counts not kept yet are left to count later,
    // noted there and in requests.
    std::optional<Look> MakeLook(int row, std::vector<PendingCount>* pending = nullptr,
        std::vector<WrappedLineCountRequest>* requests = nullptr, std::size_t lookIndex = 0);
    void FitRow(int row, const std::optional<Look>& look);
    QString MakeDisplayText(int column, const ItemDelegate* delegate, const QVariant& display);

    QTableView& m_table;
    // The table's model, when it keeps plain cells.
    const StandardItemModel* m_plainModel = nullptr;
    // By column and kind: the format of plain cells, with whether they have
    // a picture.
    std::unordered_map<long long, std::optional<Cell>> m_plainFormats;
    std::vector<bool> m_wraps;
    std::vector<int> m_widths;
    std::vector<const ItemDelegate*> m_delegates;
    std::vector<TextMemo> m_textMemos;
    // The cell font resolved last and its hash, reused by the cells
    // sharing it.
    struct ResolvedFont {
        QFont font;
        QFont resolved;
        std::size_t hash = 0;
    };
    std::optional<ResolvedFont> m_lastResolvedFont;
    int m_textMargin = 0;
    int m_indicatorWidth = 0;
    std::unique_ptr<WrappedLineCounts> m_ownLineCounts;
    WrappedLineCounts* m_lineCounts = nullptr;
    std::unordered_map<Look, int, LookHash> m_heights;
};

// Makes the height most shown rows of the table have the default of its row
// header, keeping every row's height. The header carries a persistent index
// through each sort for every row whose height is not the default, which
// costs more than the sort itself in a large table.
void AdoptCommonRowHeight(QTableView& table);

} // namespace hl::gui
