/*
 * Shows the sheets of the workbooks with their row and column settings, and keeps list, editors,
 * preview and messages in step with the importer, which holds those settings. Selecting a sheet
 * makes it current and loads its settings into the editors while their signals are blocked. An
 * edit runs the other way: a setter writes it to the selected sheets and, where it can affect the
 * rating, has the importer rate them again and refreshes the view. The ratings drive the list
 * backgrounds, the messages and isComplete. Accepting the page first empties the project and then
 * imports the ticked sheets into it.
 */
#include "gui/importing/ExcelQuantityImportPage.h"

#include "gui/framework/IconHelpers.h"
#include "gui/framework/ScopedCursor.h"
#include "gui/importing/ExcelImportColors.h"
#include "gui/views/StatusForm.h"
#include "gui/widgets/ObjectComboBox.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableWidget.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <map>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <limits>
#include <memory>

namespace hl::gui {
namespace {

// A cell as the spreadsheet names it: column letters and row number ("AB12").
QString CellReference(std::int32_t row, std::int32_t column)
{
    // Letters count from A = 1 and have no zero digit, hence the minus one in both steps. Column
    // 28 gives 27 % 26 = 1, "B", then rest 27 / 26 = 1 gives "A": "AB". Column 26 gives "Z" and
    // stops, as 25 / 26 is 0.
    QString letters;
    for (std::int32_t rest = column; rest > 0; rest = (rest - 1) / 26) {
        letters.prepend(QChar(char('A' + (rest - 1) % 26)));
    }
    return letters + QString::number(row);
}

} // namespace

namespace {

// The two roles together hold an item's SheetKey, path and sheet number. GetSheetKey puts the key
// together again from them.
constexpr int FileRole = Qt::UserRole;
constexpr int SheetRole = Qt::UserRole + 1;

// The position of a text is the column type plus one, the same index that the columnTypes colours
// use. "(Ignore)" at 0 stands for type -1 and "Quantity" at 3 for type 2, so a change of order
// here changes what a choice means.
QStringList ColumnTypeTexts()
{
    return {ExcelQuantityImportPage::tr("(Ignore)"), ExcelQuantityImportPage::tr("Station"),
        ExcelQuantityImportPage::tr("Location"), ExcelQuantityImportPage::tr("Quantity"),
        ExcelQuantityImportPage::tr("Length"), ExcelQuantityImportPage::tr("Intersection station"),
        ExcelQuantityImportPage::tr("Intersection length")};
}

} // namespace

ExcelQuantityImportPage::ExcelQuantityImportPage(
    domain::Project& project, const std::unordered_set<std::string>& fileNames, QWidget* parent)
    : QWizardPage(parent)
    , m_importer(std::make_unique<importexport::ExcelQuantityImporter>(fileNames))
    , m_project(project)
    , m_sheetList(new QListWidget(this))
    , m_locationEditor(new ObjectComboBox(domain::Location::ClassId(), ObjectComboBox::ShowNone | ObjectComboBox::ShowNew, {}, this))
    , m_preview(new TableWidget(this))
    , m_header(new QFormLayout)
    , m_summary(new QFormLayout)
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_criticalPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16))
    , m_warningPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16))
    , m_filePixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16))
{
    setTitle(tr("Import quantities from Excel"));
    const ExcelImportColors& colors = GetExcelImportColors();

    m_sheetList->setUniformItemSizes(true);
    m_sheetList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* settingsBox = new QGroupBox(tr("Settings for selected sheets"), this);
    auto* grid = new QGridLayout(settingsBox);
    grid->setColumnStretch(2, 1);
    // The order of these rows becomes the order of m_rowEditors, and OnCurrentSheetChanged fills
    // the editors by that index. An empty zeroText marks a row that must have a number: its editor
    // starts at 1. The others start at 0, where the spin box shows the special text instead of the
    // number.
    const struct {
        QString label;
        QColor color;
        QString zeroText;
        void (ExcelQuantityImportPage::*slot)(int);
    } rows[] = {
        {tr("Material row:"), colors.material, {}, &ExcelQuantityImportPage::SetMaterialRow},
        {tr("Unit row:"), colors.unit, tr("Not set"), &ExcelQuantityImportPage::SetUnitRow},
        {tr("Name row:"), colors.name, tr("Not set"), &ExcelQuantityImportPage::SetNameRow},
        {tr("First amount row:"), colors.amount, {}, &ExcelQuantityImportPage::SetFirstAmountRow},
        {tr("Last amount row:"), colors.amount, tr("Automatic"), &ExcelQuantityImportPage::SetLastAmountRow},
    };
    for (const auto& row : rows) {
        auto* editor = new QSpinBox(this);
        editor->setSpecialValueText(row.zeroText);
        // The range is set before the slot is connected, because raising the minimum to 1 moves
        // the value off 0 and would otherwise count as an edit.
        editor->setRange(row.zeroText.isEmpty() ? 1 : 0, std::numeric_limits<int>::max());
        connect(editor, qOverload<int>(&QSpinBox::valueChanged), this, row.slot);
        AddSettingRow(*grid, row.label, editor, row.color);
        m_rowEditors.push_back(editor);
    }
    AddSettingRow(*grid, tr("Connect areas to:"), m_locationEditor, colors.connect);
    connect(m_locationEditor, &ObjectComboBox::SelectionChanged, this, &ExcelQuantityImportPage::SetConnectLocation);

    auto* left = new QWidget(m_splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_sheetList);
    leftLayout->addWidget(settingsBox);

    m_preview->horizontalHeader()->setVisible(true);
    m_preview->verticalHeader()->setVisible(true);
    // Editing is open for the whole table here; RebuildPreview then limits it to the type row.
    m_preview->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_preview->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* right = new QWidget(m_splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // The two form layouts were created without a parent; adding them to a layout hands over their
    // ownership.
    rightLayout->addLayout(m_header);
    rightLayout->addWidget(m_preview, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addLayout(m_summary);
    rightLayout->addLayout(bottom);

    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter);

    connect(m_sheetList, &QListWidget::itemSelectionChanged, this, &ExcelQuantityImportPage::OnCurrentSheetChanged);
    connect(m_sheetList, &QListWidget::itemChanged, this, &ExcelQuantityImportPage::OnSheetItemChanged);
    connect(m_preview, &TableWidget::ItemChanged, this, &ExcelQuantityImportPage::OnColumnTypeChanged);
}

ExcelQuantityImportPage::~ExcelQuantityImportPage() = default;

void ExcelQuantityImportPage::AddSettingRow(QGridLayout& grid, const QString& label, QWidget* editor, const QColor& color)
{
    // rowCount is one past the last row index, so each call appends its setting below the earlier
    // ones.
    const int row = grid.rowCount();
    auto* swatch = new QLabel(this);
    swatch->setPixmap(MakeColorPixmap(QSize(16, 16), color));
    grid.addWidget(swatch, row, 0);
    grid.addWidget(new QLabel(label, this), row, 1);
    grid.addWidget(editor, row, 2);
}

void ExcelQuantityImportPage::AddStatusMessage(QFormLayout& form, const QPixmap& icon, const QString& text)
{
    AddStatusRow(form, icon, text, this);
}

QStringList ExcelQuantityImportPage::GetHeaderTexts() const
{
    return GetStatusRowTexts(*m_header);
}

QStringList ExcelQuantityImportPage::GetSummaryTexts() const
{
    return GetStatusRowTexts(*m_summary);
}

// The result is used to look up m_sheets with at(), which throws for an unknown key, so path and
// number must come back exactly as initializePage stored them.
ExcelQuantityImportPage::SheetKey ExcelQuantityImportPage::GetSheetKey(const QListWidgetItem& item)
{
    return {item.data(FileRole).toString().toStdString(), item.data(SheetRole).toULongLong()};
}

void ExcelQuantityImportPage::initializePage()
{
    {
        // The items belong to the list from their construction, so setting the check state would
        // already emit itemChanged and run OnSheetItemChanged on a half-filled list.
        const QSignalBlocker blocker(m_sheetList);
        m_sheetList->clear();
        for (const auto& [key, settings] : m_importer->m_sheets) {
            // A sheet number above the largest 32-bit signed value, 2147483647, is refused before
            // an item is made for it.
            if (key.second > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                HL_THROW_MESSAGE("numeric overflow");
            }
            auto* item = new QListWidgetItem(QStringLiteral("%1: %2").arg(
                QFileInfo(QString::fromStdString(key.first)).fileName(), QString::fromStdString(settings.title)), m_sheetList);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            item->setData(FileRole, QString::fromStdString(key.first));
            item->setData(SheetRole, static_cast<qulonglong>(key.second));
        }
    }
    // This happens after the blocker is gone: the selection signal has to reach
    // OnCurrentSheetChanged, which loads the first sheet into the editors and the preview.
    if (m_sheetList->count() > 0) {
        m_sheetList->setCurrentRow(0);
    }
    // The list gets the width of its widest entry plus the frame on both sides, and the preview
    // the rest. If the list needs 300 pixels and the splitter has 200, the preview is still given
    // 1 rather than a negative size.
    const int listWidth = m_sheetList->sizeHintForColumn(0) + 2 * m_sheetList->frameWidth();
    m_splitter->setSizes({listWidth, std::max(1, m_splitter->width() - listWidth)});
    Q_EMIT completeChanged();
}

void ExcelQuantityImportPage::OnCurrentSheetChanged()
{
    // Several sheets may be selected, but editors and preview show the current one. Without a
    // current item, what was shown before stays.
    const QListWidgetItem* current = m_sheetList->currentItem();
    if (!current) {
        return;
    }
    const ScopedCursor wait(Qt::WaitCursor);
    m_currentSheet = GetSheetKey(*current);
    const importexport::ExcelQuantityImporter::Settings& settings = m_importer->GetSettings(m_currentSheet);
    const int rowCount = m_importer->GetRowCount(m_currentSheet);
    {
        // Loading values must not look like editing. Each setRange or setValue that changes an
        // editor would call its setter, which would write the current sheet's values into all the
        // other selected sheets.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        for (QSpinBox* editor : m_rowEditors) {
            blockers.push_back(std::make_unique<QSignalBlocker>(editor));
        }
        blockers.push_back(std::make_unique<QSignalBlocker>(m_locationEditor));
        const int values[] = {settings.materialRow, settings.unitRow, settings.nameRow, settings.firstAmountRow,
            settings.lastAmountRow};
        for (std::size_t i = 0; i < m_rowEditors.size(); ++i) {
            QSpinBox* editor = m_rowEditors[i];
            // The upper end follows the sheet but is at least 1, so an empty sheet still has a
            // valid range. A stored -1 means "not set" and is shown as 0: a unit row of -1 appears
            // as "Not set", while 3 appears as 3.
            editor->setRange(editor->specialValueText().isEmpty() ? 1 : 0, std::max(rowCount, 1));
            editor->setValue(values[i] == -1 ? 0 : values[i]);
        }
        m_locationEditor->UpdateItems();
        m_locationEditor->SetCurrentObject(settings.connectAreasTo);
    }
    // The table must have its new size and texts first, because UpdateSheetView colours the cells
    // that exist at that moment.
    RebuildPreview();
    UpdateSheetView();
}

