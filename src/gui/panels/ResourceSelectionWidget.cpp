/*
 * Lets the user tick which resources and trucks a resource graph shows, with the view settings as
 * the one store of that choice. Fill builds the list from the project and takes the ticks from the
 * settings; a tick or a button changes the settings first and then calls Fill again. An item
 * carries its object under Qt::UserRole, which leads from a row back to the object.
 */
#include "gui/panels/ResourceSelectionWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/panels/PanelCells.h"

#include "domain/HaulResource.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "presentation/ResourceGraphViewSettings.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <any>
#include <vector>

namespace hl::gui {

namespace {

using Resources = presentation::ResourceGraphViewSettings::Resources;

const domain::Object* GetItemObject(const QListWidgetItem& item)
{
    return ToObject(item.data(Qt::UserRole));
}

void SetResources(presentation::ResourceGraphViewSettings& settings, const Resources& resources)
{
    settings.GetProperty("resources")->SetValue(std::any(resources));
}

} // namespace

// Keeps a reference to the settings, so they must outlive the widget.
ResourceSelectionWidget::ResourceSelectionWidget(presentation::ResourceGraphViewSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_list(new QListWidget(this))
    , m_selectAll(new QPushButton(tr("Select all"), this))
    , m_clear(new QPushButton(tr("Clear selection"), this))
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAll);
    buttons->addWidget(m_clear);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_list);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        // Gathers the objects of the listed rows first, so the set is written with one SetValue
        // and not row by row.
        Resources all;
        for (int row = 0; row < m_list->count(); ++row) {
            all.insert(GetItemObject(*m_list->item(row)));
        }
        SetResources(m_settings, all);
        Fill();
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        SetResources(m_settings, {});
        Fill();
    });
    connect(m_list, &QListWidget::itemChanged, this, &ResourceSelectionWidget::OnItemChanged);
    Fill();
}

void ResourceSelectionWidget::Fill()
{
    // The items are already in the list when their flags, ticks and data are set, so itemChanged
    // would run OnItemChanged, which calls Fill again.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    std::vector<const domain::Object*> objects;
    if (const domain::Project* project = GetProject()) {
        for (const domain::Resource* resource : project->GetResources()) {
            objects.push_back(resource);
        }
        for (const domain::HaulResource* truck : project->GetHaulResources()) {
            objects.push_back(truck);
        }
    }
    SortByName(objects);
    for (const domain::Object* object : objects) {
        auto* item = new QListWidgetItem(QString::fromStdString(object->GetName()), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_settings.ContainsResource(object) ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, ToQVariant(object));
    }
}

// Applies the new tick to the whole selection if the row is part of it: with rows 2, 3 and 4
// selected, ticking 3 adds all three, while ticking 7 adds only 7.
void ResourceSelectionWidget::OnItemChanged(QListWidgetItem* item)
{
    const bool ticked = item->checkState() == Qt::Checked;
    QList<QListWidgetItem*> items = m_list->selectedItems();
    if (!items.contains(item)) {
        items = {item};
    }
    for (const QListWidgetItem* changed : items) {
        if (ticked) {
            m_settings.AddResource(GetItemObject(*changed));
        } else {
            m_settings.RemoveResource(GetItemObject(*changed));
        }
    }
    // Must come last: Fill clears the list, which deletes the items used above.
    Fill();
}

} // namespace hl::gui
