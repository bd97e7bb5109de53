/*
 * Lets the user decide for each object of a source project whether it is added to the open
 * project, mapped onto an object already there or left out. The importer created in initializePage
 * holds these decisions, and the tree only displays them. Edits in the tree and the two tool
 * buttons change the importer, after which UpdateItems redraws all rows from it; m_updating marks
 * such redraws so that they are not taken for edits. The task policy and the dates of the actuals
 * are kept in the open project's settings, and validatePage passes them to the importer before
 * running it.
 */
#include "gui/importing/ImportMappingPage.h"

#include "gui/framework/Exception.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/ValueTypes.h"
#include "gui/graphics/ImageGraphicsItem.h"
#include "gui/panels/PanelCells.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/ItemDelegate.h"

#include "date/Exception.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Quantity.h"
#include "domain/Task.h"
#include "importexport/OstrelProjectImporter.h"
#include "presentation/Image.h"
#include "utils/Exception.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace hl::gui {
namespace {

// Values are stored in the project under these keys, so a changed key would no longer find what
// was saved under the old one.
const QString PolicyKey = QStringLiteral("ImportMappingPage/taskImportPolicy");
const QString StartKey = QStringLiteral("ImportMappingPage/actualsStartTime");
const QString FinishKey = QStringLiteral("ImportMappingPage/actualsFinishTime");
// The role holds two kinds of data: the class id on a class row and an ObjectItem on an object
// row. IsClassRow tells which to expect.
constexpr int ClassRole = Qt::UserRole;
constexpr int ColumnCount = 5;
constexpr int TargetColumn = 4;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

bool IsClassRow(const QTreeWidgetItem& item)
{
    // Class rows are the top level of the tree, and object rows are always added below one.
    return item.parent() == nullptr;
}

// Title i belongs in column i + 1, and UpdateObjectItem fills the same columns: for a task,
// material in 1, quantity in 2 and location in 3. Both places have to change together. Other
// classes have no titles.
QStringList ColumnTitles(const boost::uuids::uuid& classId)
{
    if (classId == domain::Material::ClassId()) {
        return {ImportMappingPage::tr("Quantity")};
    }
    if (classId == domain::Task::ClassId()) {
        return {ImportMappingPage::tr("Material"), ImportMappingPage::tr("Quantity"), ImportMappingPage::tr("Location")};
    }
    if (classId == presentation::Image::ClassId()) {
        return {ImportMappingPage::tr("Preview")};
    }
    return {};
}

// Calls the function on every row of the tree, parents before children.
template <class Function>
void VisitRows(QTreeWidgetItem& item, const Function& function)
{
    function(item);
    for (int i = 0; i < item.childCount(); ++i) {
        VisitRows(*item.child(i), function);
    }
}

QString StationText(const std::optional<double>& station, const std::string& unit)
{
    return station ? ToString(domain::Quantity(*station, unit), QLocale()) : QString();
}

} // namespace

