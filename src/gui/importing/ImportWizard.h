#pragma once

#include "gui/framework/KernelDialogBase.h"

#include <QStringList>

#include <memory>

namespace hl::domain {
class Project;
}
namespace hl::serialization {
class StateManager;
}

namespace hl::gui {

// Imports workbooks, exchange files or other projects into the open project.
// The files are read into a scratch project of the wizard's own first, and
// the mapping page, its last page, copies the chosen objects from there into
// the open project. Finished, the whole import is one step "Import";
// cancelled, nothing of it stays.
class ImportWizard : public KernelDialogBase<QWizard> {
    Q_OBJECT

public:
    // Asks for the files first; a cancelled file dialog throws
    // hl::utils::UserCancelledException and shows no wizard.
    explicit ImportWizard(QWidget* parent);
    // Only one group of the files is imported, by priority: the workbooks
    // (through a page of their own), else the first exchange file, else the
    // projects one after the other. An empty list throws
    // hl::utils::UserCancelledException, and so does a cancelled load.
    ImportWizard(const QStringList& files, QWidget* parent);
    ~ImportWizard() override;

    // The scratch project that the pages work on.
    domain::Project& GetSourceProject() const;
    // The chosen files that are not imported, in their order; the first page
    // names them.
    const QStringList& GetSkippedFiles() const { return m_skippedFiles; }
    // What the exchange reader said of the imported file (records it left
    // out, values it could not take); the first page lists them.
    const QStringList& GetExchangeMessages() const { return m_exchangeMessages; }

    // The files chosen in the "Import" file dialog; empty when it was
    // cancelled.
    static QStringList AskForFiles(QWidget* parent);

private:
    void CreateSourceProject();
    void ImportExchangeFile(const QString& file);
    void ImportProject(const QString& file);
    void AddSkippedFiles(const QStringList& files, const QStringList& imported);
    void ShowSkippedFiles();
    void AddToFirstPageNote(const QString& note);

    std::unique_ptr<serialization::StateManager> m_stateManager;
    QStringList m_skippedFiles;
    QStringList m_exchangeMessages;
};

} // namespace hl::gui