// The current sheet is included even when it is not selected, since its values are the ones in the
// editors. The set keeps it from being handled twice, and the check leaves out a current key that
// the importer does not know, as before a sheet has been shown.
std::set<ExcelQuantityImportPage::SheetKey> ExcelQuantityImportPage::GetSelectedSheets() const
{
    std::set<SheetKey> keys;
    for (const QListWidgetItem* item : m_sheetList->selectedItems()) {
        keys.insert(GetSheetKey(*item));
    }
    if (m_importer->m_sheets.count(m_currentSheet)) {
        keys.insert(m_currentSheet);
    }
    return keys;
}

template <class Change>
void ExcelQuantityImportPage::ChangeSelectedSheets(const Change& change)
{
    // Each sheet is rated right after its change, so the view below and the wizard's question to
    // isComplete both see the new status.
    for (const SheetKey& key : GetSelectedSheets()) {
        change(m_importer->m_sheets.at(key));
        m_importer->UpdateStatus(key);
    }
    UpdateSheetView();
    // The wizard asks isComplete again on this signal and enables or disables its button
    // accordingly.
    Q_EMIT completeChanged();
}

void ExcelQuantityImportPage::SetMaterialRow(int value)
{
    ChangeSelectedSheets([&](auto& settings) { settings.materialRow = value; });
}

