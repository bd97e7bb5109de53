#include "gui/widgets/UniformRowHeights.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/framework/WrappedLineCounts.h"
#include "gui/widgets/ItemDelegate.h"

#include "date/Date.h"
#include "date/TimeDuration.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <boost/container_hash/hash.hpp>

#include <map>
#include <tuple>
#include <typeinfo>
#include <utility>

namespace hl::domain {
class Calendar;
}

namespace hl::gui {

namespace {

// The width of a tree level's picture (ItemDelegate).
constexpr int DecorationWidth = 16;
// Text that the table lays out as one line in the cell's own font: no line
// breaks, and only characters every usual font has, so that no fallback
// font with other line heights is called in.
bool IsPlainLine(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x100 || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            return false;
        }
    }
    return true;
}

} // namespace

std::size_t UniformRowHeights::LookHash::operator()(const Look& look) const noexcept
{
    std::size_t seed = look.size();
    for (const Cell& cell : look) {
        boost::hash_combine(seed, cell.hasFont ? cell.fontHash : 0u);
        boost::hash_combine(seed, cell.type);
        boost::hash_combine(seed, (cell.hasText ? 1 : 0) | (cell.hasCheck ? 2 : 0) | (cell.hasObject ? 4 : 0) | (cell.editable ? 8 : 0));
        boost::hash_combine(seed, cell.lines);
    }
    return seed;
}

// A plan repeats dates and durations from row to row. Only for the plain
// delegate, whose text of these depends on nothing else.
struct UniformRowHeights::TextMemo {
    std::map<std::tuple<date::Date, bool, QString>, QString> dates;
    std::map<std::pair<date::TimeDuration, const domain::Calendar*>, QString> durations;
};

UniformRowHeights::UniformRowHeights(QTableView& table, WrappedLineCounts* lineCounts)
    : m_table(table)
    , m_ownLineCounts(lineCounts ? nullptr : std::make_unique<WrappedLineCounts>())
    , m_lineCounts(lineCounts ? lineCounts : m_ownLineCounts.get())
{
    const int columns = table.model() ? table.model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        const auto* delegate = qobject_cast<const ItemDelegate*>(table.itemDelegateForColumn(column));
        m_wraps.push_back(table.wordWrap() || (delegate && delegate->GetWrapText()));
        m_widths.push_back(table.columnWidth(column));
        m_delegates.push_back(delegate);
    }
    m_textMemos.resize(m_delegates.size());
    m_textMargin = table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
    m_indicatorWidth = table.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &table);
}

UniformRowHeights::~UniformRowHeights() = default;

void UniformRowHeights::FitRow(int row)
{
    FitRow(row, MakeLook(row));
}

void UniformRowHeights::FitRows(const std::vector<int>& rows)
{
    std::vector<std::optional<Look>> looks;
    looks.reserve(rows.size());
    std::vector<PendingCount> pending;
    std::vector<WrappedLineCountRequest> requests;
    for (const int row : rows) {
        looks.push_back(MakeLook(row, &pending, &requests, looks.size()));
    }
    m_lineCounts->CountAll(requests);
    for (std::size_t index = 0; index < pending.size(); ++index) {
        std::optional<Look>& look = looks[pending[index].look];
        if (look) {
            (*look)[pending[index].cell].lines = requests[index].lines;
        }
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        FitRow(rows[index], looks[index]);
    }
}

void UniformRowHeights::FitRow(int row, const std::optional<Look>& look)
{
    if (!look) {
        m_table.resizeRowToContents(row);
        return;
    }
    const auto found = m_heights.find(*look);
    if (found != m_heights.end()) {
        m_table.setRowHeight(row, found->second);
        return;
    }
    m_table.resizeRowToContents(row);
    m_heights.emplace(*look, m_table.rowHeight(row));
}

