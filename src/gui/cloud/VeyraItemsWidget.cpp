#include "gui/cloud/VeyraItemsWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/PanelCells.h"
#include "gui/panels/PanelToolBar.h"
#include "gui/widgets/ItemViewStateManager.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/VeyraConnection.h"
#include "utils/Exception.h"
#include "utils/StringConversion.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <set>

namespace hl::gui {
namespace {

// Schedules the table's refresh when a command ends, also by an exception.
struct RefreshOnExit {
    KernelTableWidget& table;
    ~RefreshOnExit() { table.ScheduleUpdate(); }
};

} // namespace

VeyraItemsWidgetImpl::VeyraItemsWidgetImpl(const boost::uuids::uuid& classId,
    importexport::CartivoImportSettings& settings, QToolBar* toolBar, QWidget* parent)
    : KernelTableWidget({tr("Veyra item"), tr("Project item")}, parent)
    , m_classId(classId)
    , m_settings(settings)
    , m_stateManager(new ItemViewStateManager(this, QStringLiteral("VeyraItemsWidgetImpl"), this))
{
    m_importAction = AddPanelAction(*toolBar, QStringLiteral("add.png"), tr("Import to Project"), [this] { ImportToProject(); });
    m_exportAction = AddPanelAction(*toolBar, QStringLiteral("add.png"), tr("Export to Veyra"), [this] { ExportToVeyra(); });
    m_removeAction = AddPanelAction(*toolBar, QStringLiteral("remove.png"), tr("Remove mapping"), [this] { RemoveMapping(); });
}

VeyraItemsWidgetImpl::~VeyraItemsWidgetImpl() = default;

bool VeyraItemsWidgetImpl::IsMaterials() const
{
    return m_classId == domain::Material::ClassId();
}

importexport::VeyraConnection& VeyraItemsWidgetImpl::GetConnection() const
{
    importexport::VeyraConnection* connection = m_connection ? m_connection : GetVeyraConnection();
    HL_ASSERT(connection);
    return *connection;
}

std::vector<const importexport::VeyraObject*> VeyraItemsWidgetImpl::GetVeyraItems() const
{
    std::vector<const importexport::VeyraObject*> items;
    if (IsMaterials()) {
        for (const importexport::VeyraMaterial* material : GetConnection().GetMaterials()) {
            items.push_back(material);
        }
    } else {
        for (const importexport::VeyraLocation* location : GetConnection().GetLocations()) {
            items.push_back(location);
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const auto* a, const auto* b) {
        return utils::NaturalCompare(a->name, b->name, true) < 0;
    });
    return items;
}

std::vector<domain::Object*> VeyraItemsWidgetImpl::GetProjectItems() const
{
    std::vector<domain::Object*> items;
    if (const domain::Project* project = GetProject()) {
        if (IsMaterials()) {
            for (domain::Material* material : project->GetMaterials()) {
                items.push_back(material);
            }
        } else {
            for (domain::Location* location : project->GetLocations(true)) {
                items.push_back(location);
            }
        }
    }
    SortByName(items);
    return items;
}

void VeyraItemsWidgetImpl::BeginReset()
{
    m_stateManager->Save();
    KernelTableWidget::BeginReset();
}

void VeyraItemsWidgetImpl::EndReset()
{
    KernelTableWidget::EndReset();
    m_stateManager->Restore();
}

void VeyraItemsWidgetImpl::Update()
{
    const QSignalBlocker blocker(this);
    Clear();
    setShowGrid(true);
    SetColumnEditable(0, false);
    SetColumnType(1, qMetaTypeId<ObjectItem>());
    SetColumnClassIds(1, {m_classId});
    m_shownItems.clear();
    int row = 0;
    for (const importexport::VeyraObject* item : GetVeyraItems()) {
        const std::string idText = boost::uuids::to_string(item->id);
        SetData(row, 0, QString::fromStdString(item->name));
        SetData(row, 0, QString::fromStdString(idText), IdRole);
        SetEditable(row, 0, false);
        const domain::Object* mapped = m_settings.GetObject(idText);
        ObjectItem value;
        value.classId = m_classId;
        value.flags = ObjectItem::AllowNone;
        if (mapped) {
            value.objectId = mapped->GetObjectId();
            m_shownItems.insert(mapped);
        }
        SetData(row, 1, QVariant::fromValue(value));
        SetEditable(row, 1, true);
        ++row;
    }
    for (const domain::Object* item : GetProjectItems()) {
        if (item->IsInvisible() || m_shownItems.count(item)) {
            continue;
        }
        SetData(row, 0, QStringLiteral("(None)"));
        SetData(row, 0, QString(), IdRole);
        SetEditable(row, 0, false);
        SetData(row, 1, item);
        SetEditable(row, 1, false);
        ++row;
    }
    m_shownItems.clear();
}

std::string VeyraItemsWidgetImpl::GetIdText(int row) const
{
    return GetData(row, 0, IdRole).toString().toStdString();
}

domain::Object* VeyraItemsWidgetImpl::GetRowObject(int row) const
{
    return GetCellObject(*this, row, 1);
}

void VeyraItemsWidgetImpl::SetCellData(int row, int column)
{
    if (column != 1) {
        return;
    }
    const std::string idText = GetIdText(row);
    if (idText.empty()) {
        return;
    }
    domain::Object* chosen = GetRowObject(row);
    if (chosen && !chosen->IsKindOf(m_classId)) {
        chosen = nullptr;
    }
    if (IsMaterials()) {
        m_settings.SetMaterial(idText, static_cast<const domain::Material*>(chosen), 1.0);
    } else {
        m_settings.SetObject(idText, chosen);
    }
    ScheduleUpdate();
}

std::vector<int> VeyraItemsWidgetImpl::GetCommandRows() const
{
    std::vector<int> rows;
    std::set<int> seen;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (seen.insert(index.row()).second) {
            rows.push_back(index.row());
        }
    }
    return rows;
}

