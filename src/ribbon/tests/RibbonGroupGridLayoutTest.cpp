/*
 * Checks the grid layout through real groups: how items form columns, how labelled widgets align,
 * and how Fit shrinks and restores items. Most tests fill a group from a string of kinds with
 * AddRibbonItems. Tests of placed geometry show the group and run the events first, while tests of
 * fitting call Fit directly and read the widgets' states.
 */
#include "RibbonFixture.h"

#include <QLabel>

#include <memory>

namespace hl::ribbon::testing {
namespace {

// `kinds` uses the letters of AddRibbonItems; `columns` and `rows` hold the expected position of
// each item, in the same order.
struct ColumnCase {
    std::string kinds;
    std::vector<int> columns;
    std::vector<int> rows;
};

class RibbonColumnTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(RibbonColumnTest, ItemsFormColumns)
{
    const ColumnCase& column = GetParam();
    RibbonGroup group(QStringLiteral("Group"), 3, false);
    const std::vector<QWidget*> widgets = AddRibbonItems(group, column.kinds);
    // At its size hint the group has the room it asks for, so large buttons should stay large and
    // keep columns of their own.
    group.resize(group.sizeHint());
    group.show();
    RunRibbonEvents();

    RibbonGroupGridLayout& layout = *group.GetGridLayout();
    std::vector<int> columns;
    std::vector<int> rows;
    for (int index = 0; index < layout.count(); ++index) {
        columns.push_back(layout.GetPosition(index).column);
        rows.push_back(layout.GetPosition(index).row);
    }
    EXPECT_EQ(columns, column.columns);
    EXPECT_EQ(rows, column.rows);

