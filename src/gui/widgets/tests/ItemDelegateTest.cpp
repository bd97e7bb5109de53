/*
 * Checks how ItemDelegate paints, edits and explains table cells, using a real QTableView over a
 * small QStandardItemModel. A fixture builds model, view and delegate anew for each test; a test
 * then puts a value into a cell and either calls the delegate directly or sends mouse and key
 * events through the view. Paint results are read from the style option the delegate fills in, so
 * no pixels are compared. Tests that send events call Show() first, because cell positions and
 * focus depend on a window that is on screen.
 */
#include "ShellTestApplication.h"

#include "gui/widgets/ItemDelegate.h"

#include "domain/Material.h"

#include <gtest/gtest.h>

#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <boost/uuid/random_generator.hpp>

namespace {

using hl::gui::ItemDelegate;

// Makes the result of initStyleOption, which is protected in Qt's delegate classes, readable from
// a test. It changes no behaviour, so what holds for this class holds for ItemDelegate.
class StyleOptionDelegate : public ItemDelegate {
public:
    using ItemDelegate::ItemDelegate;

    QStyleOptionViewItem OptionOf(const QModelIndex& index,
        QStyleOptionViewItem::ViewItemFeatures features = QStyleOptionViewItem::None) const
    {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 100, 20);
        // Starts out enabled, so that a test can tell when the delegate itself takes State_Enabled
        // away, as it does for the placeholder.
        option.state = QStyle::State_Enabled;
        option.features = features;
        initStyleOption(&option, index);
        return option;
    }
};

// Owns a 3 by 2 model whose cells have flags but no value. The order of the fields matters: the
// application must exist before the view, and the view is destroyed before the model it shows.
class ItemDelegateFixture : public ::testing::Test {
protected:
    ItemDelegateFixture()
    {
        hl::gui::test::EnsureShellTestApplication();
        hl::gui::RegisterCustomTypes();
        m_model.setRowCount(3);
        m_model.setColumnCount(2);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column) {
                auto* item = new QStandardItem;
                // The flags are set by hand because a delegate may only edit or toggle what the
                // model allows; each test needs to add no more than a value.
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
                m_model.setItem(row, column, item);
            }
        }
        m_view.setModel(&m_model);
        m_view.setItemDelegate(m_delegate);
        m_view.resize(400, 200);
    }

    void Show()
    {
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    QModelIndex Index(int row, int column) const { return m_model.index(row, column); }

    // Goes from the cell's rectangle in the view to the check box the delegate places in it. The
    // result is in viewport coordinates, which is what Click expects.
    QPoint CheckCenter(int row, int column) const
    {
        return m_delegate->GetCheckRect(m_view.visualRect(Index(row, column)), Index(row, column)).center();
    }

    // Item views receive their mouse events on the viewport, so the click goes there and not to
    // the view itself.
    void Click(const QPoint& point) { QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, point); }

    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    QStandardItemModel m_model;
    QTableView m_view;
    // The view is the delegate's parent and deletes it. setItemDelegate takes no ownership, so
    // without that parent the object would leak.
    StyleOptionDelegate* m_delegate = new StyleOptionDelegate(&m_view);
};

TEST_F(ItemDelegateFixture, AnEmptyCellOfTypeZeroOpensNoEditor)
{
    // Three steps on one cell: no value gives no editor, a text gives a line edit, and m_editable
    // set to false refuses the editor although the text is still there.
    EXPECT_EQ(m_delegate->createEditor(&m_view, QStyleOptionViewItem(), Index(0, 0)), nullptr);
    m_model.setData(Index(0, 0), QStringLiteral("text"));
    // createEditor hands over a new widget. The unique_ptr deletes it before the fixture's view,
    // its parent, goes away.
    std::unique_ptr<QWidget> editor(m_delegate->createEditor(&m_view, QStyleOptionViewItem(), Index(0, 0)));
    EXPECT_TRUE(qobject_cast<QLineEdit*>(editor.get()));
    m_delegate->m_editable = false;
    EXPECT_EQ(m_delegate->createEditor(&m_view, QStyleOptionViewItem(), Index(0, 0)), nullptr);
}

