/*
 * Turns the result of a project analysis into tree rows and serves those rows to the filter, the
 * counters, the jump to a view and the Excel export. Analyze fills the tree; the later steps read
 * severity, code and object back from the item data, so the rows are the shared state and no
 * message list is kept. A row's object is looked up in the current project each time it is needed.
 * The toggle actions drive the filter, and their state is kept in the application settings. Export
 * goes from file name to workbook to opening the file, and stops at the first step that yields
 * nothing.
 */
#include "gui/views/MessageWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/RunGuarded.h"
#include "gui/framework/Shell.h"
#include "gui/panels/HaulStatusTranslator.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/ItemViewStateManager.h"
#include "gui/widgets/TableExcelExport.h"
#include "gui/widgets/XlsxWriter.h"

#include "domain/Message.h"
#include "domain/Project.h"
#include "domain/ProjectAnalysis.h"
#include "utils/Exception.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace hl::gui {

namespace {

// Severity sits under the user role because its column shows only an icon. A row without the value
// would read as 0, which counts as a warning, since toInt gives 0 for an invalid variant.
int GetMessageRowSeverity(const QTreeWidgetItem& item)
{
    return item.data(MessageWidget::SeverityColumn, Qt::UserRole).toInt();
}

// The row's object, found again by id: null once an edit removed it.
domain::Object* GetMessageRowObject(const QTreeWidgetItem& item)
{
    const domain::Project* project = GetProject();
    return project ? ToObject(item.data(MessageWidget::ObjectColumn, Qt::EditRole), project) : nullptr;
}

} // namespace

// The haul range is tested before the switch, which therefore has no cases for those codes. A new
// code outside that range needs its own case here, or its row gets an empty description.
QString MessageWidget::GetMessageText(int code)
{
    // Haul warnings read as the haul status they report.
    if (code >= static_cast<int>(domain::Code::WARNING_HAUL_TASK_HAS_NO_AMOUNT)
        && code <= static_cast<int>(domain::Code::WARNING_HAUL_MANUALLY_BLOCKED_HAUL)) {
        return HaulStatusTranslator::GetInstance().GetText(code - 1017);
    }
    switch (static_cast<domain::Code>(code)) {
    case domain::Code::WARNING_TASK_START_STATION_OUTSIDE_LOCATION:
        return tr("Task start station is outside its location centerline coordinates");
    case domain::Code::WARNING_TASK_END_STATION_OUTSIDE_LOCATION:
        return tr("Task end station is outside its location centerline coordinates");
    case domain::Code::WARNING_CIRCULAR_SOFT_DEPENDENCY:
        return tr("Circular soft dependency");
    case domain::Code::WARNING_TASK_WITH_QUANTITIES_HAS_NO_MATERIAL:
        return tr("Task with quantities has no material");
    case domain::Code::WARNING_TASK_WITH_RESOURCES_HAS_NO_PRODUCTION_RATE:
        return tr("Task with resources has no production rate");
    case domain::Code::WARNING_TASK_START_TIME_OUTSIDE_PROJECT_TIME_SPAN:
        return tr("Task start time is outside project time span");
    case domain::Code::WARNING_TASK_FINISH_TIME_OUTSIDE_PROJECT_TIME_SPAN:
        return tr("Task finish time is outside project time span");
    case domain::Code::WARNING_TASK_HAS_EMPTY_QUANTITY_INTERVAL:
        return tr("Task has empty quantity interval");
    case domain::Code::WARNING_TASK_HAS_UNHAULED_MASS:
        return tr("Task has unhauled mass");
    case domain::Code::WARNING_TASK_HAS_TOO_MUCH_HAULED_MASS:
        return tr("Task has too much hauled mass");
    case domain::Code::WARNING_MATERIAL_BOTH_SOURCE_AND_DESTINATION:
        return tr("Material has suitabilities from and to itself");
    case domain::Code::WARNING_INTERSECTION_HAS_ZERO_LENGTH:
        return tr("Intersection has zero length");
    case domain::Code::WARNING_TASK_WITH_QUANTITIES_HAS_NO_LOCATION:
        return tr("Task with quantities has no location");
    case domain::Code::WARNING_STOCKPILING_COEFF_IS_GREATER_THAN_1:
        return tr("Stockpiling coefficient is greater than 1");
    case domain::Code::WARNING_TASK_CONSTRAINT_BROKEN:
        return tr("Task constraint broken");
    case domain::Code::WARNING_RESOURCE_CONSTRAINT_BROKEN:
        return tr("Resource constraint broken");
    case domain::Code::WARNING_RESOURCE_CONSTRAINT_BROKEN_IN_SINGLE_TASK:
        return tr("Task allocates more resources than resource constraint allows");
    case domain::Code::INFO_OBJECT_UNUSED:
        return tr("Object is unused");
    case domain::Code::INFO_LOCATION_HAS_NO_COORDINATES:
        return tr("Location has no centerline or polygon coordinates");
    case domain::Code::INFO_LOCATION_UNREACHABLE:
        return tr("Project has unreachable locations");
    default:
        return {};
    }
}

