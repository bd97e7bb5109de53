// The object commands of a graphical view: selection through the scene's
// items, showing objects, draw order, visibility, locks, and find and
// replace by name in the scene.

#include "gui/graphics/GraphicalView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/Shell.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/AxisSceneWidget.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/SceneWidget.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/Filter.h"
#include "presentation/GraphicsObject.h"
#include "presentation/LocationLayout.h"
#include "presentation/Settings.h"
#include "presentation/ViewSettings.h"
#include "utils/Exception.h"

#include <QGraphicsItem>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace hl::gui {

namespace {

// The kind of name match in the low bits of the find flags.
constexpr int kMatchKindMask = 0x0F;

bool IsExactMatchKind(int kind)
{
    return kind == Qt::MatchExactly || kind == Qt::MatchFixedString;
}

// The low four bits of the flags give one kind of match, and the bits above them are options.
// MatchContains with MatchCaseSensitive is 1 + 16 = 17: the mask leaves 1, and bit 16 picks the
// case rule. Kinds not listed here, such as wildcards and regular expressions, match no name.
bool NameMatches(const QString& name, const QString& text, int flags)
{
    const Qt::CaseSensitivity caseRule = (flags & Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int kind = flags & kMatchKindMask;
    if (IsExactMatchKind(kind)) {
        return name.compare(text, caseRule) == 0;
    }
    switch (kind) {
    case Qt::MatchContains:
        return name.contains(text, caseRule);
    case Qt::MatchStartsWith:
        return name.startsWith(text, caseRule);
    case Qt::MatchEndsWith:
        return name.endsWith(text, caseRule);
    default:
        return false;
    }
}

// The name with every match of the find text replaced; other kinds of
// match leave it as it is.
QString ReplaceInName(const QString& name, const QString& text, const QString& replacement, int flags)
{
    const int kind = flags & kMatchKindMask;
    // Escaped so that the text is taken literally: a search for "P.1" must not change "PX1".
    QString pattern = QRegularExpression::escape(text);
    if (IsExactMatchKind(kind)) {
        // The anchors keep the replacement to the place NameMatches tested. For the name "A-A",
        // text "A" and replacement "B", MatchStartsWith gives "B-A", MatchEndsWith gives "A-B" and
        // MatchContains gives "B-B"; an exact match leaves the name alone.
        pattern = QStringLiteral("^") + pattern + QStringLiteral("$");
    } else if (kind == Qt::MatchStartsWith) {
        pattern = QStringLiteral("^") + pattern;
    } else if (kind == Qt::MatchEndsWith) {
        pattern += QStringLiteral("$");
    } else if (kind != Qt::MatchContains) {
        return name;
    }
    const QRegularExpression expression(pattern,
        (flags & Qt::MatchCaseSensitive) ? QRegularExpression::NoPatternOption
                                         : QRegularExpression::CaseInsensitiveOption);
    QString result = name;
    return result.replace(expression, replacement);
}

// Counts the layouts at every depth below this one, not the layout itself. With two children, one
// of which has a child of its own, the result is (1 + 1) + (1 + 0) = 3. ShowObjects uses it to
// prefer the more specific of two layouts.
int CountNestedLayouts(const presentation::LocationLayout& layout)
{
    int count = 0;
    for (const presentation::LocationLayout* child : layout.GetChildLayouts()) {
        count += 1 + CountNestedLayouts(*child);
    }
    return count;
}

// The casts accept derived classes as well, unlike the class id comparisons in CanShow.
bool IsDrawOrdered(const domain::Object& object)
{
    return dynamic_cast<const domain::Location*>(&object) || dynamic_cast<const presentation::GraphicsObject*>(&object);
}

// The scene clears what it shows selected on a press that no item takes,
// also when the click only adds to the selection and so leaves it as it was:
// the items of the selected objects are shown selected again.
void ShowSelectedItems(SceneWidget& sceneWidget, const GraphicalView::ObjectItems& objectItems, const ObjectSet& selection)
{
    for (domain::Object* object : selection) {
        if (const auto found = objectItems.find(object); found != objectItems.end()) {
            for (QGraphicsItem* item : found->second) {
                if (!item->isSelected()) {
                    sceneWidget.SelectItem(item, true);
                }
            }
        }
    }
}

} // namespace

// Turns scene items into the objects they stand for and selects those. Null items, items that are
// not selectable and items without an object are passed over, so a click on nothing without the
// Add flag ends in an empty selection. The scene items themselves are marked later, in
// OnSelectionChanged.
void GraphicalView::SelectItems(const QList<QGraphicsItem*>& items, SelectFlags flags, const ObjectSet* start)
{
    // Applies when KeepSelected is the sole flag: a press on an item that is already selected then
    // leaves a selection of several objects whole.
    if (flags == SelectFlags(SelectFlag::KeepSelected) && !items.empty() && items.front()
        && items.front()->isSelected()) {
        return;
    }
    ObjectSet result;
    if (flags.IsSet(SelectFlag::Add)) {
        // A caller that passes start has the result built on that set each time instead of on the
        // current selection, so repeated calls do not pile up.
        result = start ? *start : GetSelection();
    }
    std::vector<domain::Object*> collected;
    for (QGraphicsItem* item : items) {
        if (!item || !(item->flags() & QGraphicsItem::ItemIsSelectable)) {
            continue;
        }
        const auto found = m_itemObjects.find(item);
        if (found == m_itemObjects.end()) {
            continue;
        }
        for (domain::Object* object : found->second) {
            // One object can have several items. Listing it once matters for Toggle: met twice, it
            // would be inserted and then erased again, ending as it began.
            if (std::find(collected.begin(), collected.end(), object) == collected.end()) {
                collected.push_back(object);
            }
        }
    }
    for (domain::Object* object : collected) {
        // With Add and Toggle, a base of {A} and items of A and B give {B}. Without Add the base
        // is empty, so nothing is erased and Toggle acts like a plain selection.
        if (flags.IsSet(SelectFlag::Toggle) && result.count(object)) {
            result.erase(object);
        } else {
            result.insert(object);
        }
    }
    Select(result);
}

void GraphicalView::SelectObjects(const QRect& rect, SelectFlags flags, const ObjectSet* start)
{
    HL_ASSERT(rect.width() >= 0 && rect.height() >= 0);
    SceneWidget* sceneWidget = GetSceneWidget();
    if (!sceneWidget) {
        return;
    }
    // QRect is empty when either side is not positive, so a band without width or without height
    // counts as a click at its top left corner.
    if (rect.isEmpty()) {
        SelectItems({sceneWidget->ItemAt(rect.topLeft())}, flags);
        ShowSelectedItems(*sceneWidget, m_objectItems, GetSelection());
        return;
    }
    // KeepSelected is for clicks: left in here, the early return in SelectItems could ignore the
    // band because its first item is already selected.
    SelectItems(sceneWidget->ItemsIn(rect), WithoutKeepSelected(flags), start);
}

// ItemAt may find nothing; the list then holds a null item, which SelectItems passes over.
void GraphicalView::SelectObjectAt(const QPoint& point, SelectFlags flags, const ObjectSet* start)
{
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        SelectItems({sceneWidget->ItemAt(point)}, flags, start);
        ShowSelectedItems(*sceneWidget, m_objectItems, GetSelection());
    }
}