TEST_F(ItemDelegateFixture, ABoolBoxTogglesOnReleaseAndWithSpace)
{
    m_model.setData(Index(0, 0), false);
    Show();
    Click(CheckCenter(0, 0));
    EXPECT_EQ(m_model.data(Index(0, 0)), QVariant(true));
    // The value is true before the double click and has to be true after it, so an odd number of
    // toggles in the press and release sequence would fail here.
    QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, {}, CheckCenter(0, 0));
    EXPECT_EQ(m_model.data(Index(0, 0)), QVariant(true));
    const QRect cell = m_view.visualRect(Index(0, 0));
    // Three pixels from the right edge is inside the cell but away from the box. Such a click must
    // leave the value at true.
    Click(QPoint(cell.right() - 3, cell.center().y()));
    EXPECT_EQ(m_model.data(Index(0, 0)), QVariant(true));
    // A key press acts on the current cell, not on the one under the mouse, so the cell is made
    // current before Space turns true into false.
    m_view.setCurrentIndex(Index(0, 0));
    QTest::keyClick(m_view.viewport(), Qt::Key_Space);
    EXPECT_EQ(m_model.data(Index(0, 0)), QVariant(false));
}

TEST_F(ItemDelegateFixture, AnOptionalBoolCyclesUnsetTrueFalseTrue)
{
    // An optional without a value is drawn as partially checked. The first click makes it true,
    // and from then on it alternates; no click leads back to unset.
    m_model.setData(Index(0, 0), QVariant::fromValue(std::optional<bool>()));
    EXPECT_EQ(m_delegate->OptionOf(Index(0, 0)).checkState, Qt::PartiallyChecked);
    Show();
    std::vector<std::optional<bool>> states;
    for (int i = 0; i < 3; ++i) {
        Click(CheckCenter(0, 0));
        const QVariant value = m_model.data(Index(0, 0));
        // The test counts a value only if the model now holds a plain bool. An optional written
        // back would be recorded as nullopt and fail the comparison.
        states.push_back(value.userType() == QMetaType::Bool ? std::optional<bool>(value.toBool()) : std::nullopt);
    }
    EXPECT_EQ(states, (std::vector<std::optional<bool>> {true, false, true}));
}

TEST_F(ItemDelegateFixture, ASlotAnsweringToggledWritesInsteadOfTheDelegate)
{
    m_model.setData(Index(0, 0), false);
    std::vector<bool> asked;
    // The slot is asked with the state the click would lead to, true for a cell that holds false.
    // As it writes nothing itself, the cell still holding false proves that the delegate left the
    // write to it.
    QObject::connect(m_delegate, &ItemDelegate::Toggled, &m_view, [&](const QModelIndex&, bool state) {
        asked.push_back(state);
        return false;
    });
    Show();
    Click(CheckCenter(0, 0));
    EXPECT_EQ(asked, std::vector<bool> {true});
    EXPECT_EQ(m_model.data(Index(0, 0)), QVariant(false));
}

TEST_F(ItemDelegateFixture, KeysThatEndAnEditGiveTheirMoveHint)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Holds one entry for each EditorClosed signal, so a signal sent twice fails as much as a
        // missing one. The empty list for Escape means that no signal is sent at all.
        std::vector<int> hints;
    };
    const std::vector<Case> cases = {
        {"Return", Qt::Key_Return, Qt::NoModifier, {3}},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, {4}},
        {"Enter", Qt::Key_Enter, Qt::NoModifier, {3}},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, {1}},
        {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, {2}},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, {}},
    };
    m_model.setData(Index(1, 1), QStringLiteral("old"));
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy closed(m_delegate, &ItemDelegate::EditorClosed);
        m_view.setCurrentIndex(Index(1, 1));
        m_view.edit(Index(1, 1));
        // indexWidget also returns the editor that edit() has just opened, which gives the test
        // the widget to type into.
        auto* editor = qobject_cast<QLineEdit*>(m_view.indexWidget(Index(1, 1)));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, c.key, c.modifiers);
        std::vector<int> hints;
        for (const QList<QVariant>& arguments : closed) {
            hints.push_back(arguments[0].toInt());
        }
        EXPECT_EQ(hints, c.hints);
        // Lets the events queued by closing the editor run before the next case opens one on the
        // same cell.
        QApplication::processEvents();
    }
}

