/*
 * Drives the find and replace pane by key presses and button clicks and checks its stored history,
 * the state its two pages share and the requests it sends to a view. One fixture holds the pane
 * alone, where a search has no view to go to but is still recorded. The other puts it in a main
 * window whose active view writes down each request as a string. Page 0 finds and page 1 replaces.
 * The histories live in QSettings and outlast a pane, so both fixtures clear them first.
 */
#include "DocumentTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/MainWindow.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/widgets/FindWidget.h"

#include "presentation/GanttViewSettings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

namespace test = hl::gui::test;
using hl::gui::FindWidget;
using hl::gui::FindWidgetImpl;

void ClearFindHistories()
{
    QSettings settings;
    settings.remove(QStringLiteral("findHistory"));
    settings.remove(QStringLiteral("replaceHistory"));
}

// A key that is not stored gives an empty list, so a cleared history reads as empty and not as an
// error.
QStringList StoredHistory(const char* key)
{
    return QSettings().value(QString::fromLatin1(key)).toStringList();
}

// Lists the entries from top to bottom, so comparing the result also checks their order.
QStringList BoxEntries(const QComboBox* box)
{
    QStringList entries;
    for (int index = 0; index < box->count(); ++index) {
        entries.append(box->itemText(index));
    }
    return entries;
}

