// The import wizard reads one group of the chosen files into a scratch
// project named like the open one, names the files it leaves out, lets a
// long project load be cancelled, and is one undo step "Import".

#include "DocumentTestSupport.h"
#include "GraphicalViewTestSupport.h"
#include "ModalTestSupport.h"
#include "ProgressDialogWatcher.h"
#include "ProjectFiller.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/ExceptionCodeTranslator.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/framework/PropertyValue.h"
#include "gui/framework/Transaction.h"
#include "gui/importing/ImportMappingPage.h"
#include "gui/importing/ImportWizard.h"
#include "gui/widgets/XlsxWriter.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "importexport/Exception.h"
#include "importexport/OstrelXmlExporter.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWizardPage>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <any>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using hl::gui::Document;
using hl::gui::ImportWizard;
using namespace hl::gui::test;

// The names of the project's materials, sorted.
std::vector<std::string> MaterialNames(const hl::domain::Project& project)
{
    // Takes the project by const reference and only reads it, so a test can call this before and
    // after a wizard to prove that nothing was changed.
    std::vector<std::string> names;
    for (const hl::domain::Material* material : project.GetMaterials()) {
        // Invisible materials stay out of the result, so an expected empty list means no visible
        // material, not a project without materials.
        if (!material->IsInvisible()) {
            names.push_back(material->GetName());
        }
    }
    // Sorting frees the comparisons from the order in which the project hands out its materials.
    // Expected lists must therefore be written in ascending order, as in "One 0", "One 1", "Two
    // 0", "Two 1".
    std::sort(names.begin(), names.end());
    return names;
}

// Sets the length unit of the document's project in a step of its own.
void SetLengthUnit(Document& document, const std::string& unit)
{
    // The property is set while the transaction is open, and Commit closes it as a step called
    // "Unit". A test that counts undo steps has to take its starting count after this call.
    hl::gui::Transaction transaction(document.GetStateManager().GetTransactionManager(), {});
    document.GetProject()->SetProperty("lengthUnit", unit);
    transaction.Commit(QStringLiteral("Unit"));
}

// Holds the open document the wizard works against and writes the input files. The writers for
// project and exchange files fill a Document of their own, so preparing a file leaves the open
// project as it is. GoogleTest builds a new fixture for each test, so edits made in one test are
// not carried into the next by m_sample.
class ImportWizardTest : public ::testing::Test {
protected:
    // A project file holding count materials "<prefix> <n>".
    QString WriteProject(const QString& name, const QString& prefix, int count = 2)
    {
        const QString path = m_sample.GetPath(name);
        // This document lives only until the function returns; the saved file is what the wizard
        // gets to see.
        Document document(QString(), false);
        AddMaterials(document, count, prefix);
        document.Save(path);
        return path;
    }

    // An exchange file of two materials "<prefix> <n>" in the length unit.
    QString WriteExchangeFile(const QString& name, const QString& prefix, const std::string& unit = "m")
    {
        const QString path = m_sample.GetPath(name);
        Document document(QString(), false);
        AddMaterials(document, 2, prefix);
        // The unit has to be set before the export below, because the file is written from the
        // project's state at that moment.
        SetLengthUnit(document, unit);
        hl::importexport::OstrelXmlExporter(*document.GetProject(), "test").Export(path.toUtf8().toStdString());
        return path;
    }

    // A workbook of one quantity sheet.
    QString WriteWorkbook(const QString& name)
    {
        const QString path = m_sample.GetPath(name);
        hl::gui::detail::XlsxWriter writer(path);
        // Cells are addressed by row, then column, both from zero. The sheet is a single column:
        // the material "Sand", its unit "m3" and the amount 120.
        writer.WriteString(0, 0, QStringLiteral("Sand"));
        writer.WriteString(1, 0, QStringLiteral("m3"));
        writer.WriteNumber(2, 0, 120.0);
        // The workbook is closed before its path is handed out, because the wizard opens the file
        // by that path.
        writer.Close();
        return path;
    }

