/*
 * Exercises the colour and symbol choosers through real widgets, driving them with simulated
 * clicks and keys or by emitting a picker's signal directly. The two fixtures split the work: one
 * covers the colour picker, edit and tool button, the other the symbol table, picker and edit. In
 * both edits a pick travels from the popup to the edit, which sends its change signal before its
 * pick signal. The symbol tests share the recent-symbols entry in QSettings, which reorders later
 * tables, so it is removed around each of them.
 */
#include "DocumentTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/IconHelpers.h"
#include "gui/widgets/ColorEdit.h"
#include "gui/widgets/ColorPickerWidget.h"
#include "gui/widgets/ColorToolButton.h"
#include "gui/widgets/SymbolEdit.h"
#include "gui/widgets/SymbolPickerWidget.h"
#include "gui/widgets/SymbolTableWidget.h"

#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hl::gui {
namespace {

class ColorChooserTest : public ::testing::Test {
protected:
    // Finds a button by object name and gives null when the picker has none, which the tests use
    // to prove that an optional button was not built.
    static QPushButton* ChooserButton(const QWidget& parent, const char* name)
    {
        return parent.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // As a fixture member it is built before the test body creates a widget and destroyed after
    // those widgets are gone.
    test::DocumentTestAccount m_account;
};

TEST_F(ColorChooserTest, PanelLaysOutColoursInRows)
{
    ColorPickerWidget picker(false);
    EXPECT_EQ(picker.GetColors().size(), 16u);
    EXPECT_EQ(picker.GetGrid()->rowCount(), 4);
    EXPECT_EQ(picker.GetGrid()->columnCount(), 4);
    EXPECT_EQ(ChooserButton(picker, "noColorButton"), nullptr);
    EXPECT_NE(ChooserButton(picker, "moreColorsButton"), nullptr);
    EXPECT_EQ(picker.GetColors()[1], QColor(192, 192, 192));
    EXPECT_EQ(picker.GetColors()[15], QColor(128, 0, 128));

    // Four colours in three columns need a second row for the last one, so the row count is
    // rounded up: 4 / 3 gives 2.
    ColorPickerWidget three({Qt::red, Qt::green, Qt::blue, Qt::black}, 3, true);
    EXPECT_EQ(three.GetGrid()->rowCount(), 2);
    QSignalSpy picked(&three, &ColorPickerWidget::Picked);
    auto* second = qobject_cast<QPushButton*>(three.GetGrid()->itemAtPosition(0, 1)->widget());
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).value<QColor>(), QColor(Qt::green));
    // Qt::green is #00ff00, which the SVG colour names call "lime"; their "green" is the darker
    // #008000.
    EXPECT_EQ(second->toolTip(), "lime");

    ColorPickerWidget shown(true);
    shown.adjustSize();
    shown.grab().save(test::GetTestArtifactsFolder() + "/color-picker.png");
}

TEST_F(ColorChooserTest, EditSignalsOfPicks)
{
    ColorEdit edit;
    edit.show();
    std::vector<std::string> signals;
    QObject::connect(&edit, &ColorEdit::ColorChanged, [&signals] { signals.push_back("changed"); });
    QObject::connect(&edit, &ColorEdit::ColorPicked, [&signals] { signals.push_back("picked"); });
    edit.showPopup();
    ASSERT_NE(edit.GetPopup(), nullptr);
    // The edit that loses the focus to the picker is left, which signals.
    signals.clear();
    QTest::mouseClick(ChooserButton(*edit.GetPopup(), "noColorButton"), Qt::LeftButton);
    EXPECT_EQ(edit.currentText(), "transparent");
    EXPECT_EQ(edit.GetColor().alpha(), 0);
    // The order matters to listeners: the edit already holds the new colour when the pick is
    // announced.
    EXPECT_EQ(signals, (std::vector<std::string> {"changed", "picked"}));
    // A pick also discards the popup, so showPopup() has to be called again before the next one.
    EXPECT_EQ(edit.GetPopup(), nullptr);

    edit.showPopup();
    signals.clear();
    QTest::mouseClick(ChooserButton(*edit.GetPopup(), "noColorButton"), Qt::LeftButton);
    // The edit is already transparent, so picking the same colour again changes nothing, yet the
    // pick itself is still reported.
    EXPECT_EQ(signals, (std::vector<std::string> {"picked"}));

    edit.setEditText("nonsense");
    // Unreadable text gives an invalid colour rather than the last valid one, and SetColor() then
    // replaces that text.
    EXPECT_FALSE(edit.GetColor().isValid());
    edit.SetColor(QColor("#123456"));
    EXPECT_EQ(edit.currentText(), "#123456");
}

