/*
 * Checks how hl::gui::RunGuarded turns the ways a piece of work can end into a return value,
 * message boxes and log text, then checks two smaller helpers of the GUI. The failure test runs a
 * table of cases against one main window: each row throws a different exception, and the boxes
 * found under the window and the captured log are compared with the row. TakeBoxes both reads and
 * deletes the boxes, so it has to run once after each case. The parent lookup and widget action
 * tests need just the application object.
 */
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/Exception.h"
#include "gui/framework/ParentLookup.h"
#include "gui/framework/RunGuarded.h"
#include "gui/views/ProjectView.h"
#include "gui/widgets/FunctionWidgetAction.h"

#include "dock/DockWidget.h"
#include "domain/Exception.h"
#include "utils/Exception.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>

#include <functional>
#include <stdexcept>

namespace {

namespace test = hl::gui::test;

// One row of the failure table; the name goes into the messages of failed checks, since the rows
// share the same check lines.
struct GuardedCase {
    const char* name;
    std::function<void()> work;
    // The boxes shown: icon and text; none when empty.
    std::vector<std::pair<QMessageBox::Icon, QString>> boxes;
    // What the log must hold, and hold once; nothing at all when empty.
    std::string logged;
};

class RunGuardedFixture : public ::testing::Test {
protected:
    void SetUp() override { m_window = test::MakeTestMainWindow(); }
    void TearDown() override
    {
        m_window.reset();
        test::RemoveTestContexts();
    }

    // Collects the boxes under the window and deletes them, so the next call sees just those shown
    // since.
    std::vector<std::pair<QMessageBox::Icon, QString>> TakeBoxes()
    {
        std::vector<std::pair<QMessageBox::Icon, QString>> boxes;
        // findChildren returns a list of its own, so deleting a box, which also removes it from
        // its parent, leaves the loop's list as it was.
        for (QMessageBox* box : m_window->findChildren<QMessageBox*>()) {
            EXPECT_TRUE(box->isVisible());
            // A box that blocks its own window passes; one that blocks the whole application
            // fails.
            EXPECT_FALSE(box->isModal() && box->windowModality() == Qt::ApplicationModal);
            boxes.emplace_back(box->icon(), box->text());
            delete box;
        }
        return boxes;
    }