    // The content is plain text whatever the name says. "notes.txt" thus tests an extension that
    // no group takes, while "refused.oxl" gets past the extension and fails in the reader.
    QString WriteText(const QString& name)
    {
        const QString path = m_sample.GetPath(name);
        WriteFileBytes(path, "not for import");
        return path;
    }

    // The wizard is given only files and a parent, never this document, so its effect on the open
    // project is observed through these accessors.
    hl::domain::Project& GetProject() { return m_sample.GetProject(); }
    Document& GetDocument() { return m_sample.GetDocument(); }

    SampleViewDocument m_sample;
};

// Which files of a choice the wizard reads, and which it names as left out.
struct GroupCase {
    const char* name;
    // Names without a folder, in the order the user chose them. The order matters: it decides
    // which exchange file counts as the first.
    std::vector<QString> files;
    // The materials the scratch project holds afterwards.
    std::vector<std::string> materials;
    // Compared as an ordered list, so the names must stand in the order of the choice, with the
    // files that were read taken out.
    std::vector<QString> skipped;
    // A workbook needs its own page ahead of the mapping page, which makes 2; the other cases show
    // 1.
    int pages;
    // The picture of the first page, when one is kept.
    const char* screenshot = nullptr;
};

// A workbook wins over exchange files, and these win over projects, wherever they stand in the
// choice: with "one.qvp" before "first.oxl" the materials are "First 0" and "First 1", and
// "one.qvp" is left out. Of several exchange files only the first is read, whereas projects are
// all read into the same scratch project.
TEST_F(ImportWizardTest, ImportsOneGroupOfFilesByPriorityAndNamesTheOthers)
{
    WriteWorkbook("quantities.xlsx");
    WriteExchangeFile("first.oxl", "First");
    WriteExchangeFile("second.oxlzip", "Second");
    WriteProject("one.qvp", "One");
    WriteProject("two.qvp", "Two");
    WriteText("notes.txt");
    WriteExchangeFile("upper.OXL", "Upper");
    WriteProject("upper.QVP", "Upper");

    // Every file named here was written above, so one that is skipped was left out by the choice
    // of group and not because it could not be found. The last case shows that extensions are
    // matched with their letter case. The workbook case expects no materials, since building the
    // wizard does not yet turn the sheet into any.
    const std::vector<GroupCase> cases = {
        {"workbook before the others", {"first.oxl", "quantities.xlsx", "one.qvp"}, {}, {"first.oxl", "one.qvp"}, 2,
            "ImportWizard-workbook"},
        {"first exchange file only", {"first.oxl", "second.oxlzip"}, {"First 0", "First 1"}, {"second.oxlzip"}, 1},
        {"exchange file before a project", {"one.qvp", "first.oxl"}, {"First 0", "First 1"}, {"one.qvp"}, 1},
        {"projects one after the other", {"one.qvp", "two.qvp"}, {"One 0", "One 1", "Two 0", "Two 1"}, {}, 1},
        {"no group, and extensions in other letter case", {"notes.txt", "upper.OXL", "upper.QVP"}, {},
            {"notes.txt", "upper.OXL", "upper.QVP"}, 1, "ImportWizard-skipped"},
    };
    // Taken once for all cases: no wizard in the loop is accepted, so the same list must hold
    // after each of them.
    const std::vector<std::string> openMaterials = MaterialNames(GetProject());
    for (const GroupCase& test : cases) {
        SCOPED_TRACE(test.name);
        QStringList files;
        for (const QString& file : test.files) {
            files.append(m_sample.GetPath(file));
        }
        ImportWizard wizard(files, nullptr);
        EXPECT_EQ(MaterialNames(wizard.GetSourceProject()), test.materials);
        QStringList skipped;
        for (const QString& file : test.skipped) {
            skipped.append(m_sample.GetPath(file));
        }
        // The wizard keeps full paths, while the note to the user is searched only for the bare
        // file names.
        EXPECT_EQ(wizard.GetSkippedFiles(), skipped);
        EXPECT_EQ(static_cast<int>(wizard.pageIds().size()), test.pages);
        const QString note = wizard.page(wizard.startId())->subTitle();
        for (const QString& file : test.skipped) {
            EXPECT_TRUE(note.contains(file)) << note.toStdString();
        }
        // Works in both directions: skipped files need a note, and the case with two projects,
        // which skips nothing, must leave the subtitle empty.
        EXPECT_EQ(note.isEmpty(), test.skipped.empty());
        if (test.screenshot) {
            wizard.show();
            // Lets the pending layout and paint events run before the picture is taken.
            QApplication::processEvents();
            SaveScreenshot(wizard, QString::fromLatin1(test.screenshot));
        }
        // Nothing reaches the open project before the mapping page runs.
        EXPECT_EQ(MaterialNames(GetProject()), openMaterials);
    }
}