TEST_F(ColorChooserTest, LeavingTheEditAlwaysSignals)
{
    ColorEdit edit;
    edit.show();
    QSignalSpy changed(&edit, &ColorEdit::ColorChanged);
    QTest::keyClick(edit.lineEdit(), Qt::Key_Return);
    const int first = changed.count();
    // Return counts as leaving the edit even with nothing typed. The exact number of signals is
    // left open; only growth with each Return is required.
    EXPECT_GE(first, 1) << "nothing typed";
    QTest::keyClick(edit.lineEdit(), Qt::Key_Return);
    EXPECT_GT(changed.count(), first);
}

TEST_F(ColorChooserTest, CancellingMoreColorsEmitsNothing)
{
    ColorPickerWidget picker(true);
    picker.show();
    QSignalSpy picked(&picker, &ColorPickerWidget::Picked);
    bool dialogSeen = false;
    // The timer must be queued before the click, because the modal dialog runs its event loop
    // inside the click. Queued afterwards, nothing would close the dialog and the test would hang.
    QTimer::singleShot(0, hl::gui::test::GetTestScope(), [&dialogSeen] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            dialog->reject();
        }
    });
    QTest::mouseClick(ChooserButton(picker, "moreColorsButton"), Qt::LeftButton);
    // Without this check the test would also pass if no dialog had opened, since then nothing is
    // picked either.
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(picked.count(), 0);
}

TEST_F(ColorChooserTest, ToolButtonIcon)
{
    ColorToolButton bare(ColorToolButton::StandardColors);
    bare.SetColor(Qt::red);
    // A button without an icon of its own shows the colour over the whole square, so the corner is
    // tested as well as the centre.
    const QImage square = bare.icon().pixmap(16, 16).toImage();
    EXPECT_EQ(square.size(), QSize(16, 16));
    EXPECT_EQ(square.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(square.pixelColor(0, 0), QColor(Qt::red));
    bare.SetColor(Qt::blue);
    EXPECT_EQ(bare.icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));

    ColorToolButton withIcon(ColorToolButton::StandardColors);
    withIcon.setIconSize(QSize(16, 16));
    withIcon.setIcon(MakeIcon("font_color.png"));
    // Sampled before a colour is set, to prove later that the bar leaves the middle of the icon
    // alone.
    const QColor plain = withIcon.icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    withIcon.SetColor(Qt::green);
    const QImage barred = withIcon.icon().pixmap(16, 16).toImage();
    // The bar fills the bottom three of the 16 rows, 13 to 15; row 12 is checked below as the
    // first one outside it.
    for (int y : {13, 14, 15}) {
        EXPECT_EQ(barred.pixelColor(8, y), QColor(Qt::green)) << y;
    }
    EXPECT_EQ(barred.pixelColor(8, 8), plain);
    EXPECT_NE(barred.pixelColor(8, 12), QColor(Qt::green));
    // A QIcon gets a new cache key when its content is replaced, so an equal key shows that the
    // icon was not rebuilt.
    const qint64 key = withIcon.icon().cacheKey();
    withIcon.SetColor(Qt::green);
    EXPECT_EQ(withIcon.icon().cacheKey(), key) << "the same colour repaints nothing";
    withIcon.SetColor(Qt::red);
    EXPECT_EQ(withIcon.icon().pixmap(16, 16).toImage().pixelColor(8, 15), QColor(Qt::red));
    EXPECT_EQ(withIcon.GetColor(), QColor(Qt::red));
}

