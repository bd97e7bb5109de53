#include "gui/widgets/EmptyRows.h"

#include "gui/framework/ValueTypes.h"
#include "gui/framework/VariantText.h"
#include "gui/widgets/CellPrefetch.h"
#include "gui/widgets/StandardItem.h"

#include <QMetaType>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

namespace hl::gui {

namespace {

// How many rows ahead the pass over the rows in question asks for their
// cells; each step reads at least one value, most a text as well.
constexpr std::size_t RowPrefetchAhead = 8;

// Texts and tree cells, which most cells hold, show their text: no copy of
// it is made. Other values tell whether they show one here.
template <class Other>
bool ShowsNoValueTextOr(const QVariant* value, Other&& other)
{
    if (!value || !value->isValid()) {
        return true;
    }
    const int type = value->userType();
    if (type == QMetaType::QString) {
        return static_cast<const QString*>(value->constData())->isEmpty();
    }
    if (type == qMetaTypeId<HierarchyItem>()) {
        return static_cast<const HierarchyItem*>(value->constData())->text.isEmpty();
    }
    return other(*value);
}

template <class Other>
bool ShowsNoTextOr(const StandardItem* item, Other&& other)
{
    return ShowsNoValueTextOr(item ? item->FindData(Qt::DisplayRole) : nullptr, std::forward<Other>(other));
}

bool MakesNoText(const QVariant& value, const QLocale& locale)
{
    return ToString(value, locale, OptionMap(), nullptr, QString()).isEmpty();
}

// Whether values show an empty text, each distinct value's text made once:
// within one pass nothing a text depends on changes, so values of one type
// whose bytes are the same show the same text. Bytes, not equality, tell
// the values apart, as some types compare fewer members than they show.
class NoTextMemo {
public:
    explicit NoTextMemo(const QLocale& locale)
        : m_locale(locale)
    {
    }

    bool operator()(const QVariant& value)
    {
        const int type = value.userType();
        auto size = m_sizes.find(type);
        if (size == m_sizes.end()) {
            size = m_sizes.emplace(type, static_cast<std::size_t>(std::max(QMetaType::sizeOf(type), 0))).first;
        }
        m_key.assign(reinterpret_cast<const char*>(&type), sizeof(type));
        m_key.append(static_cast<const char*>(value.constData()), size->second);
        auto found = m_noText.find(m_key);
        if (found == m_noText.end()) {
            found = m_noText.emplace(m_key, MakesNoText(value, m_locale)).first;
        }
        return found->second;
    }

private:
    const QLocale& m_locale;
    std::unordered_map<int, std::size_t> m_sizes;
    std::string m_key;
    std::unordered_map<std::string, bool> m_noText;
};

} // namespace

bool ShowsNoText(const StandardItem* item, const QLocale& locale)
{
    return ShowsNoTextOr(item, [&locale](const QVariant& value) { return MakesNoText(value, locale); });
}

bool ShowsNoText(const QVariant* value, const QLocale& locale)
{
    return ShowsNoValueTextOr(value, [&locale](const QVariant& shown) { return MakesNoText(shown, locale); });
}

std::vector<char> FindEmptyRows(const std::vector<StandardItem*>& cells, std::size_t rows, std::size_t columns,
    const std::vector<char>& shownTexts)
{
    std::vector<char> empty(rows, 0);
    if (columns == 0) {
        return empty;
    }
    std::vector<std::size_t> unknown;
    for (std::size_t row = 0; row < rows; ++row) {
        if (row >= shownTexts.size() || !shownTexts[row]) {
            unknown.push_back(row);
        }
    }
    const auto cell = [&cells, &unknown, columns](std::size_t step, std::size_t column) -> const StandardItem* {
        return step < unknown.size() ? cells[unknown[step] * columns + column] : nullptr;
    };
    const QLocale locale;
    NoTextMemo noText(locale);
    // Rows of a grid are mostly alike: as many cells of the rows ahead are
    // asked for as the last row needed read.
    std::size_t reach = columns;
    for (std::size_t step = 0; step < unknown.size(); ++step) {
        PrefetchCellValues(cell, step, reach, RowPrefetchAhead, Qt::DisplayRole);
        std::size_t column = 0;
        while (column < columns && ShowsNoTextOr(cell(step, column), noText)) {
            ++column;
        }
        empty[unknown[step]] = column == columns;
        reach = std::min(column + 1, columns);
    }
    return empty;
}

} // namespace hl::gui
