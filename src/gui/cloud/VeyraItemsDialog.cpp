#include "gui/cloud/VeyraItemsDialog.h"

#include "gui/cloud/VeyraItemsWidget.h"
#include "gui/framework/Accessors.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "importexport/CartivoImportSettings.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace hl::gui {

namespace {

QString ItemsDialogText(const char* text)
{
    return QCoreApplication::translate("hl::gui::VeyraItemsDialog", text);
}

} // namespace

VeyraItemsDialog::VeyraItemsDialog(QWidget* parent)
    : KernelDialogBase<QDialog>(ItemsDialogText("Veyra Metadata"), parent)
{
    domain::Project* project = GetProject();
    HL_ASSERT(project);
    // Made inside the dialog's transaction, so leaving without OK removes
    // settings made here again.
    importexport::CartivoImportSettings& settings = importexport::CartivoImportSettings::Get(*project);
    m_materials = new VeyraItemsWidget(domain::Material::ClassId(), settings, this);
    m_locations = new VeyraItemsWidget(domain::Location::ClassId(), settings, this);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(m_materials, ItemsDialogText("Materials"));
    m_tabs->addTab(m_locations, ItemsDialogText("Locations"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &VeyraItemsDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

} // namespace hl::gui
