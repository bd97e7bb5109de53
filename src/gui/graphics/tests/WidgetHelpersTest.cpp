/*
 * Checks the GUI helpers against real Qt objects: a font size box, the place of a popup, a tree
 * filter, a rubber band item and the page layout for printing. Each test builds its own widgets or
 * document, calls one helper and compares what Qt then reports. The fixtures share the application
 * set-up, which has to come before the first widget. The popup tests work from the available area
 * of the primary screen, so their numbers are offsets from its edges and not fixed positions.
 */
#include "ShellTestApplication.h"

#include "gui/framework/WidgetHelpers.h"
#include "gui/graphics/PageLayout.h"
#include "presentation/PrintSettings.h"
#include "serialization/ObjectFactory.h"

#include "SampleProject.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGraphicsRectItem>
#include <QLocale>
#include <QPen>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The base constructor runs before the members of a derived fixture are made. This order matters
// because Qt needs its application object before any QWidget exists, and PopupPositionFixture has
// widgets as members.
class WidgetHelpersFixture : public ::testing::Test {
protected:
    WidgetHelpersFixture() { hl::gui::test::EnsureShellTestApplication(); }
};

TEST_F(WidgetHelpersFixture, FontSizeBoxOffersTheSixteenSizesAndAddsNoTypedOne)
{
    QWidget parent;
    QComboBox* box = hl::gui::MakeFontSizeComboBox(&parent);
    EXPECT_EQ(box->parent(), &parent);
    QStringList sizes;
    for (int index = 0; index < box->count(); ++index) {
        sizes.append(box->itemText(index));
    }
    EXPECT_EQ(sizes, (QStringList{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                                  "48", "72"}));
    EXPECT_TRUE(box->isEditable());
    // The box is editable, so a user may type a size such as 13, but NoInsert keeps that text out
    // of the list.
    EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(box->width(), 50);
}

// A window with an anchor button at a place on the screen, and a popup of
// a known minimum size.
class PopupPositionFixture : public WidgetHelpersFixture {
protected:
    // The layout has no margins, so the minimum size hint of the popup is exactly that of its
    // content, 120 by 90. The anchor fills the window, so the window's origin is also the
    // anchor's.
    PopupPositionFixture()
    {
        auto* content = new QWidget(&m_popup);
        content->setMinimumSize(120, 90);
        auto* layout = new QVBoxLayout(&m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        m_anchor->setGeometry(0, 0, 40, 20);
        m_area = QGuiApplication::primaryScreen()->availableGeometry();
    }

    // Returns where the window really is after it is shown. The tests build their expectations on
    // this point and not on x and y, as a window system may place the window elsewhere.
    QPoint PlaceAnchor(int x, int y)
    {
        m_window.setGeometry(x, y, 40, 20);
        m_window.show();
        return m_window.mapToGlobal(QPoint(0, 0));
    }

    QWidget m_window;
    // Owned by m_window through Qt's parent link. m_window must stay declared before it, as
    // members are initialised in the order of declaration.
    QWidget* m_anchor = new QWidget(&m_window);
    QWidget m_popup;
    QRect m_area;
};

TEST_F(PopupPositionFixture, PopupGoesBelowAboveOrShiftedToStayOnScreen)
{
    const QSize popup = m_popup.minimumSizeHint();
    ASSERT_EQ(popup, QSize(120, 90));

    // There is room on all sides, so the popup starts at the anchor's lower left corner, 20 pixels
    // below its origin.
    QPoint origin = PlaceAnchor(m_area.x() + 100, m_area.y() + 100);
    EXPECT_EQ(hl::gui::GetPopupPosition(*m_anchor, m_popup), origin + QPoint(0, 20));

    // The anchor starts 40 pixels above the bottom edge and is 20 high. The 20 pixels left below
    // it cannot hold a popup of 90, so the popup ends where the anchor begins.
    origin = PlaceAnchor(m_area.x() + 100, m_area.y() + m_area.height() - 40);
    EXPECT_EQ(hl::gui::GetPopupPosition(*m_anchor, m_popup), origin - QPoint(0, popup.height()));

    // Only 60 pixels remain to the right edge for a popup 120 wide, so it moves left until its
    // right side meets the edge.
    origin = PlaceAnchor(m_area.x() + m_area.width() - 60, m_area.y() + 100);
    EXPECT_EQ(hl::gui::GetPopupPosition(*m_anchor, m_popup),
              QPoint(m_area.x() + m_area.width() - popup.width(), origin.y() + 20));
}

TEST_F(PopupPositionFixture, PopupThatFitsNeitherBelowNorAboveGoesBelowAtTheAnchor)
{
    auto* content = m_popup.findChild<QWidget*>();
    // The popup is now 50 pixels shorter than the screen area, while the anchor sits at half
    // height, so neither side has room. The expected position is then not shifted sideways either,
    // although only 60 of the 120 pixels fit to the right.
    content->setMinimumSize(120, m_area.height() - 50);
    const QPoint origin = PlaceAnchor(m_area.x() + m_area.width() - 60, m_area.y() + m_area.height() / 2);
    EXPECT_EQ(hl::gui::GetPopupPosition(*m_anchor, m_popup), origin + QPoint(0, 20));
}

TEST_F(WidgetHelpersFixture, TreeFilterShowsMatchesWithTheirPathsExpanded)
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    auto* root = new QTreeWidgetItem(&tree, {"Root", ""});
    auto* branch = new QTreeWidgetItem(root, {"Branch", ""});
    auto* match = new QTreeWidgetItem(branch, {"xAbx", ""});
    auto* sibling = new QTreeWidgetItem(branch, {"other", ""});
    auto* secondColumn = new QTreeWidgetItem(root, {"plain", "cab"});
    auto* elsewhere = new QTreeWidgetItem(&tree, {"Elsewhere", ""});

