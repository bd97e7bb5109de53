/*
 * Fills both sides of a list builder with property rows: a tree for the class on the available
 * side, a flat list of given names on the selected side. SetObjectClass takes its tree from
 * MakePropertyItems, which sorts and groups what PropertyManager reports and calls itself for a
 * property that has a class of its own. Property rows on both sides carry the full name as their
 * data, while the display name is only their text. Nothing is kept between calls, so a changed
 * project shows after the next SetObjectClass.
 */
#include "gui/widgets/PropertySelectionWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"

#include "serialization/PropertyInfo.h"

#include <algorithm>
#include <map>

namespace hl::gui {

// The tree flag replaces the list flag whatever the caller passes; the other flags go through as
// given.
PropertySelectionWidget::PropertySelectionWidget(int flags, QWidget* parent)
    : ListBuilderWidget((flags & ~AvailableList) | AvailableTree, parent)
{
}

void PropertySelectionWidget::SetObjectClass(const boost::uuids::uuid& classId)
{
    // Depth 1 stops at the class's own properties: the nested call for a property with a class
    // gets depth 0 and returns no rows.
    SetAvailableItems(MakePropertyItems(classId, QString(), 1));
}

void PropertySelectionWidget::SetSelectedProperties(const QStringList& names)
{
    std::vector<ListBuilderItem> items;
    items.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        items.push_back({GetPropertyDisplayName(name), name, {}, {}, {}, false});
    }
    SetSelectedItems(items);
}

std::vector<ListBuilderItem> PropertySelectionWidget::MakePropertyItems(
    const boost::uuids::uuid& classId, const QString& prefix, int depth)
{
    if (depth <= 0) {
        return {};
    }
    const PropertyManager& properties = PropertyManager::GetInstance();
    const Document* document = GetDocument();
    std::vector<serialization::PropertyInfo> infos = properties.GetPropertyNames(classId,
        document ? &document->GetStateManager() : nullptr,
        PropertyManager::WITH_PRESENTATION | PropertyManager::PREFER_UNIT_AWARE);
    // Sorted before the rows are dealt out, since each group keeps the order in which it is
    // filled.
    std::stable_sort(infos.begin(), infos.end(),
        [](const serialization::PropertyInfo& a, const serialization::PropertyInfo& b) {
            return ComparePropertyNames(a.name, b.name);
        });

    // Categories 0 to 9 at the top level, the others under "Other".
    std::map<int, std::vector<ListBuilderItem>> mainGroups;
    // The maps are ordered, so groups come out by rising category number, and a category without
    // properties gets no group.
    std::map<int, std::vector<ListBuilderItem>> otherGroups;
    for (const serialization::PropertyInfo& info : infos) {
        const QString name = QString::fromStdString(info.name);
        const PropertyData* data = properties.FindProperty(name);
        // A property without PropertyData stays in the custom category; one that is not a custom
        // property either is left out.
        int category = static_cast<int>(PropertyCategory::CUSTOM);
        QString text;
        if (data) {
            category = static_cast<int>(data->category);
            text = data->displayName;
        } else if (IsCustomProperty(name)) {
            text = GetCustomPropertyName(name);
        } else {
            continue;
        }
        // The prefix "a." and the property "b" give "a.b", and the children of that row get the
        // prefix "a.b.".
        const QString fullName = prefix + name;
        ListBuilderItem item {text, fullName, {}, {}, {}, false};
        if (!info.classId.is_nil()) {
            item.children = MakePropertyItems(info.classId, fullName + QLatin1Char('.'), depth - 1);
        }
        (category < static_cast<int>(PropertyCategory::PRESENTATION) ? mainGroups : otherGroups)[category].push_back(
            std::move(item));
    }

    // A group's data is its category number after the prefix, so category 3 under "a." has "a.3";
    // "Other" uses -1.
    const auto makeGroup = [&properties, &prefix](int category, std::vector<ListBuilderItem> children) {
        return ListBuilderItem {properties.GetCategoryString(static_cast<PropertyCategory>(category)),
                                prefix + QString::number(category), {}, std::move(children), {}, true};
    };
    std::vector<ListBuilderItem> items;
    for (auto& [category, children] : mainGroups) {
        items.push_back(makeGroup(category, std::move(children)));
    }
    if (!otherGroups.empty()) {
        ListBuilderItem other {tr("Other"), prefix + QStringLiteral("-1"), {}, {}, {}, true};
        for (auto& [category, children] : otherGroups) {
            other.children.push_back(makeGroup(category, std::move(children)));
        }
        items.push_back(std::move(other));
    }
    return items;
}

} // namespace hl::gui
