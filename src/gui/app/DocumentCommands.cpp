/*
 * Carries out the commands on the one open project: new, open, save, export, import, undo and
 * recovery. File dialogs, questions and view updates go through the DocumentWindow, and work on
 * files runs in RunGuarded, which turns exceptions into a message and a false result. The document
 * is replaced in SetDocument alone, which keeps the member, the global current document and the
 * window in step; the new, template and open commands call CloseDocument first and stop when it
 * returns false. Later edits arrive through Document::Modified and are gathered by a timer into
 * one OnDocumentModified.
 */
#include "gui/app/DocumentCommands.h"

#include "gui/dialogs/StartupDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/AutoSaveName.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentWindow.h"
#include "gui/framework/Exception.h"
#include "gui/framework/ExceptionCodeTranslator.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/ProjectFile.h"
#include "gui/framework/PropertyManager.h"
#include "gui/importing/ImportWizard.h"

#include "date/Exception.h"
#include "domain/Exception.h"
#include "domain/Project.h"
#include "importexport/Exception.h"
#include "importexport/HaulPointExporter.h"
#include "importexport/MsProjectXmlExporter.h"
#include "importexport/MsProjectXmlImporter.h"
#include "importexport/OstrelXmlExporter.h"
#include "serialization/Exception.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTimer>
#include <QWidget>

#include <map>
#include <string>

