#pragma once

// The panel that pairs the items of the selected cloud site (materials or
// regions) with the project's materials or locations: each cloud item with
// the project item mapped to it, then the project items no listed cloud item
// is mapped to. Its commands import cloud items into the project, export
// project items to the site and remove mappings. The mapping lives in the
// project's truck-haul import settings, changed inside the caller's
// transaction; the writes to the site are not part of it.

#include "gui/panels/KernelTableWidget.h"
#include "gui/panels/KernelWidgetBase.h"

#include <boost/uuid/uuid.hpp>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class QAction;
class QToolBar;

namespace hl::domain {
class Object;
} // namespace hl::domain

namespace hl::importexport {
class CartivoImportSettings;
class VeyraConnection;
class VeyraObject;
} // namespace hl::importexport

namespace hl::gui {

class ItemViewStateManager;

class VeyraItemsWidgetImpl : public KernelTableWidget {
    Q_OBJECT

public:
    // Where the id text of a row's cloud item is kept in column 0.
    static constexpr int IdRole = Qt::UserRole + 2;

    VeyraItemsWidgetImpl(const boost::uuids::uuid& classId, importexport::CartivoImportSettings& settings,
        QToolBar* toolBar, QWidget* parent);
    ~VeyraItemsWidgetImpl() override;

    // The connection the panel works on; null (the default) takes the open
    // document's.
    void SetConnection(importexport::VeyraConnection* connection) { m_connection = connection; }

    void ImportToProject();
    void ExportToVeyra();
    void RemoveMapping();

    QAction* GetImportAction() const { return m_importAction; }
    QAction* GetExportAction() const { return m_exportAction; }
    QAction* GetRemoveAction() const { return m_removeAction; }

    void BeginReset() override;
    void EndReset() override;

protected:
    void Update() override;
    void SetCellData(int row, int column) override;
    bool CanInsert() const override { return false; }
    bool CanDelete() const override { return false; }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool IsMaterials() const;
    importexport::VeyraConnection& GetConnection() const;
    std::vector<const importexport::VeyraObject*> GetVeyraItems() const;
    std::vector<domain::Object*> GetProjectItems() const;
    std::string GetIdText(int row) const;
    domain::Object* GetRowObject(int row) const;
    // The rows with a selected cell, each once, in selection order.
    std::vector<int> GetCommandRows() const;
    void UpdateActions();

    boost::uuids::uuid m_classId;
    importexport::CartivoImportSettings& m_settings;
    importexport::VeyraConnection* m_connection = nullptr;
    QAction* m_importAction;
    QAction* m_exportAction;
    QAction* m_removeAction;
    ItemViewStateManager* m_stateManager;
    std::unordered_set<const domain::Object*> m_shownItems;
};

class VeyraItemsWidget : public KernelWidgetBase<QWidget> {
public:
    VeyraItemsWidget(const boost::uuids::uuid& classId, importexport::CartivoImportSettings& settings,
        QWidget* parent = nullptr);

    // Schedules the table's refresh.
    void Update() override;

    VeyraItemsWidgetImpl& GetTable() const { return *m_table; }

private:
    VeyraItemsWidgetImpl* m_table;
};

} // namespace hl::gui
