/*
 * Drives the message panel on a sample project and checks its rows against the counters, status
 * bar, settings and exported workbook. The fixture adds a calendar that nothing refers to, which
 * gives the analysis one known row to report. A derived panel answers the file question itself, so
 * an export runs without a dialog. Rows appear once Analyze has run, and the helpers read them
 * straight from the tree. The two show flags live in application-wide settings, so they outlast a
 * single test.
 */
#include "GraphicalViewTestSupport.h"
#include "SampleWindowTest.h"
#include "XlsxReadBack.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/VariantText.h"
#include "gui/views/MessageWidget.h"

#include "domain/Calendar.h"
#include "domain/tests/SampleProject.h"
#include "presentation/GanttViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QHeaderView>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::gui::MessageWidget;

// Answers the export's file question and records what it would open.
class ExportingMessageWidget : public MessageWidget {
public:
    using MessageWidget::MessageWidget;
    // Empty acts as a cancelled question: the export then opens nothing.
    QString answer;
    // Filled even when the answer is empty, so a test can check the suggested name without writing
    // a workbook.
    QString proposed;
    QStringList opened;

protected:
    QString AskExportFileName(const QString& name) override
    {
        proposed = name;
        return answer;
    }
    void OpenExportedFile(const QString& fileName) override { opened << fileName; }
};

class MessageWidgetTest : public test::SampleWindowTest {
protected:
    void SetUp() override
    {
        // The toggle actions write these shared flags, and a test stopped by a failed ASSERT never
        // toggles back. Setting them before the window and the panel exist gives each test the
        // same start.
        hl::gui::ApplicationSettings& settings = hl::gui::GetApplicationSettings();
        settings.showWarnings = true;
        settings.showInfos = true;
        SampleWindowTest::SetUp();
        test::Edit("Spare calendar", [this] {
            // Created under the project but assigned to nothing, so the analysis reports it as
            // code 2000, "Object is unused".
            m_spare = hl::serialization::Create<hl::domain::Calendar>(
                static_cast<hl::domain::Object*>(hl::gui::GetProject()));
            m_spare->SetName("Spare");
        });
        Settle();
        m_panel = std::make_unique<ExportingMessageWidget>();
    }
    void TearDown() override
    {
        // The panel must go before the base fixture tears down; left to the member destructor, it
        // would outlive that step.
        m_panel.reset();
        SampleWindowTest::TearDown();
    }
    QTreeWidget& Tree() { return *m_panel->GetTree(); }
    // Reads the raw severity from the user role, where 0 is a warning and 1 an info. Hidden rows
    // count too, because hiding an item does not remove it from the tree.
    int CountSeverity(int severity)
    {
        int count = 0;
        for (int row = 0; row < Tree().topLevelItemCount(); ++row) {
            count += Tree().topLevelItem(row)->data(MessageWidget::SeverityColumn, Qt::UserRole).toInt() == severity;
        }
        return count;
    }
    // Matches by identity, not by name, and gives null when no row refers to the object. Fetch the
    // row before destroying its object, since afterwards nothing matches.
    QTreeWidgetItem* RowOf(const hl::domain::Object& object)
    {
        for (int row = 0; row < Tree().topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = Tree().topLevelItem(row);
            if (hl::gui::ToObject(item->data(MessageWidget::ObjectColumn, Qt::EditRole)) == &object) {
                return item;
            }
        }
        return nullptr;
    }
    // Picks the counter buttons by look: raised on hover, with text beside the icon. Another
    // status bar button in that style would join the list and break the comparison.
    QStringList StatusCounts()
    {
        QStringList texts;
        for (QToolButton* button : m_window->statusBar()->findChildren<QToolButton*>()) {
            if (button->autoRaise() && button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
                texts << button->text();
            }
        }
        return texts;
    }

    QTemporaryDir m_folder;
    hl::domain::Calendar* m_spare = nullptr;
    std::unique_ptr<ExportingMessageWidget> m_panel;
};

