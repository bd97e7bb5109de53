/*
 * Checks that a dock layout saved as XML text can be restored and saved again alike, and that a
 * refused text leaves the layout as it was. Tests build a layout or supply text by hand, pass it
 * to RestoreState, then look at the live widgets or at a further SaveState. Whole layouts are
 * compared as trees of DockStateNode, with the root's children sorted and some tolerance for
 * splitter sizes. Dock widgets are matched by name, so they must exist before a restore or come
 * from the factory hook. Deferred deletion and layout work need an event loop turn before the
 * result is checked.
 */
#include "dock/tests/DockFixture.h"

#include "dock/Splitter.h"
#include "dock/ToolBar.h"

#include <QGuiApplication>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace hl::dock::testing {

namespace {

// One element of a layout text with its attributes and children, for comparing
// two texts by structure.
struct DockStateNode {
    QString name;
    // Sorted by key, so the order of attributes in the text makes no difference to a comparison or
    // to the sort key of SortDockStateRoot.
    std::map<QString, QString> attributes;
    std::vector<DockStateNode> children;
    int line = 0;
};

// Expects the reader on a start element and returns once the matching end element is read, so the
// caller's loop goes on with the next sibling.
DockStateNode ReadDockStateNode(QXmlStreamReader& xml)
{
    DockStateNode node;
    node.name = xml.name().toString();
    node.line = int(xml.lineNumber());
    // Attributes belong to the reader's current element and must be copied before the loop below
    // moves it on to the children.
    for (const auto& attribute : xml.attributes()) {
        node.attributes[attribute.name().toString()] = attribute.value().toString();
    }
    while (xml.readNextStartElement()) {
        node.children.push_back(ReadDockStateNode(xml));
    }
    return node;
}

DockStateNode ParseDockState(const QString& text)
{
    QXmlStreamReader xml(text);
    EXPECT_TRUE(xml.readNextStartElement());
    DockStateNode root = ReadDockStateNode(xml);
    // Asked after the whole tree is read: an error merely makes readNextStartElement return false,
    // which ends the loops early and leaves a partial tree.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return root;
}

// Equal names, attributes and children, "sizes" within `tolerance` pixels each.
void ExpectSameDockState(const DockStateNode& expected, const DockStateNode& actual, int tolerance)
{
    ASSERT_EQ(expected.name, actual.name);
    // Keeps the indexing of actual.children below in range. A failed ASSERT leaves only this call,
    // so the caller still compares the remaining siblings.
    ASSERT_EQ(expected.children.size(), actual.children.size()) << expected.name.toStdString();
    for (const auto& [key, value] : expected.attributes) {
        ASSERT_TRUE(actual.attributes.count(key)) << key.toStdString();
        if (key == QLatin1String("sizes")) {
            // With a tolerance of 2, "200,500" matches "201,498" but not "203,497". Two empty
            // values each split into one empty string, read as 0, and match.
            const QStringList left = value.split(QLatin1Char(','));
            const QStringList right = actual.attributes.at(key).split(QLatin1Char(','));
            ASSERT_EQ(left.size(), right.size()) << value.toStdString();
            for (int i = 0; i < left.size(); ++i) {
                EXPECT_NEAR(left[i].toInt(), right[i].toInt(), tolerance) << value.toStdString();
            }
        } else {
            EXPECT_EQ(value, actual.attributes.at(key)) << expected.name.toStdString() << " " << key.toStdString();
        }
    }
    // The loop above looks only for the expected keys; equal counts then rule out additional
    // attributes in the actual node.
    EXPECT_EQ(expected.attributes.size(), actual.attributes.size());
    for (size_t i = 0; i < expected.children.size(); ++i) {
        ExpectSameDockState(expected.children[i], actual.children[i], tolerance);
    }
}

// The root's children in a fixed order: their order carries no meaning.
void SortDockStateRoot(DockStateNode& root)
{
    // The key is the element name followed by its attributes in map order, for instance
    // "FloatingWindowheight240width320x300y200". Children are left out, so two windows with the
    // same geometry would have equal keys and no fixed order between them.
    auto key = [](const DockStateNode& node) {
        QString text = node.name;
        for (const auto& [name, value] : node.attributes) {
            text += name + value;
        }
        return text;
    };
    std::sort(root.children.begin(), root.children.end(),
              [&key](const DockStateNode& left, const DockStateNode& right) { return key(left) < key(right); });
}

// Collects parents before children, wherever the frames are nested, tool bars included. The
// pointers lead into the given tree, which must outlive them and stay unchanged.
void CollectDockStateFrames(const DockStateNode& node, std::vector<const DockStateNode*>& frames)
{
    if (node.name == QLatin1String("Frame")) {
        frames.push_back(&node);
    }
    for (const auto& child : node.children) {
        CollectDockStateFrames(child, frames);
    }
}

} // namespace

