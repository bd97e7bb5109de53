/*
 * Shows the criteria of a filter as a tree and turns what the user does there into changes of
 * those criteria. The items keep only the object id of their criterion, in the user role of the
 * first column, and GetCriterion looks the object up from it. Update rebuilds the items with
 * m_updating set, which makes OnItemChanged and OnRowsInserted ignore the signals that the rebuild
 * itself raises. Cell edits, drops and the buttons change the criteria first and then call
 * ScheduleUpdate, so the tree follows the filter and not the other way round. The constructor,
 * FillRuleItem and OnItemChanged share one numbering of the options in the first column.
 */
#include "gui/panels/AdvancedFilterDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/PropertyVariant.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/RouteCriterionDialog.h"
#include "gui/widgets/ItemDelegate.h"

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/Criterion.h"
#include "presentation/ObjectFilter.h"
#include "presentation/RouteCriterion.h"
#include "serialization/Color.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <algorithm>
#include <typeindex>

namespace hl::gui {

namespace {

using presentation::Criterion;
using presentation::RouteCriterion;

QColor GetGroupColor(Criterion::Operator op)
{
    switch (op) {
    case Criterion::AND:
        return {255, 232, 158};
    case Criterion::OR:
        return {218, 247, 204};
    default:
        return {254, 210, 255};
    }
}

// The rule's value as the property holds values of its declared type.
std::any ToPropertyValue(const domain::Value& value, const serialization::PropertyInfo& info)
{
    // Picks the conversion by the kind of value the rule holds. The result matters down to its
    // exact type, because std::any_cast does not convert between types: an int read as a double
    // fails.
    struct Visitor {
        const serialization::PropertyInfo& info;
        std::any operator()(std::monostate) const { return {}; }
        std::any operator()(bool flag) const { return flag; }
        // Rules keep numbers as double, so the declared type decides what goes into the result:
        // 3.0 becomes the int 3 for an int property and an engaged optional for an optional one.
        std::any operator()(double number) const
        {
            // Tested before the declared type, so an enum property gets a 32-bit integer whatever
            // its C++ type is.
            if (info.isEnum) {
                return static_cast<std::int32_t>(number);
            }
            if (info.type && *info.type == typeid(std::optional<double>)) {
                return std::optional<double>(number);
            }
            if (info.type && *info.type == typeid(int)) {
                return static_cast<int>(number);
            }
            return number;
        }
        std::any operator()(const std::string& text) const { return text; }
        std::any operator()(const date::Date& date) const
        {
            // Rules hold points in time as date::Date; a property declared as ptime needs the time
            // inside it.
            if (info.type && *info.type == typeid(boost::posix_time::ptime)) {
                return date.GetTime();
            }
            return date;
        }
        std::any operator()(const date::TimeDuration& duration) const { return duration; }
        // The cast fixes the type stored in the result to the base class pointer, which is what a
        // reader has to ask for. A null object stays a null pointer and does not become an empty
        // result.
        std::any operator()(domain::Object* object) const { return static_cast<serialization::StateObject*>(object); }
        std::any operator()(serialization::Color color) const { return color; }
        std::any operator()(const domain::Quantity& quantity) const { return quantity; }
    };
    return std::visit(Visitor {info}, value);
}

// The tree's item at the model index; the invisible root for the root index.
QTreeWidgetItem* GetItemAt(QTreeWidget& tree, const QModelIndex& index)
{
    if (!index.isValid()) {
        return tree.invisibleRootItem();
    }
    // Climbs to the root by recursion and comes back down by row numbers. If one level is not
    // found, null passes through the remaining levels.
    QTreeWidgetItem* parent = GetItemAt(tree, index.parent());
    return parent ? parent->child(index.row()) : nullptr;
}

// Sibling order for AddItem: property first, then operator, then value. The comparisons must stay
// a strict weak ordering, as std::stable_sort requires; criteria equal in all three keep the order
// in which the parent lists them.
bool IsBefore(const Criterion* a, const Criterion* b)
{
    if (a->property() != b->property()) {
        return a->property() < b->property();
    }
    if (a->op() != b->op()) {
        return a->op() < b->op();
    }
    return a->value() < b->value();
}

} // namespace

QString DescribeRouteCriterion(const Criterion& criterion)
{
    // A cast to a reference throws std::bad_cast for another kind of criterion, so callers check
    // the class first, as AddItem does.
    const auto& route = dynamic_cast<const RouteCriterion&>(criterion);
    // Road classes take precedence: when they are in use, the object, station and direction do not
    // appear in the text.
    if (route.useRoadClasses()) {
        QStringList names;
        for (const std::string& name : route.roadClasses()) {
            names.append(QString::fromStdString(name));
        }
        const QString statement = route.roadClassAllow() ? AdvancedFilterDialog::tr("Route uses road class:")
                                                         : AdvancedFilterDialog::tr("Route doesn't use road classes:");
        return statement + QLatin1Char(' ') + names.join(QStringLiteral("; "));
    }
    QString target = route.object() ? QString::fromStdString(route.object()->GetName()) : AdvancedFilterDialog::tr("(None)");
    // The station is added only for a criterion with a location. The full form is the name, a
    // colon, the station and the direction in brackets; a direction that is neither forward nor
    // backward adds nothing.
    if (route.GetLocation() && route.station()) {
        target += QStringLiteral(": ") + ToString(*route.station(), QLocale(), PROJECT_DECIMALS);
    }
    if (route.direction() == RouteCriterion::FORWARD) {
        target += QStringLiteral(" (") + AdvancedFilterDialog::tr("Forward") + QLatin1Char(')');
    } else if (route.direction() == RouteCriterion::BACKWARD) {
        target += QStringLiteral(" (") + AdvancedFilterDialog::tr("Backward") + QLatin1Char(')');
    }
    return AdvancedFilterDialog::tr("Route contains: %1").arg(target);
}

AdvancedFilterDialog::AdvancedFilterDialog(
    presentation::ObjectFilter& filter, const boost::uuids::uuid& classId, QWidget* parent)
    : KernelDialogBase(tr("Advanced Filter"), parent)
    , m_filter(&filter)
    , m_classId(classId)
{
    // The position of each text is the value of its operator. FillRuleItem reads the list by
    // operator and OnItemChanged casts a found position back to one, so the order must match
    // Criterion::Operator, and the empty entry must stay to keep the later texts in place.
    // Translations must differ from one another too, since the way back finds the first equal
    // text.
    m_operatorTexts = QStringList {tr("(All of the following are true)"), tr("(Any of the following are true)"), QString(),
        tr("is in"), tr("is not in"), tr("equals"), tr("does not equal"), tr("is less than"),
        tr("is less than or equal to"), tr("is greater than"), tr("is greater than or equal to"), tr("contains"),
        tr("does not contain"), tr("starts with"), tr("ends with")};

    for (const serialization::PropertyInfo& info : PropertyManager::GetInstance().GetPropertyNames(
             classId, &filter.GetStateManager(), PropertyManager::WITH_NESTED)) {
        // A property that no operator applies to cannot form a rule. Those without a display name
        // are left out below as well; an existing rule on either kind gets the warning row of
        // FillRuleItem.
        if (Criterion::GetOperators(info).empty()) {
            continue;
        }
        const QString displayName = GetPropertyDisplayName(QString::fromStdString(info.name));
        if (!displayName.isEmpty()) {
            m_properties.push_back({info.name, info, displayName});
        }
    }
    const Collator collator;
    // The order must be final before the option list is built below, because the cells store
    // places in m_properties and not names.
    std::stable_sort(m_properties.begin(), m_properties.end(), [&collator](const auto& a, const auto& b) {
        return collator.Compare(a.displayName, b.displayName) < 0;
    });

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    m_tree = new QTreeWidget(this);
    row->addWidget(m_tree);
    auto* buttons = new QVBoxLayout;
    row->addLayout(buttons);
    m_addButton = new QPushButton(tr("Add"), this);
    buttons->addWidget(m_addButton);
    if (classId == domain::Haul::ClassId()) {
        m_addRouteButton = new QPushButton(tr("Add route criterion..."), this);
        buttons->addWidget(m_addRouteButton);
        connect(m_addRouteButton, &QPushButton::clicked, this, [this] { Add(true); });
    }
    m_removeButton = new QPushButton(tr("Remove"), this);
    buttons->addWidget(m_removeButton);
    buttons->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_addButton, &QPushButton::clicked, this, [this] { Add(false); });
    connect(m_removeButton, &QPushButton::clicked, this, &AdvancedFilterDialog::RemoveSelected);

    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({tr("Property"), tr("Operator"), tr("Value")});
    m_tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_tree->header()->setVisible(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setDragEnabled(true);
    m_tree->setDropIndicatorShown(true);
    m_tree->viewport()->setAcceptDrops(true);
    // A drop inserts rows at the new place, and this reaches OnRowsInserted, which moves the
    // criteria accordingly.
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    // The two group operators take options 0 and 1, so the property at place i is option i + 2:
    // the first property is option 2, the fourth is option 5. FillRuleItem adds this 2 and
    // OnItemChanged subtracts it.
    QStringList propertyOptions {m_operatorTexts[Criterion::AND], m_operatorTexts[Criterion::OR]};
    for (const AvailableProperty& property : m_properties) {
        propertyOptions.append(property.displayName);
    }
    for (int column = PropertyColumn; column <= ValueColumn; ++column) {
        auto* delegate = new ItemDelegate(this);
        if (column == PropertyColumn) {
            delegate->SetType(qMetaTypeId<OptionItem>());
            delegate->SetOptions(propertyOptions);
        }
        m_tree->setItemDelegateForColumn(column, delegate);
    }
    connect(m_tree, &QTreeWidget::itemChanged, this, &AdvancedFilterDialog::OnItemChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &AdvancedFilterDialog::OnItemDoubleClicked);
    connect(m_tree->model(), &QAbstractItemModel::rowsInserted, this, &AdvancedFilterDialog::OnRowsInserted);

    // Has to come last, since filling the tree uses the widget, the sorted properties and the
    // operator texts.
    Update();
}

presentation::Criterion* AdvancedFilterDialog::GetCriterion(const QTreeWidgetItem* item) const
{
    if (!item) {
        return nullptr;
    }
    const QVariant data = item->data(PropertyColumn, Qt::UserRole);
    // An item that carries no object id gives null here, and the cast below gives null for an
    // object that is not a criterion. Callers must check the result.
    if (data.userType() != qMetaTypeId<ObjectItem>()) {
        return nullptr;
    }
    return dynamic_cast<Criterion*>(
        m_filter->GetStateManager().GetObjectManager().GetObject(data.value<ObjectItem>().objectId));
}

// Searches by the internal name, since display names are translated. The result is a place in
// m_properties, without the offset of 2 that the cells use.
int AdvancedFilterDialog::FindProperty(const std::string& name) const
{
    const auto found = std::find_if(
        m_properties.begin(), m_properties.end(), [&name](const AvailableProperty& p) { return p.name == name; });
    return found == m_properties.end() ? -1 : static_cast<int>(found - m_properties.begin());
}

domain::Value AdvancedFilterDialog::GetDefaultValue(const serialization::PropertyInfo& info)
{
    // References come before the check of the type, so they do not need one. Naming the
    // alternative gives a value that holds a null object, which differs from the empty value
    // returned for unknown types.
    if (!info.classId.is_nil()) {
        return domain::Value(std::in_place_type<domain::Object*>, nullptr);
    }
    // Must precede the type_index below, which dereferences the pointer.
    if (info.type == nullptr) {
        return {};
    }
    const std::type_index type(*info.type);
    if (type == typeid(bool)) {
        return false;
    }
    // Numbers and enums start as a double, the form rules keep them in; ToPropertyValue makes the
    // declared type of it for display.
    if (info.isEnum || type == typeid(int) || type == typeid(double) || type == typeid(std::optional<double>)) {
        return 0.0;
    }
    if (type == typeid(std::string)) {
        return std::string();
    }
    if (type == typeid(date::Date) || type == typeid(boost::posix_time::ptime)) {
        // Starts at the beginning of the current day, so the time at which the rule was made does
        // not enter it.
        return date::Date::Now().GetDayStart();
    }
    if (type == typeid(date::TimeDuration) || type == typeid(boost::posix_time::time_duration)) {
        return date::TimeDuration();
    }
    if (type == typeid(serialization::Color)) {
        return serialization::Color(0xFF000000u);
    }
    return {};
}

void AdvancedFilterDialog::Update()
{
    // Restoring the earlier value instead of writing false keeps the guard up if a refill runs
    // while m_updating is already set.
    const bool wasUpdating = m_updating;
    m_updating = true;
    // Deletes the items, so a QTreeWidgetItem pointer taken before an Update must not be used
    // after it.
    m_tree->clear();
    // A filter without a root criterion leaves the tree empty, and Add then creates the root.
    if (Criterion* root = m_filter->criterion()) {
        const domain::Project* project = GetProject();
        AddItem(*root, m_tree->invisibleRootItem(), project ? project->defaultCalendar() : nullptr);
    }
    m_updating = wasUpdating;
}

// Adds the criterion and, by recursion, everything below it. Call it only with m_updating set:
// creating the item under its parent and setting its data raise the signals that the handlers take
// for user edits.
void AdvancedFilterDialog::AddItem(Criterion& criterion, QTreeWidgetItem* parentItem, const domain::Calendar* calendar)
{
    auto* item = new QTreeWidgetItem(parentItem);
    item->setData(PropertyColumn, Qt::UserRole, ToQVariant(&criterion));
    item->setExpanded(true);
    if (criterion.IsKindOf(RouteCriterion::ClassId())) {
        item->setText(PropertyColumn, DescribeRouteCriterion(criterion));
        // The text is only a description, so it cannot be edited in place; a double click opens
        // the route dialog instead.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setFirstColumnSpanned(true);
    } else if (criterion.IsGroup()) {
        // Stores the operator itself as the option, which works because AND and OR have the same
        // numbers as their two options, 0 and 1.
        item->setData(PropertyColumn, Qt::EditRole, static_cast<int>(criterion.op()));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setFirstColumnSpanned(true);
        QFont font = item->font(PropertyColumn);
        font.setWeight(75);
        const QColor color = GetGroupColor(criterion.op());
        for (int column = PropertyColumn; column <= ValueColumn; ++column) {
            item->setFont(column, font);
            item->setBackground(column, color);
        }
    } else {
        FillRuleItem(*item, criterion, calendar);
    }

    std::vector<Criterion*> criteria = criterion.GetCriteria();
    // Sorts a local list, so the order in the filter is untouched. A criterion can move among its
    // siblings at the next refill after its property, operator or value is edited.
    std::stable_sort(criteria.begin(), criteria.end(), IsBefore);
    for (Criterion* child : criteria) {
        AddItem(*child, item, calendar);
    }
    // Expanding works only once the item is in the tree with its children.
    item->setExpanded(true);
}

void AdvancedFilterDialog::FillRuleItem(QTreeWidgetItem& item, const Criterion& criterion, const domain::Calendar* calendar)
{
    const int index = FindProperty(criterion.property());
    // A rule on a property that is not offered stays visible under its raw name, with empty
    // operator and value cells. It cannot be edited, as no option stands for its property, but it
    // can still be removed.
    if (index < 0) {
        item.setText(PropertyColumn, QString::fromStdString(criterion.property()));
        item.setIcon(PropertyColumn, QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item.setFlags(item.flags() & ~Qt::ItemIsEditable);
        return;
    }
    const AvailableProperty& property = m_properties[static_cast<std::size_t>(index)];
    item.setFlags(item.flags() | Qt::ItemIsEditable);
    item.setData(PropertyColumn, Qt::EditRole, 2 + index);
    // The options are numbered by their position among the operators this property allows, not by
    // operator value. If only "equals" and "contains" are offered, they are 0 and 1, and a rule
    // with "contains" selects 1. OnItemChanged therefore goes back through the text and not
    // through this number.
    OptionItem operators;
    const std::vector<Criterion::Operator> offered = Criterion::GetOperators(property.info);
    for (std::size_t position = 0; position < offered.size(); ++position) {
        operators.options[static_cast<int>(position)] = m_operatorTexts.value(offered[position]);
        if (offered[position] == criterion.op()) {
            operators.value = static_cast<int>(position);
        }
    }
    item.setData(OperatorColumn, Qt::EditRole, QVariant::fromValue(operators));
    // The value is first brought to the declared type of the property, from which the cell's
    // variant is made.
    item.setData(ValueColumn, Qt::EditRole,
        MakePropertyVariant(m_classId, QString::fromStdString(property.name),
            ToPropertyValue(criterion.value(), property.info), calendar, nullptr));
}

void AdvancedFilterDialog::Add(bool routeCriterion)
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // Without a current item the root is used, so the new criterion lands at the top level of the
    // filter.
    if (!item) {
        item = m_tree->topLevelItem(0);
    }
    Criterion* current = GetCriterion(item);
    Criterion* target = nullptr;
    // Finds the group that receives the new criterion: a new AND group for an empty filter, the
    // current item if it is a group, or else the group around it. A single rule R at the root has
    // no group, so a new AND group is made and R moves into it, giving R and the new criterion
    // side by side.
    if (!current) {
        target = serialization::Create<Criterion>(m_filter, Criterion::AND);
    } else if (current->IsGroup()) {
        target = current;
    } else if (Criterion* parentCriterion = current->GetCriterionParent()) {
        target = parentCriterion;
    } else {
        target = serialization::Create<Criterion>(m_filter, Criterion::AND);
        current->SetParent(target);
    }
    if (!routeCriterion) {
        serialization::Create<Criterion>(target, "name", Criterion::EQUAL, domain::Value(std::string()));
    } else {
        // Covers both the creation and the dialog, so that cancelling undoes the two together. It
        // is declared outside the try block and ends with this branch, before the refill is
        // requested.
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        auto* created = serialization::Create<RouteCriterion>(target);
        try {
            RouteCriterionDialog dialog(*created, this);
            dialog.exec();
            transaction->Commit(tr("Create route criterion"));
        } catch (const utils::UserCancelledException&) {
            // The transaction rolls back and takes the new criterion with it.
        }
    }
    ScheduleUpdate();
}

void AdvancedFilterDialog::RemoveSelected()
{
    // Ids are collected before anything is destroyed, because destroying a group takes its
    // sub-criteria along. If a group and a rule inside it are both selected, the rule may be gone
    // when its turn comes; the lookup by id then finds nothing, where a kept pointer would dangle.
    std::vector<boost::uuids::uuid> ids;
    for (const QTreeWidgetItem* item : m_tree->selectedItems()) {
        if (const Criterion* criterion = GetCriterion(item)) {
            ids.push_back(criterion->GetObjectId());
        }
    }
    serialization::ObjectManager& objects = m_filter->GetStateManager().GetObjectManager();
    for (const boost::uuids::uuid& id : ids) {
        if (serialization::StateObject* object = objects.GetObject(id)) {
            object->Destroy();
        }
    }
    ScheduleUpdate();
}

void AdvancedFilterDialog::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Filling the tree also sets item data; without this check each refill would write back into
    // the criteria and request another one.
    if (m_updating) {
        return;
    }
    Criterion* criterion = GetCriterion(item);
    if (!criterion) {
        return;
    }
    if (column == PropertyColumn) {
        const int index = item->data(PropertyColumn, Qt::EditRole).toInt();
        // Options 0 and 1 make the criterion an AND or OR group. Higher ones choose a property:
        // option 5 is the property at place 3.
        if (index == 0 || index == 1) {
            criterion->SetOperator(index == 0 ? Criterion::AND : Criterion::OR);
        } else if (index >= 2 && index - 2 < static_cast<int>(m_properties.size())) {
            const AvailableProperty& property = m_properties[static_cast<std::size_t>(index - 2)];
            // The old operator and value may not suit the new property, so both are reset along
            // with it: a rule comparing a number that switches to a date property starts again as
            // "equals" today.
            criterion->SetOperator(Criterion::EQUAL);
            criterion->SetProperty(property.name);
            criterion->SetValue(GetDefaultValue(property.info));
        }
    } else if (column == OperatorColumn) {
        const QVariant cell = item->data(OperatorColumn, Qt::EditRole);
        // The cell's number counts only the offered operators, so the text is looked up in the
        // full list. There "equals" is at position 5, which is cast to the operator.
        const QString text = cell.userType() == qMetaTypeId<OptionItem>() ? cell.value<OptionItem>().GetDisplayText()
                                                                          : cell.toString();
        const int op = static_cast<int>(m_operatorTexts.indexOf(text));
        // A text that is not in the list leaves the operator as it is, and the refill shows the
        // old one again.
        if (op >= 0) {
            criterion->SetOperator(static_cast<Criterion::Operator>(op));
        }
    } else if (column == ValueColumn) {
        // The way back from ToPropertyValue: the cell's content becomes a property value and then
        // the general form that rules store.
        criterion->SetValue(domain::ToValue(QVariantToPropertyValue(item->data(ValueColumn, Qt::EditRole))));
    }
    ScheduleUpdate();
}

