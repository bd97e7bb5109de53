#pragma once

// The import wizard's page for Excel quantity workbooks: lists every sheet
// of the chosen workbooks, edits the row and column settings of the selected
// sheets, previews the current sheet coloured by what each cell means with
// its problems, and lets the wizard go on only while every ticked sheet is
// valid. Next imports the ticked sheets into the wizard's source project.

#include "importexport/ExcelQuantityImporter.h"

#include <QPixmap>
#include <QWizardPage>

#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class QColor;
class QFormLayout;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QSplitter;
class QGridLayout;

namespace hl::domain {
class Project;
} // namespace hl::domain

namespace hl::gui {

class ObjectComboBox;
class TableWidget;

class ExcelQuantityImportPage : public QWizardPage {
    Q_OBJECT

public:
    using SheetKey = importexport::ExcelQuantityImporter::SheetKey;

    // Reads every workbook; a read error propagates.
    ExcelQuantityImportPage(
        domain::Project& project, const std::unordered_set<std::string>& fileNames, QWidget* parent = nullptr);
    ~ExcelQuantityImportPage() override;

    void initializePage() override;
    bool isComplete() const override;
    bool validatePage() override;

    void OnCurrentSheetChanged();
    void OnSheetItemChanged(QListWidgetItem* item);
    void OnColumnTypeChanged(int row, int column);
    void SetMaterialRow(int value);
    void SetUnitRow(int value);
    void SetNameRow(int value);
    void SetFirstAmountRow(int value);
    void SetLastAmountRow(int value);
    void SetConnectLocation();

    importexport::ExcelQuantityImporter& GetImporter() const { return *m_importer; }
    const SheetKey& GetCurrentSheet() const { return m_currentSheet; }
    QListWidget* GetSheetList() const { return m_sheetList; }
    TableWidget* GetPreview() const { return m_preview; }
    // The editors in the order of their rows: material, unit, name, first
    // and last amount row.
    QSpinBox* GetRowEditor(int index) const { return m_rowEditors.at(static_cast<std::size_t>(index)); }
    ObjectComboBox* GetLocationEditor() const { return m_locationEditor; }
    // The texts of the messages above the preview and below it.
    QStringList GetHeaderTexts() const;
    QStringList GetSummaryTexts() const;

private:
    static SheetKey GetSheetKey(const QListWidgetItem& item);
    std::set<SheetKey> GetSelectedSheets() const;
    void RebuildPreview();
    void UpdateSheetView();
    void UpdatePreviewColors();
    void UpdateSummary();
    void AddSettingRow(QGridLayout& grid, const QString& label, QWidget* editor, const QColor& color);
    void AddStatusMessage(QFormLayout& form, const QPixmap& icon, const QString& text);
    void ClearProject();
    // Runs the change on every selected sheet, re-rates each, then shows
    // the result.
    template <class Change>
    void ChangeSelectedSheets(const Change& change);

    std::unique_ptr<importexport::ExcelQuantityImporter> m_importer;
    domain::Project& m_project;
    SheetKey m_currentSheet;
    QListWidget* m_sheetList;
    std::vector<QSpinBox*> m_rowEditors;
    ObjectComboBox* m_locationEditor;
    TableWidget* m_preview;
    QFormLayout* m_header;
    QFormLayout* m_summary;
    QSplitter* m_splitter;
    QPixmap m_criticalPixmap;
    QPixmap m_warningPixmap;
    QPixmap m_filePixmap;
};

} // namespace hl::gui