// The actions and the tree must exist before the calls at the end: UpdateCounts writes into the
// action texts and walks the tree.
MessageWidget::MessageWidget(QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
{
    // The same two icons mark the toolbar toggles and the rows, so a row can be matched to the
    // toggle that hides it.
    m_warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    m_infoIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    const ApplicationSettings& settings = GetApplicationSettings();

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_analyzeAction = toolBar->addAction(MakeIcon(QStringLiteral("error_checking.png")), tr("Analyze"));
    toolBar->addSeparator();
    m_warningsAction = toolBar->addAction(m_warningIcon, tr("%1 Warnings").arg(0));
    m_warningsAction->setCheckable(true);
    m_warningsAction->setChecked(settings.showWarnings);
    toolBar->addSeparator();
    m_infosAction = toolBar->addAction(m_infoIcon, tr("%1 Messages").arg(0));
    m_infosAction->setCheckable(true);
    m_infosAction->setChecked(settings.showInfos);
    toolBar->addSeparator();
    m_showInViewAction = toolBar->addAction(MakeIcon(QStringLiteral("show_in_view.png")), tr("Show in view"));
    toolBar->addSeparator();
    QAction* exportAction = toolBar->addAction(MakeIcon(QStringLiteral("excel_exports.png")), tr("Export to Excel"));

    m_tree = new QTreeWidget(this);
    // Column count, labels and widths all follow the order of the Column enum, so a new column has
    // to be added to each of them. For example, widths[3] gives DescriptionColumn its 500 pixels.
    m_tree->setColumnCount(5);
    m_tree->setHeaderLabels({tr("#"), tr("Severity"), tr("Code"), tr("Description"), tr("Object")});
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(NumberColumn, Qt::AscendingOrder);
    // Lets the tree take one row's height for all rows instead of measuring each, which matters
    // for long message lists.
    m_tree->setUniformRowHeights(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemDelegate(new ItemDelegate(m_tree));
    const std::array<int, 5> widths {10, 50, 50, 500, 100};
    for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
        m_tree->setColumnWidth(column, widths[column]);
    }
    m_stateManager = new ItemViewStateManager(m_tree, QStringLiteral("MessageWidget"), this, 255);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_tree);

    connect(m_analyzeAction, &QAction::triggered, this, &MessageWidget::Analyze);
    // The signal arrives after the action has flipped its check mark, so FilterMessages already
    // reads the new state. A setChecked call from code does not emit triggered, so it neither
    // saves the setting nor filters the rows.
    connect(m_warningsAction, &QAction::triggered, this, [this](bool checked) {
        ApplicationSettings& applicationSettings = GetApplicationSettings();
        applicationSettings.showWarnings = checked;
        SaveApplicationSettings(applicationSettings);
        FilterMessages();
    });
    connect(m_infosAction, &QAction::triggered, this, [this](bool checked) {
        ApplicationSettings& applicationSettings = GetApplicationSettings();
        applicationSettings.showInfos = checked;
        SaveApplicationSettings(applicationSettings);
        FilterMessages();
    });
    connect(m_showInViewAction, &QAction::triggered, this, &MessageWidget::ShowInView);
    connect(exportAction, &QAction::triggered, this, &MessageWidget::ExportToExcel);
    // The clicked item is not passed on: ShowInView works on the tree's current row, which the
    // press has already set.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { ShowInView(); });

    m_stateManager->Restore();
    // No rows exist yet, so this sets both counters to zero, also in the shell if there is one.
    UpdateCounts();
    // Called from a constructor, this runs MessageWidget's own Update even when the object is of a
    // derived class.
    Update();
}

