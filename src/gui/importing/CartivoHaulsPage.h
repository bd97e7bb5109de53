#pragma once

// The last truck-haul import page: the fetched hauls of mapped types in a
// list to tick, with the selected ones drawn on a map above it. Finish
// imports the ticked hauls as recorded hauls in one step.

#include <QHash>
#include <QWizardPage>

class QTreeWidget;
class QTreeWidgetItem;

namespace hl::importexport {
class CartivoImporter;
class CartivoImportSettings;
struct CartivoHaul;
} // namespace hl::importexport

namespace hl::gui {

class CartivoMapWidget;

class CartivoHaulsPage : public QWizardPage {
    Q_OBJECT

public:
    enum Column { ImportColumn, StartColumn, FinishColumn, TypeColumn, AmountColumn };

    CartivoHaulsPage(importexport::CartivoImporter& importer, QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;

    QTreeWidget* GetList() const { return m_list; }
    CartivoMapWidget* GetMapWidget() const { return m_map; }
    // The haul an item shows; null for none.
    importexport::CartivoHaul* FindHaul(const QTreeWidgetItem* item) const;

private:
    void FillHaulList();
    void UpdateCheckStates();
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnSelectionChanged();

    importexport::CartivoImporter& m_importer;
    importexport::CartivoImportSettings& m_settings;
    CartivoMapWidget* m_map;
    QTreeWidget* m_list;
    QHash<const QTreeWidgetItem*, importexport::CartivoHaul*> m_hauls;
};

} // namespace hl::gui
