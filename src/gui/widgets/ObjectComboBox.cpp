/*
 * Fills a combo box with the objects of a project and lets some of its entries act as commands.
 * UpdateItems builds the rows in a fixed order: the none entry at index 0, the sorted objects,
 * then the creation entries. The Qt::UserRole data tells them apart: an ObjectItem for an object,
 * a QUuid for a creation entry, nothing for the none entry. A choice reaches
 * OnCurrentIndexChanged, which reports it or runs CreateObject, and that rebuilds the list and
 * chooses the new object. m_updating silences the handler while rows are rebuilt or a former
 * choice is put back.
 */
#include "gui/widgets/ObjectComboBox.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/RunGuarded.h"
#include "gui/framework/Transaction.h"
#include "domain/Location.h"
#include "domain/Object.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QUuid>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::gui {

namespace {

QString ObjectComboText(const char* text)
{
    return QCoreApplication::translate("hl::gui::ObjectComboBox", text);
}

// Gives the class to create for a creation entry and a null id for the others. An ObjectItem is
// ruled out even if it could be converted to a QUuid, or else choosing an object would start a
// creation.
QUuid EntryClassId(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QUuid>()) {
        return value.value<QUuid>();
    }
    if (value.canConvert<QUuid>() && value.userType() != qMetaTypeId<ObjectItem>()) {
        return value.value<QUuid>();
    }
    return {};
}

} // namespace

ObjectComboBox::ObjectComboBox(const boost::uuids::uuid& classId, int flags, Filter filter, QWidget* parent)
    : ObjectComboBox(ClassIds {classId}, flags, std::move(filter), parent)
{
}

ObjectComboBox::ObjectComboBox(const ClassIds& classIds, int flags, Filter filter, QWidget* parent)
    : OptionComboBox(OptionMap(), parent)
    , m_classIds(ExpandClassIds(classIds))
    , m_flags(flags)
    , m_noneText(QStringLiteral("(None)"))
    , m_filter(std::move(filter))
{
    UpdateItems();
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &ObjectComboBox::OnCurrentIndexChanged);
}

ObjectComboBox::ObjectComboBox(const Candidates& candidates, const ClassIds& classIds, int flags, QWidget* parent)
    : OptionComboBox(OptionMap(), parent)
    , m_classIds(ExpandClassIds(classIds))
    , m_flags(flags)
    , m_noneText(QStringLiteral("(None)"))
{
    UpdateItems(candidates);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &ObjectComboBox::OnCurrentIndexChanged);
}

// Expanding a set twice gives the same result as once, because the common id is gone after the
// first time. CollectCandidates counts on that when it is given the box's own, already expanded
// classes.
ObjectComboBox::ClassIds ObjectComboBox::ExpandClassIds(ClassIds classIds)
{
    if (classIds.erase(domain::Object::ClassId()) != 0) {
        classIds.insert(domain::Task::ClassId());
        classIds.insert(domain::Location::ClassId());
    }
    return classIds;
}

ObjectComboBox::Candidates ObjectComboBox::CollectCandidates(const domain::Project& project, const ClassIds& classIds)
{
    const ClassIds expanded = ExpandClassIds(classIds);
    Candidates candidates;
    for (const auto& entry : project.GetStateManager().GetObjectManager().GetObjects()) {
        if (!expanded.count(entry.second->GetClassId())) {
            continue;
        }
        // An entry that is no domain::Object gives null here and is left out.
        const auto* object = dynamic_cast<const domain::Object*>(entry.second);
        if (object && !object->IsInvisible()) {
            candidates.push_back(object);
        }
    }
    return candidates;
}

void ObjectComboBox::UpdateItems()
{
    const domain::Project* project = GetProject();
    UpdateItems(project ? CollectCandidates(*project, m_classIds) : Candidates());
}

