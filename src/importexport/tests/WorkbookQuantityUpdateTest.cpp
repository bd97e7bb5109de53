// A revised quantity workbook read with "Update existing quantities": what
// it zeroes or leaves empty is cleared in the plan for the locations and
// materials it covers, what it does not cover is kept, and the whole update
// is one step that one undo takes back.

#include "ProjectImportFixture.h"
#include "XlsxTestFiles.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "importexport/ExcelQuantityImporter.h"
#include "utils/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace hl::importexport {
namespace {

using test::XlsxRows;
using test::XlsxValue;

// The plan's amount of every (location, material) that has one.
std::map<std::string, double> PlanAmounts(domain::Project& project)
{
    std::map<std::string, double> amounts;
    for (const domain::Task* task : project.GetTasks(true)) {
        if (task->location() == nullptr || task->material() == nullptr || task->GetStoredIntervals().empty()) {
            continue;
        }
        amounts[task->location()->GetName() + " " + task->material()->GetName()] += task->GetQuantity().value_or(0.0);
    }
    return amounts;
}

class WorkbookQuantityUpdateTest : public test::ProjectImportTest {
protected:
    utils::TemporaryDirectory m_folder;

    // Reads the sheet into a workspace of its own and imports that into the
    // target under the policy, in one step of the target.
    void ImportWorkbook(const XlsxRows& rows, OstrelProjectImporter::TaskImportPolicy policy)
    {
        const std::string path = (m_folder.GetPath() / ("pits" + std::to_string(m_count++) + ".xlsx")).string();
        test::WriteXlsx(path, {{"Pits", rows}});
        ExcelQuantityImporter workbook({path});
        m_source = test::MakeImportDocument();
        m_source->Edit("Import", [&] { workbook.Import(Source()); });
        ImportSource([&](OstrelProjectImporter& importer) { importer.m_taskImportPolicy = policy; });
    }

    int m_count = 0;
};

TEST_F(WorkbookQuantityUpdateTest, ARevisedWorkbookClearsWhatItZeroesInOneUndoStep)
{
    const XlsxRows first {
        {"Pit", "Sand", "Gravel"}, {"", "m3", "m3"}, {"Pit 1", 1000.0, 200.0}, {"Pit 2", 800.0, 300.0}};
    const struct {
        const char* name;
        XlsxRows revised;
        std::map<std::string, double> after;
    } cases[] = {
        {"set to 0",
            {{"Pit", "Sand", "Gravel"}, {"", "m3", "m3"}, {"Pit 1", 1000.0, 200.0}, {"Pit 2", 0.0, 300.0}},
            {{"Pit 1 Sand", 1000.0}, {"Pit 1 Gravel", 200.0}, {"Pit 2 Gravel", 300.0}}},
        {"left empty",
            {{"Pit", "Sand", "Gravel"}, {"", "m3", "m3"}, {"Pit 1", 1000.0, 200.0}, {"Pit 2", XlsxValue(), 350.0}},
            {{"Pit 1 Sand", 1000.0}, {"Pit 1 Gravel", 200.0}, {"Pit 2 Gravel", 350.0}}},
        {"a row of zeros",
            {{"Pit", "Sand", "Gravel"}, {"", "m3", "m3"}, {"Pit 1", 900.0, 200.0}, {"Pit 2", 0.0, 0.0}},
            {{"Pit 1 Sand", 900.0}, {"Pit 1 Gravel", 200.0}}},
        {"a material it does not hold is kept",
            {{"Pit", "Sand"}, {"", "m3"}, {"Pit 1", 1000.0}, {"Pit 2", 0.0}},
            {{"Pit 1 Sand", 1000.0}, {"Pit 1 Gravel", 200.0}, {"Pit 2 Gravel", 300.0}}},
    };
    for (const auto& c : cases) {
        m_target = test::MakeImportDocument();
        ImportWorkbook(first, OstrelProjectImporter::NORMAL);
        const std::map<std::string, double> before = PlanAmounts(Target());
        ASSERT_EQ(before, (std::map<std::string, double> {
                              {"Pit 1 Sand", 1000.0}, {"Pit 1 Gravel", 200.0}, {"Pit 2 Sand", 800.0}, {"Pit 2 Gravel", 300.0}}));
        const std::string saved = m_target->Save();

        ImportWorkbook(c.revised, OstrelProjectImporter::UPDATE_QUANTITIES);
        EXPECT_EQ(PlanAmounts(Target()), c.after) << c.name;
        m_target->Undo();
        EXPECT_EQ(m_target->Save(), saved) << c.name << ": one undo takes the whole update back";
    }
}

TEST_F(WorkbookQuantityUpdateTest, ZeroCellsMakeNoTaskInAnOrdinaryImport)
{
    ImportWorkbook({{"Pit", "Sand", "Gravel"}, {"", "m3", "m3"}, {"Pit 1", 1000.0, 0.0}, {"Pit 2", 0.0, XlsxValue()}},
        OstrelProjectImporter::NORMAL);
    std::size_t withLocation = 0;
    for (const domain::Task* task : Target().GetTasks(true)) {
        withLocation += task->location() != nullptr && !task->location()->IsInvisible() ? 1 : 0;
    }
    EXPECT_EQ(withLocation, 1u) << "only the sand of pit 1";
    EXPECT_EQ(PlanAmounts(Target()), (std::map<std::string, double> {{"Pit 1 Sand", 1000.0}}));
}

} // namespace
} // namespace hl::importexport