ImportMappingPage::ImportMappingPage(domain::Project& sourceProject, QWidget* parent)
    : QWizardPage(parent)
    , m_sourceProject(sourceProject)
    , m_tree(new QTreeWidget(this))
    , m_normal(new QRadioButton(tr("Normal"), this))
    , m_updateQuantities(new QRadioButton(tr("Update existing quantities"), this))
    , m_importActuals(new QRadioButton(tr("Import as actuals"), this))
    , m_startEdit(new DateTimeEdit(QLocale().dateFormat(QLocale::ShortFormat), this))
    , m_finishEdit(new DateTimeEdit(QLocale().dateFormat(QLocale::ShortFormat), this))
{
    setTitle(tr("Map imported data to project data"));

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->addAction(MakeIcon(QStringLiteral("check_box.png")), tr("Check all"), this, [this] { CheckAll(); });
    toolBar->addAction(MakeIcon(QStringLiteral("check_box_uncheck.png")), tr("Uncheck all"), this, [this] { UncheckAll(); });

    m_tree->setColumnCount(ColumnCount);
    m_tree->setHeaderHidden(true);
    // The view never opens an editor by itself; OnItemDoubleClicked decides which cells may be
    // edited.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_tree->header()->setStretchLastSection(false);
    auto* delegate = new ItemDelegate(m_tree);
    delegate->m_placeholderMode = ItemDelegate::NoPlaceholder;
    delegate->m_selectAll = false;
    m_tree->setItemDelegateForColumn(TargetColumn, delegate);
    connect(m_tree, &QTreeWidget::itemChanged, this, &ImportMappingPage::OnItemChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &ImportMappingPage::OnItemDoubleClicked);

    auto* policyBox = new QGroupBox(tr("Task import policy"), this);
    auto* grid = new QGridLayout;
    // The radio buttons exclude each other because they share a parent: the layout moves all three
    // into policyBox.
    grid->addWidget(m_normal, 0, 0);
    grid->addWidget(m_updateQuantities, 1, 0);
    grid->addWidget(m_importActuals, 2, 0);
    grid->addWidget(new QLabel(tr("Start:"), this), 2, 1);
    grid->addWidget(m_startEdit, 2, 2);
    grid->addWidget(new QLabel(tr("Finish:"), this), 2, 3);
    grid->addWidget(m_finishEdit, 2, 4);
    auto* policyLayout = new QHBoxLayout(policyBox);
    policyLayout->addLayout(grid);
    policyLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(m_tree);
    layout->addWidget(policyBox);

    // The saved values are loaded before the change signals are connected, so reading them does
    // not write them back.
    if (const domain::Project* project = GetProject()) {
        m_startEdit->SetDate(ToDate(ReadObjectSetting(*project, StartKey, QVariant()).toDateTime()));
        m_finishEdit->SetDate(ToDate(ReadObjectSetting(*project, FinishKey, QVariant()).toDateTime()));
        // A project without a saved policy gives 0, and an unknown number also ends up as
        // "Normal".
        const int policy = ReadObjectSetting(*project, PolicyKey, 0).toInt();
        (policy == 1 ? m_updateQuantities : policy == 2 ? m_importActuals : m_normal)->setChecked(true);
    } else {
        m_normal->setChecked(true);
    }
    const auto storeDate = [](DateTimeEdit* edit, const QString& key) {
        if (const domain::Project* project = GetProject()) {
            const date::Date date = edit->GetDate();
            // An invalid date is stored as an empty value, so clearing the editor also clears the
            // saved date.
            WriteObjectSetting(*project, key, date.IsValid() ? QVariant(ToQDateTime(date)) : QVariant());
        }
    };
    connect(m_startEdit, &DateTimeEdit::DateChanged, this, [=, this] { storeDate(m_startEdit, StartKey); });
    connect(m_finishEdit, &DateTimeEdit::DateChanged, this, [=, this] { storeDate(m_finishEdit, FinishKey); });
    // The numbers 0, 1 and 2 are what the project setting stores, and GetPolicyButton,
    // GetSelectedPolicy and the switch in validatePage use the same ones.
    const std::pair<QRadioButton*, int> options[] = {{m_normal, 0}, {m_updateQuantities, 1}, {m_importActuals, 2}};
    for (const auto& [button, policy] : options) {
        connect(button, &QRadioButton::toggled, this, [this, policy = policy](bool on) {
            // A switch toggles two buttons, the one going off and the one going on; only the
            // latter sets the policy.
            if (on) {
                SetTaskImportPolicy(policy);
            }
        });
    }
    // UpdateItems does the same later, but it returns early as long as there is no importer, so
    // the first state is set here.
    m_startEdit->setEnabled(m_importActuals->isChecked());
    m_finishEdit->setEnabled(m_importActuals->isChecked());
}

ImportMappingPage::~ImportMappingPage() = default;

QRadioButton* ImportMappingPage::GetPolicyButton(int policy) const
{
    return policy == 1 ? m_updateQuantities : policy == 2 ? m_importActuals : m_normal;
}