void GraphicalView::OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous)
{
    DocumentView::OnSelectionChanged(selection, previous);
    if (IsGridActive()) {
        if (Shell* window = GetShell()) {
            window->SetStatusText(MakeGridStatisticsText());
        }
    }
    SceneWidget* sceneWidget = GetSceneWidget();
    if (!sceneWidget) {
        return;
    }
    // Deselecting comes before selecting because one item can stand for many objects. If A and B
    // share an item and only A leaves the selection, this loop unmarks the item and the next one
    // marks it again; in the opposite order B would look unselected.
    for (domain::Object* object : previous) {
        if (selection.count(object)) {
            continue;
        }
        if (const auto found = m_objectItems.find(object); found != m_objectItems.end()) {
            for (QGraphicsItem* item : found->second) {
                sceneWidget->SelectItem(item, false);
            }
        }
    }
    // Goes over the whole selection, not just the objects new to it, to restore shared items
    // unmarked above.
    for (domain::Object* object : selection) {
        if (const auto found = m_objectItems.find(object); found != m_objectItems.end()) {
            for (QGraphicsItem* item : found->second) {
                sceneWidget->SelectItem(item, true);
            }
        }
    }
    sceneWidget->update();
}

// Without m_graphics the view is a table and the grid does its own selecting.
void GraphicalView::SelectAll()
{
    if (!m_graphics) {
        m_grid->selectAll();
        return;
    }
    ObjectSet objects;
    for (const auto& [object, items] : m_objectItems) {
        // The map can hold items under a null object; these belong to nothing that could be
        // selected.
        if (object && !items.empty()) {
            objects.insert(object);
        }
    }
    Select(objects);
}