class DockStateTest : public DockFixture {
protected:
    // Central splitters with a document, a pin bar and two floating windows.
    void BuildMixedLayout()
    {
        MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
        MakeDockedTabs(Qt::BottomDockWidgetArea, {QStringLiteral("Hauls"), QStringLiteral("Materials")});
        DockWidget* plan = Make(QStringLiteral("Plan"));
        m_central->AddDockWidgetAsTab(*plan);
        plan->show();
        DockWidget* pinned = MakeDocked(QStringLiteral("Locations"), Qt::RightDockWidgetArea);
        pinned->Pin(Qt::RightDockWidgetArea);
        DockWidget* first = MakeDocked(QStringLiteral("Chart"), Qt::RightDockWidgetArea);
        // The two floating windows get different geometries, which also gives them different keys
        // in SortDockStateRoot.
        first->Float()->setGeometry(300, 200, 320, 240);
        auto floated = MakeDockedTabs(Qt::TopDockWidgetArea, {QStringLiteral("Log"), QStringLiteral("Quantities")});
        floated.front()->Float()->setGeometry(120, 140, 360, 260);
        RunEventLoopTurn();
        // Lets the pin bar take its room before anything is saved.
        m_central->layout()->invalidate();
        // activate() lays out again at once only if the layout was invalidated; the short wait
        // then handles the events that the resizing causes.
        m_central->layout()->activate();
        QTest::qWait(20);
    }

    // Tears everything down and builds a fresh main window with closed dock
    // widgets of the given names.
    void FreshSetUp(const QStringList& names)
    {
        // The old widgets must go first, because the manager refuses a second dock widget of the
        // same name and a second central drop area. Pointers to dock widgets or frames taken
        // before this call are no longer valid after it.
        TearDown();
        SetUp();
        for (const QString& name : names) {
            Make(name);
        }
    }

    // Has to list every name used in BuildMixedLayout. A name left out would be unknown during the
    // restore, and its tab would be missing unless a factory supplied it.
    static QStringList MixedNames()
    {
        return {QStringLiteral("Tasks"), QStringLiteral("Hauls"),  QStringLiteral("Materials"),
                QStringLiteral("Plan"),  QStringLiteral("Locations"), QStringLiteral("Chart"),
                QStringLiteral("Log"),   QStringLiteral("Quantities")};
    }

    // Every dock widget's name with its state, to see that nothing moved.
    static std::vector<std::pair<QString, int>> DockWidgetStates()
    {
        std::vector<std::pair<QString, int>> states;
        for (DockWidget* widget : DockManager::GetInstance().GetDockWidgets()) {
            // 0 is closed, 1 docked, 2 floating and 3 pinned. Closed is asked first, so a closed
            // dock widget gives 0 whatever the other questions would answer.
            const int state = widget->IsClosed() ? 0 : widget->IsPinned() ? 3 : widget->IsFloating() ? 2 : 1;
            states.emplace_back(widget->objectName(), state);
        }
        // Makes two results comparable even if the manager lists its dock widgets in another
        // order.
        std::sort(states.begin(), states.end());
        return states;
    }

