/*
 * Puts a whole ribbon into a window and checks its looks, its structure and how its groups give up
 * width and regain it. SetUp builds the same ribbon anew for every test and leaves it 1600 wide,
 * where the grid groups still have their full size. Tests change the width through SetWidth, which
 * also runs the events, and then read the result back through Items, Stage and Geometries. The
 * long width sweep depends on what SetUp puts into the Hauls group, so changing those items can
 * break it.
 */
#include "RibbonFixture.h"

#include "ribbon/Ribbon.h"
#include "ribbon/RibbonTab.h"
#include "ribbon/RibbonTabLayout.h"

#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QWidgetAction>

#include <map>
#include <memory>

namespace hl::ribbon::testing {
namespace {

// A ribbon like the main window's, shown in a window of its own: its Home tab
// holds, from the left, Clipboard, the compact Font group, Tasks and Hauls.
class RibbonWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Wider than the 1600 pixels the ribbon gets, so the window does not clip it. The window
        // has no layout, so the ribbon keeps the geometry that SetWidth gives it.
        m_window = std::make_unique<QWidget>();
        m_window->resize(1700, 200);
        m_ribbon = new Ribbon(m_window.get());
        m_ribbon->AddMenuButton(QStringLiteral("File"))->addAction(QStringLiteral("Open..."));
        m_ribbon->SetCornerAction(new QAction(MakeRibbonIcon(Qt::darkCyan, false), QStringLiteral("Help"), m_ribbon));
        m_home = m_ribbon->AddTab(QStringLiteral("HomeTab"), QStringLiteral("Home"));
        m_ribbon->AddTab(QStringLiteral("InsertTab"), QStringLiteral("Insert"))
            ->AddGroup(QStringLiteral("ShapesGroup"), QStringLiteral("Shapes"), false);

        m_clipboard = m_home->AddGroup(QStringLiteral("ClipboardGroup"), QStringLiteral("Clipboard"), false);
        AddButtons(*m_clipboard, {{"Paste", true}, {"Cut", false}, {"Copy", false}, {"Delete", false}});

        m_font = m_home->AddGroup(QStringLiteral("FontGroup"), QStringLiteral("Font"), true);
        // Compact groups take a row number: the combo boxes go to row 0, the buttons to row 1. The
        // grid groups below pass -1 instead.
        m_font->AddWidget(MakeCombo({"Helvetica", "Times"}), 0);
        m_font->AddWidget(MakeCombo({"10", "12"}), 0);
        for (const char* name : {"Bold", "Italic", "Underline"}) {
            m_font->AddAction(new QAction(MakeRibbonIcon(Qt::black, true), name, m_font), 1);
        }
        auto* colour = new QToolButton;
        colour->setIcon(MakeRibbonIcon(Qt::red, false));
        m_font->AddWidget(colour, 1);

        m_tasks = m_home->AddGroup(QStringLiteral("TasksGroup"), QStringLiteral("Tasks"), false);
        AddButtons(*m_tasks, {{"New task", true}, {"Split", false}, {"Merge", false}, {"Chain", false}});
        m_tasks->AddLabeledWidget(MakeRibbonIcon(Qt::darkGreen, false), QStringLiteral("Status:"),
                                  MakeCombo({"Planned", "Confirmed"}), -1);
        m_tasks->AddLabeledWidget(QIcon(), QStringLiteral("Calendar:"), MakeCombo({"Day shift"}), -1);

        m_hauls = m_home->AddGroup(QStringLiteral("HaulsGroup"), QStringLiteral("Hauls"), false);
        // Two large buttons make stages 1 and 2 possible, and the texts and the label make stage 3
        // possible. The sweep expects to meet all of them in this group.
        AddButtons(*m_hauls, {{"Plan", true}, {"Check", true}, {"Route", false}});
        m_hauls->AddLabeledWidget(QIcon(), QStringLiteral("Mode:"), MakeCombo({"Plan", "Schedule"}), -1);

