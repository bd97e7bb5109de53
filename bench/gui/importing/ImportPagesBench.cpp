// The import wizard's pages at the sizes users reach: building the mapping
// page over a workspace of 10,000 objects (target: under 1 s), and changing
// one setting over 10 selected sheets of 5,000 rows each (target: under
// 300 ms).
//
//   gui_bench --benchmark_filter=ImportPage --benchmark_repetitions=3

#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/importing/ExcelQuantityImportPage.h"
#include "gui/importing/ImportMappingPage.h"

#include "domain/tests/SampleProject.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Transaction.h"

#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hl;

// The open document the pages import into, current while it lives.
class OpenDocument {
public:
    OpenDocument()
        : m_document(std::make_unique<gui::Document>(QString(), false))
    {
        gui::SetCurrentDocument(m_document.get());
    }
    // This body runs before the member is destroyed, so the current document never refers to one
    // that is gone.
    ~OpenDocument() { gui::SetCurrentDocument(nullptr); }

private:
    std::unique_ptr<gui::Document> m_document;
};

// A workspace of locations, materials and tasks, inside its open transaction.
class Workspace {
public:
    // Tasks pick their material and location by remainder, so when there are tasks, both other
    // counts must be at least 1. With no tasks the loop doesn't run and either count may be zero.
    Workspace(int locations, int materials, int tasks)
    {
        presentation::RegisterPresentationClasses();
        // The transaction is kept in a member and not committed here, so it is still open while a
        // page works on the project.
        m_transaction = std::make_unique<serialization::Transaction>(m_document.GetManager().GetTransactionManager());
        domain::Project& project = m_document.GetProject();
        serialization::Create<presentation::Settings>(static_cast<domain::Object*>(&project));
        std::vector<domain::Location*> locationList;
        for (int i = 0; i < locations; ++i) {
            auto* location = serialization::Create<domain::Location>(project);
            location->SetName("Location " + std::to_string(i));
            locationList.push_back(location);
        }
        std::vector<domain::Material*> materialList;
        for (int i = 0; i < materials; ++i) {
            auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
            material->SetName("Material " + std::to_string(i));
            material->SetUnit("m3");
            materialList.push_back(material);
        }
        for (int i = 0; i < tasks; ++i) {
            // Materials and locations are reused in turn. With 500 of each, task 501 takes
            // material 1 and location 1, and 9000 tasks put 18 on each such pair.
            domain::test::AddSampleTask(project, *materialList[i % materials], *locationList[i % locations],
                0.0, 100.0, 1.0)->SetName("Task " + std::to_string(i));
        }
    }

    domain::Project& GetProject() { return m_document.GetProject(); }

private:
    // Declared before the transaction, so it is destroyed after it: the transaction ends while the
    // document's manager still exists.
    domain::test::Document m_document;
    std::unique_ptr<serialization::Transaction> m_transaction;
};

void BM_ImportPageMappingBuild(benchmark::State& state)
{
    gui::bench::EnsureGuiBenchApplication();
    domain::test::RegisterClasses();
    OpenDocument open;
    const int objects = static_cast<int>(state.range(0));
    // A twentieth each goes to locations and materials and the rest to tasks, so the total is
    // exact even when the division rounds down: 10,000 gives 500, 500 and 9000. Fewer than 20
    // objects would leave the tasks no material or location to pick from.
    Workspace workspace(objects / 20, objects / 20, objects - 2 * (objects / 20));
    gui::ImportMappingPage page(workspace.GetProject());
    for (auto _ : state) {
        // The same page is initialized each time, so the passes after the first also include
        // replacing what the previous one built.
        page.initializePage();
        benchmark::DoNotOptimize(page.GetTree()->topLevelItemCount());
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_ImportPageMappingBuild)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Station sheets: a station column and two quantity columns.
std::string WriteWorkbook(const QString& folder, int sheets, int rows)
{
    // Row 0 holds the headings, row 1 the units, and amounts start at row 2, counted from zero.
    // The row count includes the first two, so 5000 rows hold 4998 stations, from 20 to 49,990.
    // The station column has no unit.
    const std::string path = (folder + "/bench.xlsx").toStdString();
    lxw_workbook* workbook = workbook_new(path.c_str());
    for (int sheet = 0; sheet < sheets; ++sheet) {
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, ("Sheet " + std::to_string(sheet)).c_str());
        worksheet_write_string(worksheet, 0, 0, "Station", nullptr);
        worksheet_write_string(worksheet, 0, 1, "Rock", nullptr);
        worksheet_write_string(worksheet, 0, 2, "Soil", nullptr);
        worksheet_write_string(worksheet, 1, 1, "m3", nullptr);
        worksheet_write_string(worksheet, 1, 2, "m3", nullptr);
        for (int row = 2; row < rows; ++row) {
            worksheet_write_number(worksheet, lxw_row_t(row), 0, 10.0 * row, nullptr);
            worksheet_write_number(worksheet, lxw_row_t(row), 1, 5.0, nullptr);
            worksheet_write_number(worksheet, lxw_row_t(row), 2, 2.0, nullptr);
        }
    }
    // The library writes the file when the workbook is closed, so the path is of use only after
    // this call.
    workbook_close(workbook);
    return path;
}

void BM_ImportPageSettingOverSheets(benchmark::State& state)
{
    gui::bench::EnsureGuiBenchApplication();
    domain::test::RegisterClasses();
    OpenDocument open;
    // The folder deletes its contents when destroyed. It is declared before the page, so the
    // workbook stays on disk as long as the page exists.
    QTemporaryDir folder;
    const int sheets = static_cast<int>(state.range(0));
    const std::string path = WriteWorkbook(folder.path(), sheets, static_cast<int>(state.range(1)));
    Workspace workspace(0, 1, 0);
    gui::ExcelQuantityImportPage page(workspace.GetProject(), {path});
    page.resize(1000, 700);
    page.initializePage();
    // The setting is meant to reach all the sheets at once, so they are selected before the loop.
    // The check after the loop depends on this.
    page.GetSheetList()->selectAll();
    QSpinBox& firstAmountRow = *page.GetRowEditor(3);
    int value = 3;
    for (auto _ : state) {
        // A spin box signals only a real change of value, so the loop switches between 3 and 4.
        // Setting the same number again would measure nothing.
        value = value == 3 ? 4 : 3;
        firstAmountRow.setValue(value);
    }
    // Checked once, outside the timing, against the last value set: four iterations set 4, 3, 4
    // and 3, so 3 is expected. A sheet that differs marks the run as failed, so that no time is
    // reported for work that wasn't done.
    for (const auto& [key, settings] : page.GetImporter().m_sheets) {
        if (settings.firstAmountRow != value) {
            state.SkipWithError("A selected sheet kept its setting");
        }
    }
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_ImportPageSettingOverSheets)->Args({10, 5000})->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
