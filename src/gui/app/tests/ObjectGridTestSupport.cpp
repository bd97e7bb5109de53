/*
 * Carries out the fixture's steps on the open sample document and its one grid view. Plan changes
 * go through the document's edit call and then rebuild the view, so a test can look up rows at
 * once. Selections and typed values act on the grid's table directly.
 */
#include "ObjectGridTestSupport.h"

#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/ContextManager.h"
#include "gui/framework/ValueTypes.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTest>

namespace hl::gui::test {

// The application must exist before any widget. The comma expression sees to it first, because
// m_applicationReady is declared ahead of the document, the manager and the view.
GridViewFixture::GridViewFixture()
    : m_applicationReady((EnsureShellTestApplication(), true))
{
}

GridViewFixture::~GridViewFixture() = default;

void GridViewFixture::TearDown()
{
    // The view goes first, while the manager and the document it was opened on still exist.
    m_view.reset();
    RemoveTestContexts();
}

void GridViewFixture::Open(std::unique_ptr<ObjectGridView> view)
{
    m_view = std::move(view);
    m_view->resize(1000, 600);
    m_view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    Rebuild();
}

void GridViewFixture::Rebuild()
{
    m_view->Update();
    QCoreApplication::processEvents();
}

void GridViewFixture::Edit(const QString& description, const std::function<void()>& edit)
{
    m_document.Edit(description, edit);
    Rebuild();
}

domain::Task* GridViewFixture::AddTask(const std::string& name, domain::Task* parent)
{
    domain::Task* task = nullptr;
    Edit(QStringLiteral("Add task"), [&] {
        // Creation and naming share one edit, so they count as one step.
        task = serialization::Create<domain::Task>(parent ? *parent : *Project().rootTask());
        task->SetName(name);
    });
    return task;
}

void GridViewFixture::SetColumns(const std::vector<std::string>& columns)
{
    Edit(QStringLiteral("Columns"), [&] { m_view->GetViewSettings()->SetProperty("columns", columns); });
}

void GridViewFixture::SetObjectInt(domain::Object& object, const QString& word, int value)
{
    Edit(QStringLiteral("Per-view value"),
        [&] { object.SetProperty<int>(m_view->MakeSettingsKey(word).toStdString(), value); });
}

int GridViewFixture::GetObjectInt(const domain::Object& object, const QString& word, int defaultValue) const
{
    return object.GetProperty<int>(m_view->MakeSettingsKey(word).toStdString(), defaultValue);
}

int GridViewFixture::RowOf(const domain::Object& object) const
{
    // Blank rows and the new-object row have no object and never match. The result -1 also means
    // the header in the table's own calls, so check it before passing it on.
    for (int row = 0; row < Grid().GetRowCount(); ++row) {
        if (m_view->GetRowObject(row) == &object) {
            return row;
        }
    }
    return -1;
}

int GridViewFixture::ColumnOf(const QString& name) const
{
    return static_cast<int>(m_view->GetColumns().indexOf(name));
}

void GridViewFixture::FocusGrid()
{
    ContextManager::GetInstance().AddContext(QStringLiteral("Grid"));
}

void GridViewFixture::SelectRows(std::initializer_list<int> rows)
{
    Grid().clearSelection();
    for (int row : rows) {
        // Select adds to the selection, hence the clearing above. The range includes the Add
        // column... column.
        Grid().Select(row, 0, row, Grid().GetColumnCount() - 1);
    }
}

void GridViewFixture::SelectCells(std::initializer_list<int> rows, int column)
{
    Grid().clearSelection();
    for (int row : rows) {
        Grid().Select(row, column, row, column);
    }
}

void GridViewFixture::Type(int row, int column, const QVariant& value)
{
    // While the model's signals are not blocked, the view handles this as an edit.
    Grid().SetData(row, column, value);
}

QString GridViewFixture::CellText(int row, int column) const
{
    const QVariant value = Grid().GetData(row, column);
    // Name cells hold a HierarchyItem, whose text QVariant::toString() would not give.
    if (value.userType() == qMetaTypeId<HierarchyItem>()) {
        return value.value<HierarchyItem>().text;
    }
    return value.toString();
}

QString GridViewFixture::LastStep() const
{
    return QString::fromStdString(const_cast<SampleViewDocument&>(m_document)
                                      .GetDocument()
                                      .GetStateManager()
                                      .GetHistoryManager()
                                      .GetHead()
                                      .GetName());
}

int GridViewFixture::UndoCount() const
{
    return const_cast<SampleViewDocument&>(m_document).GetUndoCount();
}

} // namespace hl::gui::test
