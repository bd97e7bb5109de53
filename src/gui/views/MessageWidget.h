#pragma once

#include "gui/panels/KernelWidgetBase.h"

#include <QIcon>
#include <QString>
#include <QWidget>

class QAction;
class QTreeWidget;

namespace hl::gui {

class ItemViewStateManager;

// The "Analysis" pane: the warnings and informations of the last analysis of
// the project, one row per message with the object it concerns. Rows keep
// the object by id, so a row whose object an edit removed shows no object
// instead of a dangling one. Feeds the status bar's message counters.
class MessageWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    enum Column { NumberColumn, SeverityColumn, CodeColumn, DescriptionColumn, ObjectColumn };

    explicit MessageWidget(QWidget* parent = nullptr);
    ~MessageWidget() override;

    QTreeWidget* GetTree() const { return m_tree; }
    QAction* GetWarningsAction() const { return m_warningsAction; }
    QAction* GetInfosAction() const { return m_infosAction; }
    QAction* GetAnalyzeAction() const { return m_analyzeAction; }
    QAction* GetShowInViewAction() const { return m_showInViewAction; }

    void Analyze();
    void FilterMessages();
    void UpdateCounts();
    void ShowInView();
    void ExportToExcel();
    // Writes the rows in their current order, hidden rows included; throws
    // when the file cannot be written.
    void WriteWorkbook(const QString& fileName) const;
    // "<working folder>/<project base name> - Analysis.xlsx".
    QString MakeDefaultExportFileName() const;

    // The text of a message code; empty for a code without one.
    static QString GetMessageText(int code);

    void Update() override;

protected:
    virtual QString AskExportFileName(const QString& proposed);
    virtual void OpenExportedFile(const QString& fileName);

private:
    QTreeWidget* m_tree = nullptr;
    ItemViewStateManager* m_stateManager = nullptr;
    QAction* m_warningsAction = nullptr;
    QAction* m_infosAction = nullptr;
    QAction* m_analyzeAction = nullptr;
    QIcon m_warningIcon;
    QIcon m_infoIcon;
    QAction* m_showInViewAction = nullptr;
};

} // namespace hl::gui
