/*
 * Drives an editable table through a small subclass that lists material names, and checks how
 * edits, refills, menus and exports behave. A cell edit reaches SetCellData, which changes the
 * domain or the subclass's own list, and a refill through Update on a later turn of the event loop
 * shows the result. The tests therefore process events before they read rows again. The subclass
 * records calls and answers the export question itself, so no file dialog opens. Two small classes
 * at the end check the automatic update alone.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/KernelTableWidget.h"
#include "gui/panels/KernelWidgetBase.h"
#include "gui/widgets/StandardItemModel.h"

#include "domain/Exception.h"
#include "domain/Material.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::gui::KernelTableWidget;

// The names of the sample plan's two materials, one row each, and new
// entries typed into the empty row kept in a list of their own. An empty
// name is refused by the domain.
class MaterialNamesTable : public KernelTableWidget {
public:
    // The materials are not owned and have to outlive the table.
    MaterialNamesTable(std::vector<hl::domain::Material*> materials, bool canInsert = true, bool canDelete = true)
        : KernelTableWidget({QStringLiteral("Name")}, nullptr)
        , m_materials(std::move(materials))
        , m_canInsert(canInsert)
        , m_canDelete(canDelete)
    {
        // Asks for the empty row after the entries. It is set here, before the first fill, which
        // comes only when the event loop runs.
        m_emptyLastRow = true;
    }

    using KernelTableWidget::GetSelectedRows;
    using KernelTableWidget::MakeContextMenu;

    // Also the index of the empty row: with two materials and nothing added it is 2.
    int EntryCount() const { return static_cast<int>(m_materials.size() + added.size()); }

    // Writes the rows from 0 on, materials first and added names after them. SetCellData relies on
    // that order to tell the two apart.
    void Update() override
    {
        ++updates;
        SetColumnCount(1);
        SetColumnType(0, QMetaType::QString);
        int row = 0;
        for (const hl::domain::Material* material : m_materials) {
            SetData(row++, 0, QString::fromStdString(material->GetName()));
        }
        for (const QString& name : added) {
            SetData(row++, 0, name);
        }
    }

    void SetCellData(int row, int column) override
    {
        // Noted before anything can fail, so refused edits are recorded too.
        cellCalls.emplace_back(row, column);
        const QString name = GetString(row, column);
        // Rows after the materials go to the list and return before a transaction starts. With two
        // materials, text typed into row 2 is appended to added. The size is cast because the row
        // is signed.
        if (row >= static_cast<int>(m_materials.size())) {
            added.push_back(name);
            return;
        }
        // Opened before the name is checked, so a refusal leaves by the exception with the
        // transaction uncommitted, and no undo step is made.
        const auto transaction = hl::gui::StartTransaction();
        if (name.isEmpty()) {
            throw hl::domain::Exception(hl::domain::ExceptionCode::NEGATIVE);
        }
        m_materials.at(static_cast<std::size_t>(row))->SetName(name.toStdString());
        transaction->Commit(QStringLiteral("Change name"));
    }

    bool CanInsert() const override { return m_canInsert; }
    bool CanDelete() const override { return m_canDelete; }

    // Records what would have been proposed to the user and returns the prepared answer. An empty
    // answer counts as a cancel.
    QString AskExportFileName(const QString& caption, const QString& proposed, const QString& filter) override
    {
        askedCaption = caption;
        askedName = proposed;
        askedFilter = filter;
        return answer;
    }
    // Only notes the name, so that no other program is started during the tests.
    void OpenExportedFile(const QString& fileName) override { opened.push_back(fileName); }

    std::vector<QString> added;
    std::vector<std::pair<int, int>> cellCalls;
    int updates = 0;
    QString answer;
    QString askedCaption;
    QString askedName;
    QString askedFilter;
    std::vector<QString> opened;

private:
    std::vector<hl::domain::Material*> m_materials;
    bool m_canInsert;
    bool m_canDelete;
};

// The warning boxes open at the top level, as the tests have no main window.
std::vector<QString> TakeKernelTableBoxes()
{
    return test::TakeMessageBoxTexts();
}

class KernelTableFixture : public ::testing::Test {
protected:
    KernelTableFixture()
    {
        // Runs before the table is made, while the document already exists as a member.
        hl::gui::RegisterCustomTypes();
        m_table = std::make_unique<MaterialNamesTable>(
            std::vector<hl::domain::Material*> {m_document.GetSample().rock, m_document.GetSample().fill});
        m_table->resize(300, 200);
    }

    void ShowAndFill()
    {
        m_table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_table.get()));
        QCoreApplication::processEvents();
    }

    // Types the text into the cell through its editor and commits it.
    void Type(int row, const QString& text)
    {
        // The editor is looked up at the current index, so the cell has to be made current before
        // editing starts.
        m_table->setCurrentIndex(m_table->GetModel()->index(row, 0));
        m_table->edit(m_table->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(m_table->indexWidget(m_table->currentIndex()));
        // Leaves only this helper when no editor has opened. The calling test goes on and fails at
        // its own checks.
        ASSERT_TRUE(editor);
        editor->selectAll();
        // Typing an empty text would send no key and leave the old name in place, so the selected
        // text is deleted instead.
        if (text.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Delete);
        } else {
            QTest::keyClicks(editor, text);
        }
        // Return commits the editor, and the events handled after it let the refill run before the
        // caller looks.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Declared first so that the application exists before the document and the table, since
    // members are initialised in this order.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    // Declared after the document and so destroyed before it, while the materials it points to
    // still exist.
    std::unique_ptr<MaterialNamesTable> m_table;
};

TEST_F(KernelTableFixture, FillsOnTheNextTurnWithOneEmptyEditableRow)
{
    // Construction alone fills nothing, as the first fill waits for the event loop.
    EXPECT_EQ(m_table->GetRowCount(), 0);
    ShowAndFill();
    // Two materials and the empty row.
    ASSERT_EQ(m_table->GetRowCount(), 3);
    EXPECT_EQ(m_table->GetString(0, 0), QString::fromStdString(m_document.GetSample().rock->GetName()));
    EXPECT_TRUE(m_table->GetString(2, 0).isEmpty());
    EXPECT_TRUE(m_table->IsEditable(2, 0));
    EXPECT_FALSE(m_table->IsLastRowContent());
    test::SaveScreenshot(*m_table, QStringLiteral("kernel-table-enter-data-row"));

    // Restarts before the loop runs give one refill.
    const int before = m_table->updates;
    m_table->ScheduleUpdate();
    m_table->ScheduleUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_table->updates, before + 1);
}

TEST_F(KernelTableFixture, TypingIntoTheEmptyRowAddsAnEntryAtTheEntryCount)
{
    ShowAndFill();
    Type(2, QStringLiteral("Sand"));
    ASSERT_FALSE(m_table->cellCalls.empty());
    // The row passed on is 2, the number of entries before the edit, which is how SetCellData
    // knows that the entry is new.
    EXPECT_EQ(m_table->cellCalls.front(), std::make_pair(2, 0));
    ASSERT_EQ(m_table->added.size(), 1U);
    EXPECT_EQ(m_table->added.front(), QStringLiteral("Sand"));
    QCoreApplication::processEvents();
    // Three entries and a new empty row after them.
    ASSERT_EQ(m_table->GetRowCount(), 4);
    EXPECT_EQ(m_table->GetString(2, 0), QStringLiteral("Sand"));
    EXPECT_TRUE(m_table->GetString(3, 0).isEmpty());
}

TEST_F(KernelTableFixture, EnterInTheLastRowAppendsAnEmptyRowBeforeMovingDown)
{
    ShowAndFill();
    m_table->setCurrentIndex(m_table->GetModel()->index(2, 0));
    // No editor is open here, so the key goes to the table itself and nothing is typed.
    QTest::keyClick(m_table.get(), Qt::Key_Return);
    EXPECT_EQ(m_table->GetRowCount(), 4);
    EXPECT_EQ(m_table->GetCurrentRow(), 3);
    m_table->ScheduleUpdate();
    QCoreApplication::processEvents();
    // The row added by Enter holds no entry, so a refill drops it and returns to two materials and
    // one empty row.
    EXPECT_EQ(m_table->GetRowCount(), 3);
}

TEST_F(KernelTableFixture, EachAcceptedEditIsOneStepAndARefusalShowsOneWarning)
{
    ShowAndFill();
    const int steps = m_document.GetUndoCount();
    Type(0, QStringLiteral("Granite"));
    EXPECT_EQ(m_document.GetSample().rock->GetName(), "Granite");
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_TRUE(TakeKernelTableBoxes().empty());

    // An empty name makes SetCellData throw, which has to end in one warning and not escape to the
    // test.
    Type(0, QString());
    EXPECT_EQ(TakeKernelTableBoxes().size(), 1U);
    QCoreApplication::processEvents();
    // The refill puts the name from the domain back in place of the refused text.
    EXPECT_EQ(m_table->GetString(0, 0), QStringLiteral("Granite"));
    EXPECT_EQ(m_document.GetSample().rock->GetName(), "Granite");
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
}

TEST_F(KernelTableFixture, CancellingTheHostingDialogUndoesTheTablesEdits)
{
    ShowAndFill();
    const int steps = m_document.GetUndoCount();
    const std::string rockName = m_document.GetSample().rock->GetName();
    {
        // The object dialog's own transaction, left without a commit.
        const auto dialog = hl::gui::StartTransaction();
        // The table commits its own transaction inside the outer one, so the new name is visible
        // at once, as the next check shows.
        Type(0, QStringLiteral("Basalt"));
        EXPECT_EQ(m_document.GetSample().rock->GetName(), "Basalt");
    }
    // Leaving the block ends the outer transaction without a commit, which takes back the inner
    // change although that was committed.
    EXPECT_EQ(m_document.GetSample().rock->GetName(), rockName);
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

TEST_F(KernelTableFixture, APasteWithoutRangeOperationChangesNothing)
{
    ShowAndFill();
    const int steps = m_document.GetUndoCount();
    const std::string rockName = m_document.GetSample().rock->GetName();
    // Two lines, so a paste that wrote cell by cell would reach both materials.
    QApplication::clipboard()->setText(QStringLiteral("Pasted\nAlso pasted"));
    m_table->setCurrentIndex(m_table->GetModel()->index(0, 0));
    m_table->PasteFromClipboard();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_document.GetSample().rock->GetName(), rockName);
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(m_table->GetString(0, 0), QString::fromStdString(rockName));
    // SetCellData was not called at all, so the names are unchanged because nothing was tried and
    // not because it was refused.
    EXPECT_TRUE(m_table->cellCalls.empty());
}

TEST_F(KernelTableFixture, SelectedCellsCountTheirRowsOnceWithoutTheEmptyRow)
{
    ShowAndFill();
    // The range covers all three rows, including the empty row 2, which must not count as
    // selected.
    m_table->Select(0, 0, 2, 0);
    EXPECT_EQ(m_table->GetSelectedRows(), (std::vector<int> {0, 1}));
    // Nothing to delete by default, and the refill still follows.
    const int before = m_table->updates;
    // Delete removes no entry here but still has to schedule one refill.
    QTest::keyClick(m_table.get(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_table->updates, before + 1);
    EXPECT_EQ(m_table->GetRowCount(), 3);
}

struct KernelMenuCase {
    bool canInsert;
    bool canDelete;
    // The expected entries in order. The empty text is the separator, which appears only when
    // Insert or Delete comes before it.
    QStringList texts;
};

TEST(KernelTableMenu, InsertAndDeleteOnlyWhenAllowedExportAlways)
{
    test::EnsureShellTestApplication();
    const std::vector<KernelMenuCase> cases = {
        {true, true, {"Insert", "Delete", "", "Export to Excel"}},
        {false, true, {"Delete", "", "Export to Excel"}},
        {true, false, {"Insert", "", "Export to Excel"}},
        {false, false, {"Export to Excel"}},
    };
    for (const KernelMenuCase& menuCase : cases) {
        // Made without any materials, so the menu depends on the two permissions alone.
        MaterialNamesTable table({}, menuCase.canInsert, menuCase.canDelete);
        const std::unique_ptr<QMenu> menu = table.MakeContextMenu();
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            texts.push_back(action->text());
        }
        EXPECT_EQ(texts, menuCase.texts) << menuCase.canInsert << menuCase.canDelete;
    }
}

TEST_F(KernelTableFixture, ExportSuggestsDataXlsxAndACancelWritesNothing)
{
    ShowAndFill();
    QTemporaryDir folder;
    const std::unique_ptr<QMenu> menu = m_table->MakeContextMenu();
    // Export is the last entry whichever others are present. The menu is kept alive through the
    // test because it holds the action triggered three times.
    QAction* exportAction = menu->actions().constLast();
    ASSERT_EQ(exportAction->text(), QStringLiteral("Export to Excel"));

    // The answer is still empty here, so this first run is the cancel.
    exportAction->trigger();
    EXPECT_EQ(m_table->askedCaption, QStringLiteral("Export"));
    // Only the end of the proposed name is checked, as the folder before it can differ between
    // machines.
    EXPECT_TRUE(m_table->askedName.endsWith(QStringLiteral("/data.xlsx"))) << m_table->askedName.toStdString();
    EXPECT_TRUE(m_table->askedFilter.contains(QStringLiteral("xlsx")));
    EXPECT_TRUE(m_table->opened.empty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    m_table->answer = folder.filePath(QStringLiteral("rows.xlsx"));
    // The same action again, now with a path in the temporary folder, so the file has to be
    // written and then opened once.
    exportAction->trigger();
    EXPECT_TRUE(QFileInfo::exists(m_table->answer));
    EXPECT_EQ(m_table->opened, std::vector<QString> {m_table->answer});

    // A folder that cannot be written reports the failure and opens nothing.
    m_table->answer = folder.filePath(QStringLiteral("missing/rows.xlsx"));
    exportAction->trigger();
    // The subfolder does not exist, so writing fails with one warning.
    EXPECT_EQ(TakeKernelTableBoxes().size(), 1U);
    // Still the single entry of the successful export, so the failed one added nothing.
    EXPECT_EQ(m_table->opened.size(), 1U);
}

TEST(KernelTableAutoUpdate, WithoutAutoUpdateEditsPassButRowsStay)
{
    test::EnsureShellTestApplication();
    class OwnerFilledTable : public KernelTableWidget {
    public:
        OwnerFilledTable()
            : KernelTableWidget({QStringLiteral("A")}, nullptr)
        {
            // Switches off the refill, which leaves the rows to whoever owns the table.
            m_autoUpdate = false;
        }
        void Update() override { ++updates; }
        void SetCellData(int row, int column) override { calls.emplace_back(row, column); }
        int updates = 0;
        std::vector<std::pair<int, int>> calls;
    };
    OwnerFilledTable table;
    // The row is written by the test between the start and end of a reset, the job Update does in
    // the other tables.
    table.BeginReset();
    table.SetData(0, 0, QStringLiteral("kept"));
    table.EndReset();
    QCoreApplication::processEvents();
    // Emitted by hand in place of an edit in the cell. SetCellData still has to be called, but no
    // update may follow.
    Q_EMIT table.ItemChanged(0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(table.updates, 0);
    EXPECT_EQ(table.calls, (std::vector<std::pair<int, int>> {{0, 0}}));
    // A refill would have lost this text, because Update here writes no rows.
    EXPECT_EQ(table.GetString(0, 0), QStringLiteral("kept"));
}

TEST(KernelWidgetBase, RestartsBeforeTheLoopRunsGiveOneUpdate)
{
    test::EnsureShellTestApplication();
    class CountingPanel : public hl::gui::KernelWidgetBase<QWidget> {
    public:
        void Update() override { ++updates; }
        // Starting a QTimer that is already running restarts it and does not queue a second
        // timeout, so two calls before the loop runs end in one Update.
        void Schedule() { m_updateTimer->start(0); }
        int updates = 0;
    };
    CountingPanel panel;
    panel.Schedule();
    panel.Schedule();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.updates, 1);
}

} // namespace
