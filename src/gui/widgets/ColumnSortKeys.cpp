#include "gui/widgets/ColumnSortKeys.h"

#include "gui/framework/Collator.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/CellPrefetch.h"
#include "gui/widgets/StandardItem.h"

#include "utils/WorkerPool.h"

#include <QLocale>

#include <algorithm>

namespace hl::gui {

namespace {

// How many rows ahead the pass over the column asks for their values.
constexpr std::size_t KeyPrefetchAhead = 16;
// A column of more rows than this is read in runs of so many, on up to
// MaximumKeyThreads threads.
constexpr std::size_t KeyRowsPerRun = 4096;
constexpr std::size_t MaximumKeyThreads = 16;

// Of a HierarchyItem, or of the text an outline cell holds alone.
const QString& TreeCellTextOf(const QVariant& value)
{
    return value.userType() == QMetaType::QString ? *static_cast<const QString*>(value.constData())
                                                  : static_cast<const HierarchyItem*>(value.constData())->text;
}

} // namespace

ColumnSortKeys::ColumnSortKeys(
    const std::vector<StandardItem*>& cells, std::size_t rows, std::size_t columns, int column, int role)
    : m_shownTexts(rows, 0)
{
    const bool inGrid = column >= 0 && static_cast<std::size_t>(column) < columns;
    const auto cell = [&cells, rows, columns, column, inGrid](std::size_t row) -> const StandardItem* {
        return inGrid && row < rows ? cells[row * columns + static_cast<std::size_t>(column)] : nullptr;
    };
    const auto valueOf = [&cell, role](std::size_t row) -> const QVariant* {
        const StandardItem* item = cell(row);
        return item ? item->FindData(role) : nullptr;
    };
    const int hierarchyType = qMetaTypeId<HierarchyItem>();
    // Tree cells order as the collator orders their texts; in the C locale
    // it ignores case as QString::compare does.
    const bool foldTreeCells = QLocale().language() == QLocale::C;
    const bool shownRole = role == Qt::DisplayRole || role == Qt::EditRole;

    // Reading the values only reads the items: the runs of a large column
    // are read on several threads, each into keys of its own that are put
    // together after. A run keeps the keys of the kinds its own rows allow.
    struct RunKeys {
        Integers integers;
        CaseFoldedKeys folded;
        bool allIntegers = true;
        bool allTexts = true;
        bool allHierarchyItems = true;
    };
    const std::size_t runCount = (rows + KeyRowsPerRun - 1) / KeyRowsPerRun;
    std::vector<RunKeys> runs(runCount);
    std::vector<const QVariant*> values(rows, nullptr);
    const std::size_t threads = runCount < 2 ? 1 : utils::GetUsefulThreads(MaximumKeyThreads);
    utils::RunInRuns(rows, KeyRowsPerRun, threads, [&](std::size_t run, std::size_t from, std::size_t to) {
        RunKeys& keys = runs[run];
        keys.folded.Reserve(to - from);
        // The values lie all over the heap: the keys of every order the
        // column may turn out to have are taken on one pass over them, each
        // value found a few rows before it is read, where its prefetch stage
        // needs it.
        constexpr std::size_t ahead = KeyPrefetchAhead;
        for (std::size_t row = from; row < std::min(to, from + ahead / 4); ++row) {
            values[row] = valueOf(row);
        }
        for (std::size_t row = from; row < to; ++row) {
            if (const StandardItem* item = row + ahead < to ? cell(row + ahead) : nullptr) {
                item->PrefetchValueList();
            }
            if (const StandardItem* item = row + ahead / 2 < to ? cell(row + ahead / 2) : nullptr) {
                item->PrefetchValues();
            }
            if (row + ahead / 4 < to) {
                values[row + ahead / 4] = valueOf(row + ahead / 4);
                PrefetchValueData(values[row + ahead / 4]);
            }
            if (row + ahead / 8 < to) {
                PrefetchText(values[row + ahead / 8]);
            }
            const QVariant* value = values[row];
            int type = value ? value->userType() : QMetaType::UnknownType;
            if (type == QMetaType::QString && cell(row)->HoldsOutlineText(value)) {
                type = hierarchyType;
            }
            values[row] = type == QMetaType::UnknownType ? nullptr : value;
            keys.allIntegers = keys.allIntegers && (type == QMetaType::Int || type == QMetaType::LongLong);
            keys.allTexts = keys.allTexts && type == QMetaType::QString;
            // A row without a tree cell compares before every tree cell.
            keys.allHierarchyItems
                = keys.allHierarchyItems && (type == hierarchyType || type == QMetaType::UnknownType);
            if (keys.allIntegers) {
                keys.integers.push_back(value->toLongLong());
            } else if (type == QMetaType::UnknownType) {
                keys.folded.AddNone();
            } else if (type == QMetaType::QString || type == hierarchyType) {
                const QString& text = type == QMetaType::QString ? *static_cast<const QString*>(value->constData())
                                                                 : TreeCellTextOf(*value);
                m_shownTexts[row] = shownRole && !text.isEmpty();
                if (keys.allTexts || (keys.allHierarchyItems && foldTreeCells)) {
                    keys.folded.Add(text);
                }
            }
        }
    });
    const bool allIntegers = std::all_of(runs.begin(), runs.end(), [](const RunKeys& run) { return run.allIntegers; });
    const bool allTexts = std::all_of(runs.begin(), runs.end(), [](const RunKeys& run) { return run.allTexts; });
    const bool allHierarchyItems
        = std::all_of(runs.begin(), runs.end(), [](const RunKeys& run) { return run.allHierarchyItems; });
    // Where every run kept the keys of the kind, they are whole.
    Integers integers;
    CaseFoldedKeys folded;
    if (runs.size() == 1) {
        integers = std::move(runs.front().integers);
        folded = std::move(runs.front().folded);
    } else if (allIntegers) {
        integers.reserve(rows);
        for (const RunKeys& run : runs) {
            integers.insert(integers.end(), run.integers.begin(), run.integers.end());
        }
    } else if (allTexts || (allHierarchyItems && foldTreeCells)) {
        for (const RunKeys& run : runs) {
            folded.Append(run.folded);
        }
    }

    if (allIntegers) {
        m_keys = std::move(integers);
    } else if (allTexts || (allHierarchyItems && foldTreeCells)) {
        // QVariant orders texts without regard to case, as QString::compare.
        m_keys = std::move(folded);
    } else if (allHierarchyItems) {
        // A collation key per row compares as the collator does without
        // redoing its work.
        const Collator collator;
        const QCollator& textOrder = collator.GetCollator();
        CollationKeys keys;
        keys.reserve(rows);
        for (const QVariant* value : values) {
            if (value) {
                keys.emplace_back(textOrder.sortKey(TreeCellTextOf(*value)));
            } else {
                keys.emplace_back();
            }
        }
        m_keys = std::move(keys);
    } else {
        Values copies;
        copies.reserve(rows);
        for (std::size_t row = 0; row < rows; ++row) {
            const QVariant* value = values[row];
            copies.push_back(!value ? QVariant() : cell(row)->HoldsOutlineText(value) ? cell(row)->GetData(role) : *value);
        }
        m_keys = std::move(copies);
    }
}

bool ColumnSortKeys::IsLess(int a, int b) const
{
    return std::visit([a, b](const auto& keys) { return IsLess(keys, a, b); }, m_keys);
}

bool ColumnSortKeys::IsLess(const CollationKeys& keys, int a, int b)
{
    const std::optional<QCollatorSortKey>& first = keys[static_cast<std::size_t>(a)];
    const std::optional<QCollatorSortKey>& second = keys[static_cast<std::size_t>(b)];
    if (!first || !second) {
        return !first && second;
    }
    return first->compare(*second) < 0;
}

bool ColumnSortKeys::IsLess(const Values& keys, int a, int b)
{
    return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
}

} // namespace hl::gui