// Uses the same test as SelectAll for a scene and stops at the first object that passes. A table
// is reported as selectable without looking at its contents.
bool GraphicalView::HasSelectableObjects() const
{
    return !m_graphics || std::any_of(m_objectItems.begin(), m_objectItems.end(), [](const auto& entry) {
        return entry.first && !entry.second.empty();
    });
}

void GraphicalView::Deselect()
{
    if (m_graphics) {
        Select({});
    } else {
        m_grid->clearSelection();
    }
}

// Locations, layouts and filters can be shown by making them active, even with no item in the
// scene, so they are answered first. In a view that does not support that, they need an item like
// any other object.
bool GraphicalView::CanShow(const domain::Object& object) const
{
    const boost::uuids::uuid& classId = object.GetClassId();
    if (classId == domain::Location::ClassId() || classId == presentation::LocationLayout::ClassId()) {
        if (SupportsActiveLocation()) {
            return true;
        }
    }
    if (classId == presentation::Filter::ClassId() && SupportsActiveFilter()) {
        return true;
    }
    // The item map may lag behind until a pending update has run, so the update must come before
    // the look-up.
    RunPendingUpdate();
    return m_objectItems.count(const_cast<domain::Object*>(&object)) != 0;
}

// Works in order: choose an active location, choose an active filter, select, then zoom.
// ZoomToSelection reads the selection, so Select has to precede it. Objects that fit neither
// choice are still selected.
void GraphicalView::ShowObjects(const ObjectSet& objects)
{
    if (SupportsActiveLocation()) {
        domain::Object* chosen = nullptr;
        std::vector<const domain::Location*> locations;
        for (domain::Object* object : objects) {
            // The first layout met in the set wins over any locations given with it.
            if (!chosen && dynamic_cast<presentation::LocationLayout*>(object)) {
                chosen = object;
            }
            if (const auto* location = dynamic_cast<const domain::Location*>(object)) {
                locations.push_back(location);
            }
        }
        if (!chosen && locations.size() == 1) {
            chosen = const_cast<domain::Location*>(locations.front());
        } else if (!chosen && locations.size() > 1) {
            // Several locations call for one layout that covers them. The layout containing the
            // most of them wins, and on a tie the one with fewer nested layouts. For three
            // locations, a layout holding 2 loses to one holding 3; of two holding 3, with 4 and 1
            // nested layouts, the latter is taken. On a full tie the earlier one stays.
            int bestCount = 0;
            int bestNested = 0;
            if (const presentation::Settings* settings = GetSettings()) {
                for (presentation::LocationLayout* layout : settings->GetLocationLayouts()) {
                    const auto count = static_cast<int>(std::count_if(locations.begin(), locations.end(),
                        [layout](const domain::Location* location) { return layout->ContainsLocation(*location); }));
                    if (count == 0) {
                        continue;
                    }
                    const int nested = CountNestedLayouts(*layout);
                    if (!chosen || count > bestCount || (count == bestCount && nested < bestNested)) {
                        chosen = layout;
                        bestCount = count;
                        bestNested = nested;
                    }
                }
            }
            // No layout contains any of the locations, or there are no settings: the first
            // location stands in for the rest.
            if (!chosen) {
                chosen = const_cast<domain::Location*>(locations.front());
            }
        }
        if (chosen) {
            SetActiveLocation(chosen);
        }
    }
    // One filter can be active at a time, so the first one in the set is used and the search ends.
    if (SupportsActiveFilter()) {
        for (domain::Object* object : objects) {
            if (auto* filter = dynamic_cast<presentation::Filter*>(object)) {
                SetActiveFilter(filter);
                break;
            }
        }
    }
    Select(objects);
    ZoomToSelection();
}

