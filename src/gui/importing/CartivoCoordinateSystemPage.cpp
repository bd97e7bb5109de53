/*
 * Keeps the wizard from going on until the project has a coordinate system. The constructor embeds
 * an editor that works on the open project and subscribes to the project's "coordinateSystem"
 * property. A change of that property makes the page emit completeChanged, and isComplete then
 * answers from the project itself, so the page stores no state of its own.
 */
#include "gui/importing/CartivoCoordinateSystemPage.h"

#include "gui/framework/Accessors.h"
#include "gui/panels/CoordinateSystemWidget.h"

#include "domain/Project.h"
#include "utils/Exception.h"

#include <QFormLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace hl::gui {

CartivoCoordinateSystemPage::CartivoCoordinateSystemPage(QWidget* parent)
    : QWizardPage(parent)
{
    domain::Project* project = GetProject();
    HL_ASSERT(project);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    form->addRow(icon, new QLabel(tr("To use Cartivo import first specify project coordinate system"), this));
    layout->addLayout(form);
    m_widget = new CoordinateSystemWidget(*project, this);
    layout->addWidget(m_widget);
    // QWizard calls isComplete again only when this signal arrives; without it Next would stay
    // disabled after a choice.
    project->GetProperty("coordinateSystem")->GetChangedSignal().Connect(*this, [this] { Q_EMIT completeChanged(); });
}

// A null project counts as incomplete here, while the constructor asserts that there is one.
bool CartivoCoordinateSystemPage::isComplete() const
{
    const domain::Project* project = GetProject();
    return project && !project->coordinateSystem().empty();
}

} // namespace hl::gui
