/*
 * Checks how table cells are edited: which editor a value type gets, what typed text becomes in
 * the model, and when nothing may be written. The fixture shows a small table whose delegate is
 * told the cell's type; a test opens the editor through the view, sends it keys or a pick, and
 * then reads the cell back. The delegate sits between editor and model, so the comparisons cover
 * the whole way there and back. The sample document supplies the calendars and materials that some
 * values point to.
 */
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Conversions.h"
#include "gui/widgets/ColorEdit.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/ItemEditorFactory.h"
#include "gui/widgets/MultiOptionComboBox.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/ObjectComboBox.h"
#include "gui/widgets/OptionComboBox.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/SymbolEdit.h"
#include "gui/widgets/TableWidget.h"

#include "domain/Calendar.h"
#include "domain/Material.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFontComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <boost/uuid/nil_generator.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hl::gui {
namespace {

// Serves as a ready predicate in the table of cases. A null editor gives false, and a class
// derived from T also passes.
template <typename T>
bool IsDelegateEditorOf(QWidget* editor)
{
    return qobject_cast<T*>(editor) != nullptr;
}

// Gives each test its own model, view and delegate, with one editable cell that the helpers work
// on.
class DelegateEditorsFixture : public ::testing::Test {
protected:
    DelegateEditorsFixture()
    {
        m_model.setRowCount(3);
        m_model.setColumnCount(2);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column) {
                auto* item = new QStandardItem;
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
                m_model.setItem(row, column, item);
            }
        }
        m_view.setModel(&m_model);
        m_view.setItemDelegate(m_delegate);
        m_view.setColumnWidth(1, 220);
        m_view.resize(420, 200);
    }

    // The wait sits here and not in the constructor because a fatal gtest assertion returns from
    // its function, which a constructor does not allow.
    void SetUp() override
    {
        RegisterCustomTypes();
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    // The cell in the middle row of the widened column, used by the helpers for opening and
    // reading.
    QModelIndex Cell() const { return m_model.index(1, 1); }

    // Opens the editor of the cell holding the value.
    QWidget* Open(int type, const QVariant& value)
    {
        // The type has to be set before the edit starts, as it decides which editor the delegate
        // makes. The value goes in first too, so that the editor opens on it.
        m_delegate->SetType(type);
        m_model.setData(Cell(), value, Qt::EditRole);
        m_view.setCurrentIndex(Cell());
        m_view.edit(Cell());
        // Gives the open editor, or null when the view opened none; later the same call tells
        // whether the editor has closed.
        return m_view.indexWidget(Cell());
    }

    // An editor may be a line edit itself or a compound widget with one inside. Null stays null,
    // so callers can check the result alone.
    static QLineEdit* LineOf(QWidget* editor)
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            return line;
        }
        return editor ? editor->findChild<QLineEdit*>() : nullptr;
    }

    // Replaces the editor's text by typing and ends the edit with the key.
    static void Type(QWidget* editor, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        QLineEdit* line = LineOf(editor);
        // A failure here leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(line);
        line->selectAll();
        // Clicking the keys of an empty text would send nothing and leave the old text, so the
        // selection is deleted instead.
        if (text.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Delete);
        } else {
            QTest::keyClicks(editor, text);
        }
        QTest::keyClick(editor, key);
        // Lets work queued by the key run before the caller looks at the cell and its editor.
        QApplication::processEvents();
    }

    // Saves a picture for looking at, below the working directory; no test compares it.
    void Grab(const QString& name)
    {
        QDir().mkpath(QStringLiteral("test-artifacts"));
        m_view.grab().save(QStringLiteral("test-artifacts/delegate-editor-%1.png").arg(name));
    }

    // Declared first and so destroyed last: cell values in the model hold pointers to calendars of
    // this document. The view likewise goes before the model it shows.
    test::SampleViewDocument m_document;
    QStandardItemModel m_model;
    QTableView m_view;
    // The view is its parent and deletes it. That matters because setItemDelegate does not take
    // ownership.
    ItemDelegate* m_delegate = new ItemDelegate(&m_view);
};

