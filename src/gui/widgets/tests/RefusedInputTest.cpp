/*
 * Drives a small table widget through its cell editors and the clipboard, and checks which text is
 * stored and which is refused with a reason. The fixture fills three identical rows with one cell
 * per column type. Helpers open an editor, put text in it and press Return, and the tests then
 * compare cell values, change signals and refusals. Refusals arrive through a process-wide
 * InputRefusals object, so a test creates its signal spies after the fixture is filled and before
 * the input it measures.
 */
#include "ShellTestApplication.h"

#include "gui/framework/InputRefusal.h"
#include "gui/framework/VariantText.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableWidget.h"

#include "date/Date.h"
#include "date/TimeDuration.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace hl::gui {
namespace {

using date::TimeDuration;

// One row of cells of every value type a grid or panel edits as text.
class RefusedInputFixture : public ::testing::Test {
protected:
    // The order must match the header labels in the constructor, because refusal messages are
    // checked by label, such as "row 1, Amount". ColumnCount stays last so that it equals the
    // number of columns.
    enum Column { Count, Length, Amount, Duration, Start, Begins, Share, Kind, ColumnCount };

    RefusedInputFixture()
    {
        test::EnsureShellTestApplication();
        RegisterCustomTypes();
        // Pins number formatting, so that texts such as "3.5" do not depend on the locale of the
        // machine running the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_table.SetColumnCount(ColumnCount);
        m_table.SetHorizontalHeaderLabels({"Count", "Length", "Amount", "Duration", "Start", "Begins", "Share", "Kind"});
        m_table.SetColumnType(Count, QMetaType::Int);
        m_table.SetColumnType(Length, QMetaType::Double);
        m_table.SetColumnType(Amount, qMetaTypeId<NumberItem>());
        m_table.SetColumnType(Duration, qMetaTypeId<TimeDuration>());
        m_table.SetColumnType(Start, qMetaTypeId<date::Date>());
        m_table.SetColumnType(Begins, qMetaTypeId<TimeItem>());
        m_table.SetColumnType(Share, qMetaTypeId<NumberItem>());
        m_table.SetColumnType(Kind, qMetaTypeId<OptionItem>());
        for (int row = 0; row < 3; ++row) {
            Fill(row);
        }
        m_table.resize(1200, 400);
        m_table.show();
        QApplication::setActiveWindow(&m_table);
    }

    // Puts a row back to known values. Accepted texts in the cases must differ from these, since
    // the test expects the cell to change: typing "5" into Count would fail although it reads.
    void Fill(int row)
    {
        NumberItem amount;
        amount.type = NumberItem::Quantity;
        amount.value = 10;
        amount.unit = "m3";
        NumberItem share;
        share.type = NumberItem::Percentage;
        share.value = 0.5;
        m_table.SetData(row, Count, 5);
        m_table.SetData(row, Length, 2.5);
        m_table.SetData(row, Amount, QVariant::fromValue(amount));
        // 86400 seconds is one day, so the typed "3", stored as "3 days", counts as a change.
        m_table.SetData(row, Duration, QVariant::fromValue(TimeDuration::FromSeconds(86400)));
        m_table.SetData(row, Start, QVariant::fromValue(date::Date(2024, 5, 8)));
        m_table.SetData(row, Begins, QVariant::fromValue(TimeItem {TimeDuration::FromSeconds(8 * 3600)}));
        m_table.SetData(row, Share, QVariant::fromValue(share));
        m_table.SetData(row, Kind, QVariant::fromValue(OptionItem {1, {{1, "Cut"}, {2, "Fill"}}}));
    }

    // Gives the text form, which can be coarser than the value: a Length of 3.5 is expected as
    // "4". Compare GetData where the exact number matters.
    QString Text(int row, int column) const { return ToString(m_table.GetData(row, column)); }

    QModelIndex Index(int row, int column) const { return m_table.GetModel()->index(row, column); }

    // The editor the table opened on the cell.
    QWidget* OpenEditor(int row, int column)
    {
        m_table.setCurrentIndex(Index(row, column));
        m_table.edit(Index(row, column));
        // Item views parent their editors to the viewport. A closed editor can remain a child
        // until its deferred deletion runs, so hidden children are skipped.
        for (QWidget* child : m_table.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                return child;
            }
        }
        return nullptr;
    }