int ImportMappingPage::GetSelectedPolicy() const
{
    return m_updateQuantities->isChecked() ? 1 : m_importActuals->isChecked() ? 2 : 0;
}

const domain::Object* ImportMappingPage::GetRowObject(const QTreeWidgetItem* item) const
{
    // Only object rows are entered in the map, so a class row gives null, which callers use to
    // skip it.
    const auto found = m_rowObjects.find(item);
    return found == m_rowObjects.end() ? nullptr : found->second;
}

void ImportMappingPage::initializePage()
{
    domain::Project* project = GetProject();
    HL_ASSERT(project);
    // The old importer is destroyed first; a plain assignment would build the new one while the
    // old one still exists on the same two projects. The decisions made on an earlier visit to the
    // page go with it.
    m_importer.reset();
    m_importer = std::make_unique<importexport::OstrelProjectImporter>(*project, m_sourceProject);

    m_materialTotals.clear();
    std::unordered_map<boost::uuids::uuid, ClassObjects, boost::hash<boost::uuids::uuid>> groups;
    std::vector<boost::uuids::uuid> classOrder;
    const auto& objects = m_importer->GetObjects();
    for (const domain::Object* object : objects) {
        const boost::uuids::uuid classId = object->GetClassId();
        auto [group, added] = groups.try_emplace(classId);
        // The hash map has no useful order, so the classes are also noted in the order they are
        // first met.
        if (added) {
            classOrder.push_back(classId);
        }
        group->second.objects.push_back(object);
        const domain::Object* parent = object->parent();
        // A row is nested under its parent only if the parent has the same class and is itself
        // among the objects. Any other object is filed under null, directly below its class row;
        // filed under a parent that has no row, it would never be reached by AddChildItems.
        const ParentKey key = parent && parent->GetClassId() == classId && objects.count(parent) ? parent : nullptr;
        group->second.children[key].push_back(object);
        if (const auto* task = dynamic_cast<const domain::Task*>(object)) {
            // Quantities are summed by material for the "Quantity" column of the material rows.
            // Tasks with 100, 250 and no quantity give 350.
            m_materialTotals[task->material()] += task->GetQuantity().value_or(0.0);
        }
    }
    const boost::uuids::uuid first[] = {domain::Location::ClassId(), domain::Material::ClassId(), domain::Task::ClassId()};
    std::stable_partition(classOrder.begin(), classOrder.end(), [&](const boost::uuids::uuid& id) {
        return std::find(std::begin(first), std::end(first), id) != std::end(first);
    });
    // The rank is the position in the list above, and classes outside it all get 3. The stable
    // sort leaves those in the order they were met: Image, Task, Location becomes Location, Task,
    // Image.
    std::stable_sort(classOrder.begin(), classOrder.end(), [&](const auto& a, const auto& b) {
        const auto rank = [&](const boost::uuids::uuid& id) {
            return std::find(std::begin(first), std::end(first), id) - std::begin(first);
        };
        return rank(a) < rank(b);
    });

    {
        const QScopedValueRollback<bool> updating(m_updating, true);
        m_tree->clear();
        // The map is keyed by row pointers, which clear() has just made invalid. It is emptied
        // with the tree, since a new row might get the address of an old one.
        m_rowObjects.clear();
        const ClassIdTranslator& translator = ClassIdTranslator::GetTable();
        for (const boost::uuids::uuid& classId : classOrder) {
            auto* row = new QTreeWidgetItem(m_tree);
            QFont bold = row->font(0);
            bold.setWeight(75);
            row->setText(0, translator.GetName(classId, true));
            row->setFont(0, bold);
            row->setIcon(0, MakeIcon(QStringLiteral("folder.png")));
            row->setData(0, ClassRole, ToQUuid(classId));
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            const QStringList titles = ColumnTitles(classId);
            for (int column = 0; column < titles.size(); ++column) {
                row->setText(column + 1, titles[column]);
                row->setFont(column + 1, bold);
            }
            AddChildItems(row, groups.at(classId), nullptr);
            row->setExpanded(true);
        }
    }
    // This has to stand outside the block above: UpdateItems does nothing while m_updating is
    // true. It sets the ticks and fills the remaining columns.
    UpdateItems();
}