namespace hl::gui {

namespace {

// The name a project is proposed to be saved under: its own file's, except
// for a file of another program that it was converted from, which is never
// offered for overwriting: a project file of the same name beside it.
QString ProposeProjectFileName(const QString& fileName)
{
    QFile file(fileName);
    // The kind is told from the first bytes, not from the extension. A file that can't be opened
    // is foreign only if the second test says so.
    const bool foreign = (file.open(QIODevice::ReadOnly) && DetectProjectFileKind(file.peek(32)) == ProjectFileKind::Haulora)
        || importexport::IsMsProjectXml(fileName.toUtf8().toStdString());
    if (!foreign) {
        return fileName;
    }
    const QFileInfo info(fileName);
    // completeBaseName cuts at the last dot: /work/site.v2.xml becomes /work/site.v2.qvp.
    return info.absolutePath() + QStringLiteral("/") + info.completeBaseName() + QStringLiteral(".qvp");
}

const QString DocumentContext = QStringLiteral("Document");

QString CommandText(const char* text)
{
    return QCoreApplication::translate("hl::gui::MainWindow", text);
}

QString FormatFileTime(const QFileInfo& info)
{
    return QLocale::system().toString(info.lastModified(), QLocale::ShortFormat);
}

} // namespace

DocumentCommands::DocumentCommands(DocumentWindow& window, const Options& options, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_options(options)
{
    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    connect(m_updateTimer, &QTimer::timeout, this, &DocumentCommands::OnDocumentModified);
}

DocumentCommands::~DocumentCommands()
{
    // Compares the own document with the global one, which may belong to another owner by now.
    // Clearing it here, before m_document is destroyed, keeps the global pointer from dangling.
    if (GetDocument() == gui::GetDocument()) {
        SetCurrentDocument(nullptr);
    }
}

bool DocumentCommands::CloseDocument()
{
    QWidget* widget = m_window.GetWidget();
    if (widget && widget->isWindowModified() && !m_options.noConfirm) {
        switch (m_window.AskSaveChanges()) {
        case DocumentWindow::SaveAnswer::Cancel:
            return false;
        case DocumentWindow::SaveAnswer::Save:
            // Not saved (no name given, or the write failed): the changes
            // and their autosave copy stay.
            if (!SaveAs(false)) {
                return false;
            }
            break;
        case DocumentWindow::SaveAnswer::Discard:
            break;
        }
    }
    SetDocument(nullptr);
    return true;
}

// The order matters. The window is told first, while the old document is still whole and current.
// The new one becomes current before the old one is destroyed, so the global pointer doesn't refer
// to a freed object, and the views are refreshed only after that. Null closes the project.
void DocumentCommands::SetDocument(std::unique_ptr<Document> document)
{
    m_window.BeforeDocumentReplaced(m_document.get());
    std::unique_ptr<Document> old = std::move(m_document);
    m_document = std::move(document);
    SetCurrentDocument(m_document.get());
    old.reset();
    OnDocumentModified();
    UpdateTitle();
    if (m_document) {
        m_window.AfterDocumentReplaced(m_document.get());
        connect(m_document.get(), &Document::Modified, this, &DocumentCommands::ScheduleDocumentUpdate);
        ContextManager::GetInstance().AddContext(DocumentContext);
    } else {
        m_window.AfterDocumentReplaced(nullptr);
        ContextManager::GetInstance().RemoveContext(DocumentContext);
    }
}

void DocumentCommands::NewDocument()
{
    if (CloseDocument()) {
        SetDocument(std::make_unique<Document>(QString(), false));
    }
}

void DocumentCommands::NewFromTemplate()
{
    if (!CloseDocument()) {
        return;
    }
    const QString fileName = m_window.AskOpenFileName(CommandText("Open Template"),
        GetLocalizedDataPath(QString(), true), FormatManager::GetFilter(FormatManager::Format::ProjectXml));
    if (fileName.isEmpty()) {
        return;
    }
    if (!RunGuarded(CommandText("Unable to open template file"),
            [&] { SetDocument(Document::CreateFromTemplate(fileName)); }, fileName)) {
        // The template is read before SetDocument is entered, so a failure there finds no document
        // installed. This call clears one that was installed before the exception came.
        SetDocument(nullptr);
    }
}

void DocumentCommands::Open(const QString& name)
{
    QString fileName = name;
    if (!CloseDocument()) {
        return;
    }
    if (fileName.isEmpty()) {
        using Format = FormatManager::Format;
        fileName = m_window.AskOpenFileName(CommandText("Open"), m_workingDirectory,
            FormatManager::GetFilters(
                {Format::Project, Format::ProjectXml, Format::Haulora, Format::MsProjectXml}, CommandText("All projects")));
        // The previous project is closed by now, so an empty answer here leaves none open.
        if (fileName.isEmpty()) {
            return;
        }
    }
    // Set before the attempt, so the next dialog starts in this folder even when the file fails to
    // open.
    m_workingDirectory = QFileInfo(fileName).absolutePath();
    if (!RunGuarded(CommandText("Unable to open file"), [&] {
            SetDocument(std::make_unique<Document>(fileName, m_options.noLock));
            AddRecentFile(fileName);
        }, fileName)) {
        SetDocument(nullptr);
    }
}

void DocumentCommands::AddRecentFile(const QString& fileName)
{
    if (!fileName.isEmpty()) {
        // The canonical path resolves links and relative parts, so one file gets one entry. It is
        // empty for a file that doesn't exist, which is then not listed.
        const QString path = QFileInfo(fileName).canonicalFilePath();
        if (!path.isEmpty()) {
            m_recentFiles.removeAll(path);
            m_recentFiles.prepend(path);
        }
    }
    // With a limit of 3 and the list A, B, C, opening B gives B, A, C and opening D then gives D,
    // B, A. A negative limit counts as 0; without max the loop would go on at an empty list. An
    // empty file name skips the step above, but the list is still trimmed and announced.
    while (m_recentFiles.size() > std::max(0, m_options.recentFileCount)) {
        m_recentFiles.removeLast();
    }
    Q_EMIT RecentFilesChanged();
}

// Needs an open document. A writable document with a file name is saved there without a dialog
// unless force is set; an unnamed or read-only one asks for a name.
bool DocumentCommands::SaveAs(bool force)
{
    HL_ASSERT(m_document);
    QString fileName = m_document->IsReadOnly() ? QString() : m_document->GetFileName();
    QString selectedFilter;
    if (fileName.isEmpty() || force) {
        using Format = FormatManager::Format;
        const QString proposed = !fileName.isEmpty() ? fileName
            : !m_document->GetFileName().isEmpty()   ? ProposeProjectFileName(m_document->GetFileName())
                                                     : m_workingDirectory + QStringLiteral("/")
                + QString::fromStdString(m_document->GetProject()->GetName()) + QStringLiteral(".qvp");
        fileName = m_window.AskSaveFileName(CommandText("Save As"), proposed,
            FormatManager::GetFilters({Format::Project, Format::ProjectXml, Format::OstrelXml, Format::MsProjectXml}, {}),
            &selectedFilter);
    }
    // Without the dialog the filter stays empty, which Save takes as the document's own format. An
    // empty name from the dialog makes Save return false.
    return Save(fileName, selectedFilter);
}

bool DocumentCommands::Save(const QString& fileName, const QString& selectedFilter)
{
    if (fileName.isEmpty() || !m_document) {
        return false;
    }
    m_workingDirectory = QFileInfo(fileName).absolutePath();
    using Format = FormatManager::Format;
    // The chosen filter, not the extension, tells an export from a save: the same site.xml can be
    // either.
    const bool msProject = !selectedFilter.isEmpty() && selectedFilter == FormatManager::GetFilter(Format::MsProjectXml);
    const bool exchange = !selectedFilter.isEmpty() && selectedFilter == FormatManager::GetFilter(Format::OstrelXml);
    QStringList warnings;
    const bool saved = RunGuarded(CommandText("Unable to save file"), [&] {
        const domain::Project& project = *m_document->GetProject();
        const std::string path = fileName.toUtf8().toStdString();
        if (msProject) {
            const std::map<std::string, std::string> names = MakePropertyDisplayNames();
            importexport::MsProjectXmlExporter(
                project, importexport::MsProjectXmlExporter::DisplayNames(names.begin(), names.end()))
                .Export(path);
        } else if (exchange) {
            const QString producer = QStringLiteral("%1 %2").arg(
                QGuiApplication::applicationDisplayName(), QCoreApplication::applicationVersion());
            // The warnings come back from a finished export, so they are no failure: they are kept
            // and shown further down, outside the guard.
            for (const std::string& warning :
                importexport::OstrelXmlExporter(project, producer.toUtf8().toStdString()).Export(path)) {
                warnings.append(QString::fromStdString(warning));
            }
        } else {
            m_document->Save(fileName);
        }
    }, fileName, FileAction::Save);
    if (!saved) {
        return false;
    }
    if (QWidget* widget = m_window.GetWidget()) {
        // Asks the document instead of clearing the mark, since after an export its changes are
        // still unsaved.
        widget->setWindowModified(m_document->IsModified());
    }
    UpdateTitle();
    if (!warnings.isEmpty()) {
        m_window.ShowWarnings(CommandText("The file was written with warnings:"), warnings);
    }
    // An export leaves the document's own file, its recent entry and its
    // unsaved changes as they were.
    if (!msProject && !exchange) {
        AddRecentFile(fileName);
        SetActionEnabled(QStringLiteral("Save"), false);
    }
    return true;
}

void DocumentCommands::RecoverAutoSave()
{
    const QStringList copies = ListAutoSaveFiles();
    if (copies.isEmpty()) {
        return;
    }
    // One copy per start; the others are offered at the next ones.
    const QString copy = copies.front();
    const QString fileName = Document::DecodeAutoSaveName(copy);
    const QFileInfo original(fileName);
    // The places are filled by number, so the text may name %3 before %2. One arg call with three
    // values fills them in a single pass; chained calls would also replace a %2 that occurs in a
    // file name.
    const QString text = CommandText("Do you want to recover the following file?\n\n%1\n\nOriginal: %3\nBackup: %2")
                             .arg(fileName.isEmpty() ? CommandText("(Unnamed project)") : fileName,
                                 FormatFileTime(QFileInfo(copy)),
                                 !fileName.isEmpty() && original.exists() ? FormatFileTime(original)
                                                                          : CommandText("(File missing)"));
    if (!m_window.AskRecover(text)) {
        RemoveAutoSaveFile(copy);
        // A refusal deletes the copy, so it isn't offered at the next start.
        return;
    }
    // A restored copy stays until its document is saved or closed: until
    // then it is the only stored form of the restored changes.
    if (!RunGuarded(CommandText("Unable to recover file"), [&] { SetDocument(Document::OpenAutoSave(copy)); })) {
        // Kept for a later version or by hand, out of the way of the others.
        const QString kept = copy + QStringLiteral(".unreadable");
        // QFile::rename doesn't overwrite, so a copy kept earlier under this name has to go first.
        QFile::remove(kept);
        QFile::rename(copy, kept);
        HL_LOG(warning) << "MainWindow: kept the unreadable autosave copy " << kept.toStdString();
    }
}

void DocumentCommands::ShowStartupDialog()
{
    ApplicationSettings& settings = GetApplicationSettings();
    if (!settings.showStartupDialog) {
        return;
    }
    StartupDialog dialog(m_recentFiles, m_window.GetWidget());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Reached only when the dialog was accepted; a cancelled one leaves the setting as it was.
    settings.showStartupDialog = !dialog.GetDontShow();
    switch (dialog.GetChoice()) {
    case StartupDialog::BLANK:
        NewDocument();
        break;
    case StartupDialog::TEMPLATE:
        NewFromTemplate();
        break;
    case StartupDialog::OPEN:
        Open(QString());
        break;
    case StartupDialog::RECENT:
        // A recent file gone since has no path: the file dialog asks.
        Open(dialog.GetSelectedFile());
        break;
    default:
        HL_ASSERT(false);
    }
}

void DocumentCommands::ExportHauls3D()
{
    if (!m_document) {
        return;
    }
    const QString proposed = m_workingDirectory + QStringLiteral("/")
        + QString::fromStdString(m_document->GetProject()->GetName()) + QStringLiteral(".xyz");
    const QString fileName = m_window.AskSaveFileName(
        CommandText("Save As"), proposed, FormatManager::GetFilter(FormatManager::Format::Xyz), nullptr);
    if (fileName.isEmpty()) {
        return;
    }
    // The result isn't needed, as RunGuarded reports a failure itself.
    RunGuarded(CommandText("Unable to export file"), [&] {
        importexport::HaulPointExporter(*m_document->GetProject()).ExportHaulPoints(fileName.toUtf8().toStdString());
    });
}

void DocumentCommands::ImportFiles(const QStringList& fileNames)
{
    if (!m_document) {
        return;
    }
    HL_LOG(info) << "MainWindow: ImportFiles " << fileNames.join(QStringLiteral(", ")).toStdString();
    RunGuarded(CommandText("Unable to import file"), [&] {
        ImportWizard wizard(fileNames, m_window.GetWidget());
        wizard.exec();
    });
}

void DocumentCommands::Import()
{
    if (!m_document) {
        return;
    }
    RunGuarded(CommandText("Unable to import file"), [&] {
        ImportWizard wizard(m_window.GetWidget());
        wizard.exec();
    });
}

QWidget* DocumentCommands::GetDialogParent()
{
    return m_window.GetWidget();
}

void DocumentCommands::Undo()
{
    // Asked again here because the action is enabled or disabled by a delayed update and can lag
    // behind the history.
    if (m_document && m_document->CanUndo()) {
        m_document->Undo();
    }
}

void DocumentCommands::Redo()
{
    if (m_document && m_document->CanRedo()) {
        m_document->Redo();
    }
}

QString DocumentCommands::MakeTitle() const
{
    QString title;
    if (m_document) {
        const QString& fileName = m_document->GetFileName();
        title = fileName.isEmpty() ? CommandText("Untitled") : QFileInfo(fileName).fileName();
        // Qt shows [*] as an asterisk while the window is marked modified and hides it otherwise;
        // setWindowModified needs it in the title. A read-only file gives "site.qvp[*] [Read-Only]
        // - Quorvane Project".
        title += QStringLiteral("[*]");
        if (m_document->IsReadOnly() && !fileName.isEmpty()) {
            title += QStringLiteral(" [") + CommandText("Read-Only") + QStringLiteral("]");
        }
        title += QStringLiteral(" - ");
    }
    return title + QCoreApplication::applicationName();
}

void DocumentCommands::UpdateTitle()
{
    if (QWidget* widget = m_window.GetWidget()) {
        widget->setWindowTitle(MakeTitle());
    }
}

void DocumentCommands::ScheduleDocumentUpdate()
{
    // A timer of 0 ms fires once control is back in the event loop, so ten changes made by one
    // command cause one update.
    if (!m_updateTimer->isActive()) {
        m_updateTimer->start(0);
    }
}

void DocumentCommands::OnDocumentModified()
{
    // SetDocument calls this without the timer; a run still pending from the old document would
    // only repeat the work.
    m_updateTimer->stop();
    m_window.UpdateViews();
    SetActionEnabled(QStringLiteral("Save"), m_document != nullptr);
    SetActionEnabled(QStringLiteral("Undo"), m_document && m_document->CanUndo());
    SetActionEnabled(QStringLiteral("Redo"), m_document && m_document->CanRedo());
    m_window.SetStatusMessage(MakeStatusMessage());
    if (QWidget* widget = m_window.GetWidget()) {
        widget->setWindowModified(m_document && m_document->IsModified());
    }
}

QString DocumentCommands::MakeStatusMessage() const
{
    if (!m_document) {
        return {};
    }
    // Every document's history starts at the step "New project": shown for a
    // new project, not for one opened from its file.
    if (!m_document->CanUndo() && !m_document->GetFileName().isEmpty()) {
        return {};
    }
    // A new project without a file thus shows its first step, while an opened one shows nothing
    // until there is a change to undo, and then the latest change.
    return m_document->GetLastChangeDescription();
}

// Returns true only if work ran to its end. The specific types are caught before std::exception,
// so that a type derived from it still gets its translated text. An exception of none of the
// listed types passes through to the caller.
bool DocumentCommands::RunGuarded(
    const QString& failureText, const std::function<void()>& work, const QString& fileName, FileAction action)
{
    QString reason;
    try {
        work();
        return true;
    } catch (const utils::UserCancelledException&) {
        // Cancelling is no failure: no record and no message, but the caller still sees false and
        // treats the work as not done.
        return false;
    } catch (const Exception& e) {
        reason = e.GetMessage();
    } catch (const domain::Exception& e) {
        reason = ExceptionCodeTranslator::GetString(e);
    } catch (const serialization::Exception& e) {
        reason = ExceptionCodeTranslator::GetString(e);
    } catch (const date::Exception& e) {
        reason = ExceptionCodeTranslator::GetString(e);
    } catch (const importexport::Exception& e) {
        reason = ExceptionCodeTranslator::GetString(e);
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    HL_LOG(error) << failureText.toStdString() << ": " << (fileName.isEmpty() ? std::string() : fileName.toStdString() + ": ")
                  << reason.toStdString();
    // Without a file name, as for an import, the message is the bare reason.
    m_window.ShowFailure(failureText, fileName.isEmpty() ? reason : DescribeFileFailure(action, fileName, reason));
    return false;
}

void DocumentCommands::SetActionEnabled(const QString& id, bool enabled)
{
    ActionManager::GetInstance().SetEnabled(id, enabled);
}

} // namespace hl::gui