TEST(MessageTexts, CodesReadAsTheirMessagesAndHaulStatuses)
{
    // This is a plain TEST without the fixture, so it has to bring up the application itself.
    test::EnsureShellTestApplication();
    // The last two codes, 1013 and 1033, pin the empty text given for a code without a message.
    const std::pair<int, const char*> cases[] = {
        {1000, "Task start station is outside its location centerline coordinates"},
        {1017, "Task allocates more resources than resource constraint allows"},
        {1018, "Task has no amount"},
        {1024, "Blocked by task haul priority"},
        {1026, "Task duration is zero"},
        {1032, "Haul has been manually blocked"},
        {2002, "Project has unreachable locations"},
        {1013, ""},
        {1033, ""},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(MessageWidget::GetMessageText(code), QString::fromUtf8(text)) << code;
    }
}

TEST_F(MessageWidgetTest, AnalyzeListsMessagesCountsThemAndHidesByToggle)
{
    m_panel->Analyze();
    const int warnings = CountSeverity(0);
    const int infos = CountSeverity(1);
    // Without at least one row of each severity, the counter and hiding checks below would prove
    // little.
    ASSERT_GT(warnings, 0);
    ASSERT_GT(infos, 0);
    EXPECT_EQ(m_panel->GetWarningsAction()->text(), QString("%1 Warnings").arg(warnings));
    EXPECT_EQ(m_panel->GetInfosAction()->text(), QString("%1 Messages").arg(infos));
    // The same counts in two forms: 3 warnings and 5 infos read "3 Warnings" and "5 Messages" on
    // the actions, but "3" and "5" in the status bar, warnings first.
    EXPECT_EQ(StatusCounts(), QStringList({QString::number(warnings), QString::number(infos)}));
    QTreeWidgetItem* unused = RowOf(*m_spare);
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(unused->text(MessageWidget::DescriptionColumn), "Object is unused");
    EXPECT_EQ(unused->data(MessageWidget::CodeColumn, Qt::EditRole).toInt(), 2000);

    // Hidden warnings still count.
    m_panel->GetWarningsAction()->trigger();
    EXPECT_FALSE(hl::gui::GetApplicationSettings().showWarnings);
    for (int row = 0; row < Tree().topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = Tree().topLevelItem(row);
        // Comparing both booleans checks two things at once: warnings are hidden, and the other
        // rows stay visible.
        EXPECT_EQ(item->isHidden(), item->data(MessageWidget::SeverityColumn, Qt::UserRole).toInt() == 0);
    }
    // Recounts while the warnings are hidden; a count of visible rows would give "0 Warnings"
    // here.
    m_panel->UpdateCounts();
    EXPECT_EQ(m_panel->GetWarningsAction()->text(), QString("%1 Warnings").arg(warnings));
    m_panel->resize(800, 300);
    test::SaveScreenshot(*m_panel, "MessageWidget-icons");
    // Switches the shared flag back on, as it outlives this panel.
    m_panel->GetWarningsAction()->trigger();
}

TEST_F(MessageWidgetTest, ExportKeepsTheSortedOrderNumbersAndHiddenRows)
{
    m_panel->Analyze();
    // Hides the infos before exporting. The loop below also walks hidden rows, so the workbook has
    // to contain them.
    m_panel->GetInfosAction()->trigger();
    // Sorting by description separates a row's position from its number, so column A must hold the
    // row's own number and not a fresh count.
    Tree().sortByColumn(MessageWidget::DescriptionColumn, Qt::AscendingOrder);
    QTemporaryDir folder;
    m_panel->answer = folder.filePath("messages.xlsx");
    m_panel->ExportToExcel();
    ASSERT_EQ(m_panel->opened, QStringList({m_panel->answer}));
    const test::XlsxReadBook book = test::ReadXlsx(m_panel->answer);
    const QStringList titles {"#", "Severity", "Code", "Description", "Object"};
    for (int column = 0; column < titles.size(); ++column) {
        // Builds the cell name from the column index: 0 gives "A1" and 2 gives "C1".
        const QString reference = QString(QChar('A' + column)) + "1";
        ASSERT_NE(book.Find(reference), nullptr);
        EXPECT_EQ(book.Find(reference)->text, titles[column]);
        EXPECT_TRUE(book.FontOf(*book.Find(reference)).bold);
    }
    for (int row = 0; row < Tree().topLevelItemCount(); ++row) {
        const QTreeWidgetItem& item = *Tree().topLevelItem(row);
        const QString line = QString::number(row + 2);
        ASSERT_NE(book.Find("A" + line), nullptr) << row;
        EXPECT_EQ(book.Find("A" + line)->value.toInt(), item.data(MessageWidget::NumberColumn, Qt::EditRole).toInt());
        EXPECT_EQ(book.Find("B" + line)->text,
                  item.data(MessageWidget::SeverityColumn, Qt::UserRole).toInt() == 0 ? "Warning" : "Info");
        EXPECT_EQ(book.Find("D" + line)->text, item.text(MessageWidget::DescriptionColumn));
    }
    m_panel->GetInfosAction()->trigger();
}