void GraphicalView::ZoomToSelection()
{
    SceneWidget* sceneWidget = GetSceneWidget();
    if (!sceneWidget || GetSelection().empty()) {
        return;
    }
    // Starts as a null rectangle, which united() ignores, so the first item's rectangle is taken
    // as it is and the origin is not drawn in.
    QRectF united;
    for (domain::Object* object : GetSelection()) {
        const auto found = m_objectItems.find(object);
        if (found == m_objectItems.end()) {
            continue;
        }
        for (const QGraphicsItem* item : found->second) {
            // The application's own items give their extent through GetSceneRect; other Qt items
            // fall back to their scene bounding rectangle.
            const auto* own = dynamic_cast<const GraphicsItem*>(item);
            united = united.united(own ? own->GetSceneRect() : item->sceneBoundingRect());
        }
    }
    // Stays null when no selected object has an item with an extent, and the view is then left as
    // it is. A line with height but no width is not null and is still fitted.
    if (!united.isNull()) {
        sceneWidget->FitViewRect(united);
        ZoomOut();
    }
}

// Shared by the four draw order commands, which pass the ViewSettings method to call for each
// object. Without view settings of that type it returns before a transaction is started.
void GraphicalView::ChangeDrawOrder(DrawOrderOperation operation, const QString& description)
{
    auto* settings = dynamic_cast<presentation::ViewSettings*>(GetViewSettings());
    if (!settings) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const presentation::ViewSettings::GraphicsObjects& ordered = settings->graphicsObjects();
    for (domain::Object* object : GetSelection()) {
        // Only what this view draws in its own order: a map layer selected in
        // another view's settings is not among them.
        if (IsDrawOrdered(*object) && std::find(ordered.begin(), ordered.end(), object) != ordered.end()) {
            (settings->*operation)(object);
        }
    }
    transaction->Commit(description);
}

void GraphicalView::BringToFront()
{
    ChangeDrawOrder(&presentation::ViewSettings::BringToFront, tr("Bring to front"));
}

void GraphicalView::SendToBack()
{
    ChangeDrawOrder(&presentation::ViewSettings::SendToBack, tr("Send to back"));
}

void GraphicalView::BringForward()
{
    ChangeDrawOrder(&presentation::ViewSettings::BringForward, tr("Bring forward"));
}

void GraphicalView::SendBackward()
{
    ChangeDrawOrder(&presentation::ViewSettings::SendBackward, tr("Send backward"));
}

// One transaction spans the whole set, so the change is committed once under one description,
// however many objects it holds.
void GraphicalView::SetObjectsVisible(const ObjectSet& objects, bool visible)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (domain::Object* object : objects) {
        SetObjectVisible(*this, *object, visible);
    }
    transaction->Commit(visible ? tr("Show objects") : tr("Hide objects"));
}

void GraphicalView::ShowSelectedObjects()
{
    SetObjectsVisible(GetSelection(), true);
}

void GraphicalView::HideSelectedObjects()
{
    SetObjectsVisible(GetSelection(), false);
}

// The selection limits which objects of the class are affected. With nothing selected, the active
// location and the active filter take its place, both of them if both are set.
void GraphicalView::SetObjectsOfClassVisible(const boost::uuids::uuid& classId, bool visible)
{
    const domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    std::vector<const domain::Object*> roots(GetSelection().begin(), GetSelection().end());
    if (roots.empty()) {
        if (SupportsActiveLocation() && GetActiveLocation()) {
            roots.push_back(GetActiveLocation());
        }
        if (SupportsActiveFilter() && GetActiveFilter()) {
            roots.push_back(GetActiveFilter());
        }
    }
    // Collected in full before any visibility is changed.
    const std::vector<domain::Object*> objects = project->GetObjectsOfClass(roots, classId);
    SetObjectsVisible(ObjectSet(objects.begin(), objects.end()), visible);
}

void GraphicalView::ShowObjectsOfClass(const boost::uuids::uuid& classId)
{
    SetObjectsOfClassVisible(classId, true);
}

void GraphicalView::HideObjectsOfClass(const boost::uuids::uuid& classId)
{
    SetObjectsOfClassVisible(classId, false);
}

// Acts on the current selection; the caller supplies the description so that locking and unlocking
// share this one path.
void GraphicalView::SetObjectsLocked(bool locked, const QString& description)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (domain::Object* object : GetSelection()) {
        SetObjectLocked(*this, *object, locked);
    }
    transaction->Commit(description);
}

void GraphicalView::LockObjects()
{
    SetObjectsLocked(true, tr("Lock objects"));
}

void GraphicalView::UnlockObjects()
{
    SetObjectsLocked(false, tr("Unlock objects"));
}