TEST_F(ItemDelegateFixture, ThePlaceholderShowsInEmptyEditableCellsOfTheLastRowOnly)
{
    // The fourth row makes row 3 the last one. Its two cells differ in the editable flag alone, so
    // the cases can tell the effect of the flag from that of the row.
    m_model.setRowCount(4);
    auto* readOnly = new QStandardItem;
    readOnly->setFlags(Qt::ItemIsEnabled);
    m_model.setItem(3, 0, readOnly);
    auto* editable = new QStandardItem;
    editable->setFlags(Qt::ItemIsEditable | Qt::ItemIsEnabled);
    m_model.setItem(3, 1, editable);
    // Read before any mode is set, so this also fixes the default: the last row shows the
    // placeholder, in italics and drawn as disabled.
    const QStyleOptionViewItem lastRow = m_delegate->OptionOf(Index(3, 1));
    EXPECT_EQ(lastRow.text, QStringLiteral("Enter data..."));
    EXPECT_TRUE(lastRow.font.italic());
    EXPECT_FALSE(lastRow.state & QStyle::State_Enabled);
    struct Case {
        const char* name;
        int row;
        int column;
        int mode;
        // Left empty, it lets the flags of the cell decide. False turns editing off for the whole
        // delegate, and the placeholder goes with it even in mode 2.
        std::optional<bool> editable;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"read-only cell of the last row", 3, 0, 1, {}, false},
        {"empty editable cell of the last row", 3, 1, 1, {}, true},
        {"empty editable cell above it", 1, 1, 1, {}, false},
        {"every empty editable cell", 1, 1, 2, {}, true},
        {"no editing", 3, 1, 2, false, false},
        {"never", 3, 1, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_delegate->m_placeholderMode = c.mode;
        m_delegate->m_editable = c.editable;
        EXPECT_EQ(m_delegate->OptionOf(Index(c.row, c.column)).text == QStringLiteral("Enter data..."), c.shown);
    }
}

TEST_F(ItemDelegateFixture, OptionTextsNameIntegersAndCompleteTexts)
{
    // The same option map serves two types. For integers it translates the value, so 1 reads "On"
    // and 2, which has no entry, reads as empty; for texts it feeds the completer of the line
    // edit.
    m_delegate->SetOptions(hl::gui::OptionMap {{0, QStringLiteral("Off")}, {1, QStringLiteral("On")}});
    m_delegate->SetType(QMetaType::Int);
    EXPECT_EQ(m_delegate->displayText(1, QLocale()), "On");
    EXPECT_EQ(m_delegate->displayText(2, QLocale()), "");
    m_delegate->SetType(QMetaType::QString);
    m_model.setData(Index(0, 0), QStringLiteral(""));
    std::unique_ptr<QWidget> editor(m_delegate->createEditor(&m_view, QStyleOptionViewItem(), Index(0, 0)));
    auto* lineEdit = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_TRUE(lineEdit && lineEdit->completer());
    lineEdit->completer()->setCompletionPrefix(QStringLiteral("Of"));
    EXPECT_EQ(lineEdit->completer()->currentCompletion(), "Off");
}

TEST_F(ItemDelegateFixture, ADeletedObjectShowsTheNoneTextWithItsClassIcon)
{
    hl::gui::ObjectItem item;
    item.classId = hl::domain::Material::ClassId();
    // A fresh random id matches no existing object, so the name cannot be found. The class id is
    // still known, and that is enough for the icon.
    item.objectId = boost::uuids::random_generator()();
    m_model.setData(Index(0, 0), QVariant::fromValue(item));
    EXPECT_EQ(m_delegate->displayText(m_model.data(Index(0, 0)), QLocale()), "(None)");
    m_delegate->SetNoneText("(Don't import)");
    EXPECT_EQ(m_delegate->displayText(m_model.data(Index(0, 0)), QLocale()), "(Don't import)");
    const QStyleOptionViewItem option = m_delegate->OptionOf(Index(0, 0));
    EXPECT_FALSE(option.icon.isNull());
    EXPECT_TRUE(option.features & QStyleOptionViewItem::HasDecoration);
}