TEST_F(MessageWidgetTest, ASecondAnalyzeKeepsWidthsAndSort)
{
    m_panel->Analyze();
    Tree().setColumnWidth(MessageWidget::DescriptionColumn, 321);
    Tree().sortByColumn(MessageWidget::CodeColumn, Qt::DescendingOrder);
    // The second run fills the tree again, and neither the width nor the sort set by hand may fall
    // back to a default.
    m_panel->Analyze();
    EXPECT_EQ(Tree().columnWidth(MessageWidget::DescriptionColumn), 321);
    EXPECT_EQ(Tree().header()->sortIndicatorSection(), MessageWidget::CodeColumn);
    EXPECT_EQ(Tree().header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Starts at the largest int so that the first row passes. Equal neighbours are allowed because
    // rows can share a code: 2002, 2000, 2000, 1018 is in order.
    int previous = std::numeric_limits<int>::max();
    for (int row = 0; row < Tree().topLevelItemCount(); ++row) {
        const int code = Tree().topLevelItem(row)->data(MessageWidget::CodeColumn, Qt::EditRole).toInt();
        EXPECT_LE(code, previous);
        previous = code;
    }
}

TEST_F(MessageWidgetTest, TheExportNameFollowsTheProjectsBaseName)
{
    // Two dots show where the base name ends: "road.first.xml" gives "road", not "road.first".
    const QString file = m_folder.filePath("road.first.xml");
    ASSERT_TRUE(hl::gui::GetDocument());
    hl::gui::GetDocument()->Save(file);
    const QString expected = hl::gui::GetWorkingDirectory() + "/road - Analysis.xlsx";
    EXPECT_EQ(m_panel->MakeDefaultExportFileName(), expected);
    m_panel->answer.clear();
    // The cancelled export still proposes the name, but opens nothing.
    m_panel->ExportToExcel();
    EXPECT_EQ(m_panel->proposed, expected);
    EXPECT_TRUE(m_panel->opened.isEmpty());
}

TEST_F(MessageWidgetTest, ARowWhoseObjectIsGoneShowsNoneAndIsNotShown)
{
    // ShowInView works on the active document view, so one must be open for the selection check to
    // mean anything.
    m_window->OpenView(hl::presentation::GanttViewSettings::ClassId());
    Settle();
    ASSERT_NE(m_window->GetActiveDocumentView(), nullptr);
    m_panel->Analyze();
    QTreeWidgetItem* row = RowOf(*m_spare);
    ASSERT_NE(row, nullptr);
    // Copied before the object is destroyed. Afterwards the same variant resolves to null, so it
    // can be kept longer than its object.
    const QVariant object = row->data(MessageWidget::ObjectColumn, Qt::EditRole);
    test::Edit("Remove", [this] { m_spare->Destroy(); });
    Settle();
    EXPECT_EQ(hl::gui::ToObject(object), nullptr);
    EXPECT_EQ(hl::gui::ToString(object, QLocale()), "(None)");
    // The row is still in the tree because no new analysis has run; only its object is gone.
    Tree().setCurrentItem(row);
    const hl::gui::ObjectSet before = m_window->GetActiveDocumentView()->GetSelection();
    m_panel->ShowInView();
    EXPECT_EQ(m_window->GetActiveDocumentView()->GetSelection(), before);
    // The export writes no name for it.
    QTemporaryDir folder;
    m_panel->answer = folder.filePath("gone.xlsx");
    m_panel->ExportToExcel();
    // One opened file shows that the export ran to its end despite the row without an object.
    EXPECT_EQ(m_panel->opened.size(), 1);
}

} // namespace