// The former choice is not kept: the box ends with no current entry. A caller who wants an object
// chosen has to call SetCurrentObject afterwards, as CreateObject does.
void ObjectComboBox::UpdateItems(const Candidates& candidates)
{
    // The guard below puts the flag back on each way out, the early return and exceptions
    // included. It restores the former value and not false, so that a call made while an outer one
    // is silent does not end that silence.
    const bool wasUpdating = std::exchange(m_updating, true);
    struct RestoreUpdating {
        bool& flag;
        bool value;
        ~RestoreUpdating() { flag = value; }
    } restore {m_updating, wasUpdating};

    clear();
    m_previousIndex = -1;
    m_listWidthValid = false;
    const domain::Project* project = GetProject();
    // Without a project even the none entry is missing, so ShowNone alone does not prove that row
    // 0 exists; SetCurrentObject and SetNoneText check the count as well.
    if (!project) {
        return;
    }
    auto* items = qobject_cast<QStandardItemModel*>(model());
    QList<QStandardItem*> rows;
    if (m_flags & ShowNone) {
        rows.append(new QStandardItem(m_noneText));
    }

    // Each name is read once; the sort compares the names read.
    struct Listed {
        const domain::Object* object;
        std::string name;
    };
    std::vector<Listed> objects;
    for (const domain::Object* object : candidates) {
        // The class is tested again because shared candidates may hold classes of other boxes. The
        // filter sees only objects that pass this test.
        if (m_classIds.count(object->GetClassId()) && (!m_filter || m_filter(*object))) {
            objects.push_back({object, object->GetName()});
        }
    }
    std::sort(objects.begin(), objects.end(), [](const Listed& a, const Listed& b) {
        return Collator::CompareNamed(*a.object, a.name, *b.object, b.name) < 0;
    });

    const ClassIdTranslator& translator = ClassIdTranslator::GetTable();
    // One icon lookup for each class instead of one for each object.
    std::unordered_map<boost::uuids::uuid, QIcon, boost::hash<boost::uuids::uuid>> icons;
    // Room for the rows so far, the objects and at most one creation entry for each class.
    rows.reserve(rows.size() + static_cast<int>(objects.size()) + static_cast<int>(m_classIds.size()));
    for (const Listed& listed : objects) {
        const boost::uuids::uuid classId = listed.object->GetClassId();
        auto icon = icons.find(classId);
        if (icon == icons.end()) {
            icon = icons.emplace(classId, translator.GetIcon(classId, true)).first;
        }
        auto* row = new QStandardItem(icon->second, QString::fromStdString(listed.name));
        row->setData(ToQVariant(listed.object, -1), Qt::UserRole);
        rows.append(row);
    }

    if (m_flags & ShowNew) {
        std::vector<boost::uuids::uuid> classIds(m_classIds.begin(), m_classIds.end());
        if (classIds.size() == 1) {
            auto* row = new QStandardItem(ObjectComboText("(New...)"));
            // This id is what makes the row a creation entry for the handler.
            row->setData(ToQUuid(classIds.front()), Qt::UserRole);
            rows.append(row);
        } else {
            // The classes come from an unordered set, so the entries are sorted by class name to
            // give them a stable order.
            QCollator order;
            order.setNumericMode(true);
            order.setCaseSensitivity(Qt::CaseInsensitive);
            std::sort(classIds.begin(), classIds.end(), [&](const auto& a, const auto& b) {
                return order.compare(translator.GetName(a, false), translator.GetName(b, false)) < 0;
            });
            for (const boost::uuids::uuid& classId : classIds) {
                auto* row = new QStandardItem(ObjectComboText("(New %1...)").arg(translator.GetName(classId, false)));
                row->setData(ToQUuid(classId), Qt::UserRole);
                rows.append(row);
            }
        }
    }
    if (items) {
        // Adding the rows in one call tells the box and its view of a single insertion.
        items->invisibleRootItem()->appendRows(rows);
    }
    // Rows added to an empty combo box can make the first one current; this undoes it.
    setCurrentIndex(-1);
}

void ObjectComboBox::showPopup()
{
    // Measuring every entry is put off until the list is first shown.
    if (!m_listWidthValid) {
        FitListWidth();
        m_listWidthValid = true;
    }
    OptionComboBox::showPopup();
}