    // Finds the text field inside whichever editor the column uses: the editor itself, the field
    // of a combo box, or a nested child as in a spin box. The editor must not be null. The result
    // is null for a combo box that is not editable.
    static QLineEdit* LineEditOf(QWidget* editor)
    {
        if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
            return lineEdit;
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            return combo->lineEdit();
        }
        return editor->findChild<QLineEdit*>();
    }

    // Types the text into the cell's editor and presses Return; the editor.
    QWidget* Type(int row, int column, const QString& text)
    {
        QWidget* editor = OpenEditor(row, column);
        // EXPECT is used because ASSERT macros return without a value and do not compile in a
        // function that returns a pointer; the null check below does the early exit.
        EXPECT_NE(editor, nullptr);
        QLineEdit* lineEdit = editor ? LineEditOf(editor) : nullptr;
        EXPECT_NE(lineEdit, nullptr);
        if (lineEdit == nullptr) {
            return nullptr;
        }
        // Validators of number edits would drop the keys; a paste does not
        // pass them either way, so the text is set as a paste sets it.
        lineEdit->setText(text);
        // Return may close and delete the editor. The guarded pointer then turns null, so the
        // caller never gets a dangling address.
        const QPointer<QWidget> guarded(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        return guarded;
    }

    // An editor is open while the viewport shows one.
    bool IsEditing() const
    {
        for (QWidget* child : m_table.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                return true;
            }
        }
        return false;
    }

    // The application exists before the table, also when this test runs alone.
    const bool m_application = (test::EnsureShellTestApplication(), true);
    // Must stay declared below m_application: members are built in declaration order, and a widget
    // cannot be constructed without a QApplication.
    TableWidget m_table;
};

