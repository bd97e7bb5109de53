#pragma once

// The project's resource levelling settings: whether resources are levelled
// automatically and only within total float, and per resource whether it
// may be levelled and up to how many units. The changes go straight into
// the open project, inside the object dialog's transaction.

#include "gui/panels/KernelWidgetBase.h"

#include <QWidget>

class QCheckBox;

namespace hl::gui {

class ResourcesTable;

class ResourceLevelingWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    explicit ResourceLevelingWidget(QWidget* parent);

    void Update() override;

    QCheckBox* GetAutoLevelBox() const { return m_autoLevelBox; }
    QCheckBox* GetWithinFloatBox() const { return m_withinFloatBox; }
    ResourcesTable* GetTable() const { return m_table; }

private:
    void SetProjectValue(const char* name, bool on);

    QCheckBox* m_autoLevelBox;
    QCheckBox* m_withinFloatBox;
    ResourcesTable* m_table;
};

} // namespace hl::gui