TEST_F(ColorChooserTest, ToolButtonPickSetsAndSignals)
{
    ColorToolButton button(ColorToolButton::StandardColorsWithNoColor);
    QSignalSpy changed(&button, &ColorToolButton::CurrentColorChanged);
    ASSERT_NE(ChooserButton(*button.GetPicker(), "noColorButton"), nullptr);
    // Emitting the picker's signal tests the connection to the button without opening its menu.
    Q_EMIT button.GetPicker()->Picked(QColor(Qt::yellow));
    EXPECT_EQ(button.GetColor(), QColor(Qt::yellow));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    ColorToolButton plain(ColorToolButton::StandardColors);
    EXPECT_EQ(ChooserButton(*plain.GetPicker(), "noColorButton"), nullptr);
}

class SymbolChooserTest : public ::testing::Test {
protected:
    // The recent symbols outlive a table, so a leftover entry would move symbols to the front and
    // break the checks on order. Removing it again in TearDown keeps this fixture's clicks out of
    // later runs.
    void SetUp() override { QSettings().remove(SymbolTableWidget::RecentSymbolsKey); }
    void TearDown() override { QSettings().remove(SymbolTableWidget::RecentSymbolsKey); }

    // Clicks the symbol, scrolling to it first.
    static void ClickSymbol(SymbolTableWidget& table, const QString& symbol)
    {
        // The index counts in the shown symbols, so it also fits a filtered table. A failed
        // assertion here leaves only this helper, not the calling test.
        const int index = table.GetShownSymbols().indexOf(symbol);
        ASSERT_GE(index, 0);
        // The sums assume 8 columns and cells of 40 pixels. Index 11 is row 1, column 3, so its
        // centre lies at x = 3 * 40 + 20 = 140.
        const int row = index / 8;
        table.verticalScrollBar()->setValue(row);
        // The scroll bar stops at its maximum, so the value is read back. With 116 rows and 5
        // visible, row 115 scrolls only to 111 and appears as visible row 4, at y = 180.
        const int shownRow = row - table.verticalScrollBar()->value();
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint((index % 8) * 40 + 20, shownRow * 40 + 20));
    }

    // Returns a string and not a QChar, because a code above 0xFFFF, such as 0x1F7FF, takes two
    // UTF-16 units.
    static QString Symbol(char32_t code) { return QString::fromUcs4(&code, 1); }

    test::DocumentTestAccount m_account;
};

TEST_F(SymbolChooserTest, DefaultSetAndScrollRange)
{
    // An empty list selects the default symbols.
    SymbolTableWidget table({}, 5, 8);
    EXPECT_EQ(table.GetSymbols().size(), 928);
    EXPECT_EQ(table.GetSymbols().first(), Symbol(0x25A0));
    EXPECT_EQ(table.GetSymbols().last(), Symbol(0x1F7FF));
    EXPECT_EQ(table.verticalScrollBar()->minimum(), 0);
    // 928 symbols in 8 columns make 116 rows; with 5 of them visible, the last top row is 116 - 5
    // = 111.
    EXPECT_EQ(table.verticalScrollBar()->maximum(), 111);
    EXPECT_EQ(table.verticalScrollBar()->pageStep(), 5);
    // The cells take 8 * 40 by 5 * 40 pixels, and one more pixel is added each way.
    EXPECT_EQ(table.viewportSizeHint(), QSize(321, 201));
    // x = 45 falls in column 1 and y = 5 in row 0, which is the second symbol.
    EXPECT_EQ(table.GetSymbolAt(QPoint(45, 5)), Symbol(0x25A1));
}