TEST_F(RefusedInputFixture, TypedTextIsStoredOrRefusedWithTheCellUnchanged)
{
    struct Case {
        Column column;
        const char* text;
        const char* stored; // null: refused with the reason below
        // This field alone picks the branch: null means the text must be accepted. With stored
        // null as well, as for "7:30", the test checks that the value changed but not its text
        // form.
        const char* reason = nullptr;
    };
    // Reasons are matched as substrings, so a fragment is enough. The large inputs probe overflow:
    // 99999999999 exceeds the 32-bit maximum 2147483647, 1e999 exceeds a double, and 1e308 fits a
    // double but not once multiplied by 3600 seconds.
    const std::vector<Case> cases = {
        {Count, "12", "12"},
        {Count, "abc", nullptr, "'abc' is not a number"},
        {Count, "99999999999", nullptr, "'99999999999' is out of range"},
        {Length, "3.5", "4"},
        {Length, "nan", nullptr, "'nan' is not a number"},
        {Length, "1e999", nullptr, "is not a number"},
        {Amount, "12 m3", "12 m3"},
        {Amount, "abc", nullptr, "'abc' is not a number"},
        {Duration, "3", "3 days"},
        {Duration, "abc", nullptr, "'abc' is not a duration"},
        {Duration, "1e308h", nullptr, "'1e308h' is not a duration"},
        {Start, "2024-06-01", nullptr},
        {Start, "someday", nullptr, "'someday' is not a date"},
        {Begins, "7:30", nullptr},
        {Begins, "99999999999", nullptr, "'99999999999' is not a time of day"},
        {Begins, "25:00", nullptr, "is not a time of day"},
        {Share, "25%", "25%"},
        {Share, "nan%", nullptr, "'nan%' is not a percentage"},
        {Kind, "Fill", "Fill"},
        {Kind, "Haul", nullptr, "'Haul' is not one of the options"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fill(row);
        // Taken after Fill, as are the spies below, so that refilling the row is not counted as a
        // change made by typing.
        const QVariant before = m_table.GetData(row, c.column);
        QSignalSpy refusals(&InputRefusals::GetInstance(), &InputRefusals::Refused);
        QSignalSpy changes(&m_table, &TableWidget::ItemChanged);
        const QPointer<QWidget> editor = Type(row, c.column, QString::fromUtf8(c.text));
        if (c.reason == nullptr) {
            EXPECT_EQ(refusals.count(), 0);
            EXPECT_FALSE(IsEditing());
            EXPECT_NE(m_table.GetData(row, c.column), before);
            if (c.stored != nullptr) {
                EXPECT_EQ(Text(row, c.column), QString::fromUtf8(c.stored));
            }
            EXPECT_EQ(changes.count(), 1);
        } else {
            // The cell keeps its value, nothing is reported changed, the
            // editor stays open and the user is told why.
            EXPECT_EQ(m_table.GetData(row, c.column), before);
            EXPECT_EQ(changes.count(), 0);
            EXPECT_TRUE(IsEditing());
            // ASSERT, because the next line indexes the first refusal and would read past the end
            // of an empty spy.
            ASSERT_EQ(refusals.count(), 1);
            EXPECT_TRUE(refusals[0][0].toString().contains(QString::fromUtf8(c.reason)))
                << refusals[0][0].toString().toStdString();
            // Leaving the editor (Escape) keeps the value too.
            ASSERT_TRUE(editor);
            QTest::keyClick(editor, Qt::Key_Escape);
            EXPECT_FALSE(IsEditing());
            EXPECT_EQ(m_table.GetData(row, c.column), before);
        }
        // Rows cycle 0, 1, 2, 0, so the fourth case reuses row 0, which Fill resets first.
        // Clearing the current index and handling pending events keeps one case from running into
        // the next.
        row = (row + 1) % 3;
        m_table.setCurrentIndex(QModelIndex());
        QApplication::processEvents();
    }
}

// Pressing Return on untouched text must not count as an edit, even though the editor is committed
// and closed.
TEST_F(RefusedInputFixture, AnEditorLeftUnchangedWritesNothingAndSaysNothing)
{
    QSignalSpy refusals(&InputRefusals::GetInstance(), &InputRefusals::Refused);
    QSignalSpy changes(&m_table, &TableWidget::ItemChanged);
    QWidget* editor = OpenEditor(0, Duration);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(refusals.count(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(IsEditing());
}

TEST_F(RefusedInputFixture, APastedBlockWritesTheCellsThatReadAndNamesTheOthers)
{
    // Three names pasted one column off, over Count, Length and Amount, and
    // a second line that reads.
    QApplication::clipboard()->setText("Task 1\t7.5\tabc\r\n8\t1.25\t4 m3\r\n");
    m_table.clearSelection();
    // A single selected cell serves as the top left corner; the pasted block extends beyond it.
    m_table.Select(0, Count, 0, Count);
    QSignalSpy refusals(&InputRefusals::GetInstance(), &InputRefusals::Refused);
    QSignalSpy ranges(&m_table, &TableWidget::ItemRangeChanged);
    m_table.PasteFromClipboard();
    EXPECT_EQ(Text(0, Count), "5");
    EXPECT_EQ(m_table.GetData(0, Length), QVariant(7.5));
    EXPECT_EQ(Text(0, Amount), "10 m3");
    EXPECT_EQ(m_table.GetData(1, Count), QVariant(8));
    EXPECT_EQ(m_table.GetData(1, Length), QVariant(1.25));
    EXPECT_EQ(Text(1, Amount), "4 m3");
    // One range for the whole block; the unreadable cells are named.
    ASSERT_EQ(ranges.count(), 1);
    // The arguments are first row, last row, first column, last column: two lines of three cells
    // from (0, 0). The range includes the refused cells, and the trailing line break adds no third
    // row.
    EXPECT_EQ(ranges[0], (QVariantList {0, 1, 0, 2}));
    ASSERT_EQ(refusals.count(), 1);
    const QString reason = refusals[0][0].toString();
    // Messages count rows from 1, so model row 0 is "row 1". Both refused cells share the single
    // refusal.
    EXPECT_TRUE(reason.contains("row 1, Count: 'Task 1' is not a number")) << reason.toStdString();
    EXPECT_TRUE(reason.contains("row 1, Amount: 'abc' is not a number")) << reason.toStdString();
    EXPECT_FALSE(reason.contains("row 2")) << reason.toStdString();

    // Names pasted into durations leave every duration as it was.
    QApplication::clipboard()->setText("Task 1\nTask 2\nTask 3");
    m_table.clearSelection();
    // Three lines from one selected cell reach rows 0 to 2, so the last refusal names "row 3".
    m_table.Select(0, Duration, 0, Duration);
    m_table.PasteFromClipboard();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(m_table.GetData(row, Duration).value<TimeDuration>(), TimeDuration::FromSeconds(86400));
    }
    EXPECT_TRUE(InputRefusals::GetInstance().GetLastReason().contains("row 3, Duration: 'Task 3' is not a duration"));
}

} // namespace
} // namespace hl::gui
