/*
 * Shows two project-wide levelling switches above a table of resources and writes a changed switch
 * straight into the open project. A click goes through SetProjectValue to the project's property;
 * Update then reads both boxes back from the project and schedules the table, so the widgets hold
 * no setting of their own.
 */
#include "gui/panels/ResourceLevelingWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/panels/ResourcesTable.h"

#include "domain/Project.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace hl::gui {

ResourceLevelingWidget::ResourceLevelingWidget(QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
    , m_autoLevelBox(new QCheckBox(tr("Automatically level resources"), this))
    , m_withinFloatBox(new QCheckBox(tr("Level only within total float"), this))
    , m_table(new ResourcesTable(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_autoLevelBox);
    layout->addWidget(m_withinFloatBox);
    layout->addWidget(m_table);
    connect(m_autoLevelBox, &QCheckBox::stateChanged, this,
        [this](int state) { SetProjectValue("autoLevelResources", state == Qt::Checked); });
    connect(m_withinFloatBox, &QCheckBox::stateChanged, this,
        [this](int state) { SetProjectValue("levelWithinFloat", state == Qt::Checked); });
    Update();
}

void ResourceLevelingWidget::Update()
{
    const domain::Project* project = GetProject();
    {
        // Without the blockers setChecked would emit stateChanged, which writes to the project and
        // calls Update again.
        const QSignalBlocker autoBlocker(m_autoLevelBox);
        const QSignalBlocker floatBlocker(m_withinFloatBox);
        const bool autoLevel = project != nullptr && project->autoLevelResources();
        m_autoLevelBox->setChecked(autoLevel);
        m_withinFloatBox->setChecked(project != nullptr && project->levelWithinFloat());
        // The box keeps its tick while disabled: with autoLevelResources off and levelWithinFloat
        // on it is ticked but greyed out.
        m_withinFloatBox->setEnabled(autoLevel);
    }
    m_table->ScheduleUpdate();
}

void ResourceLevelingWidget::SetProjectValue(const char* name, bool on)
{
    if (domain::Project* project = GetProject()) {
        project->GetProperty(name)->SetValue(std::any(on));
    }
    // Runs without a project too, which unticks the box again.
    Update();
}

} // namespace hl::gui