void ImportMappingPage::AddChildItems(QTreeWidgetItem* parent, const ClassObjects& group, ParentKey key)
{
    const auto found = group.children.find(key);
    if (found == group.children.end()) {
        return;
    }
    // The list is copied because the group is constant and SortByName sorts in place.
    std::vector<const domain::Object*> children = found->second;
    SortByName(children);
    for (const domain::Object* child : children) {
        AddObjectItem(parent, *child);
        // AddObjectItem appends, so the last child is the row just made. The recursion ends at
        // objects that have no children in the group.
        AddChildItems(parent->child(parent->childCount() - 1), group, child);
    }
}

void ImportMappingPage::AddObjectItem(QTreeWidgetItem* parent, const domain::Object& object)
{
    auto* row = new QTreeWidgetItem(parent);
    row->setText(0, Text(object.GetName()));
    row->setIcon(0, ClassIdTranslator::GetTable().GetIcon(object.GetClassId(), true));
    ObjectItem item;
    item.classId = object.GetClassId();
    // Class and id are stored rather than a pointer; the pointer to the source object is kept in
    // m_rowObjects.
    item.objectId = object.GetObjectId();
    row->setData(0, ClassRole, QVariant::fromValue(item));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    if (const auto* image = dynamic_cast<const presentation::Image*>(&object)) {
        try {
            row->setIcon(1, QIcon(MakeImagePixmap(*image, 16, 16)));
            row->setToolTip(1, QStringLiteral("<img src='%1'>").arg(MakeImageDataUrl(MakeImagePixmap(*image, 128, 128))));
        } catch (const std::exception&) {
            // A picture that cannot be drawn shows no preview.
        }
    }
    row->setExpanded(true);
    m_rowObjects.emplace(row, &object);
}

// Gives the name an object will have in the open project. A mapping has three states: no value
// means not imported, null means added as new, and a pointer means the existing object to use. A
// material "Gravel" thus shows as nothing, as "Gravel" or by the name of its target.
QString ImportMappingPage::GetUsedName(const domain::Object* object) const
{
    if (!object) {
        return {};
    }
    const std::optional<domain::Object*> mapping = m_importer->GetMapping(*object);
    if (!mapping) {
        return {};
    }
    return Text((*mapping ? *mapping : object)->GetName());
}