void ExcelQuantityImportPage::SetUnitRow(int value)
{
    // The editor's 0, shown as "Not set", is stored as -1; OnCurrentSheetChanged turns it back.
    ChangeSelectedSheets([&](auto& settings) { settings.unitRow = value == 0 ? -1 : value; });
}

void ExcelQuantityImportPage::SetNameRow(int value)
{
    ChangeSelectedSheets([&](auto& settings) { settings.nameRow = value == 0 ? -1 : value; });
}

void ExcelQuantityImportPage::SetFirstAmountRow(int value)
{
    ChangeSelectedSheets([&](auto& settings) { settings.firstAmountRow = value; });
}

// This does not go through ChangeSelectedSheets because the change needs the key as well:
// "Automatic" is resolved to each sheet's own row count. With 0 entered for two sheets of 40 and
// 65 rows, one stores 40 and the other 65.
void ExcelQuantityImportPage::SetLastAmountRow(int value)
{
    for (const SheetKey& key : GetSelectedSheets()) {
        m_importer->m_sheets.at(key).lastAmountRow = value == 0 ? m_importer->GetRowCount(key) : value;
        m_importer->UpdateStatus(key);
    }
    UpdateSheetView();
    Q_EMIT completeChanged();
}

void ExcelQuantityImportPage::SetConnectLocation()
{
    // The cast gives null when no location is chosen, and that null is then stored for the sheets.
    auto* location = dynamic_cast<domain::Location*>(m_locationEditor->GetCurrentObject());
    for (const SheetKey& key : GetSelectedSheets()) {
        m_importer->m_sheets.at(key).connectAreasTo = location;
    }
}