std::optional<UniformRowHeights::Look> UniformRowHeights::MakeLook(
    int row, std::vector<PendingCount>* pending, std::vector<WrappedLineCountRequest>* requests, std::size_t lookIndex)
{
    const QAbstractItemModel* model = m_table.model();
    if (!model) {
        return std::nullopt;
    }
    // The row header is sized by its text too.
    const QVariant header = model->headerData(row, Qt::Vertical, Qt::DisplayRole);
    if (model->headerData(row, Qt::Vertical, Qt::DecorationRole).isValid()
        || model->headerData(row, Qt::Vertical, Qt::FontRole).isValid() || !IsPlainLine(header.toString())) {
        return std::nullopt;
    }
    const QFont tableFont = m_table.font();
    Look look;
    look.reserve(m_widths.size());
    for (int column = 0; column < static_cast<int>(m_widths.size()); ++column) {
        const QModelIndex index = model->index(row, column);
        if (index.data(Qt::DecorationRole).isValid()) {
            return std::nullopt;
        }
        Cell cell;
        const QVariant font = index.data(Qt::FontRole);
        cell.hasFont = font.isValid() && !font.isNull();
        if (cell.hasFont) {
            // Cells of one format share one font; equal fonts with equal
            // resolve masks resolve alike.
            QFont cellFont = font.value<QFont>();
            if (!m_lastResolvedFont || !(m_lastResolvedFont->font == cellFont)
                || m_lastResolvedFont->font.resolve() != cellFont.resolve()) {
                QFont resolved = cellFont.resolve(tableFont);
                const std::size_t hash = qHash(resolved);
                m_lastResolvedFont.emplace(ResolvedFont {std::move(cellFont), std::move(resolved), hash});
            }
            cell.font = m_lastResolvedFont->resolved;
            cell.fontHash = m_lastResolvedFont->hash;
        } else {
            cell.font = tableFont;
        }
        cell.hasCheck = index.data(Qt::CheckStateRole).isValid();
        // Empty editable cells may show a placeholder in italics.
        cell.editable = (index.flags() & Qt::ItemIsEditable) != 0;
        const QVariant value = index.data(Qt::EditRole);
        cell.type = value.isValid() ? value.userType() : 0;
        // The width a wrapped text has: the cell's less a margin either side
        // of the text, of the tree picture and of the check box.
        int lineWidth = m_widths[static_cast<std::size_t>(column)] - 2 * m_textMargin;
        if (cell.type == qMetaTypeId<HierarchyItem>()) {
            lineWidth -= (value.value<HierarchyItem>().level + 1) * DecorationWidth + 2 * m_textMargin;
        } else if (cell.type == qMetaTypeId<ObjectItem>()) {
            cell.hasObject = ToObject(value, nullptr) != nullptr;
        }
        if (cell.hasCheck) {
            lineWidth -= m_indicatorWidth + 2 * m_textMargin;
        }
        // Whether these have a picture depends on more than the value.
        const bool otherPicture = cell.type == qMetaTypeId<ObjectItem>() || cell.type == QMetaType::QColor;
        const QVariant display = index.data(Qt::DisplayRole);
        if (display.isValid() && !display.isNull()) {
            const auto* delegate = m_delegates[static_cast<std::size_t>(column)];
            const QString text = MakeDisplayText(column, delegate, display);
            if (!IsPlainLine(text)) {
                return std::nullopt;
            }
            cell.hasText = !text.isEmpty();
            if (cell.hasText && m_wraps[static_cast<std::size_t>(column)]) {
                if (otherPicture || lineWidth <= 0) {
                    return std::nullopt;
                }
                if (!pending) {
                    cell.lines = m_lineCounts->Count(text, cell.font, lineWidth);
                } else if (const std::optional<int> kept = m_lineCounts->Find(text, cell.font, lineWidth)) {
                    cell.lines = *kept;
                } else {
                    // Counted with the others once every look is made;
                    // the look is dropped before then only as a whole.
                    pending->push_back(PendingCount {lookIndex, look.size()});
                    requests->push_back(WrappedLineCountRequest {text, cell.font, lineWidth, 0});
                }
            }
        }
        look.push_back(std::move(cell));
    }
    return look;
}

QString UniformRowHeights::MakeDisplayText(int column, const ItemDelegate* delegate, const QVariant& display)
{
    if (!delegate) {
        return display.toString();
    }
    const auto make = [&] { return delegate->displayText(display, m_table.locale()); };
    if (typeid(*delegate) != typeid(ItemDelegate)) {
        return make();
    }
    TextMemo& memo = m_textMemos[static_cast<std::size_t>(column)];
    const int type = display.userType();
    // Only values of a time: the special ones do not order among them.
    if (type == qMetaTypeId<WorkDateItem>()) {
        const auto& item = *static_cast<const WorkDateItem*>(display.constData());
        if (!item.date.IsValid()) {
            return make();
        }
        auto key = std::make_tuple(item.date, item.localTime, item.format);
        const auto found = memo.dates.find(key);
        return found != memo.dates.end() ? found->second : memo.dates.emplace(std::move(key), make()).first->second;
    }
    if (type == qMetaTypeId<WorkTimeDurationItem>()) {
        const auto& item = *static_cast<const WorkTimeDurationItem*>(display.constData());
        if (!item.duration.IsValid()) {
            return make();
        }
        auto key = std::make_pair(item.duration, item.calendar);
        const auto found = memo.durations.find(key);
        return found != memo.durations.end() ? found->second
                                             : memo.durations.emplace(std::move(key), make()).first->second;
    }
    return make();
}

void AdoptCommonRowHeight(QTableView& table)
{
    QHeaderView& header = *table.verticalHeader();
    const int rows = header.count();
    std::vector<int> heights(static_cast<std::size_t>(rows), -1);
    std::unordered_map<int, int> counts;
    for (int row = 0; row < rows; ++row) {
        if (!header.isSectionHidden(row)) {
            heights[row] = header.sectionSize(row);
            ++counts[heights[row]];
        }
    }
    int common = header.defaultSectionSize();
    int most = 0;
    for (const auto& [height, count] : counts) {
        if (count > most || (count == most && height < common)) {
            common = height;
            most = count;
        }
    }
    if (common == header.defaultSectionSize()) {
        return;
    }
    // The new default resizes every shown section; the others get their
    // own heights back.
    header.setDefaultSectionSize(common);
    for (int row = 0; row < rows; ++row) {
        if (heights[row] >= 0 && heights[row] != common) {
            header.resizeSection(row, heights[row]);
        }
    }
}

} // namespace hl::gui