        m_window->show();
        // Comes after show(), so that every test starts from a laid out ribbon.
        SetWidth(1600);
    }

    void TearDown() override { m_window.reset(); }

    // The flag goes into the icon: a button given a large icon starts out large, and Stage counts
    // such buttons when they turn small.
    void AddButtons(RibbonGroup& group, std::initializer_list<std::pair<const char*, bool>> buttons)
    {
        for (const auto& [name, large] : buttons) {
            group.AddAction(new QAction(MakeRibbonIcon(Qt::darkBlue, large), name, &group), -1);
        }
    }

    static QComboBox* MakeCombo(std::initializer_list<const char*> items)
    {
        auto* combo = new QComboBox;
        for (const char* item : items) {
            combo->addItem(item);
        }
        return combo;
    }

    void SetWidth(int width)
    {
        // The height follows the size hint, so the width is the one thing a test varies.
        m_ribbon->setGeometry(0, 0, width, m_ribbon->sizeHint().height());
        RunRibbonEvents();
    }

    static std::vector<QWidget*> Items(const RibbonGroup& group)
    {
        std::vector<QWidget*> items;
        QLayout* layout = group.GetGridLayout();
        // Items come in the order they were added, which lets tests pick them by index. A null
        // grid layout gives an empty list, so Geometries can pass the compact Font group as well.
        for (int index = 0; layout && index < layout->count(); ++index) {
            items.push_back(layout->itemAt(index)->widget());
        }
        return items;
    }

    // How far a grid group has given way: 0 as it was, 1 and 2 as many large
    // buttons made small, 3 text or labels lost, 4 collapsed.
    static int Stage(const RibbonGroup& group)
    {
        // Has to come first: a collapsed group keeps its items at full size for the menu, so the
        // count below would report 0.
        if (group.IsCollapsed()) {
            return 4;
        }
        int madeSmall = 0;
        bool textLost = false;
        for (QWidget* item : Items(group)) {
            if (auto* button = dynamic_cast<ToolButton*>(item)) {
                // Buttons that began small are not counted, since they have no large form to lose.
                madeSmall += button->IsOriginallyLarge() && !button->IsCurrentlyLarge() ? 1 : 0;
                textLost = textLost || button->toolButtonStyle() == Qt::ToolButtonIconOnly;
            } else if (auto* labeled = dynamic_cast<LabeledWidget*>(item)) {
                textLost = textLost || !labeled->IsLabelShown();
            }
        }
        // Lost text outranks the count: two buttons made small and one reduced to its icon give 3,
        // not 2. The numbers stay distinct as long as a group has at most two large buttons.
        return textLost ? 3 : madeSmall;
    }

    std::map<QWidget*, QRect> Geometries() const
    {
        std::map<QWidget*, QRect> geometries;
        for (const RibbonGroup* group : {m_clipboard, m_font, m_tasks, m_hauls}) {
            // The cast merely makes the group usable as a map key; nothing is changed through it.
            // Item rectangles are relative to their parent, so the group's own rectangle is needed
            // to notice a shift of the whole group.
            geometries[const_cast<RibbonGroup*>(group)] = group->geometry();
            for (QWidget* item : Items(*group)) {
                geometries[item] = item->geometry();
            }
        }
        return geometries;
    }

    // Owns the ribbon and, through Qt's parent links, all that was added to it. The plain pointers
    // below are borrowed and dangle once TearDown has reset this one.
    std::unique_ptr<QWidget> m_window;
    Ribbon* m_ribbon = nullptr;
    RibbonTab* m_home = nullptr;
    RibbonGroup* m_clipboard = nullptr;
    RibbonGroup* m_font = nullptr;
    RibbonGroup* m_tasks = nullptr;
    RibbonGroup* m_hauls = nullptr;
};

// Draws the whole widget for one pixel. The point is in the widget's own coordinates, which match
// the image's pixels at a device pixel ratio of 1.
QRgb RibbonPixel(QWidget& widget, const QPoint& point)
{
    return widget.grab().toImage().pixel(point);
}