// Types the text into the page's find field as a user would.
void TypeFindText(FindWidgetImpl* page, const QString& text)
{
    // Clears and types through key events, so the pane reacts as it would to a user. An empty text
    // types nothing after the delete and leaves the field empty.
    QLineEdit* edit = page->GetFindComboBox()->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

class FindPaneAlone : public ::testing::Test {
protected:
    // The application must exist before the settings are touched and before a widget is created.
    FindPaneAlone()
    {
        test::EnsureShellTestApplication();
        ClearFindHistories();
        m_pane = std::make_unique<FindWidget>();
    }

    std::unique_ptr<FindWidget> m_pane;
};

TEST_F(FindPaneAlone, HistoryKeepsTheNewestTwentyTextsOnceEach)
{
    // The searches run from t1 to t21, and the expected history from t21 down to t2: the newest
    // comes first and t1, the oldest, drops out.
    QStringList twentyOne;
    for (int index = 1; index <= 21; ++index) {
        twentyOne.append(QStringLiteral("t%1").arg(index));
    }
    QStringList newestTwenty;
    for (int index = 21; index >= 2; --index) {
        newestTwenty.append(QStringLiteral("t%1").arg(index));
    }
    // A repeated text moves to the front instead of appearing twice: abc, def, abc leaves abc,
    // def. Texts that differ only in case are separate entries, and an empty search is recorded
    // too.
    const struct {
        const char* name;
        QStringList searches;
        QStringList history;
    } cases[] = {
        {"repeated", {"abc", "def", "abc"}, {"abc", "def"}},
        {"case kept apart", {"Abc", "abc"}, {"abc", "Abc"}},
        {"empty", {"abc", ""}, {"", "abc"}},
        {"twenty-one", twentyOne, newestTwenty},
    };
    for (const auto& each : cases) {
        ClearFindHistories();
        FindWidgetImpl* page = m_pane->GetPage(0);
        // One pane serves all the cases, so the page must load the emptied history before the next
        // case types anything.
        page->LoadHistory(true);
        for (const QString& text : each.searches) {
            TypeFindText(page, text);
            page->GetFindNextButton()->click();
        }
        // The stored list and the combo box are checked separately, because the pane has to keep
        // both in step.
        EXPECT_EQ(StoredHistory("findHistory"), each.history) << each.name;
        EXPECT_EQ(BoxEntries(page->GetFindComboBox()), each.history) << each.name;
    }
}

TEST_F(FindPaneAlone, ReplaceAllWithoutAViewStillRecordsBothTexts)
{
    m_pane->ShowPage(1);
    FindWidgetImpl* page = m_pane->GetPage(1);
    TypeFindText(page, QStringLiteral("old"));
    QTest::keyClicks(page->GetReplaceComboBox()->lineEdit(), QStringLiteral("new"));
    page->GetReplaceAllButton()->click();
    EXPECT_EQ(StoredHistory("findHistory"), QStringList {"old"});
    EXPECT_EQ(StoredHistory("replaceHistory"), QStringList {"new"});
    EXPECT_EQ(BoxEntries(page->GetReplaceComboBox()), QStringList {"new"});
}

// The text and options typed on one page show on the other, and a request
// that reloads the history lists keeps the typed text.
TEST_F(FindPaneAlone, PagesShareTheTypedTextAndOptionsAcrossRequestsAndSwitches)
{
    FindWidgetImpl* find = m_pane->GetPage(0);
    FindWidgetImpl* replace = m_pane->GetPage(1);
    m_pane->ShowPage(0);
    TypeFindText(find, QStringLiteral("abc"));
    find->GetMatchCaseCheckBox()->click();
    // The search reloads the history lists, which must not wipe the text in the field. It also
    // stores "abc", which the replace page is expected to list further down.
    find->GetFindNextButton()->click();
    EXPECT_EQ(find->GetFindComboBox()->currentText(), QStringLiteral("abc"));
    m_pane->ShowPage(1);
    EXPECT_EQ(m_pane->GetCurrentPage(), 1);
    EXPECT_EQ(replace->GetFindComboBox()->currentText(), QStringLiteral("abc"));
    EXPECT_TRUE(replace->GetMatchCaseCheckBox()->isChecked());
    EXPECT_EQ(BoxEntries(replace->GetFindComboBox()), QStringList {"abc"});

    // The same exchange in the other direction, from the replace page back to the find page.
    TypeFindText(replace, QStringLiteral("xyz"));
    replace->GetWholeWordCheckBox()->click();
    replace->GetReplaceButton()->click();
    EXPECT_EQ(replace->GetFindComboBox()->currentText(), QStringLiteral("xyz"));
    m_pane->ShowPage(0);
    EXPECT_EQ(find->GetFindComboBox()->currentText(), QStringLiteral("xyz"));
    EXPECT_TRUE(find->GetWholeWordCheckBox()->isChecked());
    EXPECT_TRUE(find->GetFindNextButton()->isDefault());
    // There is no page 5, and the request leaves the current page as it was.
    m_pane->ShowPage(5);
    EXPECT_EQ(m_pane->GetCurrentPage(), 0);
}

TEST_F(FindPaneAlone, PicturesOfBothPages)
{
    m_pane->resize(420, 180);
    m_pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pane.get()));
    // Only saving is checked, not the look. The text typed here carries over to the replace page,
    // so the second picture shows both fields filled.
    TypeFindText(m_pane->GetPage(0), QStringLiteral("Cut"));
    EXPECT_TRUE(m_pane->grab().save(test::GetTestArtifactsFolder() + "/find_pane_find.png"));
    m_pane->ShowPage(1);
    QTest::keyClicks(m_pane->GetPage(1)->GetReplaceComboBox()->lineEdit(), QStringLiteral("Fill"));
    EXPECT_TRUE(m_pane->grab().save(test::GetTestArtifactsFolder() + "/find_pane_replace.png"));
}

// A view that records the find and replace requests it gets.
class FindRecordingView : public hl::gui::PlaceholderDocumentView {
public:
    explicit FindRecordingView(hl::gui::DocumentViewManager& manager)
        : PlaceholderDocumentView(manager, hl::presentation::GanttViewSettings::ClassId())
    {
    }

    // Writes the request as its kind, its texts and its flags, for example "next rock 33", so a
    // test can compare a whole series of requests with a string list.
    void FindNext(const QString& text, int flags) override { calls << QStringLiteral("next %1 %2").arg(text).arg(flags); }
    void FindPrevious(const QString& text, int flags) override
    {
        calls << QStringLiteral("previous %1 %2").arg(text).arg(flags);
    }
    void Replace(const QString& text, const QString& replacement, int flags) override
    {
        // The two texts are filled in by one call, so a percent sign in the first cannot be taken
        // as the place for the second. The flags then fill the remaining place.
        calls << QStringLiteral("replace %1 %2 %3").arg(text, replacement).arg(flags);
    }
    void ReplaceAll(const QString& text, const QString& replacement, int flags) override
    {
        calls << QStringLiteral("all %1 %2 %3").arg(text, replacement).arg(flags);
    }