void ExcelQuantityImportPage::OnColumnTypeChanged(int row, int column)
{
    // The type row is the one row opened for editing, and the program's own filling of the table
    // runs with signals blocked, so another row cannot be meant here.
    HL_ASSERT(row == 0);
    // The cell holds the index of the chosen text, one above the type, and the importer counts
    // columns from 1. "Quantity" chosen in the third table column arrives as 3 with column 2 and
    // is stored as type 2 under key 3.
    const int type = m_preview->GetData(row, column).toInt() - 1;
    for (const SheetKey& key : GetSelectedSheets()) {
        m_importer->m_sheets.at(key).columnTypes[column + 1] = type;
        m_importer->UpdateStatus(key);
    }
    UpdateSheetView();
    Q_EMIT completeChanged();
}

void ExcelQuantityImportPage::OnSheetItemChanged(QListWidgetItem* item)
{
    const QList<QListWidgetItem*> selected = m_sheetList->selectedItems();
    const Qt::CheckState state = item->checkState();
    {
        const QSignalBlocker blocker(m_sheetList);
        // Ticking one of the selected sheets gives all of them the same state; ticking a sheet
        // outside the selection changes that sheet alone. The blocker keeps the other rows from
        // calling this method again.
        if (selected.contains(item)) {
            for (QListWidgetItem* row : selected) {
                row->setCheckState(state);
            }
        }
    }
    Q_EMIT completeChanged();
    UpdateSummary();
}

void ExcelQuantityImportPage::RebuildPreview()
{
    // Filling the cells must not reach OnColumnTypeChanged, which accepts row 0 alone and would
    // write the types back to all selected sheets.
    const QSignalBlocker blocker(m_preview);
    m_preview->Clear();
    m_preview->SetRowCount(0);
    m_preview->SetColumnCount(0);
    const std::map<importexport::ExcelQuantityImporter::CellKey, std::string> cells =
        m_importer->GetSheetData(m_currentSheet);
    // Table row 0 is the type row, so a sheet row keeps its number as table row while columns move
    // down by one. A cell in row 12, column 3 needs 13 rows and 3 columns and goes to (12, 2).
    // Starting at 1 keeps the type row for an empty sheet.
    int rows = 1;
    int columns = 0;
    for (const auto& [cell, text] : cells) {
        rows = std::max(rows, cell.first + 1);
        columns = std::max(columns, cell.second);
    }
    m_preview->SetRowCount(rows);
    m_preview->SetColumnCount(columns);
    for (const auto& [cell, text] : cells) {
        m_preview->SetData(cell.first, cell.second - 1, QString::fromStdString(text));
    }
    m_preview->NumberRows(1);
    m_preview->GetModel()->setHeaderData(0, Qt::Vertical, tr("Type"));
    m_preview->NumberColumns(0);
    m_preview->SetRowOptions(0, ColumnTypeTexts());
    // Everything is locked first and the type row opened again after it; the other way round the
    // type row would be locked too.
    m_preview->SetAllEditable(false);
    m_preview->SetRowEditable(0, true);
    for (int column = 0; column < columns; ++column) {
        // The value is an index into the texts of ColumnTypeTexts, so an ignored column of type -1
        // becomes 0.
        m_preview->SetData(0, column, m_importer->GetColumnType(m_currentSheet, column + 1) + 1);
        m_preview->SetBold(0, column, true);
    }
    m_preview->resizeRowToContents(0);
}

