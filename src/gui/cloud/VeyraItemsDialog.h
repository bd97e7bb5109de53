#pragma once

// The cloud site's materials and regions against the project's materials
// and locations, in two tabs, for import, export and mapping. OK keeps the
// project's changes as one undo step; leaving otherwise rolls them back.
// What the panels wrote to the cloud site stays there either way.

#include "gui/framework/KernelDialogBase.h"

#include <QDialog>

class QTabWidget;

namespace hl::gui {

class VeyraItemsWidget;

class VeyraItemsDialog : public KernelDialogBase<QDialog> {
public:
    // A project must be open; its import settings are made when missing.
    explicit VeyraItemsDialog(QWidget* parent);

    QTabWidget* GetTabs() const { return m_tabs; }
    VeyraItemsWidget* GetMaterialsPanel() const { return m_materials; }
    VeyraItemsWidget* GetLocationsPanel() const { return m_locations; }

private:
    QTabWidget* m_tabs = nullptr;
    VeyraItemsWidget* m_materials = nullptr;
    VeyraItemsWidget* m_locations = nullptr;
};

} // namespace hl::gui