void ImportMappingPage::UpdateObjectItem(QTreeWidgetItem& item, const domain::Object& object)
{
    const bool importable = m_importer->CanImport(object);
    item.setDisabled(!importable);
    // An object that cannot be imported is greyed out, closed for editing and shown unticked,
    // whatever mapping the importer may hold for it.
    item.setFlags(importable ? item.flags() | Qt::ItemIsEditable : item.flags() & ~Qt::ItemIsEditable);
    const std::optional<domain::Object*> mapping = importable ? m_importer->GetMapping(object) : std::nullopt;
    item.setCheckState(0, mapping ? Qt::Checked : Qt::Unchecked);

    if (const auto* material = dynamic_cast<const domain::Material*>(&object)) {
        const auto total = m_materialTotals.find(material);
        // A material that no task in the source uses has no entry and counts as 0.
        const double amount = total == m_materialTotals.end() ? 0.0 : total->second;
        item.setText(1, ToString(amount, QLocale()) + " " + Text(material->unit()));
    } else if (const auto* task = dynamic_cast<const domain::Task*>(&object)) {
        item.setText(1, GetUsedName(task->material()));
        item.setText(2, ToString(task->get_quantity_u(), QLocale()));
        QString location = GetUsedName(task->location());
        const std::optional<double> start = task->GetStartStation();
        const std::optional<double> end = task->GetEndStation();
        // One station is enough for the range, and a missing one leaves its side blank, as in "( -
        // 120 m)". Both texts are inserted in one call, the start for the lower number %2 and the
        // end for %3.
        if (start || end) {
            const domain::Project* project = GetProject();
            const std::string unit = project ? project->lengthUnit() : std::string();
            location += QStringLiteral(" (%2 - %3)").arg(StationText(start, unit), StationText(end, unit));
        }
        item.setText(3, location);
    }

    const bool isTask = dynamic_cast<const domain::Task*>(&object) != nullptr;
    // Tasks can be given a target under the "Normal" policy alone; under the other two their cell
    // is emptied. Other classes offer one whenever the object is to be imported.
    if (mapping && (!isTask || m_normal->isChecked())) {
        ObjectItem target;
        target.classId = object.GetClassId();
        // With a null mapping the id stays unset and the cell offers "(Add)", meaning a new
        // object.
        if (*mapping) {
            target.objectId = (*mapping)->GetObjectId();
        }
        target.noneText = tr("(Add)");
        target.flags = ObjectItem::AllowNone;
        item.setData(TargetColumn, Qt::EditRole, QVariant::fromValue(target));
    } else {
        item.setData(TargetColumn, Qt::EditRole, QVariant());
    }
}

void ImportMappingPage::UpdateItems()
{
    // Redrawing changes items and so triggers OnItemChanged; the flag stops that circle. The
    // rollback below resets it even if an exception leaves the method.
    if (m_updating || !m_importer) {
        return;
    }
    const QScopedValueRollback<bool> updating(m_updating, true);
    for (int top = 0; top < m_tree->topLevelItemCount(); ++top) {
        // The whole tree is refreshed after each change because rows depend on each other: mapping
        // a material to another one changes the text of each task that uses it.
        VisitRows(*m_tree->topLevelItem(top), [this](QTreeWidgetItem& item) {
            if (IsClassRow(item)) {
                const auto classId = ToUuid(item.data(0, ClassRole).toUuid());
                item.setCheckState(0, m_importer->IsClassImported(classId) ? Qt::Checked : Qt::Unchecked);
            } else if (const domain::Object* object = GetRowObject(&item)) {
                UpdateObjectItem(item, *object);
            }
        });
    }
    m_startEdit->setEnabled(m_importActuals->isChecked());
    m_finishEdit->setEnabled(m_importActuals->isChecked());
}

void ImportMappingPage::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_updating || !m_importer || !item) {
        return;
    }
    // The change applies to the edited row and to the selected rows. An edited row that is also
    // selected occurs twice, and the second pass sets the same values again.
    std::vector<QTreeWidgetItem*> affected {item};
    for (QTreeWidgetItem* selected : m_tree->selectedItems()) {
        affected.push_back(selected);
    }
    if (column == 0) {
        const bool ticked = item->checkState(0) == Qt::Checked;
        for (QTreeWidgetItem* row : affected) {
            if (IsClassRow(*row)) {
                m_importer->SetClassImported(ToUuid(row->data(0, ClassRole).toUuid()), ticked);
            } else if (const domain::Object* object = GetRowObject(row)) {
                if (!ticked) {
                    m_importer->RemoveMapping(*object);
                } else if (!m_importer->GetMapping(*object)) {
                    m_importer->SetMapping(*object, nullptr);
                }
            }
        }
        if (const domain::Object* object = GetRowObject(item)) {
            // Tick and name arrive through the same signal, so comparing the text shows whether
            // the name was edited. The new name goes to the edited row's source object alone, not
            // to the selection.
            const std::string name = item->text(0).toStdString();
            if (name != object->GetName()) {
                const_cast<domain::Object*>(object)->SetName(name);
            }
        }
    } else if (column == TargetColumn) {
        // Choosing "(Add)" gives null here, the same value that stands for adding a new object.
        domain::Object* chosen = ToObject(item->data(TargetColumn, Qt::EditRole), GetProject());
        for (QTreeWidgetItem* row : affected) {
            const domain::Object* object = GetRowObject(row);
            if (!object) {
                continue;
            }
            // A target must have the class of the object. If a location is chosen while a material
            // is selected too, the material gets null and is added as new.
            domain::Object* target = chosen && chosen->GetClassId() == object->GetClassId() ? chosen : nullptr;
            m_importer->SetMapping(*object, target);
        }
    } else {
        // The other columns are display only and are filled by UpdateObjectItem.
        return;
    }
    UpdateItems();
}