// A record the exchange reader leaves out costs that record only, and the
// first page says what was left out; a refused file fails with the reason.
TEST_F(ImportWizardTest, TheReadersMessagesReachTheUser)
{
    const QString path = WriteExchangeFile("broken.oxl", "Kept");
    std::string text;
    {
        // The inner block closes the input stream before the same file is opened again for
        // writing. Binary mode on both sides keeps the line ends as they were exported.
        std::ifstream in(path.toStdString(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The faulty layer goes in just before the closing root tag, so the file stays well-formed and
    // only this record can be refused. The assertion guards the insert, which would throw if the
    // tag were not found.
    const std::size_t end = text.rfind("</jov:OLXML>");
    ASSERT_NE(end, std::string::npos);
    text.insert(end, "<jov:Layers><jov:Layer id=\"LAY9\"></jov:Layer></jov:Layers>\n");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the wizard reads the file.
    std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << text;

    ImportWizard wizard(QStringList {path}, nullptr);
    EXPECT_EQ(MaterialNames(wizard.GetSourceProject()), (std::vector<std::string> {"Kept 0", "Kept 1"}));
    // Has to stop the test when the list is empty, because the lines below call front() on it.
    ASSERT_FALSE(wizard.GetExchangeMessages().isEmpty());
    EXPECT_TRUE(wizard.GetExchangeMessages().front().startsWith("Error: ")) << wizard.GetExchangeMessages().front().toStdString();
    EXPECT_TRUE(wizard.GetExchangeMessages().front().contains("line: ")) << wizard.GetExchangeMessages().front().toStdString();
    const QString note = wizard.page(wizard.startId())->subTitle();
    EXPECT_TRUE(note.contains(wizard.GetExchangeMessages().front())) << note.toStdString();

    const QString refusedPath = WriteText("refused.oxl");
    // A try block is used instead of EXPECT_THROW because the text of the error is checked too.
    // Without an exception ADD_FAILURE reports the miss, and an exception of another type fails
    // the test by leaving it.
    try {
        ImportWizard refused(QStringList {refusedPath}, nullptr);
        ADD_FAILURE() << "a text file was imported";
    } catch (const hl::importexport::Exception& error) {
        const QString shown = hl::gui::ExceptionCodeTranslator::GetString(error);
        EXPECT_TRUE(shown.contains(refusedPath + " is not well-formed XML")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("(line: 1)")) << shown.toStdString();
    }
}

TEST_F(ImportWizardTest, ScratchProjectIsNamedLikeTheOpenProject)
{
    // Two of the templates are changed first, so the comparison below can tell copied values from
    // defaults that both projects would have anyway.
    m_sample.Edit(QStringLiteral("Names"), [this] {
        GetProject().SetProperty<std::string>("defaultObjectName", "#[id] [className]");
        GetProject().SetProperty<std::string>("defaultHaulName", "[source] to [destination]");
    });
    // No group takes a text file, so the scratch project is filled from no file and its templates
    // can only come from the open project.
    ImportWizard wizard(QStringList {WriteText("notes.txt")}, nullptr);
    hl::domain::Project& scratch = wizard.GetSourceProject();
    for (const char* name : {"defaultObjectName", "defaultTaskName", "defaultIntersectionName", "defaultHaulName",
             "defaultDependencyName", "defaultBaselineName"}) {
        SCOPED_TRACE(name);
        const std::any open = hl::gui::GetPropertyValue(GetProject(), QString::fromLatin1(name));
        const std::any copied = hl::gui::GetPropertyValue(scratch, QString::fromLatin1(name));
        // Must come before the casts: any_cast throws on an empty value, and also when the held
        // type is not exactly std::string.
        ASSERT_TRUE(copied.has_value());
        EXPECT_EQ(std::any_cast<std::string>(copied), std::any_cast<std::string>(open));
    }
    // The loop only shows that both projects agree; these two lines pin the actual texts, one left
    // alone by the edit above and one changed by it.
    EXPECT_EQ(std::any_cast<std::string>(hl::gui::GetPropertyValue(scratch, "defaultTaskName")),
        "[material] [materialBasedId]");
    EXPECT_EQ(std::any_cast<std::string>(hl::gui::GetPropertyValue(scratch, "defaultObjectName")), "#[id] [className]");

    // A task made in the scratch project is named as the open project would.
    auto* material = hl::serialization::Create<hl::domain::Material>(static_cast<hl::domain::Object*>(&scratch));
    material->SetName("Gravel");
    auto* task = hl::serialization::Create<hl::domain::Task>(*scratch.rootTask());
    // The name is built from the template "[material] [materialBasedId]": the material gives
    // "Gravel", and the first task with it gets 1.
    task->SetProperty("material", material);
    EXPECT_EQ(task->GetName(), "Gravel 1");
}

TEST_F(ImportWizardTest, ExchangeUnitGoesToAProjectWithoutOneAndCancelTakesItBack)
{
    // The sample project comes with the unit "m", so it is cleared first. The step this makes lies
    // before the count is taken and does not enter the comparisons.
    SetLengthUnit(GetDocument(), "");
    const int steps = m_sample.GetUndoCount();
    const QString file = WriteExchangeFile("site.oxl", "Site", "ft");
    {
        ImportWizard wizard(QStringList {file}, nullptr);
        // The unit arrives while the wizard is being constructed, before any page is confirmed.
        // Cancel therefore has something to take back.
        EXPECT_EQ(GetProject().lengthUnit(), "ft");
        EXPECT_FALSE(RunModal(wizard, [&wizard] { wizard.reject(); }));
    }
    // Read after the wizard has been destroyed, so it covers what both the rejection and the
    // destructor leave behind.
    EXPECT_EQ(GetProject().lengthUnit(), "");
    EXPECT_EQ(m_sample.GetUndoCount(), steps);

    {
        ImportWizard wizard(QStringList {file}, nullptr);
        EXPECT_EQ(wizard.buttonText(QWizard::FinishButton), "Import");
        EXPECT_TRUE(RunModal(wizard, [&wizard] {
            SaveScreenshot(wizard, QStringLiteral("ImportWizard-mapping"));
            wizard.button(QWizard::FinishButton)->click();
        }));
    }
    EXPECT_EQ(GetProject().lengthUnit(), "ft");
    // The unit set in the constructor and the import done on Finish count as one step together,
    // which is why a single Undo clears the unit again.
    EXPECT_EQ(m_sample.GetUndoCount(), steps + 1);
    EXPECT_EQ(GetDocument().GetLastChangeDescription(), "Import");
    GetDocument().Undo();
    EXPECT_EQ(GetProject().lengthUnit(), "");
    EXPECT_EQ(m_sample.GetUndoCount(), steps);
}

TEST_F(ImportWizardTest, ProjectWithAUnitKeepsIt)
{
    const QString file = WriteExchangeFile("site.oxl", "Site", "ft");
    ImportWizard wizard(QStringList {file}, nullptr);
    // Checked right after construction, the moment at which a project without a unit would already
    // show "ft".
    EXPECT_EQ(GetProject().lengthUnit(), "m");
}

TEST_F(ImportWizardTest, FileWithoutAProjectEndsTheWizardAndChangesNothing)
{
    const QString file = m_sample.GetPath("empty.xml");
    // Well-formed XML whose root element has no content, so the failure comes from the absent
    // project and not from the parser.
    WriteFileBytes(file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Archive applicationName=\"Quorvane Project\" applicationVersion=\"1\" libraryVersion=\"1\"/>\n");
    // The whole archive text is compared, which also catches changes that a list of material names
    // would miss.
    const std::string before = GetArchiveText(GetDocument());
    const int steps = m_sample.GetUndoCount();
    try {
        ImportWizard wizard(QStringList {file}, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "otherProject");
    }
    EXPECT_EQ(GetArchiveText(GetDocument()), before);
    EXPECT_EQ(m_sample.GetUndoCount(), steps);
}

TEST_F(ImportWizardTest, NoFilesShowNoWizard)
{
    // An empty list is treated like a cancelled choice: the constructor throws, so no wizard
    // object comes to exist.
    EXPECT_THROW(ImportWizard(QStringList {}, nullptr), hl::utils::UserCancelledException);

    // The file dialog offers the import formats under "All documents"; its
    // Cancel ends the import.
    QString title;
    QStringList filters;
    // Must be queued before the constructor runs, because that blocks in the file dialog's event
    // loop, and the timer fires inside it. The locals captured by reference are still alive then.
    QTimer::singleShot(0, GetTestScope(), [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        dialog->reject();
    });
    // The cast selects the constructor that takes only a parent and asks for the files itself.
    EXPECT_THROW(ImportWizard(static_cast<QWidget*>(nullptr)), hl::utils::UserCancelledException);
    EXPECT_EQ(title, "Import");
    // Stops the test on a wrong count, since the lines below index up to filters[6].
    ASSERT_EQ(filters.size(), 7);
    // "*.xml" is expected twice: the combined entry keeps repeated patterns.
    EXPECT_EQ(filters[0], "All documents (*.xlsx *.oxl *.oxlzip *.qvp *.ojp *.xml *.hl5 *.xml)");
    const char* const formats[] = {"Excel", "oxl", "qvp", "XML", "hl5", "Microsoft Project"};
    for (int i = 0; i < 6; ++i) {
        // Entry 0 is the combined filter, so format i is found at i + 1.
        EXPECT_TRUE(filters[i + 1].contains(formats[i])) << filters[i + 1].toStdString();
    }
}

// The open project's amount per location and material.
std::map<std::string, double> PlanAmounts(const hl::domain::Project& project)
{
    std::map<std::string, double> amounts;
    for (const hl::domain::Task* task : project.GetTasks(true)) {
        // A task counts only with a visible location, a material and at least one stored interval;
        // the null checks must come before the location is used.
        if (task->location() != nullptr && task->material() != nullptr && !task->GetStoredIntervals().empty()
            && !task->location()->IsInvisible()) {
            // Tasks that share location and material are added up under one key such as "Pit 1
            // Sand". A task without a quantity adds 0 but still creates the key, so a key that is
            // absent means no counted task is left for that pair.
            amounts[task->location()->GetName() + " " + task->material()->GetName()] += task->GetQuantity().value_or(0.0);
        }
    }
    return amounts;
}

TEST_F(ImportWizardTest, ARevisedWorkbookThatZeroesAnAmountClearsItInOneUndoStep)
{
    // Row 0 holds the headings, row 1 the units and each further row one pit. Only the sand of
    // "Pit 2" varies, so the two workbooks differ in a single cell.
    const auto writePits = [this](const QString& name, double pit2Sand) {
        const QString path = m_sample.GetPath(name);
        hl::gui::detail::XlsxWriter writer(path);
        const QString header[] = {QStringLiteral("Pit"), QStringLiteral("Sand"), QStringLiteral("Gravel")};
        for (int column = 0; column < 3; ++column) {
            writer.WriteString(0, column, header[column]);
        }
        writer.WriteString(1, 1, QStringLiteral("m3"));
        writer.WriteString(1, 2, QStringLiteral("m3"));
        writer.WriteString(2, 0, QStringLiteral("Pit 1"));
        writer.WriteNumber(2, 1, 1000.0);
        writer.WriteNumber(2, 2, 200.0);
        writer.WriteString(3, 0, QStringLiteral("Pit 2"));
        writer.WriteNumber(3, 1, pit2Sand);
        writer.WriteNumber(3, 2, 300.0);
        writer.Close();
        return path;
    };
    // Through the workbook page and the mapping page under the policy.
    const auto import = [](const QString& file, int policy) {
        ImportWizard wizard(QStringList {file}, nullptr);
        EXPECT_TRUE(RunModal(wizard, [&wizard, policy] {
            // The mapping page becomes the current page only after this step; the cast below would
            // give null on the workbook page.
            wizard.next();
            auto* mapping = qobject_cast<hl::gui::ImportMappingPage*>(wizard.currentPage());
            ASSERT_NE(mapping, nullptr);
            mapping->GetPolicyButton(policy)->setChecked(true);
            wizard.button(QWizard::FinishButton)->click();
        }));
    };
    // The plan's own tasks are at other locations: they stay as they are.
    std::map<std::string, double> first = PlanAmounts(GetProject());
    import(writePits("pits.xlsx", 800.0), 0);
    first.insert({{"Pit 1 Sand", 1000.0}, {"Pit 1 Gravel", 200.0}, {"Pit 2 Sand", 800.0}, {"Pit 2 Gravel", 300.0}});
    // An assertion, because the revision below only means something if the first import went in as
    // planned.
    ASSERT_EQ(PlanAmounts(GetProject()), first);
    const int steps = m_sample.GetUndoCount();

    import(writePits("pits revised.xlsx", 0.0), 1);
    std::map<std::string, double> revised = first;
    // The key has to vanish, not drop to 0: the revised 0 replaces 800 and clears the entry. The
    // other amounts stay as they are, so "Pit 1 Sand" is 1000 after the second import and not
    // 2000.
    revised.erase("Pit 2 Sand");
    EXPECT_EQ(PlanAmounts(GetProject()), revised);
    EXPECT_EQ(m_sample.GetUndoCount(), steps + 1);
    GetDocument().Undo();
    EXPECT_EQ(PlanAmounts(GetProject()), first);
}

TEST_F(ImportWizardTest, CancelledProjectImportLeavesTheOpenProjectAsItWas)
{
    // The 3000 materials make the load long enough for the progress dialog to be caught and
    // cancelled.
    const QString file = WriteProject("large.qvp", "Large", 3000);
    const std::string before = GetArchiveText(GetDocument());
    const int steps = m_sample.GetUndoCount();
    // Set up before the constructor, which does not return while it loads. The watcher lets
    // "Opening project..." pass and cancels at the label given here, by which time reading into
    // the scratch project has begun.
    ProgressDialogWatcher canceller(false, QStringLiteral("Importing project..."));
    EXPECT_THROW(ImportWizard(QStringList {file}, nullptr), hl::utils::UserCancelledException);
    EXPECT_TRUE(canceller.cancelled);
    EXPECT_EQ(canceller.labels, (std::vector<QString> {"Opening project...", "Importing project..."}));
    EXPECT_EQ(GetArchiveText(GetDocument()), before);
    EXPECT_EQ(m_sample.GetUndoCount(), steps);
}

} // namespace