void VeyraItemsWidgetImpl::UpdateActions()
{
    bool anyProjectItem = false;
    bool anyId = false;
    bool anyBoth = false;
    for (const int row : GetCommandRows()) {
        const bool hasObject = GetRowObject(row) != nullptr;
        const bool hasId = !GetIdText(row).empty();
        anyProjectItem = anyProjectItem || hasObject;
        anyId = anyId || hasId;
        anyBoth = anyBoth || (hasObject && hasId);
    }
    m_exportAction->setEnabled(anyProjectItem);
    m_importAction->setEnabled(anyId);
    m_removeAction->setEnabled(anyBoth);
}

void VeyraItemsWidgetImpl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    KernelTableWidget::selectionChanged(selected, deselected);
    UpdateActions();
}

void VeyraItemsWidgetImpl::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(m_importAction);
    menu.addAction(m_exportAction);
    menu.addAction(m_removeAction);
    menu.exec(event->globalPos());
}

void VeyraItemsWidgetImpl::ImportToProject()
{
    const RefreshOnExit refresh {*this};
    for (const int row : GetCommandRows()) {
        const std::string idText = GetIdText(row);
        if (idText.empty()) {
            continue;
        }
        const boost::uuids::uuid id = boost::uuids::string_generator()(idText);
        GetConnection().AddToProject(id, m_settings, GetRowObject(row));
    }
}

void VeyraItemsWidgetImpl::ExportToVeyra()
{
    const RefreshOnExit refresh {*this};
    for (const int row : GetCommandRows()) {
        domain::Object* object = GetRowObject(row);
        if (!object) {
            continue;
        }
        const std::string idText = GetIdText(row);
        if (IsMaterials()) {
            const auto& material = dynamic_cast<const domain::Material&>(*object);
            const std::string cloudId = GetConnection().AddMaterial(material, idText);
            m_settings.SetMaterial(cloudId, &material, 1.0);
        } else {
            const auto& location = dynamic_cast<const domain::Location&>(*object);
            const std::string cloudId = GetConnection().AddRegion(location, idText);
            m_settings.SetObject(cloudId, &location);
        }
    }
}

void VeyraItemsWidgetImpl::RemoveMapping()
{
    const RefreshOnExit refresh {*this};
    for (const int row : GetCommandRows()) {
        const std::string idText = GetIdText(row);
        if (!idText.empty() && GetRowObject(row)) {
            m_settings.RemoveMapping(idText);
        }
    }
}

VeyraItemsWidget::VeyraItemsWidget(
    const boost::uuids::uuid& classId, importexport::CartivoImportSettings& settings, QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
{
    QToolBar* toolBar = MakePanelToolBar(this);
    m_table = new VeyraItemsWidgetImpl(classId, settings, toolBar, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(m_table);
    m_table->ScheduleUpdate();
}

void VeyraItemsWidget::Update()
{
    m_table->ScheduleUpdate();
}

} // namespace hl::gui