void ImportMappingPage::OnItemDoubleClicked(QTreeWidgetItem* item, int column)
{
    // Name and target are the two editable columns. Class rows have no object and are passed over,
    // as are rows that UpdateObjectItem closed for editing.
    if (item && GetRowObject(item) && (column == 0 || column == TargetColumn) && (item->flags() & Qt::ItemIsEditable)) {
        m_tree->editItem(item, column);
    }
}

void ImportMappingPage::CheckAll()
{
    if (!m_importer) {
        return;
    }
    for (const domain::Object* object : m_importer->GetObjects()) {
        // Targets already chosen are kept; only objects without a mapping are set to be added.
        if (!m_importer->GetMapping(*object)) {
            m_importer->SetMapping(*object, nullptr);
        }
    }
    m_importer->ImportAllClasses();
    UpdateItems();
}

void ImportMappingPage::UncheckAll()
{
    if (!m_importer) {
        return;
    }
    for (const domain::Object* object : m_importer->GetObjects()) {
        m_importer->RemoveMapping(*object);
    }
    // The class ids are taken from the top rows of the tree, so every class shown there is
    // switched off along with its objects.
    for (int top = 0; top < m_tree->topLevelItemCount(); ++top) {
        m_importer->SetClassImported(ToUuid(m_tree->topLevelItem(top)->data(0, ClassRole).toUuid()), false);
    }
    UpdateItems();
}

void ImportMappingPage::SetTaskImportPolicy(int policy)
{
    // Until initializePage has made the importer, a change of policy is neither stored nor shown.
    if (!m_importer) {
        return;
    }
    if (const domain::Project* project = GetProject()) {
        WriteObjectSetting(*project, PolicyKey, policy);
    }
    // The policy decides whether task rows offer a target and whether the date editors are active.
    // The importer itself learns of it in validatePage, which reads the buttons.
    UpdateItems();
}

bool ImportMappingPage::validatePage()
{
    HL_ASSERT(m_importer);
    switch (GetSelectedPolicy()) {
    case 1: m_importer->m_taskImportPolicy = importexport::OstrelProjectImporter::UPDATE_QUANTITIES; break;
    case 2: {
        const date::Date start = m_startEdit->GetDate();
        const date::Date finish = m_finishEdit->GetDate();
        // The period bounds the recorded progress: both ends must be dates.
        if (!start.IsValid()) {
            throw Exception(tr("The start date of the actuals is not valid"));
        }
        if (!finish.IsValid()) {
            throw Exception(tr("The finish date of the actuals is not valid"));
        }
        // The same date for start and finish is accepted; a finish before the start is refused.
        if (finish < start) {
            HL_THROW(date::Exception(date::ExceptionCode::BEGIN_TIME_GREATER_THAN_END_TIME));
        }
        // The importer is changed only after both dates have passed, so refused dates leave its
        // policy and period as they were and Run is not reached.
        m_importer->m_taskImportPolicy = importexport::OstrelProjectImporter::IMPORT_ACTUALS;
        m_importer->m_actualsStartTime = start;
        m_importer->m_actualsFinishTime = finish;
        break;
    }
    default: m_importer->m_taskImportPolicy = importexport::OstrelProjectImporter::NORMAL; break;
    }
    m_importer->Run();
    return true;
}

} // namespace hl::gui