MessageWidget::~MessageWidget() = default;

// Only enables or disables the pane; rows and counters stay as the last Analyze left them.
void MessageWidget::Update()
{
    setEnabled(GetProject() != nullptr);
}

void MessageWidget::Analyze()
{
    // Has to come before the clear, while the tree still holds the old rows; the matching Restore
    // follows once the new ones are in.
    m_stateManager->Save();
    m_tree->clear();
    // Without a project the tree stays empty, and the calls below bring the counters to zero.
    if (const domain::Project* project = GetProject()) {
        std::vector<domain::Message> messages = domain::AnalyzeProject(*project);
        std::sort(messages.begin(), messages.end());
        // Rows go in at the end in message order; the stored sort applies once
        // they are all in.
        const bool sorting = m_tree->isSortingEnabled();
        m_tree->setSortingEnabled(false);
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<int>(messages.size()));
        for (const domain::Message& message : messages) {
            const auto severity = message.GetSeverity();
            // The icon choice here and the 0 or 1 tests elsewhere know just these two severities;
            // a third would pass as an information.
            HL_ASSERT(severity == domain::Message::Severity::WARNING
                      || severity == domain::Message::Severity::INFORMATION);
            const int code = static_cast<int>(message.GetCode());
            auto* item = new QTreeWidgetItem;
            // The size is read before the item is appended, so numbering starts at 1. Stored as a
            // number, not text, it sorts 10 after 9, and sorting by this column brings back the
            // message order.
            item->setData(NumberColumn, Qt::EditRole, items.size() + 1);
            item->setIcon(SeverityColumn,
                          severity == domain::Message::Severity::WARNING ? m_warningIcon : m_infoIcon);
            item->setData(SeverityColumn, Qt::UserRole, static_cast<int>(severity));
            item->setData(CodeColumn, Qt::EditRole, code);
            item->setText(DescriptionColumn, GetMessageText(code));
            item->setData(ObjectColumn, Qt::EditRole, ToQVariant(&message.GetObject()));
            items.push_back(item);
        }
        // The tree takes ownership of the items here; until then only the list points to them.
        m_tree->addTopLevelItems(items);
        m_tree->setSortingEnabled(sorting);
    }
    m_stateManager->Restore();
    UpdateCounts();
    // New items start out visible, so the toggles have to be applied again after each refill.
    FilterMessages();
}

void MessageWidget::FilterMessages()
{
    const bool showWarnings = m_warningsAction->isChecked();
    const bool showInfos = m_infosAction->isChecked();
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_tree->topLevelItem(row);
        const int severity = GetMessageRowSeverity(*item);
        HL_ASSERT(severity == 0 || severity == 1);
        // Hidden rows stay in the tree, so switching a toggle back on needs no new analysis.
        item->setHidden(severity == 0 ? !showWarnings : !showInfos);
    }
}

// Recounts from the rows, hidden ones included, so the toggles do not change the numbers. Rows
// with severities 0, 1, 0 give "2 Warnings" and "1 Messages".
void MessageWidget::UpdateCounts()
{
    int warnings = 0;
    int infos = 0;
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        (GetMessageRowSeverity(*m_tree->topLevelItem(row)) == 0 ? warnings : infos) += 1;
    }
    m_warningsAction->setText(tr("%1 Warnings").arg(warnings));
    m_infosAction->setText(tr("%1 Messages").arg(infos));
    if (Shell* window = GetShell()) {
        window->SetMessageCounts(warnings, infos);
    }
}