    // The manager lists the central area together with the floating windows; the cast drops the
    // central one. A window that has left that list but is not deleted yet does not appear here.
    static std::vector<FloatingWindow*> FloatingWindows()
    {
        std::vector<FloatingWindow*> windows;
        for (DropArea* area : DockManager::GetInstance().GetDropAreas()) {
            if (auto* window = qobject_cast<FloatingWindow*>(area)) {
                windows.push_back(window);
            }
        }
        return windows;
    }
};

TEST_F(DockStateTest, SaveStateWritesTheWholeLayout)
{
    BuildMixedLayout();
    const QString text = DockManager::GetInstance().SaveState();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\"?>"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Placeholder")));
    // Fixes the nesting down to the root splitter and the indent of four spaces per level.
    EXPECT_TRUE(text.contains(QStringLiteral("\n    <CentralDropArea>\n        <DropArea>\n            <Splitter ")))
        << text.toStdString();

    const DockStateNode root = ParseDockState(text);
    EXPECT_EQ(root.name, QStringLiteral("DockState"));
    int centralAreas = 0;
    int floatingWindows = 0;
    for (const DockStateNode& child : root.children) {
        if (child.name == QLatin1String("CentralDropArea")) {
            ++centralAreas;
            // The area itself comes first, then one tool bar for each side, written even when
            // nothing is pinned there.
            ASSERT_EQ(child.children.size(), 5U);
            EXPECT_EQ(child.children[0].name, QStringLiteral("DropArea"));
            // The numeric values of Qt::DockWidgetArea for left, right, top and bottom. The right
            // tool bar is therefore children[2], and it holds the one pinned frame, "Locations".
            const char* areas[] = {"1", "2", "4", "8"};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(child.children[i + 1].name, QStringLiteral("ToolBar"));
                EXPECT_EQ(child.children[i + 1].attributes.at(QStringLiteral("area")), QLatin1String(areas[i]));
            }
            const DockStateNode& right = child.children[2];
            ASSERT_EQ(right.children.size(), 1U);
            ASSERT_EQ(right.children[0].children.size(), 1U);
            EXPECT_EQ(right.children[0].children[0].attributes.at(QStringLiteral("id")), QStringLiteral("Locations"));
        } else {
            ++floatingWindows;
            EXPECT_EQ(child.name, QStringLiteral("FloatingWindow"));
            for (const char* attribute : {"x", "y", "width", "height"}) {
                EXPECT_TRUE(child.attributes.count(QLatin1String(attribute)));
            }
        }
    }
    EXPECT_EQ(centralAreas, 1);
    EXPECT_EQ(floatingWindows, 2);

    // Every splitter lists one size per child element; every frame names its tabs.
    std::function<void(const DockStateNode&)> checkSplitters = [&](const DockStateNode& node) {
        // The lambda calls itself for the children, which is why it is a named std::function
        // captured by reference and not an `auto` variable.
        if (node.name == QLatin1String("Splitter")) {
            const QString orientation = node.attributes.at(QStringLiteral("orientation"));
            // The numeric values of Qt::Horizontal and Qt::Vertical.
            EXPECT_TRUE(orientation == QLatin1String("1") || orientation == QLatin1String("2"));
            const QString sizes = node.attributes.at(QStringLiteral("sizes"));
            // Splitting an empty string still gives a list of one, so a splitter without children
            // needs the separate 0; "200,500,100" gives 3.
            EXPECT_EQ(sizes.isEmpty() ? 0 : int(sizes.split(QLatin1Char(',')).size()), int(node.children.size()));
        }
        for (const auto& child : node.children) {
            checkSplitters(child);
        }
    };
    checkSplitters(root);
    std::vector<const DockStateNode*> frames;
    CollectDockStateFrames(root, frames);
    int documentFrames = 0;
    for (const DockStateNode* frame : frames) {
        const bool document = frame->attributes.at(QStringLiteral("documentMode")) == QLatin1String("1");
        documentFrames += document ? 1 : 0;
        // Document mode and the id "centralFrame" must occur together or not at all. With the
        // count of 1 below, the whole text has exactly one central frame, the frames in floating
        // windows and tool bars included.
        EXPECT_EQ(document, frame->attributes.at(QStringLiteral("id")) == QLatin1String("centralFrame"));
        EXPECT_EQ(frame->attributes.count(QStringLiteral("currentIndex")), 1U);
    }
    EXPECT_EQ(documentFrames, 1);
}

