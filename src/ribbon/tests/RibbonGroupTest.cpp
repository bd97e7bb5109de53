/*
 * Builds ribbon groups directly, with no ribbon or tab around them, and checks how they place,
 * shrink, collapse and enable their items. The third constructor argument goes with the layout the
 * tests read: true with GetBoxLayout and rows counted from 0, false with GetGridLayout and a row
 * of -1. Tests that compare positions size and show the group and then call RunRibbonEvents, since
 * Qt settles geometry while events run. The FitToWidth cases need no shown group, as they compare
 * returned and measured widths.
 */
#include "RibbonFixture.h"

#include "ribbon/RibbonGroupBoxLayout.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace hl::ribbon::testing {
namespace {

TEST(RibbonCompactGroupTest, ShowsIconsOnlyInTwoRowsAndNeverShrinks)
{
    RibbonGroup group(QStringLiteral("Font"), 2, true);
    auto* family = new QComboBox;
    family->addItem(QStringLiteral("Helvetica"));
    group.AddWidget(family, 0);
    std::vector<ToolButton*> top;
    std::vector<ToolButton*> bottom;
    for (const char* name : {"Bold", "Italic"}) {
        top.push_back(group.AddAction(new QAction(MakeRibbonIcon(Qt::black, true), name, &group), 0));
    }
    for (const char* name : {"Underline", "Strike", "Colour"}) {
        bottom.push_back(group.AddAction(new QAction(MakeRibbonIcon(Qt::darkRed, true), name, &group), 1));
    }
    group.resize(group.sizeHint());
    group.show();
    RunRibbonEvents();

    for (const auto* row : {&top, &bottom}) {
        for (ToolButton* button : *row) {
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            // The icons were made with the flag that gives large buttons in a grid group, yet a
            // compact group keeps to 16 pixels and drops the text.
            EXPECT_EQ(button->iconSize(), QSize(16, 16));
        }
    }
    // Row 0 above row 1, each from left to right in the order of adding.
    EXPECT_EQ(family->x(), 0);
    // QRect::right() is x + width - 1, so right() + 1 is the next free pixel: a box at 0 that is
    // 80 wide ends at 79, and Bold must start at 80 without a gap.
    EXPECT_EQ(top[0]->x(), family->geometry().right() + 1);
    EXPECT_EQ(top[1]->x(), top[0]->geometry().right() + 1);
    EXPECT_EQ(bottom[0]->x(), 0);
    for (std::size_t index = 1; index < bottom.size(); ++index) {
        EXPECT_EQ(bottom[index]->x(), bottom[index - 1]->geometry().right() + 1);
    }
    // The combo box and the buttons of row 0 may differ in height, so the lower row has to clear
    // both.
    for (ToolButton* button : bottom) {
        EXPECT_GE(button->y(), family->geometry().bottom() + 1);
        EXPECT_GE(button->y(), top[0]->geometry().bottom() + 1);
    }
    // One combo box, two buttons and three buttons make six. Row 0 takes indexes 0 to 2, so index
    // 3 is the first item of row 1.
    EXPECT_EQ(group.GetBoxLayout()->count(), 6);
    EXPECT_EQ(group.GetBoxLayout()->itemAt(3)->widget(), bottom[0]);
    SaveRibbonScreenshot(group.grab().toImage(), QStringLiteral("ribbon-compact-group"));

    // Too narrow: the group collapses rather than shrinking its items.
    const QSize before = bottom[0]->size();
    // The group needs 8 pixels beyond its content: with content of 120, a width of 128 fits and is
    // returned unchanged, while 120 is 8 short and collapses it.
    const int content = group.GetBoxLayout()->sizeHint().width();
    EXPECT_EQ(group.FitToWidth(content + 8), content + 8);
    EXPECT_FALSE(group.IsCollapsed());
    group.FitToWidth(content);
    EXPECT_TRUE(group.IsCollapsed());
    EXPECT_EQ(bottom[0]->size(), before);
    EXPECT_EQ(bottom[0]->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

struct FitToWidthCase {
    const char* name;
    bool iconOnly;    // one icon-only button instead of the kinds below
    // With content of 200, the unshrunk group needs 208: an extra of 0 asks for just that, -30
    // asks for 178, and -1000 for -792, so FitToWidth also meets negative widths.
    int extraWidth;   // the width asked for, beyond the unshrunk content and margins
    bool collapsed;
};

class RibbonFitToWidthTest : public ::testing::TestWithParam<FitToWidthCase> {};

TEST_P(RibbonFitToWidthTest, CollapsesWhenContentDoesNotFitOrIsNoWiderThanTheButton)
{
    const FitToWidthCase& fit = GetParam();
    RibbonGroup group(QStringLiteral("Hauls"), 3, false);
    std::vector<QWidget*> items;
    if (fit.iconOnly) {
        // The empty text leaves the button with nothing but its icon, so collapsing is expected
        // even with 500 pixels to spare.
        items.push_back(group.AddAction(new QAction(MakeRibbonIcon(Qt::darkBlue, false), QString(), &group), -1));
    } else {
        items = AddRibbonItems(group, "LLsW");
    }
    // Taken before FitToWidth, because MEASURE further down reports the buttons in the form they
    // have by then, which is narrower once the group has shrunk.
    const int full = group.GetGridLayout()->sizeHint().width();
    const int width = group.FitToWidth(full + 8 + fit.extraWidth);
    EXPECT_EQ(group.IsCollapsed(), fit.collapsed);
    if (fit.collapsed) {
        // The result is the width the group takes, not the width asked for: a collapsed group
        // still needs room for its button, however little it was given.
        EXPECT_EQ(width, 8 + group.GetGroupButton()->sizeHint().width());
        // Collapsed, the content waits for the menu at full size.
        EXPECT_EQ(group.GetGridLayout()->DoLayout(RibbonGroupGridLayout::MEASURE, QRect()).width(), full);
    } else {
        // Items change form in jumps, so a shrunk group may end up narrower than asked. The upper
        // bound allows for that, and the measure then pins the exact width.
        EXPECT_LE(width, full + 8 + fit.extraWidth);
        EXPECT_EQ(width, 8 + group.GetGridLayout()->DoLayout(RibbonGroupGridLayout::MEASURE, QRect()).width());
    }
    // Asked to fit with room to spare, every group expands again.
    group.SetCollapsed(false);
    EXPECT_FALSE(group.IsCollapsed());
}

// The lambda makes each case's name the last part of its test name, so names must be unique and
// hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Widths, RibbonFitToWidthTest,
    ::testing::Values(FitToWidthCase{"RoomToSpare", false, 100, false},
                      FitToWidthCase{"ExactRoom", false, 0, false},
                      FitToWidthCase{"ShrunkToFit", false, -30, false},
                      FitToWidthCase{"NoRoom", false, -1000, true},
                      FitToWidthCase{"IconOnlyWithRoom", true, 500, true}),
    [](const ::testing::TestParamInfo<FitToWidthCase>& info) { return std::string(info.param.name); });

TEST(RibbonCompactGroupTest, RefusesRowsItDoesNotHave)
{
    RibbonGroup group(QStringLiteral("Font"), 2, true);
    auto* action = new QAction(QStringLiteral("Bold"), &group);
    // Two rows are numbered 0 and 1, so 2 is the first row refused. The text repeats the checked
    // condition and has to change along with it.
    ExpectRibbonInvariant([&] { group.AddAction(action, 2); }, "row >= 0 && row < m_boxLayout->GetRowCount()");
    // The row is checked before anything is added, so a refused call leaves no item behind.
    EXPECT_EQ(group.GetBoxLayout()->count(), 0);
}

TEST(RibbonLabeledWidgetTest, ActionIsNamedAfterTheCaption)
{
    // Just one colon at the end is dropped: "Time: start:" keeps its inner colon, and "Font size"
    // stays as it is.
    const std::vector<std::pair<QString, QString>> names = {
        {QStringLiteral("Status:"), QStringLiteral("Status")},
        {QStringLiteral("Font size"), QStringLiteral("Font size")},
        {QStringLiteral("Time: start:"), QStringLiteral("Time: start")},
    };
    RibbonGroup group(QStringLiteral("Tasks"), 3, false);
    for (const auto& [text, name] : names) {
        EXPECT_EQ(group.AddLabeledWidget(QIcon(), text, new QComboBox, -1)->text(), name) << text.toStdString();
    }
}

TEST(RibbonLabeledWidgetTest, WidgetIconAndLabelAreEnabledTogether)
{
    RibbonGroup group(QStringLiteral("Tasks"), 3, false);
    auto* status = new QComboBox;
    QAction* action = group.AddLabeledWidget(MakeRibbonIcon(Qt::darkGreen, false), QStringLiteral("Status:"), status, -1);
    // The combo box was moved into a LabeledWidget, which is reached here as its new parent.
    auto* labeled = dynamic_cast<LabeledWidget*>(status->parentWidget());
    ASSERT_TRUE(labeled);
    ASSERT_TRUE(labeled->GetIconLabel() && labeled->GetLabel());
    group.resize(group.sizeHint());
    group.show();
    RunRibbonEvents();
    // With a focus proxy, focus given to the label or the icon lands in the combo box.
    EXPECT_EQ(labeled->GetLabel()->focusProxy(), status);
    EXPECT_EQ(labeled->GetIconLabel()->focusProxy(), status);

    // The helper runs four times from the same lines, so the step is printed to tell which change
    // failed.
    const auto expectEnabled = [&](bool enabled, const char* step) {
        EXPECT_EQ(status->isEnabled(), enabled) << step;
        EXPECT_EQ(labeled->GetIconLabel()->isEnabled(), enabled) << step;
        EXPECT_EQ(labeled->GetLabel()->isEnabled(), enabled) << step;
    };
    action->setEnabled(false);
    expectEnabled(false, "action disabled");
    action->setEnabled(true);
    expectEnabled(true, "action enabled");
    // This time the widget itself is changed, not its action: the icon and the label have to
    // follow from either side.
    status->setEnabled(false);
    expectEnabled(false, "widget disabled");
    SaveRibbonScreenshot(group.grab().toImage(), QStringLiteral("ribbon-labeled-disabled"));
    status->setEnabled(true);
    expectEnabled(true, "widget enabled");
}

TEST(RibbonAddWidgetTest, ToolButtonTriggersTheProxyWithoutToggling)
{
    RibbonGroup group(QStringLiteral("Font"), 2, true);
    auto* colour = new QToolButton;
    colour->setIcon(MakeRibbonIcon(Qt::red, false));
    QAction* action = group.AddWidget(colour, 1);
    // Triggering a checkable action normally flips it. Making the proxy checkable would therefore
    // expose a click that goes through the usual trigger.
    action->setCheckable(true);
    // Equal cache keys mean the same icon contents, so the group button took over the icon of its
    // first item.
    EXPECT_EQ(group.GetGroupButton()->icon().cacheKey(), colour->icon().cacheKey());
    group.resize(group.sizeHint());
    group.show();
    RunRibbonEvents();

    QSignalSpy triggered(action, &QAction::triggered);
    QTest::mouseClick(colour, Qt::LeftButton);
    // Stops the test here if the signal did not arrive, since the next line reads the first
    // recorded emission.
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_FALSE(triggered.at(0).at(0).toBool());
    EXPECT_FALSE(action->isChecked());

    action->setEnabled(false);
    EXPECT_FALSE(colour->isEnabled());
    action->setEnabled(true);
    EXPECT_TRUE(colour->isEnabled());
}

TEST(RibbonGroupMenuTest, MenuActionOpensItsMenuAtOnce)
{
    RibbonGroup group(QStringLiteral("Data"), 3, false);
    QAction* action = group.AddMenuAction(MakeRibbonIcon(Qt::darkBlue, true), QStringLiteral("Import"), -1);
    auto* button = dynamic_cast<ToolButton*>(group.GetGridLayout()->itemAt(0)->widget());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->defaultAction(), action);
    // With InstantPopup a press opens the menu without triggering the action first.
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    // The group is the action's parent and so deletes it; callers must not.
    EXPECT_EQ(action->parent(), &group);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

// A shown group of a fixed size: nothing outside it gives it a new rectangle
// when its content's size hints change.
TEST(RibbonStaleLayoutTest, SizeHintChangesAfterTheFirstLayoutAreLaidOut)
{
    QWidget window;
    window.resize(600, 200);
    auto* grid = new RibbonGroup(QStringLiteral("Tasks"), 3, false, &window);
    const std::vector<QWidget*> items = AddRibbonItems(*grid, "ssL");
    // Both groups are placed by hand and get 400 pixels, so there is room to grow and no parent
    // layout that could start a new pass for them.
    grid->setGeometry(0, 0, 400, 100);
    auto* compact = new RibbonGroup(QStringLiteral("Font"), 2, true, &window);
    auto* caption = new QLabel(QStringLiteral("Aa"));
    compact->AddWidget(caption, 0);
    ToolButton* bold = compact->AddAction(new QAction(MakeRibbonIcon(Qt::black, false), QStringLiteral("Bold"), compact), 0);
    compact->setGeometry(0, 100, 400, 100);
    window.show();
    RunRibbonEvents();

    auto* first = dynamic_cast<ToolButton*>(items[0]);
    const QRect firstBefore = first->geometry();
    first->defaultAction()->setText(QStringLiteral("Split the task at its midpoint"));
    first->defaultAction()->setIcon(MakeRibbonIcon(Qt::darkRed, false));
    caption->setText(QStringLiteral("A much longer caption"));
    // Qt posts layout requests instead of acting on them at once; without this the checks would
    // read the old rectangles.
    RunRibbonEvents();

    EXPECT_GT(first->width(), firstBefore.width());
    EXPECT_EQ(first->size(), first->sizeHint());
    // It is not enough that the first button grows: its right neighbours must move too, or they
    // would overlap.
    EXPECT_GT(items[2]->x(), first->geometry().right());
    EXPECT_EQ(caption->size(), caption->sizeHint());
    EXPECT_GT(bold->x(), caption->geometry().right());
}

} // namespace
} // namespace hl::ribbon::testing