void AdvancedFilterDialog::OnItemDoubleClicked(QTreeWidgetItem* item)
{
    Criterion* criterion = GetCriterion(item);
    // Other items are edited in their cells, so a double click on them does nothing more here.
    if (!criterion || !criterion->IsKindOf(RouteCriterion::ClassId())) {
        return;
    }
    RouteCriterionDialog dialog(dynamic_cast<RouteCriterion&>(*criterion), this);
    dialog.exec();
    ScheduleUpdate();
}

void AdvancedFilterDialog::OnRowsInserted(const QModelIndex& parent, int first, int last)
{
    // Rows that the refill inserts and rows at the top level are ignored; only a drop below
    // another item changes a parent.
    if (m_updating || !parent.isValid()) {
        return;
    }
    QTreeWidgetItem* parentItem = GetItemAt(*m_tree, parent);
    Criterion* group = GetCriterion(parentItem);
    // Rules and route criteria cannot take children. No criterion has changed at this point, so
    // the refill puts the dropped item back where its criterion still is.
    if (!group || !group->IsGroup()) {
        ScheduleUpdate();
        return;
    }
    for (int row = first; row <= last; ++row) {
        Criterion* moved = GetCriterion(parentItem->child(row));
        // Prevents a cycle: if group G is dropped on a group H inside it, G is an ancestor of H
        // and keeps its parent.
        if (moved && moved != group && !moved->IsSelfOrAncestorOf(*group)) {
            moved->SetParent(group);
        }
    }
    // Also needed after a drop within the same group: siblings are sorted by IsBefore, so the
    // refill replaces the position chosen by the user.
    ScheduleUpdate();
}

} // namespace hl::gui