// Does nothing unless there is an active document view, a current row and an object that still
// exists in the project.
void MessageWidget::ShowInView()
{
    Shell* window = GetShell();
    DocumentView* view = window ? window->GetActiveDocumentView() : nullptr;
    QTreeWidgetItem* current = m_tree->currentItem();
    domain::Object* object = current ? GetMessageRowObject(*current) : nullptr;
    if (!view || !object) {
        return;
    }
    view->ShowObjects({object});
    view->activateWindow();
}

QString MessageWidget::MakeDefaultExportFileName() const
{
    const Document* document = GetDocument();
    // baseName stops at the first dot, so "Road.v2.ext" gives "Road". Without a document the name
    // is empty and the proposal is just " - Analysis.xlsx" in the working folder.
    const QString baseName = document ? QFileInfo(document->GetFileName()).baseName() : QString();
    // Both values go in with one arg call, so a "%1" or "%2" inside the folder name is not taken
    // for a placeholder.
    return QStringLiteral("%1/%2 - Analysis.xlsx").arg(GetWorkingDirectory(), baseName);
}

void MessageWidget::WriteWorkbook(const QString& fileName) const
{
    detail::XlsxWriter workbook(fileName);
    SetWorkbookProperties(workbook);
    detail::XlsxStyle header;
    header.bold = true;
    header.centered = true;
    for (int column = 0; column < m_tree->columnCount(); ++column) {
        workbook.WriteString(0, column, m_tree->headerItem()->text(column), &header);
    }
    const domain::Project* project = GetProject();
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        const QTreeWidgetItem& item = *m_tree->topLevelItem(row);
        // Sheet row 0 holds the headers, so tree row 0 lands on sheet row 1.
        const int line = row + 1;
        // This is the number given by the analysis, not the sheet position: in a tree sorted by
        // another column the first line may carry a 7.
        workbook.WriteNumber(line, NumberColumn, item.data(NumberColumn, Qt::EditRole).toInt());
        // The tree shows severity as an icon only, so the sheet needs a word for it.
        workbook.WriteString(line, SeverityColumn, GetMessageRowSeverity(item) == 0 ? tr("Warning") : tr("Info"));
        workbook.WriteNumber(line, CodeColumn, item.data(CodeColumn, Qt::EditRole).toInt());
        workbook.WriteString(line, DescriptionColumn, item.text(DescriptionColumn));
        // The name is read now, not at analysis time, so a rename since then shows in the sheet,
        // and a removed object leaves the cell empty.
        const domain::Object* object = project ? GetMessageRowObject(item) : nullptr;
        workbook.WriteString(line, ObjectColumn, object ? QString::fromStdString(object->GetName()) : QString());
    }
    workbook.Close();
}

// An empty name, as from a cancelled dialog, ends the export without a message. The file is opened
// only when RunGuarded returns true, after WriteWorkbook has closed it.
void MessageWidget::ExportToExcel()
{
    const QString fileName = AskExportFileName(MakeDefaultExportFileName());
    if (fileName.isEmpty()) {
        return;
    }
    if (RunGuarded(tr("Unable to export Excel file"), [this, &fileName] { WriteWorkbook(fileName); })) {
        OpenExportedFile(fileName);
    }
}

// Virtual, like OpenExportedFile, so a derived class can run the whole export without a dialog or
// an outside program.
QString MessageWidget::AskExportFileName(const QString& proposed)
{
    return QFileDialog::getSaveFileName(this, tr("Export"), proposed,
                                        FormatManager::GetFilter(FormatManager::Format::Excel));
}

void MessageWidget::OpenExportedFile(const QString& fileName)
{
    // fromLocalFile is needed because a plain path such as "C:/a.xlsx" would be parsed with "C" as
    // the URL scheme.
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

} // namespace hl::gui