    // Column 0 alone is searched and case is ignored: "xAbx" matches, while "cab" in column 1 does
    // not count. Root and Branch have no match of their own and stay visible because they lead to
    // one.
    hl::gui::FilterTreeWidget(&tree, "ab", 0);
    for (QTreeWidgetItem* shown : {root, branch, match}) {
        EXPECT_FALSE(shown->isHidden()) << shown->text(0).toStdString();
    }
    for (QTreeWidgetItem* hidden : {sibling, secondColumn, elsewhere}) {
        EXPECT_TRUE(hidden->isHidden()) << hidden->text(0).toStdString();
    }
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(branch->isExpanded());

    // With -1 the second column is searched too, so "cab" now brings its row back.
    hl::gui::FilterTreeWidget(&tree, "AB", -1);
    EXPECT_FALSE(secondColumn->isHidden());
    EXPECT_TRUE(sibling->isHidden());

    hl::gui::FilterTreeWidget(&tree, "", 0);
    for (QTreeWidgetItem* item : {root, branch, match, sibling, secondColumn, elsewhere}) {
        EXPECT_FALSE(item->isHidden()) << item->text(0).toStdString();
    }
    EXPECT_TRUE(elsewhere->isExpanded() || elsewhere->childCount() == 0);
}

TEST_F(WidgetHelpersFixture, RubberBandDrawsAboveTheItemsInTheHighlightColour)
{
    // The item is in no scene, which would otherwise own it, so the test has to delete it.
    const std::unique_ptr<QGraphicsRectItem> band(hl::gui::MakeRubberBandItem(QRectF(1, 2, 30, 40)));
    EXPECT_EQ(band->rect(), QRectF(1, 2, 30, 40));
    EXPECT_EQ(band->zValue(), 1000);
    EXPECT_TRUE(band->pen().isCosmetic());
    EXPECT_EQ(band->pen().capStyle(), Qt::SquareCap);
    EXPECT_NEAR(band->brush().color().alphaF(), 0.2, 0.01);
    // rgb() leaves out the transparency, so the colour can be compared with the opaque palette
    // entry after the alpha was checked by itself.
    EXPECT_EQ(band->brush().color().rgb(), QApplication::palette().color(QPalette::Highlight).rgb());
}

TEST_F(WidgetHelpersFixture, PageLayoutUsesInchesOrMillimetresByLocale)
{
    hl::domain::test::RegisterClasses();
    hl::domain::test::Document document;
    hl::presentation::PrintSettings* print = nullptr;
    document.Edit("Page set-up", [&] {
        print = hl::serialization::Create<hl::presentation::PrintSettings>(
            static_cast<hl::domain::Object*>(&document.GetProject()));
        // The margin is stored in points: 72 of them make 1 inch or 25.4 millimetres, the two
        // values expected below.
        print->SetProperty("layoutPageMarginsLeft", 72.0);
        print->SetProperty("layoutPageOrientation", std::int32_t{1});
    });
    // A default constructed QLocale takes the current default. It is put back at the end, since
    // the default is shared by the whole process and would carry over into later tests.
    const QLocale previous;
    const struct {
        QLocale locale;
        QPageLayout::Unit unit;
        double left;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QPageLayout::Inch, 1.0},
        {QLocale(QLocale::German, QLocale::Germany), QPageLayout::Millimeter, 25.4},
    };
    for (const auto& entry : cases) {
        QLocale::setDefault(entry.locale);
        const QPageLayout layout = hl::gui::MakePageLayout(*print);
        EXPECT_EQ(layout.units(), entry.unit) << entry.locale.name().toStdString();
        EXPECT_NEAR(layout.margins().left(), entry.left, 0.05) << entry.locale.name().toStdString();
        EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
        EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    }
    QLocale::setDefault(previous);
}

} // namespace