// A layout saved with floating windows on a larger or a second screen: each
// window comes back within the screen, at most the screen's size.
TEST_F(DockStateTest, FloatingWindowsSavedOffTheScreenRestoreOnIt)
{
    BuildMixedLayout();
    QString saved = DockManager::GetInstance().SaveState();
    // Covers only the start of the tag, up to the height, so the window's contents are not part of
    // a match. x and y may be negative, width and height may not.
    const QRegularExpression geometry(
        QStringLiteral("<FloatingWindow x=\"-?\\d+\" y=\"-?\\d+\" width=\"\\d+\" height=\"\\d+\""));
    ASSERT_EQ(saved.count(geometry), 2);
    const QStringList placements = {QStringLiteral("x=\"5000\" y=\"3000\" width=\"300\" height=\"200\""),
        QStringLiteral("x=\"-4000\" y=\"-50\" width=\"9000\" height=\"0\"")};
    for (const QString& placement : placements) {
        const QRegularExpressionMatch match = geometry.match(saved);
        saved.replace(match.capturedStart(), match.capturedLength(), QStringLiteral("<FloatingWindow ") + placement);
    }

    FreshSetUp(MixedNames());
    DockManager::GetInstance().RestoreState(saved);
    RunEventLoopTurn();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::vector<FloatingWindow*> windows = FloatingWindows();
    ASSERT_EQ(windows.size(), 2U);
    for (FloatingWindow* window : windows) {
        EXPECT_TRUE(window->isVisible());
        // contains() with a rectangle asks for all of it to be inside. geometry() leaves out the
        // title bar and borders that the window system adds.
        EXPECT_TRUE(screen.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y()
                                                         << " " << window->width() << "x" << window->height();
        EXPECT_GE(window->height(), 50) << "a saved height of 0 gives a window that can be seen";
    }
}

TEST_F(DockStateTest, RestoredIntoAFreshSetUpSavesTheSame)
{
    BuildMixedLayout();
    const QString saved = DockManager::GetInstance().SaveState();

    // The dock widgets exist again but are all closed, so any layout found afterwards comes from
    // the restored text.
    FreshSetUp(MixedNames());
    DockManager::GetInstance().RestoreState(saved);
    RunEventLoopTurn();
    const QString again = DockManager::GetInstance().SaveState();

    DockStateNode expected = ParseDockState(saved);
    DockStateNode actual = ParseDockState(again);
    SortDockStateRoot(expected);
    SortDockStateRoot(actual);
    // The built layout may not have given the pin bar its room yet when it was
    // saved; the sizes are compared between two restores below.
    ExpectSameDockState(expected, actual, 100);

    FreshSetUp(MixedNames());
    DockManager::GetInstance().RestoreState(again);
    RunEventLoopTurn();
    DockStateNode second = ParseDockState(DockManager::GetInstance().SaveState());
    SortDockStateRoot(second);
    // Both sides are now saved from restored layouts, so sizes may differ by 2 pixels only: 200
    // against 203 passes the comparison above and fails here.
    ExpectSameDockState(actual, second, 2);

    // A mistake made alike in saving and restoring could still give equal texts, so the live
    // windows and dock widgets are asked as well.
    EXPECT_EQ(FloatingWindows().size(), 2U);
    for (FloatingWindow* window : FloatingWindows()) {
        EXPECT_TRUE(window->isVisible());
    }
    DockManager& manager = DockManager::GetInstance();
    EXPECT_TRUE(manager.GetDockWidget(QStringLiteral("Locations"))->IsPinned());
    EXPECT_TRUE(manager.GetDockWidget(QStringLiteral("Chart"))->IsFloating());
    EXPECT_TRUE(manager.GetDockWidget(QStringLiteral("Tasks"))->IsDocked());
    ASSERT_NE(m_central->GetCentralFrame(), nullptr);
    EXPECT_EQ(manager.GetDockWidget(QStringLiteral("Plan"))->GetFrame(), m_central->GetCentralFrame());
}

TEST_F(DockStateTest, EmptyTextChangesNothing)
{
    BuildMixedLayout();
    DockManager& manager = DockManager::GetInstance();
    const QString before = manager.SaveState();
    const auto states = DockWidgetStates();
    manager.RestoreState(QString());
    // Compares the exact text, without the tolerance used after a restore, because nothing may
    // have been rebuilt or resized.
    EXPECT_EQ(manager.SaveState(), before);
    EXPECT_EQ(DockWidgetStates(), states);
}

TEST_F(DockStateTest, UnknownNameAsksTheHookOnceAndLeavesNoEmptyFrame)
{
    DockWidget* tasks = Make(QStringLiteral("Tasks"));
    std::vector<QString> asked;
    DockManager& manager = DockManager::GetInstance();
    // Returning null tells the manager that the dock widget cannot be made. The list records each
    // request, so a second one for the same name or one for the existing "Tasks" would show.
    manager.SetDockWidgetFactory([&asked](const QString& name) -> DockWidget* {
        asked.push_back(name);
        return nullptr;
    });
    manager.RestoreState(QStringLiteral(R"(<DockState><CentralDropArea><DropArea>
<Splitter orientation="1" sizes="200,500,100">
  <Frame id="gone" documentMode="0" currentIndex="0"><DockWidget id="View-1"/></Frame>
  <Frame id="centralFrame" documentMode="1" currentIndex="-1"/>
  <Frame id="kept" documentMode="0" currentIndex="0"><DockWidget id="Tasks"/></Frame>
</Splitter></DropArea></CentralDropArea></DockState>)"));
    // The hook refers to the local list and must be removed before the test returns.
    manager.SetDockWidgetFactory({});
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("View-1")});
    EXPECT_EQ(manager.GetFrame(QStringLiteral("gone")), nullptr);
    ASSERT_NE(manager.GetFrame(QStringLiteral("kept")), nullptr);
    EXPECT_EQ(tasks->GetFrame(), manager.GetFrame(QStringLiteral("kept")));
    // Of the three frames in the text, "gone" lost its only dock widget and is dropped, so the
    // central frame moves from index 1 to index 0. The central frame itself stays although it is
    // empty.
    ASSERT_EQ(m_central->GetRootSplitter()->count(), 2);
    EXPECT_EQ(m_central->GetRootSplitter()->widget(0), m_central->GetCentralFrame());
}