    QStringList calls;
};

class FindPaneInWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        ClearFindHistories();
        m_window = test::MakeTestMainWindow();
        // Opens a new document first, because the view created below needs one to belong to.
        test::Command("New")->trigger();
        hl::gui::DocumentViewManager& manager = *m_window->GetDocumentViewManager();
        m_window->NewDocumentView(hl::presentation::GanttViewSettings::ClassId(), [this, &manager] {
            m_view = new FindRecordingView(manager);
            return m_view;
        });
        // The pane's requests are expected at the active view, so the tests make sense only if the
        // recording view is that one. A failure here keeps the test body from running.
        ASSERT_EQ(m_window->GetActiveDocumentView(), m_view);
        m_pane = m_window->GetFindPane();
    }
    void TearDown() override
    {
        // The window goes first, while the test contexts still exist. The plain view and pane
        // pointers must not be used after this.
        m_window.reset();
        test::RemoveTestContexts();
    }

    test::DocumentTestAccount m_account;
    std::unique_ptr<hl::gui::MainWindow> m_window;
    FindRecordingView* m_view = nullptr;
    FindWidget* m_pane = nullptr;
};

TEST_F(FindPaneInWindow, TheOptionsGiveTheMatchFlags)
{
    // Without options the flags are 33, which is 32 + 1. Whole word puts 8 in place of the 1,
    // giving 40; match case adds 16, giving 49; both together make 32 + 8 + 16 = 56.
    const struct {
        bool wholeWord;
        bool matchCase;
        int flags;
    } cases[] = {{false, false, 33}, {true, false, 40}, {false, true, 49}, {true, true, 56}};
    FindWidgetImpl* page = m_pane->GetPage(0);
    TypeFindText(page, QStringLiteral("cut"));
    for (const auto& each : cases) {
        // Drops the request of the case before, so the comparison sees this case's request alone.
        m_view->calls.clear();
        page->GetWholeWordCheckBox()->setChecked(each.wholeWord);
        page->GetMatchCaseCheckBox()->setChecked(each.matchCase);
        // An option set on the find page must show on the replace page at once, without switching
        // pages.
        EXPECT_EQ(m_pane->GetPage(1)->GetMatchCaseCheckBox()->isChecked(), each.matchCase);
        page->GetFindPreviousButton()->click();
        EXPECT_EQ(m_view->calls, QStringList {QStringLiteral("previous cut %1").arg(each.flags)});
    }
}

TEST_F(FindPaneInWindow, ReturnInTheReplacementFieldFindsTheNextMatch)
{
    m_pane->ShowPage(1);
    FindWidgetImpl* page = m_pane->GetPage(1);
    TypeFindText(page, QStringLiteral("rock"));
    QTest::keyClicks(page->GetReplaceComboBox()->lineEdit(), QStringLiteral("stone"));
    // The combo box, which has the focus in use, hands the key to its line edit.
    QTest::keyClick(page->GetReplaceComboBox(), Qt::Key_Return);
    EXPECT_EQ(m_view->calls, QStringList {"next rock 33"});
    page->GetReplaceButton()->click();
    page->GetReplaceAllButton()->click();
    // The calls are not cleared in between, so the list also shows that each button sent exactly
    // one request, in order.
    EXPECT_EQ(m_view->calls, (QStringList {"next rock 33", "replace rock stone 33", "all rock stone 33"}));
}

TEST_F(FindPaneInWindow, TheWindowsFindKeysUseTheFindPageWhileReplaceShows)
{
    m_pane->ShowPage(1);
    TypeFindText(m_pane->GetPage(1), QStringLiteral("fill"));
    m_pane->GetPage(1)->GetMatchCaseCheckBox()->setChecked(true);
    // The text and the option were entered on the replace page, yet the request carries both: 49
    // is the value with match case on. The replace page must also stay in front.
    m_window->FindNext();
    m_window->FindPrevious();
    EXPECT_EQ(m_view->calls, (QStringList {"next fill 49", "previous fill 49"}));
    EXPECT_EQ(m_pane->GetCurrentPage(), 1);
}

} // namespace
