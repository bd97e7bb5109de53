#include "gui/widgets/UniformRowHeights.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/framework/WrappedLineCounts.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/StandardItemModel.h"

#include "date/Date.h"
#include "date/TimeDuration.h"

#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTableView>

#include <boost/container_hash/hash.hpp>

#include <algorithm>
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
    // Other values too large for a variant's own room, by the block that
    // holds them: a grid's cells share the blocks of equal values, and the
    // copy kept here keeps the block from going to another value.
    std::unordered_map<const void*, std::pair<QVariant, QString>> shared;
    // What ReadDisplayText finds of such values, by their blocks alike.
    std::unordered_map<const void*, std::pair<QVariant, std::pair<bool, bool>>> sharedReads;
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
    m_plainModel = qobject_cast<const StandardItemModel*>(table.model());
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

bool UniformRowHeights::ReadCellFormat(const QModelIndex& index, const QFont& tableFont, Cell& cell)
{
    if (index.data(Qt::DecorationRole).isValid()) {
        return false;
    }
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
    return true;
}

const UniformRowHeights::Cell* UniformRowHeights::FindPlainFormat(
    const QModelIndex& index, int kind, const QFont& tableFont)
{
    const long long key = static_cast<long long>(index.column()) * 256 + kind;
    auto found = m_plainFormats.find(key);
    if (found == m_plainFormats.end()) {
        Cell cell {tableFont};
        found = m_plainFormats.emplace(key, ReadCellFormat(index, tableFont, cell) ? std::optional<Cell>(std::move(cell)) : std::nullopt).first;
    }
    return found->second ? &*found->second : nullptr;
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
        // A plain cell with a value shows it under the display and edit
        // roles, and takes all else from its kind.
        const StandardItemModel::PlainCellValue plain =
            m_plainModel ? m_plainModel->FindPlainCellValue(row, column) : StandardItemModel::PlainCellValue();
        // A copy of the table's font, not a new default font, which asks the
        // application under a lock.
        Cell cell {tableFont};
        QVariant ownValue;
        QVariant ownDisplay;
        const QVariant* value = nullptr;
        const QVariant* display = nullptr;
        if (plain.kind != 0 && plain.value->isValid()) {
            const Cell* format = FindPlainFormat(index, plain.kind, tableFont);
            if (!format) {
                return std::nullopt;
            }
            cell = *format;
            value = plain.value;
            display = plain.value;
        } else {
            if (!ReadCellFormat(index, tableFont, cell)) {
                return std::nullopt;
            }
            ownValue = index.data(Qt::EditRole);
            // The grid's own model reads one stored value under both roles
            // (an outline made whole once).
            ownDisplay = m_plainModel ? ownValue : index.data(Qt::DisplayRole);
            value = &ownValue;
            display = &ownDisplay;
        }
        cell.type = value->isValid() ? value->userType() : 0;
        // The width a wrapped text has: the cell's less a margin either side
        // of the text, of the tree picture and of the check box.
        int lineWidth = m_widths[static_cast<std::size_t>(column)] - 2 * m_textMargin;
        if (cell.type == qMetaTypeId<HierarchyItem>()) {
            lineWidth -= (value->value<HierarchyItem>().level + 1) * DecorationWidth + 2 * m_textMargin;
        } else if (cell.type == qMetaTypeId<ObjectItem>()) {
            cell.hasObject = ToObject(*value, nullptr) != nullptr;
        }
        if (cell.hasCheck) {
            lineWidth -= m_indicatorWidth + 2 * m_textMargin;
        }
        // Whether these have a picture depends on more than the value.
        const bool otherPicture = cell.type == qMetaTypeId<ObjectItem>() || cell.type == QMetaType::QColor;
        if (display->isValid() && !display->isNull()) {
            if (!m_wraps[static_cast<std::size_t>(column)]) {
                const auto [hasText, plainLine] = ReadDisplayText(column, *display);
                if (!plainLine) {
                    return std::nullopt;
                }
                cell.hasText = hasText;
                look.push_back(std::move(cell));
                continue;
            }
            const QString text = MakeDisplayText(column, m_delegates[static_cast<std::size_t>(column)], *display);
            if (!IsPlainLine(text)) {
                return std::nullopt;
            }
            cell.hasText = !text.isEmpty();
            if (cell.hasText) {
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

std::pair<bool, bool> UniformRowHeights::ReadDisplayText(int column, const QVariant& display)
{
    const auto* delegate = m_delegates[static_cast<std::size_t>(column)];
    // The plain delegate joins the texts of a list: empty only for no text
    // at all, a plain line when every text is one.
    if (delegate && typeid(*delegate) == typeid(ItemDelegate) && display.userType() == QMetaType::QStringList) {
        const QStringList& texts = *static_cast<const QStringList*>(display.constData());
        const bool plainLine = std::all_of(texts.begin(), texts.end(), [](const QString& text) { return IsPlainLine(text); });
        return {texts.size() > 1 || (texts.size() == 1 && !texts.front().isEmpty()), plainLine};
    }
    // A value many cells share (see MakeDisplayText) is read once.
    const bool shared = delegate && typeid(*delegate) == typeid(ItemDelegate) && display.data_ptr().is_shared
        && display.userType() != qMetaTypeId<HierarchyItem>();
    TextMemo& memo = m_textMemos[static_cast<std::size_t>(column)];
    if (shared) {
        if (const auto found = memo.sharedReads.find(display.constData()); found != memo.sharedReads.end()) {
            return found->second.second;
        }
    }
    const QString text = MakeDisplayText(column, delegate, display);
    const std::pair<bool, bool> read {!text.isEmpty(), IsPlainLine(text)};
    if (shared) {
        memo.sharedReads.emplace(display.constData(), std::make_pair(display, read));
    }
    return read;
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
    // A name's text is at hand, and each row has its own.
    const bool shared = display.data_ptr().is_shared && type != qMetaTypeId<HierarchyItem>();
    if (shared) {
        if (const auto found = memo.shared.find(display.constData()); found != memo.shared.end()) {
            return found->second.second;
        }
    }
    const auto keep = [&memo, &display, shared](const QString& text) -> const QString& {
        return shared ? memo.shared.emplace(display.constData(), std::make_pair(display, text)).first->second.second
                      : text;
    };
    // Only values of a time: the special ones do not order among them.
    if (type == qMetaTypeId<WorkDateItem>()) {
        const auto& item = *static_cast<const WorkDateItem*>(display.constData());
        if (!item.date.IsValid()) {
            return make();
        }
        auto key = std::make_tuple(item.date, item.localTime, item.format);
        const auto found = memo.dates.find(key);
        return keep(found != memo.dates.end() ? found->second : memo.dates.emplace(std::move(key), make()).first->second);
    }
    if (type == qMetaTypeId<WorkTimeDurationItem>()) {
        const auto& item = *static_cast<const WorkTimeDurationItem*>(display.constData());
        if (!item.duration.IsValid()) {
            return make();
        }
        auto key = std::make_pair(item.duration, item.calendar);
        const auto found = memo.durations.find(key);
        return keep(found != memo.durations.end() ? found->second
                                                  : memo.durations.emplace(std::move(key), make()).first->second);
    }
    return shared ? keep(make()) : make();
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