    // Placed: items of one column share their left edge, later columns start
    // right of every item before them, rows go down.
    for (std::size_t index = 1; index < widgets.size(); ++index) {
        const QRect previous = widgets[index - 1]->geometry();
        const QRect current = widgets[index]->geometry();
        if (columns[index] == columns[index - 1]) {
            EXPECT_EQ(current.left(), previous.left()) << index;
            EXPECT_GT(current.top(), previous.top()) << index;
        } else {
            // QRect::right() is the last pixel inside the rectangle, so columns that touch without
            // a gap still pass.
            EXPECT_GT(current.left(), previous.right()) << index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RibbonColumnTest,
    ::testing::Values(
        // Large buttons stand alone; small ones stack three high.
        ColumnCase{"LssssL", {0, 1, 1, 1, 2, 3}, {0, 0, 1, 2, 0, 0}},
        ColumnCase{"sLs", {0, 1, 2}, {0, 0, 0}},
        // Labelled widgets share columns only with each other.
        ColumnCase{"WW", {0, 0}, {0, 1}},
        ColumnCase{"WWWW", {0, 0, 0, 1}, {0, 1, 2, 0}},
        ColumnCase{"Wss", {0, 1, 1}, {0, 0, 1}},
        ColumnCase{"ssW", {0, 0, 1}, {0, 1, 0}}));

TEST(RibbonLabeledColumnTest, LabelsTakeTheWiderWidthAndWidgetsLineUpRight)
{
    RibbonGroup group(QStringLiteral("Tasks"), 3, false);
    auto* status = new QComboBox;
    status->addItem(QStringLiteral("Planned and confirmed"));
    auto* calendar = new QComboBox;
    calendar->addItem(QStringLiteral("Day"));
    group.AddLabeledWidget(QIcon(), QStringLiteral("A:"), status, -1);
    group.AddLabeledWidget(QIcon(), QStringLiteral("Work calendar:"), calendar, -1);
    group.resize(group.sizeHint());
    group.show();
    RunRibbonEvents();

    auto* shortLabel = dynamic_cast<LabeledWidget*>(status->parentWidget());
    auto* longLabel = dynamic_cast<LabeledWidget*>(calendar->parentWidget());
    ASSERT_TRUE(shortLabel && longLabel);
    // The labels must differ in width, or the equal aligned widths below would prove nothing.
    ASSERT_LT(shortLabel->GetLabelWidth(), longLabel->GetLabelWidth());
    EXPECT_EQ(shortLabel->GetAlignedLabelWidth(), longLabel->GetLabelWidth());
    EXPECT_EQ(longLabel->GetAlignedLabelWidth(), longLabel->GetLabelWidth());
    EXPECT_EQ(shortLabel->GetLabel()->width(), longLabel->GetLabel()->width());
    EXPECT_EQ(shortLabel->GetLabel()->x(), longLabel->GetLabel()->x());
    // One column width, widgets flush right one pixel in.
    EXPECT_EQ(shortLabel->width(), longLabel->width());
    EXPECT_EQ(shortLabel->x(), longLabel->x());
    // The last pixel of a widget 100 wide is 99, so one pixel in from the edge is 98, which is
    // width - 2.
    EXPECT_EQ(status->geometry().right(), shortLabel->width() - 2);
    EXPECT_EQ(calendar->geometry().right(), longLabel->width() - 2);
    EXPECT_GE(status->x(), shortLabel->GetLabel()->geometry().right());
    EXPECT_GE(calendar->x(), longLabel->GetLabel()->geometry().right());
}

// The state of every item: style and icon size of buttons, label of labelled widgets.
std::vector<std::string> RibbonItemStates(const std::vector<QWidget*>& widgets)
{
    std::vector<std::string> states;
    // Widgets of other types add no entry, so a state's index matches its item's only when all are
    // buttons or labelled widgets, as in "LLssWW".
    for (QWidget* widget : widgets) {
        if (auto* button = dynamic_cast<ToolButton*>(widget)) {
            // The style is written as its enum number: a large button reads "3/32", a small one
            // with text "2/16", one without text "0/16".
            states.push_back(std::to_string(button->toolButtonStyle()) + "/" + std::to_string(button->iconSize().width()));
        } else if (auto* labeled = dynamic_cast<LabeledWidget*>(widget)) {
            states.push_back(labeled->IsLabelShown() ? "label" : "no label");
        }
    }
    return states;
}

TEST(RibbonFitTest, ShrinksFromTheLastItemAndResetsFirst)
{
    RibbonGroup group(QStringLiteral("Hauls"), 3, false);
    const std::vector<QWidget*> widgets = AddRibbonItems(group, "LLssWW");
    RibbonGroupGridLayout& layout = *group.GetGridLayout();
    const std::vector<std::string> original = RibbonItemStates(widgets);
    // The hint comes from the original arrangement, so this is the width at which nothing has to
    // shrink.
    const int full = layout.sizeHint().width();

    // With room nothing changes.
    EXPECT_EQ(layout.Fit(full), full);
    EXPECT_EQ(RibbonItemStates(widgets), original);
    EXPECT_EQ(original[0], std::to_string(Qt::ToolButtonTextUnderIcon) + "/32");

    // Narrowing step by step: the large buttons turn small from the last one,
    // and only then do columns lose text and labels, whole columns at once.
    const std::string large = std::to_string(Qt::ToolButtonTextUnderIcon) + "/32";
    const std::string small = std::to_string(Qt::ToolButtonTextBesideIcon) + "/16";
    const std::string iconOnly = std::to_string(Qt::ToolButtonIconOnly) + "/16";
    // Stages: 0 both large buttons are large, 1 the second is small, 2 both are small, 3 some text
    // or labels are gone.
    int stage = 0;
    for (int width = full; width > 0; --width) {
        const int reached = layout.Fit(width);
        const std::vector<std::string> states = RibbonItemStates(widgets);
        int now = 0;
        if (states[1] == small) {
            now = states[0] == small ? 2 : 1;
        }
        // The first button small beside a large second one would mean shrinking began at the wrong
        // end.
        EXPECT_FALSE(states[0] == small && states[1] == large) << width;
        const bool labelsHidden = states[4] == "no label";
        // Text and labels go for whole columns at once.
        for (int index = 1; index < layout.count(); ++index) {
            // Positions are asked for anew at each width, since a large button turned small may
            // share a column with its neighbours.
            if (layout.GetPosition(index).column == layout.GetPosition(index - 1).column) {
                EXPECT_EQ(states[static_cast<std::size_t>(index)] == iconOnly,
                          states[static_cast<std::size_t>(index) - 1] == iconOnly) << width << " " << index;
                EXPECT_EQ(states[static_cast<std::size_t>(index)] == "no label",
                          states[static_cast<std::size_t>(index) - 1] == "no label") << width << " " << index;
            }
        }
        if (labelsHidden || states[2] == iconOnly) {
            EXPECT_NE(states[0], large) << width;
            EXPECT_NE(states[1], large) << width;
            now = 3;
        }
        // As the width falls, the stage may stay or rise but not drop, even though Fit can start
        // again from the original styles.
        EXPECT_GE(now, stage) << width;
        stage = now;
        // In stage 3 there may be nothing left to shrink, so Fit may return more than `width`;
        // before that it has to reach it.
        if (now < 3) {
            EXPECT_LE(reached, width);
        }
    }
    EXPECT_EQ(stage, 3);
    // The loop ended with Fit(1), so every item is at its smallest here.
    EXPECT_EQ(RibbonItemStates(widgets),
              (std::vector<std::string>{iconOnly, iconOnly, iconOnly, iconOnly, "no label", "no label"}));

    // Back to full width, everything is as it was.
    layout.Fit(full);
    EXPECT_EQ(RibbonItemStates(widgets), original);
}

// The group does not set up a button passed to AddWidget, so its style has to come back from what
// was recorded and not from a new choice by SetupButton.
TEST(RibbonFitTest, OwnerStyledButtonGetsItsOwnStyleBack)
{
    RibbonGroup group(QStringLiteral("Data"), 3, false);
    auto* button = new ToolButton(false);
    button->setText(QStringLiteral("Import"));
    button->setIcon(MakeRibbonIcon(Qt::darkBlue, true));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    group.AddWidget(button, -1);
    AddRibbonItems(group, "ss");
    RibbonGroupGridLayout& layout = *group.GetGridLayout();
    const int full = layout.sizeHint().width();

    // One pixel too few is enough to force a step, and this is the only large button, hence the
    // first to shrink.
    layout.Fit(full - 1);
    EXPECT_FALSE(button->IsCurrentlyLarge());
    layout.Fit(full);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(button->IsCurrentlyLarge());
    // Shrinking and restoring must leave the original size hint as it was, or the group's wanted
    // width would drift.
    EXPECT_EQ(layout.sizeHint().width(), full);
}

// `name` becomes part of the test's name, so it must be unique and without spaces. `condition` is
// text expected in the error message and has to follow the wording of the check that Fit makes.
struct BrokenButtonCase {
    const char* name;
    Qt::ToolButtonStyle style;
    QSize iconSize;
    const char* condition;
};

class RibbonFitInvariantTest : public ::testing::TestWithParam<BrokenButtonCase> {};

TEST_P(RibbonFitInvariantTest, ButtonStyleMustMatchItsSize)
{
    const BrokenButtonCase& broken = GetParam();
    RibbonGroup group(QStringLiteral("Broken"), 3, false);
    AddRibbonItems(group, "Lss");
    // A button styled by hand rather than set up by the group.
    auto* button = new ToolButton(false);
    button->setText(QStringLiteral("Hand made"));
    // This icon offers 16 x 16 only, so IsOriginallyLarge is false whatever icon size the case
    // sets.
    button->setIcon(MakeRibbonIcon(Qt::red, false));
    button->setToolButtonStyle(broken.style);
    button->setIconSize(broken.iconSize);
    group.AddWidget(button, -1);

    // Width 1 cannot hold the items, so Fit has to shrink them and comes to the hand-made button.
    ExpectRibbonInvariant([&] { group.GetGridLayout()->Fit(1); }, broken.condition);
}

// Text under a 16 x 16 icon has the style of a large button without its size; text beside a 32 x
// 32 icon has the style of a small button at the large size. Each breaks a different check.
INSTANTIATE_TEST_SUITE_P(Buttons, RibbonFitInvariantTest,
    ::testing::Values(
        BrokenButtonCase{"TextUnderSmallIcon", Qt::ToolButtonTextUnderIcon, QSize(16, 16),
                         "button->IsOriginallyLarge() && button->IsCurrentlyLarge()"},
        BrokenButtonCase{"TextBesideLargeIcon", Qt::ToolButtonTextBesideIcon, QSize(32, 32),
                         "!button->IsCurrentlyLarge()"}),
    [](const ::testing::TestParamInfo<BrokenButtonCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace hl::ribbon::testing