domain::Object* ObjectComboBox::GetCurrentObject() const
{
    const int index = currentIndex();
    if (index < 0) {
        return nullptr;
    }
    const QVariant value = itemData(index, Qt::UserRole);
    // The none entry and the creation entries hold no ObjectItem and end here.
    if (value.userType() != qMetaTypeId<ObjectItem>()) {
        return nullptr;
    }
    return ToObject(value);
}

void ObjectComboBox::SetCurrentObject(const domain::Object* object)
{
    if (!GetProject()) {
        return;
    }
    int found = -1;
    if (object) {
        for (int i = 0; i < count(); ++i) {
            const QVariant value = itemData(i, Qt::UserRole);
            // The stored object id is compared, and only for object entries; creation entries hold
            // data of another type.
            if (value.userType() == qMetaTypeId<ObjectItem>()
                && qvariant_cast<ObjectItem>(value).objectId == object->GetObjectId()) {
                found = i;
                break;
            }
        }
    }
    if (found < 0 && (m_flags & ShowNone) && count() > 0) {
        found = 0;
    }
    // This is not silenced: a change to a valid entry runs the handler, which emits
    // SelectionChanged. A change to -1 emits nothing, as the handler returns early.
    setCurrentIndex(found);
}

void ObjectComboBox::SetNoneText(const QString& text)
{
    if (text.isEmpty() || text == m_noneText) {
        return;
    }
    m_noneText = text;
    // The none entry, where there is one, is row 0. The stored text serves later rebuilds.
    if ((m_flags & ShowNone) && count() > 0) {
        setItemText(0, text);
    }
}

void ObjectComboBox::SetCurrentIndexQuietly(int index)
{
    const bool wasUpdating = std::exchange(m_updating, true);
    setCurrentIndex(index);
    m_updating = wasUpdating;
}

void ObjectComboBox::OnCurrentIndexChanged(int index)
{
    if (m_updating || index < 0) {
        return;
    }
    const QUuid classId = EntryClassId(itemData(index, Qt::UserRole));
    if (classId.isNull()) {
        m_previousIndex = index;
        Q_EMIT SelectionChanged();
        return;
    }
    const int previous = m_previousIndex;
    // The index and data are copied before the creation starts, since a rebuild in the meantime
    // resets m_previousIndex and may put another entry at the same index.
    const QVariant previousValue = previous >= 0 ? itemData(previous, Qt::UserRole) : QVariant();
    if (!CreateObject(ToUuid(classId))) {
        // Cancelled or failed: the former choice stays, and nothing is
        // emitted, as nothing changed.
        int restored = -1;
        // The former entry returns only if its row still holds the same data. With row 3 chosen
        // before and a creation cancelled, row 3 comes back if its data is equal; otherwise
        // nothing is chosen.
        if (previous >= 0 && previous < count() && itemData(previous, Qt::UserRole) == previousValue) {
            restored = previous;
        }
        SetCurrentIndexQuietly(restored);
        m_previousIndex = restored;
        if (restored < 0) {
            // With no entry to go back to, the text of the creation entry must not stay in the
            // edit field.
            setEditText(QString());
        }
    }
}

bool ObjectComboBox::CreateObject(const boost::uuids::uuid& classId)
{
    domain::Object* created = nullptr;
    const bool done = RunGuarded(ObjectComboText("Unable to create the object"), [&] {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        domain::Object* object = CreateObjectFromClassId(classId, {});
        // The dialog runs inside the transaction, so that the creation and the edits made in it
        // become one undo step.
        RunObjectDialog(*object, this);
        transaction->Commit(
            ObjectComboText("New %1").arg(ClassIdTranslator::GetTable().GetName(classId, false)));
        // Set only after the commit, so a non-null pointer means that the whole step went through.
        created = object;
    });
    if (!done || !created) {
        return false;
    }
    // The new object needs an entry before it can be chosen. If the filter rejects it,
    // SetCurrentObject falls back to the none entry or to no entry.
    UpdateItems();
    if (GetProject()) {
        // Choosing the new entry runs the handler, which tells the listeners.
        SetCurrentObject(created);
    }
    // Comes after the rebuild and the new choice, so listeners find the box already up to date.
    Q_EMIT ObjectCreated();
    return true;
}

} // namespace hl::gui