    std::unique_ptr<hl::gui::MainWindow> m_window;
};

// Counts matches that do not overlap: "aa" is found twice in "aaaa". The part must not be empty,
// as the search would then stay at one place and not end; the caller tests for that first.
size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST_F(RunGuardedFixture, FailuresEndTheWorkWithTheirOwnMessages)
{
    const GuardedCase cases[] = {
        {"cancel", [] { throw hl::utils::UserCancelledException(); }, {}, ""},
        {"domain",
         [] { HL_THROW(hl::domain::Exception(hl::domain::ExceptionCode::NEGATIVE)); },
         {{QMessageBox::Warning, ""}},
         "hl::domain::Exception: "},
        {"gui",
         [] { throw hl::gui::Exception("The layout is damaged."); },
         {{QMessageBox::Warning, "The layout is damaged."}},
         "hl::gui::Exception: The layout is damaged."},
        {"standard",
         [] { throw std::runtime_error("disk full"); },
         {{QMessageBox::Critical, "Unable to save file"}},
         "Unable to save file: disk full"},
        {"boost",
         [] { HL_THROW_MESSAGE("index < size"); },
         {{QMessageBox::Critical, "Unable to save file"}},
         "Unable to save file: "},
    };
    for (const GuardedCase& guarded : cases) {
        // The capture is made inside the loop, before the work runs, so a text logged by an
        // earlier case does not count towards this one.
        hl::serialization::test::LogCapture log;
        EXPECT_FALSE(hl::gui::RunGuarded(QStringLiteral("Unable to save file"), guarded.work)) << guarded.name;
        const auto boxes = TakeBoxes();
        // A fatal check, because the loop below indexes both lists by the same number.
        ASSERT_EQ(boxes.size(), guarded.boxes.size()) << guarded.name;
        for (size_t index = 0; index < boxes.size(); ++index) {
            EXPECT_EQ(boxes[index].first, guarded.boxes[index].first) << guarded.name;
            // An empty text in the table means that the wording is left open: the "domain" row
            // accepts whatever message the box has, provided there is one.
            if (!guarded.boxes[index].second.isEmpty()) {
                EXPECT_EQ(boxes[index].second, guarded.boxes[index].second) << guarded.name;
            } else {
                EXPECT_FALSE(boxes[index].second.isEmpty()) << guarded.name;
            }
        }
        const std::string text = log.GetText();
        // For the cancelled work the log may hold other lines, but neither an exception's name nor
        // the failure message.
        if (guarded.logged.empty()) {
            EXPECT_EQ(text.find("Exception:"), std::string::npos) << guarded.name << text;
            EXPECT_EQ(text.find("Unable"), std::string::npos) << guarded.name << text;
        } else {
            EXPECT_EQ(CountOccurrences(text, guarded.logged), 1u) << guarded.name << text;
        }
    }
}

TEST_F(RunGuardedFixture, ASuccessfulWorkGivesItsResult)
{
    int runs = 0;
    EXPECT_TRUE(hl::gui::RunGuarded("Unable to open file", [&runs] { ++runs; }));
    QLabel label;
    EXPECT_EQ(hl::gui::RunGuarded("Unable to open file", [&label] { return &label; }), &label);
    // The return type is written out because a body that just throws would be deduced as void, and
    // the null pointer result could not be tested.
    EXPECT_EQ(hl::gui::RunGuarded("Unable to open file", []() -> QLabel* { throw std::runtime_error("x"); }),
              nullptr);
    // Clears away the box that the failed work above left under the window.
    TakeBoxes();
    EXPECT_EQ(runs, 1);
}

TEST(ParentLookup, TheObjectItselfOrItsNearestAncestor)
{
    test::EnsureShellTestApplication();
    hl::dock::DockWidget dock("parentLookupDock");
    auto* view = new hl::gui::ProjectView(&dock);
    auto* inner = new QLabel(view);
    // Has no parent, so the search for a dock widget ends without a result.
    QObject loose;
    EXPECT_EQ(hl::gui::GetParentDockWidget(inner), &dock);
    EXPECT_EQ(hl::gui::GetParentDockWidget(&dock), &dock);
    EXPECT_EQ(hl::gui::GetParentDockWidget(&loose), nullptr);
    EXPECT_EQ(hl::gui::GetParentView(inner), view);
    EXPECT_EQ(hl::gui::GetParentView(view), view);
    // The view is a child of the dock, and the lookup goes upwards, so starting at the dock finds
    // none.
    EXPECT_EQ(hl::gui::GetParentView(&dock), nullptr);
    EXPECT_EQ(hl::gui::GetParentView(nullptr), nullptr);
}

// Makes the protected createWidget callable from the test and takes over the base constructors.
class WidgetFunctionProbe : public hl::gui::FunctionWidgetAction {
public:
    using FunctionWidgetAction::createWidget;
    using FunctionWidgetAction::FunctionWidgetAction;
};

TEST(FunctionWidgetAction, EachToolBarGetsItsOwnWidgetAndNoFunctionFails)
{
    test::EnsureShellTestApplication();
    QWidget first;
    QWidget second;
    WidgetFunctionProbe action(nullptr, [](QWidget* parent) { return new QLabel(parent); });
    QWidget* made = action.createWidget(&first);
    EXPECT_EQ(made->parent(), &first);
    EXPECT_NE(action.createWidget(&second), made);
    // Built without a function: the action can be constructed, and the error comes when a widget
    // is asked for.
    WidgetFunctionProbe empty(nullptr);
    EXPECT_THROW(empty.createWidget(&first), std::runtime_error);
}

} // namespace