TEST_F(DelegateEditorsFixture, TheFactoryMakesTheProgramsEditorOfEachType)
{
    struct Case {
        const char* name;
        int type;
        std::function<bool(QWidget*)> isExpected;
    };
    const std::vector<Case> cases = {
        {"bool", QMetaType::Bool, IsDelegateEditorOf<QCheckBox>},
        {"int", QMetaType::Int, IsDelegateEditorOf<NumberEdit>},
        {"double", QMetaType::Double, IsDelegateEditorOf<NumberEdit>},
        {"number item", qMetaTypeId<NumberItem>(),
            [](QWidget* editor) {
                auto* edit = qobject_cast<NumberEdit*>(editor);
                return edit && edit->GetDecimals() == -128;
            }},
        {"date", QMetaType::QDate,
            [](QWidget* editor) {
                auto* edit = qobject_cast<DateTimeEdit*>(editor);
                return edit && edit->GetFormat() == QLocale().dateFormat(QLocale::ShortFormat);
            }},
        {"date time", QMetaType::QDateTime, IsDelegateEditorOf<DateTimeEdit>},
        {"plan date", qMetaTypeId<date::Date>(), IsDelegateEditorOf<DateTimeEdit>},
        {"ptime", qMetaTypeId<boost::posix_time::ptime>(), IsDelegateEditorOf<DateTimeEdit>},
        {"work date", qMetaTypeId<WorkDateItem>(), IsDelegateEditorOf<DateTimeEdit>},
        {"time", qMetaTypeId<TimeItem>(), IsDelegateEditorOf<TimeEdit>},
        {"duration", qMetaTypeId<date::TimeDuration>(), IsDelegateEditorOf<DurationEdit>},
        {"work duration", qMetaTypeId<WorkTimeDurationItem>(), IsDelegateEditorOf<DurationEdit>},
        {"time_duration", qMetaTypeId<boost::posix_time::time_duration>(), IsDelegateEditorOf<DurationEdit>},
        {"colour", QMetaType::QColor, IsDelegateEditorOf<ColorEdit>},
        {"symbol", qMetaTypeId<SymbolItem>(), IsDelegateEditorOf<SymbolEdit>},
        {"font", QMetaType::QFont, IsDelegateEditorOf<QFontComboBox>},
        {"text", QMetaType::QString, IsDelegateEditorOf<QLineEdit>},
        {"option", qMetaTypeId<OptionItem>(), [](QWidget* editor) { return editor == nullptr; }},
    };
    // The factory is asked directly, without view or delegate. It makes no editor for an option,
    // so null is the expected answer there, although the delegate does open a combo box for that
    // type in the tests below.
    const ItemEditorFactory factory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created without a parent, so the pointer here has to delete the editor.
        std::unique_ptr<QWidget> editor(factory.createEditor(c.type, nullptr));
        EXPECT_TRUE(c.isExpected(editor.get()));
    }
    // Numbers are typed right-aligned.
    std::unique_ptr<QWidget> number(factory.createEditor(QMetaType::Double, nullptr));
    // The mask leaves out the vertical part of the alignment, which is of no interest here.
    EXPECT_EQ(LineOf(number.get())->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(DelegateEditorsFixture, TypedTextIsReadBackAsTheCellsType)
{
    const domain::Calendar* calendar = m_document.GetSample().workCalendar;
    const auto hours = [](int count) { return date::TimeDuration::FromSeconds(count * 3600); };
    const auto number = [](std::optional<double> value, NumberItem::Type type, int decimals) {
        NumberItem item;
        item.value = value;
        item.type = type;
        item.decimals = decimals;
        return QVariant::fromValue(item);
    };
    // The format is part of the item, and the text typed for this case is written in it.
    const auto workDate = [calendar](const date::Date& day) {
        WorkDateItem item;
        item.date = day;
        item.calendar = calendar;
        item.format = QStringLiteral("yyyy-MM-dd HH:mm");
        return QVariant::fromValue(item);
    };
    OptionItem option;
    option.options = {{0, QStringLiteral("Off")}, {1, QStringLiteral("On")}};
    // Copied before the value is set, so the two items share their options and differ only in
    // value: none chosen in one, 1 in the other.
    OptionItem optionOn = option;
    optionOn.value = 1;
    struct Case {
        const char* name;
        int type;
        QVariant before;
        QString text;
        QVariant after;
        // The text is refused: the cell keeps its value, the editor its text.
        bool refused = false;
    };
    // The result is compared in the cell's own terms: "7.30" becomes 7 * 3600 + 30 * 60 = 27000
    // seconds, and "a; b" a list of two texts. The symbol goes in as an item and comes back as a
    // plain string. An empty text is refused for the numbers, so 7 stays 7.
    const std::vector<Case> cases = {
        {"int", QMetaType::Int, 7, "42", 42},
        {"int without number", QMetaType::Int, 7, "", 7, true},
        {"double", QMetaType::Double, 1.5, "2.25", 2.25},
        {"number", qMetaTypeId<NumberItem>(), number(1.0, NumberItem::Number, 2), "3.75",
            number(3.75, NumberItem::Number, 2)},
        {"cleared number", qMetaTypeId<NumberItem>(), number(1.0, NumberItem::Number, 2), "",
            number(1.0, NumberItem::Number, 2), true},
        {"integer item", qMetaTypeId<NumberItem>(), number(2.0, NumberItem::Integer, 0), "5",
            number(5.0, NumberItem::Integer, 0)},
        {"colour", QMetaType::QColor, QColor(Qt::red), "#00ff00", QColor(0, 255, 0)},
        {"symbol", qMetaTypeId<SymbolItem>(), QVariant::fromValue(SymbolItem {"a"}), "b", QString("b")},
        {"time", qMetaTypeId<TimeItem>(), QVariant::fromValue(TimeItem {hours(8)}), "7.30",
            QVariant::fromValue(TimeItem {date::TimeDuration::FromSeconds(7 * 3600 + 30 * 60)})},
        {"duration", qMetaTypeId<date::TimeDuration>(), QVariant::fromValue(hours(1)), "2 h",
            QVariant::fromValue(hours(2))},
        {"time_duration", qMetaTypeId<boost::posix_time::time_duration>(),
            QVariant::fromValue(boost::posix_time::time_duration(1, 0, 0)), "2 h", QVariant::fromValue(boost::posix_time::time_duration(2, 0, 0))},
        {"work date", qMetaTypeId<WorkDateItem>(), workDate(date::Date(2024, 5, 6, 7)), "2024-05-08 09:15",
            workDate(date::Date(2024, 5, 8, 9, 15))},
        {"option", qMetaTypeId<OptionItem>(), QVariant::fromValue(option), "On", QVariant::fromValue(optionOn)},
        {"text list", QMetaType::QStringList, QStringList {"x"}, "a; b", QStringList {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* editor = Open(c.type, c.before);
        ASSERT_TRUE(editor);
        Type(editor, c.text);
        if (c.refused) {
            // Return left the refused editor open. Escape must close it, or the next case would
            // start with an editor still on the cell.
            EXPECT_EQ(m_view.indexWidget(Cell()), editor);
            QTest::keyClick(editor, Qt::Key_Escape);
            QApplication::processEvents();
        }
        EXPECT_EQ(m_view.indexWidget(Cell()), nullptr);
        const QVariant after = Cell().data(Qt::EditRole);
        // Compared on its own because QVariant can call values of different types equal, such as
        // int 2 and double 2.0.
        EXPECT_EQ(after.userType(), c.after.userType());
        EXPECT_EQ(after, c.after) << after.toString().toStdString();
    }
}

TEST_F(DelegateEditorsFixture, AWorkDurationWrittenBackKeepsTheCellsCalendar)
{
    WorkTimeDurationItem item;
    item.duration = date::TimeDuration::FromSeconds(3600);
    item.calendar = m_document.GetSample().workCalendar;
    QWidget* editor = Open(qMetaTypeId<WorkTimeDurationItem>(), QVariant::fromValue(item));
    // The typed text names a duration only, so the calendar in the result can come from nowhere
    // but the cell's old item.
    auto* duration = qobject_cast<DurationEdit*>(editor);
    ASSERT_TRUE(duration);
    Type(editor, "2 h");
    const auto written = Cell().data(Qt::EditRole).value<WorkTimeDurationItem>();
    EXPECT_EQ(written.duration, date::TimeDuration::FromSeconds(2 * 3600));
    EXPECT_EQ(written.calendar, item.calendar);
}

TEST_F(DelegateEditorsFixture, ADurationCommittedToSeveralCellsKeepsEachCellsCalendar)
{
    const domain::Calendar* calendar = m_document.GetSample().workCalendar;
    TableWidget table;
    table.BeginReset();
    table.SetColumnCount(1);
    table.SetColumnType(0, qMetaTypeId<WorkTimeDurationItem>());
    for (int row = 0; row < 3; ++row) {
        WorkTimeDurationItem item;
        item.duration = date::TimeDuration::FromSeconds(3600);
        // The middle row has no calendar. Copying the first row's item to the whole selection
        // would give it one, and the check at the end would show that.
        item.calendar = row == 1 ? nullptr : calendar;
        table.SetData(row, 0, QVariant::fromValue(item));
    }
    table.EndReset();
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    table.Select(0, 0, 2, 0);
    const QModelIndex first = table.GetModel()->index(0, 0);
    // NoUpdate makes the first cell current and keeps the three rows selected; an ordinary move of
    // the current cell would shrink the selection to that one.
    table.selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    table.edit(first);
    QWidget* editor = table.indexWidget(first);
    ASSERT_TRUE(qobject_cast<DurationEdit*>(editor));
    // One commit in the first row has to reach the other selected rows as well: 3600 seconds
    // become 7200 in the three of them.
    Type(editor, "2 h");
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const auto item = table.GetData(row, 0).value<WorkTimeDurationItem>();
        EXPECT_EQ(item.duration, date::TimeDuration::FromSeconds(2 * 3600));
        EXPECT_EQ(item.calendar, row == 1 ? nullptr : calendar);
    }
}

TEST_F(DelegateEditorsFixture, AnEditorLeftUnchangedOrCancelledWritesNothing)
{
    // The values carry more than their format shows, such as 12.3456 with one decimal or a
    // duration of 3 hours and 17 seconds. Reading the shown text back would lose that rest, so an
    // untouched editor must not write.
    NumberItem quantity;
    quantity.value = 12.3456;
    quantity.type = NumberItem::Quantity;
    quantity.decimals = 1;
    quantity.unit = QStringLiteral("m");
    NumberItem rounded;
    rounded.value = 1.23456;
    rounded.decimals = 2;
    WorkDateItem workDate;
    workDate.date = date::Date(2024, 5, 6, 8, 30, 45);
    workDate.calendar = m_document.GetSample().workCalendar;
    WorkTimeDurationItem duration;
    duration.duration = date::TimeDuration::FromSeconds(3 * 3600 + 17);
    duration.calendar = m_document.GetSample().workCalendar;
    const domain::Material* rock = m_document.GetSample().rock;
    struct Case {
        const char* name;
        int type;
        QVariant value;
    };
    const std::vector<Case> cases = {
        {"double", QMetaType::Double, 1.23456789012},
        {"number", qMetaTypeId<NumberItem>(), QVariant::fromValue(rounded)},
        {"quantity", qMetaTypeId<NumberItem>(), QVariant::fromValue(quantity)},
        {"date time", QMetaType::QDateTime, QDateTime(QDate(2024, 5, 6), QTime(8, 30, 45))},
        {"plan date", qMetaTypeId<date::Date>(), QVariant::fromValue(date::Date(2024, 5, 6, 8, 30, 45))},
        {"ptime", qMetaTypeId<boost::posix_time::ptime>(),
            QVariant::fromValue(date::Date(2024, 5, 6, 8, 30, 45).GetTime())},
        {"work date", qMetaTypeId<WorkDateItem>(), QVariant::fromValue(workDate)},
        {"work duration", qMetaTypeId<WorkTimeDurationItem>(), QVariant::fromValue(duration)},
        {"time", qMetaTypeId<TimeItem>(), QVariant::fromValue(TimeItem {date::TimeDuration::FromSeconds(30015)})},
        {"colour", QMetaType::QColor, QColor(10, 20, 30)},
        {"object", qMetaTypeId<ObjectItem>(), ToQVariant(rock)},
    };
    for (const Case& c : cases) {
        // Both keys end an edit by committing, which is where an unchanged value could be
        // rewritten.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Return ? " Return" : " Tab"));
            QWidget* editor = Open(c.type, c.value);
            ASSERT_TRUE(editor);
            // Attached after opening, because Open itself sets the cell's value and would be
            // counted.
            QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
            QTest::keyClick(editor, key);
            QApplication::processEvents();
            EXPECT_EQ(changed.count(), 0);
            // The exact value is compared too: 30015 seconds must stay 8:20:15, with its 15
            // seconds.
            EXPECT_EQ(Cell().data(Qt::EditRole), c.value);
        }
    }
    // Escape drops what was typed.
    QWidget* editor = Open(QMetaType::Double, 1.5);
    ASSERT_TRUE(editor);
    QSignalSpy closed(m_delegate, &ItemDelegate::EditorClosed);
    Type(editor, "9", Qt::Key_Escape);
    EXPECT_EQ(Cell().data(Qt::EditRole), QVariant(1.5));
    // The delegate's signal is not sent for a cancelled edit, so receivers cannot take it as a
    // notice that an editor went away.
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(DelegateEditorsFixture, DelegateOptionsKeepAPlainIntAndAPickEndsTheEdit)
{
    // With the options held by the delegate the cell needs only the number of its choice, here a
    // plain 0 for "Off".
    m_delegate->SetOptions(QStringList {"Off", "On"});
    QWidget* editor = Open(qMetaTypeId<OptionItem>(), 0);
    auto* combo = qobject_cast<OptionComboBox*>(editor);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "Off");
    Grab("option");
    combo->setCurrentIndex(1);
    // Setting the index from code does not send activated, so the test sends it as a user's pick
    // would. The delegate reacts to it by committing and closing.
    Q_EMIT combo->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(m_view.indexWidget(Cell()), nullptr);
    // The cell gets back a plain 1, not an option item, as it held a plain int before.
    EXPECT_EQ(Cell().data(Qt::EditRole), QVariant(1));
    // A text naming no option leaves the value.
    Type(Open(qMetaTypeId<OptionItem>(), 1), "Sideways");
    EXPECT_EQ(Cell().data(Qt::EditRole), QVariant(1));
}

TEST_F(DelegateEditorsFixture, ObjectCellsChooseAmongTheClassWithTheDelegatesNoneText)
{
    const auto& sample = m_document.GetSample();
    m_delegate->SetClassIds({domain::Material::ClassId()});
    m_delegate->SetNoneText("(no material)");
    // The cell names its object by ids, and the combo box has to find the material again among
    // those of the class.
    QWidget* editor = Open(qMetaTypeId<ObjectItem>(), ToQVariant(sample.rock));
    auto* combo = qobject_cast<ObjectComboBox*>(editor);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->GetCurrentObject(), sample.rock);
    EXPECT_EQ(combo->GetNoneText(), "(no material)");
    EXPECT_EQ(combo->itemText(0), "(no material)");
    EXPECT_EQ(combo->GetFlags(), ObjectComboBox::ShowNone | ObjectComboBox::ShowNew);
    Grab("object");
    const int fill = combo->findText(QString::fromStdString(sample.fill->GetName()));
    // findText gives -1 for a missing name, and index -1 would clear the choice, so the test stops
    // here in that case.
    ASSERT_GE(fill, 0);
    combo->setCurrentIndex(fill);
    Q_EMIT combo->activated(fill);
    QApplication::processEvents();
    EXPECT_EQ(m_view.indexWidget(Cell()), nullptr);
    auto written = Cell().data(Qt::EditRole).value<ObjectItem>();
    // Object and class ids are both checked, since a cell needs the two together to tell which
    // object it means.
    EXPECT_EQ(written.objectId, sample.fill->GetObjectId());
    EXPECT_EQ(written.classId, domain::Material::ClassId());
    // The none entry clears the object and keeps the class.
    combo = qobject_cast<ObjectComboBox*>(Open(qMetaTypeId<ObjectItem>(), Cell().data(Qt::EditRole)));
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(0);
    Q_EMIT combo->activated(0);
    QApplication::processEvents();
    written = Cell().data(Qt::EditRole).value<ObjectItem>();
    // A nil id stands for no object. The class id remains, so the cell still tells what kind of
    // object it can take.
    EXPECT_EQ(written.objectId, boost::uuids::nil_uuid());
    EXPECT_EQ(written.classId, domain::Material::ClassId());
}

