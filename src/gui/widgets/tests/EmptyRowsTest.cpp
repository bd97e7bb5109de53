#include "ShellTestApplication.h"

#include "gui/framework/ValueTypes.h"
#include "gui/widgets/EmptyRows.h"
#include "gui/widgets/StandardItem.h"
#include "gui/widgets/StandardItemModel.h"
#include "date/TimeDuration.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace hl::gui {
namespace {

class EmptyRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        RegisterCustomTypes();
    }

    static QVariant Duration(std::optional<double> hours)
    {
        WorkTimeDurationItem item;
        if (hours) {
            item.duration = date::TimeDuration::FromHours(*hours);
        }
        return QVariant::fromValue(item);
    }

    static QVariant Tree(const char* text)
    {
        HierarchyItem item;
        item.text = QString::fromUtf8(text);
        return QVariant::fromValue(item);
    }
};

// Rows of two cells, the first the same for all; a row is empty when no
// cell shows a text, whatever the value. Values recur, made text once per
// pass: a type's values whose bytes are alike show alike, and values of
// other types with the same bytes (0, false, a missing duration) do not.
TEST_F(EmptyRowsTest, RowsWithoutAnyShownTextAreEmpty)
{
    struct RowCase {
        QVariant value; // invalid: no item
        bool empty;
    };
    const std::vector<RowCase> rows {
        {QVariant(), true},
        {QString(), true},
        {Tree(""), true},
        {Tree("a"), false},
        {QVariant(0), false},
        {QVariant(false), false},
        {Duration(std::nullopt), true},
        {Duration(8.0), false},
        {Duration(std::nullopt), true},
        {QVariant(0), false},
        {QStringList(), true},
        {QStringList({QString()}), true},
        {QStringList({QString(), QString()}), false},
        {Duration(8.0), false},
        {QVariant(0.0), false},
        {QString(), true},
    };
    const QVariant first = QString();
    std::vector<std::unique_ptr<StandardItem>> owned;
    std::vector<StandardItem*> cells;
    StandardItemModel model;
    model.SetRowCount(static_cast<int>(rows.size()));
    model.SetColumnCount(2);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        owned.push_back(std::make_unique<StandardItem>());
        owned.back()->SetData(first, Qt::DisplayRole);
        cells.push_back(owned.back().get());
        model.setData(model.index(static_cast<int>(r), 0), first);
        if (rows[r].value.isValid()) {
            owned.push_back(std::make_unique<StandardItem>());
            owned.back()->SetData(rows[r].value, Qt::DisplayRole);
            cells.push_back(owned.back().get());
            model.setData(model.index(static_cast<int>(r), 1), rows[r].value);
        } else {
            cells.push_back(nullptr);
        }
    }
    const std::vector<char> empty = FindEmptyRows(cells, rows.size(), 2, {});
    ASSERT_EQ(empty.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(static_cast<bool>(empty[r]), rows[r].empty);
        EXPECT_EQ(model.IsRowEmpty(model.index(static_cast<int>(r), 0)), rows[r].empty);
    }
    // Rows known to show a text are not read, and the flags may stop short.
    std::vector<char> shown(3, 0);
    shown[0] = 1;
    shown[2] = 1;
    const std::vector<char> hinted = FindEmptyRows(cells, rows.size(), 2, shown);
    EXPECT_FALSE(hinted[0]);
    EXPECT_TRUE(hinted[1]);
    EXPECT_FALSE(hinted[2]);
    EXPECT_EQ(std::vector<char>(hinted.begin() + 3, hinted.end()), std::vector<char>(empty.begin() + 3, empty.end()));
}

TEST_F(EmptyRowsTest, AGridWithoutColumnsHasNoEmptyRows)
{
    EXPECT_EQ(FindEmptyRows({}, 3, 0, {}), std::vector<char>(3, 0));
}

} // namespace
} // namespace hl::gui