TEST_F(SymbolChooserTest, ClickedSymbolsComeFirst)
{
    {
        SymbolTableWidget table({}, 5, 8);
        // ClickSymbol() relies on the viewport showing 5 rows of 8 cells, so the table takes its
        // hinted size first.
        table.resize(table.sizeHint());
        table.show();
        QSignalSpy clicked(&table, &SymbolTableWidget::Clicked);
        ClickSymbol(table, Symbol(0x2605));
        ClickSymbol(table, Symbol(0x25CF));
        ASSERT_EQ(clicked.count(), 2);
        EXPECT_EQ(clicked.at(0).at(0).toString(), Symbol(0x2605));
        EXPECT_EQ(table.GetSymbols().first(), Symbol(0x25A0)) << "the table's order stays";
    }
    // The latest click comes first. The table that was clicked has been destroyed by now, so the
    // order is carried by the settings alone.
    EXPECT_EQ(QSettings().value(SymbolTableWidget::RecentSymbolsKey).toStringList(),
        QStringList({Symbol(0x25CF), Symbol(0x2605)}));
    SymbolTableWidget again({}, 5, 8);
    EXPECT_EQ(again.GetSymbols().mid(0, 3), QStringList({Symbol(0x25CF), Symbol(0x2605), Symbol(0x25A0)}));
    // The same total shows that recent symbols are moved to the front, not repeated.
    EXPECT_EQ(again.GetSymbols().size(), 928);
}

TEST_F(SymbolChooserTest, ReleaseBelowTheLastSymbolDoesNothing)
{
    SymbolTableWidget table({"a", "b", "c"}, 5, 8);
    table.resize(table.sizeHint());
    table.show();
    QSignalSpy clicked(&table, &SymbolTableWidget::Clicked);
    // With three symbols only cells 0 to 2 are filled. This point is row 2, column 0, index 16;
    // the next one is row 0, column 5, index 5.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(20, 100));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(QSettings().contains(SymbolTableWidget::RecentSymbolsKey));
}

TEST_F(SymbolChooserTest, FilterByName)
{
    SymbolPickerWidget picker;
    SymbolTableWidget& table = *picker.GetTable();
    QTest::keyClicks(picker.GetFilterEdit(), "star");
    ASSERT_FALSE(table.GetShownSymbols().isEmpty());
    // The filter matches Unicode names: U+2605 is BLACK STAR, while U+25A0 is BLACK SQUARE.
    EXPECT_TRUE(table.GetShownSymbols().contains(Symbol(0x2605)));
    EXPECT_FALSE(table.GetShownSymbols().contains(Symbol(0x25A0)));
    picker.GetFilterEdit()->setText("no such symbol name");
    EXPECT_TRUE(table.GetShownSymbols().isEmpty());
    // With no rows the range ends at 0 instead of going negative, as 0 - 5 would.
    EXPECT_EQ(table.verticalScrollBar()->maximum(), 0);
    picker.GetFilterEdit()->clear();
    EXPECT_EQ(table.GetShownSymbols().size(), 928);
    EXPECT_EQ(picker.GetFilterEdit()->placeholderText(), "Filter symbols");
    picker.adjustSize();
    picker.grab().save(test::GetTestArtifactsFolder() + "/symbol-picker.png");
}

TEST_F(SymbolChooserTest, EditSignalsOfPicks)
{
    SymbolEdit edit;
    edit.show();
    std::vector<std::string> signals;
    QObject::connect(&edit, &SymbolEdit::SymbolChanged, [&signals] { signals.push_back("changed"); });
    QObject::connect(&edit, &SymbolEdit::SymbolPicked, [&signals] { signals.push_back("picked"); });
    edit.showPopup();
    ASSERT_NE(edit.GetPopup(), nullptr);
    signals.clear();
    Q_EMIT edit.GetPopup()->Clicked(Symbol(0x25CF));
    EXPECT_EQ(edit.GetSymbol(), Symbol(0x25CF));
    EXPECT_EQ(signals, (std::vector<std::string> {"changed", "picked"}));
    QTest::keyClick(edit.lineEdit(), Qt::Key_Return);
    // The last entry was "picked" before this key, so "changed" at the end proves a new signal
    // although the symbol is the same.
    EXPECT_EQ(signals.back(), "changed");
}

} // namespace
} // namespace hl::gui