TEST_F(DelegateEditorsFixture, AMultiOptionComboStaysOpenOnAPickAndWritesTheTickedOptions)
{
    MultiOptionItem item;
    item.options = {{0, QStringLiteral("a")}, {1, QStringLiteral("b")}, {2, QStringLiteral("c")}};
    // The ticked options are a map of the same form as the options, number to text, and a subset
    // of them.
    item.selected = {{0, QStringLiteral("a")}};
    auto* combo = qobject_cast<MultiOptionComboBox*>(Open(qMetaTypeId<MultiOptionItem>(), QVariant::fromValue(item)));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->GetValue().selected, item.selected);
    Q_EMIT combo->activated(1);
    QApplication::processEvents();
    // The same signal ends the edit of a single-option cell. Here the same editor must still be
    // open, so that several options can be ticked in one go.
    EXPECT_EQ(m_view.indexWidget(Cell()), combo);
    // The typed list replaces the ticks as a whole: "a" is gone afterwards, and "b; c" gives the
    // options 1 and 2.
    Type(combo, "b; c");
    const auto written = Cell().data(Qt::EditRole).value<MultiOptionItem>();
    // The choices on offer must survive the write, or the next edit would have fewer to show.
    EXPECT_EQ(written.options, item.options);
    EXPECT_EQ(written.selected, (OptionMap {{1, QStringLiteral("b")}, {2, QStringLiteral("c")}}));
}