void ExcelQuantityImportPage::UpdateSheetView()
{
    const QColor problem(255, 150, 150);
    for (int row = 0; row < m_sheetList->count(); ++row) {
        QListWidgetItem* item = m_sheetList->item(row);
        const bool valid = m_importer->GetStatus(GetSheetKey(*item)) == importexport::ExcelQuantityImporter::READY;
        // A new background also counts as an item change. Unblocked, it would run
        // OnSheetItemChanged, which copies the row's tick to the whole selection.
        const QSignalBlocker blocker(m_sheetList);
        item->setBackground(valid ? QColor(Qt::white) : problem);
    }
    // The old messages go before the check, so the header stays empty when there is no known
    // current sheet.
    ClearStatusRows(*m_header);
    if (m_importer->m_sheets.count(m_currentSheet)) {
        const auto& settings = m_importer->GetSettings(m_currentSheet);
        auto* icon = new QLabel(this);
        icon->setPixmap(m_filePixmap);
        auto* title = new QLabel(QStringLiteral("%1: %2").arg(
            QFileInfo(QString::fromStdString(m_currentSheet.first)).fileName(), QString::fromStdString(settings.title)), this);
        QFont bold = title->font();
        bold.setWeight(75);
        title->setFont(bold);
        m_header->addRow(icon, title);
        const std::int32_t status = m_importer->GetStatus(m_currentSheet);
        using Importer = importexport::ExcelQuantityImporter;
        // This status is compared as a whole and shown alone. Otherwise the status is read as a
        // set of bits, and each one set adds its own message, so several problems can stand below
        // each other.
        if (status == Importer::NO_QUANTITIES) {
            AddStatusMessage(*m_header, m_criticalPixmap, tr("No quantities found"));
        } else {
            const std::pair<std::int32_t, QString> messages[] = {
                {Importer::NO_QUANTITY_COLUMN, tr("Specify at least one quantity column")},
                {Importer::NO_STATION_OR_LOCATION_COLUMN, tr("Specify station or location column")},
                {Importer::NEGATIVE_QUANTITY, tr("Negative quantities found")},
                {Importer::UNIT_CONFLICT, tr("Some materials have the same name, but different units")},
            };
            for (const auto& [bit, text] : messages) {
                if (status & bit) {
                    AddStatusMessage(*m_header, m_criticalPixmap, text);
                }
            }
        }
        // What the import leaves out, by reason: "C5, C6" in the sheet's own terms.
        std::map<std::string, QStringList> leftOut;
        for (const auto& [cell, reason] : m_importer->GetLeftOutCells(m_currentSheet)) {
            leftOut[reason].append(CellReference(cell.first, cell.second));
        }
        // The keys must match the importer's reason texts letter by letter, as they are looked up
        // with them. A reason not listed here is still shown, untranslated, in front of its cells.
        const std::map<std::string, QString> reasons {
            {"a totals row", tr("Left out as a totals row: %1")},
            {"a formula without a stored value", tr("Left out as formulas without a stored value: %1")},
            {"text that is not a number", tr("Left out as text that is not a number: %1")},
        };
        for (const auto& [reason, cells] : leftOut) {
            const auto text = reasons.find(reason);
            // At most eight cells are named: of 11 cells, the first 8 are listed, followed by "and
            // 3 more".
            QStringList shown = cells.mid(0, 8);
            if (cells.size() > shown.size()) {
                shown.append(tr("and %n more", nullptr, int(cells.size() - shown.size())));
            }
            AddStatusMessage(*m_header, m_warningPixmap,
                (text != reasons.end() ? text->second : QString::fromStdString(reason) + QStringLiteral(": %1"))
                    .arg(shown.join(QStringLiteral(", "))));
        }
        UpdatePreviewColors();
    }
    UpdateSummary();
}

