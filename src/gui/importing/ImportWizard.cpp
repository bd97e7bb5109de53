/*
 * Sorts the chosen files into workbooks, exchange files and projects, reads one of these groups
 * into a scratch project held by the wizard's own state manager, and builds the pages that work on
 * it. The scratch project has to exist before a file is read, since the readers and pages reach it
 * through GetSourceProject. Exchange files and projects are read inside the constructor, so a
 * cancelled load leaves it as an exception; workbooks are handed to a page of their own. Skipped
 * files and reader messages are collected on the way and noted on the first page at the end.
 */
#include "gui/importing/ImportWizard.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/framework/PropertyValue.h"
#include "gui/framework/ScopedCursor.h"
#include "gui/framework/Shell.h"
#include "gui/framework/StateManagerLookup.h"
#include "gui/importing/ExcelQuantityImportPage.h"
#include "gui/importing/ImportMappingPage.h"
#include "gui/importing/WizardPages.h"

#include "domain/Project.h"
#include "importexport/OstrelProjectImporter.h"
#include "importexport/OstrelXmlImporter.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"
#include "utils/Logging.h"
#include "utils/ProgressObserver.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWizardPage>

#include <any>
#include <atomic>
#include <string>
#include <thread>
#include <unordered_set>

namespace hl::gui {

namespace {

using Format = FormatManager::Format;

// These three lists together hold the same six formats that AskForFiles offers. A format added
// there but to none of these would only end up among the skipped files.
const std::vector<Format> WorkbookFormats = {Format::Excel};
const std::vector<Format> ExchangeFormats = {Format::OstrelXml};
const std::vector<Format> ProjectFormats = {Format::Project, Format::ProjectXml, Format::Haulora, Format::MsProjectXml};

// Read from the open project in this order.
const char* const DefaultNameProperties[] = {"defaultObjectName", "defaultTaskName", "defaultIntersectionName",
    "defaultHaulName", "defaultDependencyName", "defaultBaselineName"};

// What the exchange reader answers for a file that names no length unit.
const std::string NoUnit = "N/A";

// Stops a job at its next progress report on the thread that made it once
// the user has cancelled: the project importer has no cancel of its own.
class CancelAtProgress : public utils::ProgressObserver {
public:
    explicit CancelAtProgress(const std::atomic<bool>& cancelled)
        : m_cancelled(cancelled)
    {
    }