TEST_F(RibbonWindowTest, StyleSheetsGiveTheTabsAndTheMenuButtonTheirLooks)
{
    // Style sheets write the "::" of a C++ namespace as "--", so the selector names
    // hl::ribbon::Ribbon. The ">" limits the rules to direct children of the ribbon.
    EXPECT_EQ(m_ribbon->styleSheet(),
              QStringLiteral("hl--ribbon--Ribbon > QTabBar::tab { border: 1px solid transparent; "
                             "padding: 4px 14px 5px 14px; margin: 0px; } "
                             "hl--ribbon--Ribbon > QTabBar::tab:selected { border: 1px solid #FFA26F; "
                             "border-bottom: 1px solid transparent; background-color: palette(base); }"));
    auto* button = qobject_cast<QPushButton*>(m_ribbon->cornerWidget(Qt::TopLeftCorner));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("File"));
    ASSERT_TRUE(button->menu());
    EXPECT_EQ(button->menu()->actions().size(), 1);
    EXPECT_EQ(button->styleSheet(),
              QStringLiteral("hl--ribbon--Ribbon > QPushButton { border: 1px solid transparent; "
                             "padding: 4px 5px 5px 19px; margin: 0px; background-color: #1979CA; "
                             "color: palette(bright-text); } "
                             "hl--ribbon--Ribbon > QPushButton::menu-indicator { image: none; }"));
    auto* help = qobject_cast<QToolButton*>(m_ribbon->cornerWidget(Qt::TopRightCorner));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->defaultAction()->text(), QStringLiteral("Help"));
    EXPECT_EQ(help->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_TRUE(help->autoRaise());

    // Painted: the selected tab is outlined in orange, the menu button is blue.
    const QRect tab = m_ribbon->tabBar()->tabRect(0);
    // tabRect() is relative to the tab bar but the picture is of the ribbon, so the point is
    // mapped first. The middle of the top edge lies on the 1 pixel border of the selected tab.
    const QPoint tabTop = m_ribbon->tabBar()->mapTo(m_ribbon, QPoint(tab.center().x(), tab.top()));
    EXPECT_EQ(QColor(RibbonPixel(*m_ribbon, tabTop)).name(), QStringLiteral("#ffa26f"));
    // An x of 3 is past the 1 pixel border and inside the 19 pixels of left padding, so no letter
    // can cover the background. QColor::name() writes its digits in lower case, unlike the style
    // sheet.
    EXPECT_EQ(QColor(RibbonPixel(*button, QPoint(3, button->height() / 2))).name(), QStringLiteral("#1979ca"));
    // The 19 pixels of left padding and 5 of right padding around the text.
    EXPECT_GE(button->sizeHint().width(), button->fontMetrics().horizontalAdvance(button->text()) + 19 + 5);
    SaveRibbonScreenshot(m_ribbon->grab().toImage(), QStringLiteral("ribbon-1600"));
}

TEST_F(RibbonWindowTest, TabsAndGroupsAreNamedAndSeparated)
{
    EXPECT_EQ(m_ribbon->count(), 2);
    EXPECT_EQ(m_ribbon->tabText(0), QStringLiteral("Home"));
    EXPECT_EQ(m_home->objectName(), QStringLiteral("HomeTab"));
    EXPECT_EQ(m_home->windowTitle(), QStringLiteral("Home"));
    EXPECT_EQ(m_hauls->objectName(), QStringLiteral("HaulsGroup"));
    EXPECT_EQ(m_hauls->windowTitle(), QStringLiteral("Hauls"));
    EXPECT_EQ(m_hauls->GetGroupButton()->text(), QStringLiteral("Hauls"));
    EXPECT_FALSE(m_hauls->GetGroupButton()->icon().isNull());

    RibbonTabLayout& layout = *m_home->GetLayout();
    // Each of the four groups is followed by a separator: groups have the even indexes 0 to 6,
    // separators the odd ones 1 to 7.
    ASSERT_EQ(layout.count(), 8);
    for (int index = 1; index < layout.count(); index += 2) {
        auto* separator = qobject_cast<QFrame*>(layout.itemAt(index)->widget());
        ASSERT_TRUE(separator) << index;
        EXPECT_EQ(separator->frameShape(), QFrame::VLine);
        EXPECT_EQ(separator->frameShadow(), QFrame::Raised);
        EXPECT_EQ(separator->x(), layout.itemAt(index - 1)->geometry().right() + 1);
    }
    // Qt walks a layout until itemAt() returns null, so an index outside the range must give null.
    EXPECT_EQ(layout.itemAt(8), nullptr);
    EXPECT_EQ(layout.itemAt(-1), nullptr);
}