TEST_F(DockStateTest, HookCreatesMissingDockWidgets)
{
    DockManager& manager = DockManager::GetInstance();
    manager.SetDockWidgetFactory([this](const QString& name) { return Make(name); });
    // Orientation 2 is Qt::Vertical. currentIndex counts from 0, so 1 selects the second tab, "B".
    manager.RestoreState(QStringLiteral(R"(<DockState><CentralDropArea><DropArea>
<Splitter orientation="2" sizes="300,200">
  <Frame id="centralFrame" documentMode="1" currentIndex="1"><DockWidget id="A"/><DockWidget id="B"/></Frame>
  <Frame id="side" documentMode="0" currentIndex="0"><DockWidget id="C"/></Frame>
</Splitter></DropArea></CentralDropArea></DockState>)"));
    manager.SetDockWidgetFactory({});
    Frame* central = m_central->GetCentralFrame();
    ASSERT_NE(central, nullptr);
    EXPECT_EQ(central->GetDockWidgetCount(), 2);
    EXPECT_EQ(central->GetCurrentDockWidget(), manager.GetDockWidget(QStringLiteral("B")));
    EXPECT_EQ(m_central->GetRootSplitter()->orientation(), Qt::Vertical);
    ASSERT_NE(manager.GetDockWidget(QStringLiteral("C")), nullptr);
    EXPECT_TRUE(manager.GetDockWidget(QStringLiteral("C"))->IsDocked());
}

TEST_F(DockStateTest, OneDockWidgetUnderTwoFramesEndsInTheLater)
{
    DockWidget* tasks = Make(QStringLiteral("Tasks"));
    // Stays behind in the first frame when "Tasks" moves on; without it that frame would end empty
    // and could not be expected below.
    Make(QStringLiteral("Hauls"));
    DockManager& manager = DockManager::GetInstance();
    manager.RestoreState(QStringLiteral(R"(<DockState><CentralDropArea><DropArea>
<Splitter orientation="1" sizes="1,1,1">
  <Frame id="first" documentMode="0" currentIndex="0"><DockWidget id="Tasks"/><DockWidget id="Hauls"/></Frame>
  <Frame id="centralFrame" documentMode="1" currentIndex="-1"/>
  <Frame id="second" documentMode="0" currentIndex="0"><DockWidget id="Tasks"/></Frame>
</Splitter></DropArea></CentralDropArea></DockState>)"));
    RunEventLoopTurn();
    // The later mention wins: "Tasks" is taken out of "first" again, which goes from two dock
    // widgets to one.
    EXPECT_EQ(tasks->GetFrame(), manager.GetFrame(QStringLiteral("second")));
    EXPECT_EQ(manager.GetFrame(QStringLiteral("first"))->GetDockWidgetCount(), 1);
}

TEST_F(DockStateTest, ToolBarBeforeDropAreaEndsEmpty)
{
    DockWidget* tasks = Make(QStringLiteral("Tasks"));
    // The order inside CentralDropArea matters. SaveState writes the DropArea first; with a tool
    // bar ahead of it the text is still accepted, but the pinned frame does not survive and its
    // dock widget ends closed.
    DockManager::GetInstance().RestoreState(QStringLiteral(R"(<DockState><CentralDropArea>
<ToolBar area="1"><Frame id="pinned" documentMode="0" currentIndex="0"><DockWidget id="Tasks"/></Frame></ToolBar>
<DropArea><Splitter orientation="1" sizes="10"><Frame id="centralFrame" documentMode="1" currentIndex="-1"/></Splitter></DropArea>
</CentralDropArea></DockState>)"));
    RunEventLoopTurn();
    EXPECT_TRUE(tasks->IsClosed());
    EXPECT_EQ(DockManager::GetInstance().GetFrame(QStringLiteral("pinned")), nullptr);
    EXPECT_TRUE(m_central->GetToolBar(Qt::LeftDockWidgetArea)->actions().isEmpty());
}

TEST_F(DockStateTest, NoCentralDropAreaPutsANewCentralFrameFirst)
{
    MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* hauls = Make(QStringLiteral("Hauls"));
    DockManager& manager = DockManager::GetInstance();
    // Without a CentralDropArea element the central area is not left alone: what was docked there
    // is closed and an empty central frame is provided.
    manager.RestoreState(QStringLiteral(R"(<DockState><FloatingWindow x="50" y="60" width="300" height="200"><DropArea>
<Splitter orientation="1" sizes="300"><Frame id="floating" documentMode="0" currentIndex="0"><DockWidget id="Hauls"/></Frame></Splitter>
</DropArea></FloatingWindow></DockState>)"));
    RunEventLoopTurn();
    Frame* central = m_central->GetCentralFrame();
    ASSERT_NE(central, nullptr);
    QSplitter* root = m_central->GetRootSplitter();
    // The central frame may be the first child of the root splitter or lie somewhere inside that
    // first child.
    EXPECT_EQ(root->indexOf(central) == 0 || root->widget(0)->isAncestorOf(central), true);
    EXPECT_TRUE(manager.GetDockWidget(QStringLiteral("Tasks"))->IsClosed());
    EXPECT_TRUE(hauls->IsFloating());
    ASSERT_EQ(FloatingWindows().size(), 1U);
    EXPECT_EQ(FloatingWindows().front()->geometry(), QRect(50, 60, 300, 200));
}

TEST_F(DockStateTest, FloatingWindowWithoutFramesIsDeleted)
{
    Make(QStringLiteral("Tasks"));
    // Three ways to end without a frame: no splitter at all, a splitter without children, and a
    // frame whose only dock widget is unknown.
    DockManager::GetInstance().RestoreState(QStringLiteral(R"(<DockState>
<FloatingWindow x="10" y="10" width="200" height="100"><DropArea/></FloatingWindow>
<FloatingWindow x="10" y="10" width="200" height="100"><DropArea><Splitter orientation="2" sizes=""/></DropArea></FloatingWindow>
<FloatingWindow x="10" y="10" width="200" height="100"><DropArea><Splitter orientation="2" sizes="5">
  <Frame id="lost" documentMode="0" currentIndex="0"><DockWidget id="Unknown"/></Frame></Splitter></DropArea></FloatingWindow>
</DockState>)"));
    RunEventLoopTurn();
    EXPECT_TRUE(FloatingWindows().empty());
    int windows = 0;
    // Looks past the manager's own list, so a window that was merely hidden or unregistered but
    // not deleted would still be counted.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        windows += qobject_cast<FloatingWindow*>(widget) ? 1 : 0;
    }
    EXPECT_EQ(windows, 0);
}

struct RefusedDockStateCase {
    const char* label;
    QString text;
    // A part of the expected exception message, not the whole of it.
    const char* fault;
    // Counted from 1 within `text`, so adding or moving a line break in a case's text changes the
    // number expected here.
    int line;
};

QString NestedSplitters(int depth)
{
    QString text = QStringLiteral("<DockState><FloatingWindow><DropArea>\n");
    for (int i = 0; i < depth; ++i) {
        text += QStringLiteral("<Splitter orientation=\"1\" sizes=\"\">");
    }
    for (int i = 0; i < depth; ++i) {
        text += QStringLiteral("</Splitter>");
    }
    return text + QStringLiteral("</DropArea></FloatingWindow></DockState>");
}

// A small valid central area on a single line, so the cases built around it keep their line
// numbers and fail for their own fault only.
const QString refusedCentral = QStringLiteral(
    "<DropArea><Splitter orientation=\"1\" sizes=\"1\">"
    "<Frame id=\"centralFrame\" documentMode=\"1\" currentIndex=\"-1\"/></Splitter></DropArea>");

std::vector<RefusedDockStateCase> RefusedDockStateCases()
{
    return {
        {"cut off", QStringLiteral("<DockState>\n<CentralDropArea>\n<DropArea><Splitter orientation=\"1\""),
         "not well-formed", 3},
        {"root Layout", QStringLiteral("<?xml version=\"1.0\"?>\n<Layout/>"), "\"Layout\"", 2},
        {"two frames one id",
         QStringLiteral("<DockState>\n<CentralDropArea>") + refusedCentral +
             QStringLiteral("</CentralDropArea>\n<FloatingWindow><DropArea><Splitter orientation=\"1\" sizes=\"1,1\">\n"
                            "<Frame id=\"x\" documentMode=\"0\"/>\n<Frame id=\"x\" documentMode=\"0\"/>"
                            "</Splitter></DropArea></FloatingWindow></DockState>"),
         "two frames have the id \"x\"", 5},
        {"document mode on another frame",
         QStringLiteral("<DockState><CentralDropArea><DropArea><Splitter orientation=\"1\" sizes=\"1\">\n"
                        "<Frame id=\"side\" documentMode=\"1\"/></Splitter></DropArea></CentralDropArea></DockState>"),
         "documentMode 1", 2},
        {"central frame without document mode",
         QStringLiteral("<DockState><CentralDropArea><DropArea><Splitter orientation=\"1\" sizes=\"1\">\n"
                        "<Frame id=\"centralFrame\" documentMode=\"0\"/></Splitter></DropArea></CentralDropArea></DockState>"),
         "documentMode 0", 2},
        {"no central frame",
         QStringLiteral("<DockState><CentralDropArea><DropArea><Splitter orientation=\"1\" sizes=\"\"/>\n"
                        "</DropArea></CentralDropArea></DockState>"),
         "holds 0 frames", 2},
        {"second CentralDropArea",
         QStringLiteral("<DockState>\n<CentralDropArea>") + refusedCentral + QStringLiteral("</CentralDropArea>\n<CentralDropArea>") +
             refusedCentral + QStringLiteral("</CentralDropArea></DockState>"),
         "second \"CentralDropArea\"", 3},
        {"CentralDropArea without a central area",
         QStringLiteral("<DockState>\n<CentralDropArea>\n<ToolBar area=\"1\"/></CentralDropArea></DockState>"),
         "holds no \"DropArea\"", 3},
        {"bad orientation",
         QStringLiteral("<DockState><FloatingWindow><DropArea>\n<Splitter orientation=\"3\" sizes=\"\"/>"
                        "</DropArea></FloatingWindow></DockState>"),
         "orientation", 2},
        {"100000 nested splitters", NestedSplitters(100000), "nested deeper", 2},
    };
}

TEST_F(DockStateTest, RefusedTextsChangeNothingAndNameFaultAndLine)
{
    BuildMixedLayout();
    DockManager& manager = DockManager::GetInstance();
    const QString before = manager.SaveState();
    const auto states = DockWidgetStates();
    int asked = 0;
    manager.SetDockWidgetFactory([&asked](const QString&) -> DockWidget* {
        ++asked;
        return nullptr;
    });
    // All cases run against the same live layout, so each refusal must leave it intact for the
    // next one as well.
    for (const RefusedDockStateCase& refused : RefusedDockStateCases()) {
        SCOPED_TRACE(refused.label);
        try {
            manager.RestoreState(refused.text);
            // Reached only if RestoreState returned without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(refused.fault));
            EXPECT_THAT(error.what(), ::testing::HasSubstr("at line " + std::to_string(refused.line) + ":"));
        }
        // Gives deferred deletions and layout work a chance to run, so that a restore broken off
        // halfway would show in the comparisons below.
        RunEventLoopTurn();
        EXPECT_EQ(manager.SaveState(), before);
        EXPECT_EQ(DockWidgetStates(), states);
    }
    manager.SetDockWidgetFactory({});
    EXPECT_EQ(asked, 0);
}

TEST_F(DockStateTest, CentralDropAreaRefusedWithoutACentralDropArea)
{
    // Saved while the central area still exists, so the text contains a CentralDropArea element
    // and is valid in itself.
    const QString text = DockManager::GetInstance().SaveState();
    // QMainWindow disposes of its previous central widget when a new one is set; after the event
    // loop turn the manager no longer knows a central area.
    m_window->setCentralWidget(new QWidget);
    RunEventLoopTurn();
    ASSERT_EQ(DockManager::GetInstance().GetCentralDropArea(), nullptr);
    // The text is fine and the program's state is not, so this is expected as a broken invariant
    // and not as a refusal that names a line.
    ExpectBrokenInvariant([&] { DockManager::GetInstance().RestoreState(text); }, "there is no central drop area");
}

} // namespace hl::dock::testing