// Selects the next object whose name matches, going through the objects in sorted order from the
// one after the selection. If nothing matches, the selection stays as it was.
void GraphicalView::FindInScene(const QString& text, int flags, int direction)
{
    std::vector<domain::Object*> objects;
    for (const auto& [object, items] : m_objectItems) {
        if (object && !items.empty()) {
            objects.push_back(object);
        }
    }
    // The item map runs in no order a user could follow, and its order can change when it is
    // rebuilt. Sorting gives repeated searches a steady sequence.
    std::sort(objects.begin(), objects.end(), [](const domain::Object* a, const domain::Object* b) {
        return domain::Object::Less()(a, b);
    });
    // Reversing the list lets the same forward scan serve the search for the previous match.
    if (direction < 0) {
        std::reverse(objects.begin(), objects.end());
    }
    std::size_t start = 0;
    const ObjectSet& selection = GetSelection();
    // With A, B, C, D and B selected, the scan starts at index 2 and tries C, then D. Searching
    // backwards the list is D, C, B, A, so it starts at index 3 and tries A. If several objects
    // are selected, the first in the direction of search counts.
    const auto firstSelected = std::find_if(
        objects.begin(), objects.end(), [&selection](domain::Object* object) { return selection.count(object) != 0; });
    if (firstSelected != objects.end() && firstSelected + 1 != objects.end()) {
        start = static_cast<std::size_t>(firstSelected - objects.begin()) + 1;
    }
    // The second pass starts at index 0 and runs through the whole list, so with MatchWrap the
    // search can come back to the selected object itself.
    const int passes = (flags & Qt::MatchWrap) ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t index = pass == 0 ? start : 0; index < objects.size(); ++index) {
            if (NameMatches(QString::fromStdString(objects[index]->GetName()), text, flags)) {
                Select({objects[index]});
                return;
            }
        }
    }
}

// The caller must have a transaction open, as Replace and ReplaceAll do; this method just renames.
// The targets are gathered first, so no rename happens while the item map is being walked.
void GraphicalView::ReplaceInScene(const QString& text, const QString& replacement, int flags, bool all)
{
    std::vector<domain::Object*> targets;
    if (all) {
        for (const auto& [object, items] : m_objectItems) {
            if (object && !items.empty()) {
                targets.push_back(object);
            }
        }
    } else if (GetSelection().size() == 1) {
        // A single replacement needs exactly one selected object. With none or several there are
        // no targets and nothing is renamed.
        targets.push_back(*GetSelection().begin());
    }
    // Only names that match change: the others keep their objects untouched.
    for (domain::Object* object : targets) {
        const QString name = QString::fromStdString(object->GetName());
        if (!NameMatches(name, text, flags)) {
            continue;
        }
        const QString replaced = ReplaceInName(name, text, replacement, flags);
        // A name can match and still come out the same, as when "A" is replaced by "A"; SetName is
        // then not called.
        if (replaced != name) {
            object->SetName(replaced.toStdString());
        }
    }
}

// The presence of a grid decides who searches: the table looks through its own contents, the scene
// through object names.
void GraphicalView::FindNext(const QString& text, int flags)
{
    if (m_grid) {
        m_grid->FindNext(text, flags);
    } else {
        FindInScene(text, flags, 1);
    }
}

void GraphicalView::FindPrevious(const QString& text, int flags)
{
    if (m_grid) {
        m_grid->FindPrevious(text, flags);
    } else {
        FindInScene(text, flags, -1);
    }
}

// In a scene this renames the selected object if it matches and then moves on to the next match,
// so repeated calls step through the names one by one.
void GraphicalView::Replace(const QString& text, const QString& replacement, int flags)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    if (m_grid) {
        m_grid->Replace(text, replacement, flags);
        transaction->Commit(tr("Replace"));
        return;
    }
    ReplaceInScene(text, replacement, flags, false);
    transaction->Commit(tr("Replace"));
    // Runs after the commit, so the search sees the new name and the change of selection stays out
    // of the transaction.
    FindNext(text, flags);
}

// In a scene this covers every object with items, whatever is selected, and leaves the selection
// alone. All the renames share one commit.
void GraphicalView::ReplaceAll(const QString& text, const QString& replacement, int flags)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    if (m_grid) {
        m_grid->ReplaceAll(text, replacement, flags);
    } else {
        ReplaceInScene(text, replacement, flags, true);
    }
    transaction->Commit(tr("Replace all"));
}

} // namespace hl::gui