TEST_F(RibbonWindowTest, GroupsGiveWayFromTheRightAndComeBack)
{
    // Taken before the first change of width, as the reference for the comparison at the end.
    const std::map<QWidget*, QRect> wide = Geometries();
    for (const RibbonGroup* group : {m_clipboard, m_tasks, m_hauls}) {
        EXPECT_EQ(Stage(*group), 0) << group->objectName().toStdString();
        EXPECT_EQ(group->width(), group->sizeHint().width()) << group->objectName().toStdString();
    }
    // These pointers are used through the whole sweep. Opening the menu gives the items another
    // parent but does not create them anew.
    const std::vector<QWidget*> hauls = Items(*m_hauls);
    auto* plan = dynamic_cast<ToolButton*>(hauls[0]);
    auto* check = dynamic_cast<ToolButton*>(hauls[1]);
    ASSERT_TRUE(plan && check);

    std::vector<bool> seen(5, false);
    int stage = 0;
    bool menuShown = false;
    // Small steps matter, because a stage may last for a few pixels only, and a coarser sweep
    // could jump over it.
    for (int width = 1600; width >= 300; width -= 2) {
        SetWidth(width);
        const int now = Stage(*m_hauls);
        // While the ribbon narrows, a group may stay at its stage or go on, but never back. An
        // assertion stops the test at the first such width instead of reporting hundreds more.
        ASSERT_GE(now, stage) << width;
        stage = now;
        seen[static_cast<std::size_t>(now)] = true;
        // The last large button turns small before the one before it.
        EXPECT_FALSE(plan->toolButtonStyle() == Qt::ToolButtonTextBesideIcon
                     && check->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) << width;
        // The left neighbour is asked only once the rightmost group collapsed.
        if (now < 4) {
            EXPECT_EQ(Stage(*m_tasks), 0) << width;
            EXPECT_FALSE(m_tasks->IsCollapsed()) << width;
        }
        // Reached exactly, as is 600 below, because the sweep goes from 1600 in steps of 2. A
        // start or step that misses these widths would silently skip their checks.
        if (width == 1000) {
            EXPECT_GT(now, 0);
            EXPECT_LT(now, 4);
            SaveRibbonScreenshot(m_ribbon->grab().toImage(), QStringLiteral("ribbon-1000"));
        }
        if (width == 600) {
            EXPECT_EQ(now, 4);
            EXPECT_GT(Stage(*m_tasks), 0);
            SaveRibbonScreenshot(m_ribbon->grab().toImage(), QStringLiteral("ribbon-600"));
        }
        // Runs once, at the first width where the group is collapsed.
        if (now == 4 && !menuShown) {
            menuShown = true;
            // The title stays below the group button.
            EXPECT_GT(m_hauls->GetTitleLabel()->y(), m_hauls->GetGroupButton()->geometry().bottom());
            // The open menu shows the whole group at full size.
            QMenu* menu = m_hauls->GetMenu();
            // popup() returns at once, unlike exec(), so the test can look at the menu while it is
            // open.
            menu->popup(m_ribbon->mapToGlobal(m_hauls->geometry().bottomLeft()));
            RunRibbonEvents();
            auto* holder = static_cast<QWidgetAction*>(menu->actions().at(0))->defaultWidget();
            // The layout itself moves into the menu's widget, and the buttons with it. Nothing is
            // copied, so the group's content is left without a layout meanwhile.
            EXPECT_EQ(holder->layout(), m_hauls->GetGridLayout());
            EXPECT_EQ(m_hauls->GetContent()->layout(), nullptr);
            EXPECT_EQ(plan->parentWidget(), holder);
            EXPECT_TRUE(plan->isVisible());
            EXPECT_TRUE(plan->IsCurrentlyLarge());
            EXPECT_TRUE(check->IsCurrentlyLarge());
            for (QWidget* item : hauls) {
                if (auto* labeled = dynamic_cast<LabeledWidget*>(item)) {
                    EXPECT_TRUE(labeled->IsLabelShown());
                    EXPECT_TRUE(labeled->GetLabel()->isVisible());
                } else {
                    // Every item of this group that is not a LabeledWidget came from AddAction, so
                    // it is a tool button and the static cast holds.
                    EXPECT_NE(static_cast<QToolButton*>(item)->toolButtonStyle(), Qt::ToolButtonIconOnly);
                }
            }
            EXPECT_GE(holder->width(), m_hauls->GetGridLayout()->sizeHint().width());
            SaveRibbonScreenshot(menu->grab().toImage(), QStringLiteral("ribbon-group-menu"));
            menu->hide();
            RunRibbonEvents();
            // Closing the menu has to bring the layout and the buttons back, or the group would
            // have nothing to show when it expands later.
            EXPECT_EQ(m_hauls->GetContent()->layout(), m_hauls->GetGridLayout());
            EXPECT_EQ(plan->parentWidget(), m_hauls->GetContent());
        }
    }
    // Stages 0 to 4 were all met, so the group gave way gradually and did not collapse at once.
    EXPECT_EQ(seen, std::vector<bool>(5, true));

    // One jump from 300 to 1600: the groups must recover directly, without passing through the
    // widths in between.
    SetWidth(1600);
    EXPECT_FALSE(m_hauls->IsCollapsed());
    EXPECT_TRUE(m_hauls->GetContent()->isVisible());
    EXPECT_TRUE(plan->isVisible());
    // Compares every recorded rectangle, including that of the Font group, so a shift of a single
    // pixel after the sweep fails.
    EXPECT_EQ(Geometries(), wide);
    for (const RibbonGroup* group : {m_clipboard, m_tasks, m_hauls}) {
        EXPECT_EQ(Stage(*group), 0) << group->objectName().toStdString();
    }
}

TEST_F(RibbonWindowTest, GroupThatGrowsGetsItsShareAgain)
{
    // Index 1 is Cut, the second button that SetUp adds to the Clipboard group.
    auto* cut = dynamic_cast<ToolButton*>(Items(*m_clipboard)[1]);
    ASSERT_TRUE(cut);
    const int before = m_clipboard->width();
    cut->defaultAction()->setText(QStringLiteral("Cut the selected objects"));
    // The ribbon's width is not touched: the longer text alone must make the tab lay out its
    // groups again.
    RunRibbonEvents();
    EXPECT_GT(m_clipboard->width(), before);
    EXPECT_EQ(m_clipboard->width(), m_clipboard->sizeHint().width());
    EXPECT_EQ(cut->size(), cut->sizeHint());
    // Index 1 is the separator between Clipboard and Font. Both it and the Font group have to move
    // right by as much as Clipboard grew, leaving no gap or overlap.
    QWidget* separator = m_home->GetLayout()->itemAt(1)->widget();
    EXPECT_EQ(separator->x(), m_clipboard->geometry().right() + 1);
    EXPECT_EQ(m_font->x(), separator->geometry().right() + 1);
}

} // namespace
} // namespace hl::ribbon::testing