TEST_F(DelegateEditorsFixture, EditorsShowTheCellsValue)
{
    NumberItem number;
    number.value = 0.25;
    number.type = NumberItem::Percentage;
    number.decimals = 1;
    auto* numberEdit = qobject_cast<NumberEdit*>(Open(qMetaTypeId<NumberItem>(), QVariant::fromValue(number)));
    ASSERT_TRUE(numberEdit);
    EXPECT_EQ(numberEdit->GetFormat(), NumberEdit::Percentage);
    // The percentage is held as a fraction: 0.25 goes in and 0.25 comes out, with no factor of
    // 100.
    EXPECT_EQ(numberEdit->GetPercentage(), 0.25);
    Grab("number");
    // Closes the editor before the next one opens on the same cell with another type.
    QTest::keyClick(numberEdit, Qt::Key_Escape);
    auto* dateEdit = qobject_cast<DateTimeEdit*>(Open(QMetaType::QDate, QDate(2024, 5, 6)));
    ASSERT_TRUE(dateEdit);
    EXPECT_EQ(dateEdit->GetQDate(), QDate(2024, 5, 6));
    EXPECT_EQ(LineOf(dateEdit)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    Grab("date");
    QTest::keyClick(dateEdit, Qt::Key_Escape);
    auto* colorEdit = qobject_cast<ColorEdit*>(Open(QMetaType::QColor, QColor(Qt::blue)));
    ASSERT_TRUE(colorEdit);
    EXPECT_EQ(colorEdit->GetColor(), QColor(Qt::blue));
    Grab("colour");
    QTest::keyClick(colorEdit, Qt::Key_Escape);
}

} // namespace
} // namespace hl::gui