void ExcelQuantityImportPage::UpdatePreviewColors()
{
    const QSignalBlocker blocker(m_preview);
    const ExcelImportColors& colors = GetExcelImportColors();
    StandardItemModel* model = m_preview->GetModel();
    // With the model's signals blocked, the view learns nothing of the new colours, which is why
    // the viewport is told to repaint at the end.
    const QSignalBlocker modelBlocker(model);
    const QBrush white(Qt::white);
    // Cells without a role are not visited below, so colours left from earlier settings have to be
    // wiped first. Row 0 is left out because it is coloured by column type.
    for (int row = 1; row < m_preview->GetRowCount(); ++row) {
        for (int column = 0; column < m_preview->GetColumnCount(); ++column) {
            m_preview->SetBackground(row, column, white);
        }
    }
    for (const auto& [cell, role] : m_importer->GetCellRoles(m_currentSheet)) {
        // Roles without a colour and cells outside the preview are skipped. Cell (5, 3) of the
        // sheet is table cell (5, 2).
        if (role >= 0 && static_cast<std::size_t>(role) < colors.cellRoles.size() && cell.first < m_preview->GetRowCount()
            && cell.second - 1 < m_preview->GetColumnCount()) {
            m_preview->SetBackground(cell.first, cell.second - 1, colors.cellRoles[static_cast<std::size_t>(role)]);
        }
    }
    for (int column = 0; column < m_preview->GetColumnCount(); ++column) {
        const int index = m_importer->GetColumnType(m_currentSheet, column + 1) + 1;
        if (index >= 0 && static_cast<std::size_t>(index) < colors.columnTypes.size()) {
            m_preview->SetBackground(0, column, colors.columnTypes[static_cast<std::size_t>(index)]);
        }
    }
    m_preview->viewport()->update();
}

void ExcelQuantityImportPage::UpdateSummary()
{
    ClearStatusRows(*m_summary);
    // Ticked sheets alone count. One ticked sheet with a problem is enough for the first message,
    // even beside valid ones; with nothing ticked both flags stay false and the second appears.
    // When all ticked sheets are ready the summary stays empty, which is also when isComplete is
    // true.
    bool anyValid = false;
    bool anyInvalid = false;
    for (int row = 0; row < m_sheetList->count(); ++row) {
        const QListWidgetItem* item = m_sheetList->item(row);
        if (item->checkState() != Qt::Checked) {
            continue;
        }
        const bool valid = m_importer->GetStatus(GetSheetKey(*item)) == importexport::ExcelQuantityImporter::READY;
        anyValid = anyValid || valid;
        anyInvalid = anyInvalid || !valid;
    }
    if (anyValid && !anyInvalid) {
        return;
    }
    AddStatusMessage(*m_summary, m_criticalPixmap,
        anyInvalid ? tr("One of the selected sheets has problems") : tr("No sheets are selected"));
}

bool ExcelQuantityImportPage::isComplete() const
{
    // An empty list, or one without a tick, is not complete: the loop then finds no fault but
    // anyTicked stays false.
    bool anyTicked = false;
    for (int row = 0; row < m_sheetList->count(); ++row) {
        const QListWidgetItem* item = m_sheetList->item(row);
        if (item->checkState() != Qt::Checked) {
            continue;
        }
        anyTicked = true;
        if (m_importer->GetStatus(GetSheetKey(*item)) != importexport::ExcelQuantityImporter::READY) {
            return false;
        }
    }
    return anyTicked;
}

void ExcelQuantityImportPage::ClearProject()
{
    // The list is fetched again after each Destroy, so no pointer from an older list is used once
    // objects are gone. The loop ends when the list is empty, so each destroyed object has to
    // disappear from it.
    const auto destroyAll = [](const auto& list) {
        for (auto objects = list(); !objects.empty(); objects = list()) {
            objects.front()->Destroy();
        }
    };
    // Tasks refer to locations and materials and therefore go first.
    destroyAll([this] { return m_project.GetTasks(true); });
    destroyAll([this] { return m_project.GetLocations(true); });
    destroyAll([this] {
        std::vector<domain::Material*> materials;
        for (domain::Material* material : m_project.GetMaterials()) {
            // Invisible materials stay in the project. They must be kept out of the list, or it
            // would never become empty.
            if (!material->IsInvisible()) {
                materials.push_back(material);
            }
        }
        return materials;
    });
}

bool ExcelQuantityImportPage::validatePage()
{
    // Emptying comes before the import, so going back and accepting the page again replaces the
    // earlier result instead of adding to it.
    ClearProject();
    for (int row = 0; row < m_sheetList->count(); ++row) {
        const QListWidgetItem* item = m_sheetList->item(row);
        // The flag is the reverse of the tick and is written for every sheet, so one that was left
        // out on an earlier pass and is ticked now is imported.
        m_importer->m_sheets.at(GetSheetKey(*item)).excluded = item->checkState() != Qt::Checked;
    }
    m_importer->Import(m_project);
    return true;
}

} // namespace hl::gui