TEST_F(ItemDelegateFixture, HierarchyCellsIndentTheirMarkerByLevel)
{
    // At level 2 the decoration is 48 pixels wide, three steps of 16. Aligned to the right, a
    // marker 16 pixels wide leaves 32 pixels of indent before it.
    m_model.setData(Index(0, 0), QVariant::fromValue(hl::gui::HierarchyItem {QStringLiteral("deep"), 2, true, false}));
    const QStyleOptionViewItem option = m_delegate->OptionOf(Index(0, 0));
    EXPECT_EQ(option.decorationSize, QSize(48, 16));
    EXPECT_EQ(option.decorationAlignment, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(option.icon.isNull());
}

TEST_F(ItemDelegateFixture, ThePlaceholderStaysOnOneLineInAWrappingView)
{
    m_model.setRowCount(4);
    auto* editable = new QStandardItem;
    editable->setFlags(Qt::ItemIsEditable | Qt::ItemIsEnabled);
    m_model.setItem(3, 1, editable);
    // The view's wish to wrap comes in as a feature flag. The delegate has to clear it again and
    // elide at the right, or the placeholder could break over two lines in a narrow cell.
    const QStyleOptionViewItem option = m_delegate->OptionOf(Index(3, 1), QStyleOptionViewItem::WrapText);
    ASSERT_EQ(option.text, QStringLiteral("Enter data..."));
    EXPECT_FALSE(option.features & QStyleOptionViewItem::WrapText);
    EXPECT_EQ(option.textElideMode, Qt::ElideRight);
}

// A marker that carries its meaning in a picture tells it in a tool tip too;
// a text cut to fit its cell is told whole.
TEST_F(ItemDelegateFixture, ToolTipsNameTheMarkerAndTellCutTexts)
{
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 20);
    option.widget = &m_view;
    const auto tipAt = [&](const QModelIndex& index, const QPoint& position) {
        return m_delegate->MakeCellToolTip(position, option, index);
    };
    for (const bool expanded : {true, false}) {
        m_model.setData(Index(0, 0), QVariant::fromValue(hl::gui::HierarchyItem {QStringLiteral("Cut"), 1, true, expanded}));
        const QRect decoration = m_delegate->GetDecorationRect(option.rect, Index(0, 0));
        // The marker sits at the right end of the indented decoration, so the point is taken from
        // the right edge; the left part is mere indent.
        const QPoint marker(decoration.right() - 8, decoration.center().y());
        EXPECT_EQ(tipAt(Index(0, 0), marker), expanded ? QStringLiteral("Collapse") : QStringLiteral("Expand"));
        // Near the right edge the mouse is over the text. The tip there may be the whole text or
        // nothing, but not that of the marker.
        EXPECT_NE(tipAt(Index(0, 0), QPoint(95, 10)), expanded ? QStringLiteral("Collapse") : QStringLiteral("Expand"));
    }
    // The last field says expanded, yet the row has no children. The missing children decide, so
    // there is no "Collapse" tip.
    m_model.setData(Index(1, 0), QVariant::fromValue(hl::gui::HierarchyItem {QStringLiteral("Leaf"), 1, false, true}));
    const QRect leafDecoration = m_delegate->GetDecorationRect(option.rect, Index(1, 0));
    EXPECT_TRUE(tipAt(Index(1, 0), QPoint(leafDecoration.right() - 8, 10)).isEmpty()) << "a row without children has no marker";

    const QString longText = QStringLiteral("Excavation of the northern embankment");
    m_model.setData(Index(2, 0), longText);
    m_model.setData(Index(2, 1), QStringLiteral("Cut"));
    EXPECT_EQ(tipAt(Index(2, 0), QPoint(10, 10)), longText);
    EXPECT_TRUE(tipAt(Index(2, 1), QPoint(10, 10)).isEmpty()) << "a text that fits needs no tool tip";
}

TEST_F(ItemDelegateFixture, NumbersAreRightAlignedUnlessTheDelegateSaysOtherwise)
{
    m_model.setData(Index(0, 0), 2.5);
    // The first check looks at the horizontal bit alone, since the vertical part is not its
    // concern. After SetAlignment the value must match exactly, as the given alignment replaces
    // the default entirely.
    EXPECT_TRUE(m_delegate->OptionOf(Index(0, 0)).displayAlignment & Qt::AlignRight);
    m_delegate->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(m_delegate->OptionOf(Index(0, 0)).displayAlignment, Qt::AlignHCenter | Qt::AlignVCenter);
}

} // namespace