    // The progress value does not matter; the report is only a chance to look at the flag. The
    // exception unwinds the job, so reports from other threads are ignored.
    void OnProgress(double) override
    {
        if (std::this_thread::get_id() == m_thread && m_cancelled.load()) {
            HL_THROW(utils::UserCancelledException());
        }
    }

private:
    // Held by reference: the flag has to outlive this observer.
    const std::atomic<bool>& m_cancelled;
    const std::thread::id m_thread = std::this_thread::get_id();
};

} // namespace

ImportWizard::ImportWizard(QWidget* parent)
    : ImportWizard(AskForFiles(parent), parent)
{
}

ImportWizard::ImportWizard(const QStringList& files, QWidget* parent)
    : KernelDialogBase(tr("Import"), parent)
    , m_stateManager(std::make_unique<serialization::StateManager>(domain::Project::ClassId(), true))
{
    const WaitCursor cursor;
    CreateSourceProject();
    setButtonText(QWizard::FinishButton, tr("Import"));
    if (files.isEmpty()) {
        HL_THROW(utils::UserCancelledException());
    }

    const QStringList workbooks = FormatManager::FilterFiles(files, WorkbookFormats);
    const QStringList exchangeFiles = FormatManager::FilterFiles(files, ExchangeFormats);
    const QStringList projects = FormatManager::FilterFiles(files, ProjectFormats);
    // With one workbook and two projects chosen, the workbook is imported and both projects are
    // listed as skipped.
    if (!workbooks.isEmpty()) {
        AddSkippedFiles(files, workbooks);
        std::unordered_set<std::string> names;
        for (const QString& workbook : workbooks) {
            names.insert(workbook.toUtf8().toStdString());
        }
        addPage(new ExcelQuantityImportPage(GetSourceProject(), names, this));
    } else if (!exchangeFiles.isEmpty()) {
        AddSkippedFiles(files, {exchangeFiles.front()});
        ImportExchangeFile(exchangeFiles.front());
    } else {
        // Also reached when no file has a known format: projects is then empty and each file is
        // listed as skipped.
        AddSkippedFiles(files, projects);
        // All projects go into the same scratch project, so the mapping page shows their objects
        // together.
        for (const QString& project : projects) {
            ImportProject(project);
        }
    }
    // Added after the workbook page, if there is one, so that mapping comes last. Otherwise this
    // is the first page and carries the notes.
    addPage(new ImportMappingPage(GetSourceProject(), this));
    // The notes need a first page to write on, so they follow the addPage calls.
    ShowSkippedFiles();
    if (!m_exchangeMessages.isEmpty()) {
        // A long list is cut so that the page keeps its controls in view.
        constexpr int shown = 10;
        // Of 13 messages the first 10 are listed, followed by "... and 3 more".
        QStringList listed = m_exchangeMessages.mid(0, shown);
        if (m_exchangeMessages.size() > shown) {
            listed.append(tr("... and %1 more").arg(m_exchangeMessages.size() - shown));
        }
        AddToFirstPageNote(listed.join(QLatin1Char('\n')));
    }
}

ImportWizard::~ImportWizard()
{
    // The pages refer to the scratch project: they go before it.
    DeleteWizardPages(*this);
}

domain::Project& ImportWizard::GetSourceProject() const
{
    auto* project = FindFirstObject<domain::Project>(*m_stateManager);
    HL_ASSERT(project);
    return *project;
}

QStringList ImportWizard::AskForFiles(QWidget* parent)
{
    const QString filters = FormatManager::GetFilters(
        {Format::Excel, Format::OstrelXml, Format::Project, Format::ProjectXml, Format::Haulora, Format::MsProjectXml},
        tr("All documents"));
    return QFileDialog::getOpenFileNames(parent, tr("Import"), GetWorkingDirectory(), filters);
}

void ImportWizard::CreateSourceProject()
{
    auto* project = serialization::Create<domain::Project>(*m_stateManager);
    serialization::Create<presentation::Settings>(static_cast<domain::Object*>(project));
    // Objects made while importing are named as the open project names its own.
    const domain::Project* open = GetProject();
    HL_ASSERT(open);
    project->SetAutonameFunction(open->GetAutonameFunction());
    for (const char* name : DefaultNameProperties) {
        // The any_cast throws std::bad_any_cast for another type, so DefaultNameProperties may
        // name only string properties.
        const std::any value = GetPropertyValue(*open, QString::fromLatin1(name));
        project->SetProperty<std::string>(name, std::any_cast<std::string>(value));
    }
}

void ImportWizard::ImportExchangeFile(const QString& file)
{
    // The same UTF-8 string is given to the reader and used as the key into m_fileUnits, so the
    // two must not be converted differently.
    const std::string path = file.toUtf8().toStdString();
    const importexport::OstrelXmlImporter importer(std::unordered_set<std::string>{path});
    // This is the open project, not the scratch one: a missing length unit is taken from the file
    // and set there.
    domain::Project& project = *GetProject();
    if (project.lengthUnit().empty()) {
        const auto unit = importer.m_fileUnits.find(path);
        // A file without a unit leaves the project without one too.
        if (unit != importer.m_fileUnits.end() && unit->second != NoUnit) {
            project.SetProperty("lengthUnit", unit->second);
        }
    }
    // Runs after the unit is settled. If the open project has none and the file names "m", "m" is
    // set and passed on; a unit the project already has wins over the file's.
    importer.Run(GetSourceProject(), project.lengthUnit());
    for (const std::string& message : importer.GetMessages()) {
        m_exchangeMessages.append(QString::fromStdString(message));
    }
}

void ImportWizard::ImportProject(const QString& file)
{
    HL_LOG(info) << "Import: " << file.toStdString();
    // Owns the project being read, so it has to stay alive until the import job is done.
    const std::unique_ptr<serialization::StateManager> loaded = Document::Load(file, nullptr);
    const domain::Project* otherProject = FindFirstObject<domain::Project>(*loaded);
    HL_ASSERT(otherProject);
    domain::Project& target = GetSourceProject();
    ProgressDialog progress(tr("Importing project..."), GetMainWidget());
    progress.Run([&](std::atomic<bool>& cancelled) {
        // Made inside the job, so that it remembers the thread the importer runs on.
        const CancelAtProgress canceller(cancelled);
        importexport::OstrelProjectImporter importer(target, *otherProject);
        importer.Run();
    });
    // A cancel that came after the last report ends the import all the same.
    if (progress.IsCancelled()) {
        HL_THROW(utils::UserCancelledException());
    }
}

void ImportWizard::AddSkippedFiles(const QStringList& files, const QStringList& imported)
{
    // Compares the whole paths as given and keeps the order of the selection.
    for (const QString& file : files) {
        if (!imported.contains(file)) {
            m_skippedFiles.append(file);
        }
    }
}

void ImportWizard::ShowSkippedFiles()
{
    if (m_skippedFiles.isEmpty()) {
        return;
    }
    QStringList names;
    for (const QString& file : m_skippedFiles) {
        names.append(QFileInfo(file).fileName());
    }
    // The log gets full paths, the page only file names.
    HL_LOG(info) << "Import: not imported " << m_skippedFiles.join(QStringLiteral(", ")).toStdString();
    AddToFirstPageNote(tr("Not imported: %1").arg(names.join(QStringLiteral(", "))));
}

void ImportWizard::AddToFirstPageNote(const QString& note)
{
    QWizardPage* first = page(startId());
    first->setSubTitle(first->subTitle().isEmpty() ? note : first->subTitle() + QLatin1Char('\n') + note);
}

} // namespace hl::gui
