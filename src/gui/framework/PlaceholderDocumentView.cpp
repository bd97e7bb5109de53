/*
 * Lists the objects of a few classes by name and prints those names as lines of text. The id given
 * at construction picks one of three modes, plan view, object grid or single report, which decides
 * the settings and objects the view answers with. GetObjects gathers candidates from the open
 * project, GetDisplayedObjects keeps the visible ones and UpdateContents fills the list from them.
 * Rows carry raw object pointers for the selection handler, and printing reads the row texts, so
 * both depend on the last UpdateContents.
 */
#include "gui/framework/PlaceholderDocumentView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"

#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "presentation/Chart.h"
#include "presentation/ChartViewSettings.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/ObjectGridViewSettings.h"
#include "presentation/Report.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

// The settings id is held by reference, so an entry needs an id object that outlives the static
// table, not a temporary.
struct PlanViewKind {
    const boost::uuids::uuid& settingsClassId;
    std::vector<boost::uuids::uuid> shownClassIds;
};

const std::vector<PlanViewKind>& GetPlanViewKinds()
{
    static const std::vector<PlanViewKind> kinds = {
        {presentation::MassHaulViewSettings::ClassId(),
         {domain::Task::ClassId(), domain::Haul::ClassId(), domain::Location::ClassId()}},
        {presentation::MassCurveViewSettings::ClassId(), {presentation::MassCurve::ClassId()}},
        {presentation::TimeLocationViewSettings::ClassId(), {domain::Task::ClassId(), domain::Location::ClassId()}},
        {presentation::GanttViewSettings::ClassId(), {domain::Task::ClassId()}},
        {presentation::ResourceGraphViewSettings::ClassId(), {domain::Resource::ClassId()}},
        {presentation::MapViewSettings::ClassId(), {domain::Location::ClassId(), domain::Task::ClassId()}},
        {presentation::ChartViewSettings::ClassId(), {presentation::Chart::ClassId()}},
    };
    return kinds;
}

// The pointer leads into the static table, so it stays valid after the call; null means the id is
// no plan view's.
const PlanViewKind* FindPlanViewKind(const boost::uuids::uuid& id)
{
    for (const PlanViewKind& kind : GetPlanViewKinds()) {
        if (kind.settingsClassId == id) {
            return &kind;
        }
    }
    return nullptr;
}

bool IsGridClassId(const boost::uuids::uuid& id)
{
    const auto& ids = presentation::Settings::GetObjectGridClassIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

bool PlaceholderDocumentView::CanOpen(const boost::uuids::uuid& id)
{
    // Plan and grid ids are accepted without an open project; a report id needs one, as the report
    // is looked up in it.
    if (FindPlanViewKind(id) || IsGridClassId(id)) {
        return true;
    }
    domain::Project* project = GetProject();
    serialization::StateObject* object =
        project ? project->GetStateManager().GetObjectManager().GetObject(id) : nullptr;
    // dynamic_cast of null gives null, so a missing project or an unknown id ends as false here.
    return dynamic_cast<presentation::Report*>(object) != nullptr;
}

PlaceholderDocumentView::PlaceholderDocumentView(DocumentViewManager& manager, const boost::uuids::uuid& id)
    : DocumentView(manager, id)
{
    // The cases are tried in the same order as in CanOpen, but the last one takes any other id for
    // a report without checking it. Callers therefore ask CanOpen first.
    if (const PlanViewKind* kind = FindPlanViewKind(id)) {
        m_shownClassIds = kind->shownClassIds;
        m_planView = true;
    } else if (IsGridClassId(id)) {
        m_shownClassIds = {id};
    } else {
        // A report view shows its report and closes when the report goes.
        m_shownClassIds = {presentation::Report::ClassId()};
        SetBoundObjectId(id);
    }
    auto* layout = new QVBoxLayout(this);
    QStringList kinds;
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    for (const boost::uuids::uuid& classId : m_shownClassIds) {
        kinds.append(classes.GetName(classId, true));
    }
    auto* label = new QLabel(tr("Shows: %1").arg(kinds.join(QStringLiteral(", "))), this);
    label->setObjectName(QStringLiteral("shownClasses"));
    layout->addWidget(label);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        ObjectSet selection;
        for (QListWidgetItem* item : m_list->selectedItems()) {
            // The row stores a domain::Object* as void*, so it has to be cast back to exactly that
            // type before any other.
            selection.insert(static_cast<domain::Object*>(item->data(Qt::UserRole).value<void*>()));
        }
        Select(selection);
    });
}

PlaceholderDocumentView::~PlaceholderDocumentView()
{
    // In this destructor virtual calls still reach the overrides of this class; in a base class
    // destructor they no longer would.
    RemoveFromManager();
}

const serialization::StateObject* PlaceholderDocumentView::GetViewSettings() const
{
    // Shares the lookup of the other overload, which assigns no member of this view.
    return const_cast<PlaceholderDocumentView*>(this)->GetViewSettings();
}

serialization::StateObject* PlaceholderDocumentView::GetViewSettings()
{
    presentation::Settings* settings = GetSettings();
    if (!settings) {
        return nullptr;
    }
    if (m_planView) {
        // For a plan view the id is the class of its settings object, and the first child of that
        // class is used; without one the result is null.
        const std::vector<domain::Object*> children = settings->GetChildrenOfClass(GetId());
        return children.empty() ? nullptr : children.front();
    }
    if (IsGridClassId(GetId())) {
        return settings->GetObjectGridViewSettings(GetId());
    }
    return nullptr;
}

ObjectSet PlaceholderDocumentView::GetObjects() const
{
    ObjectSet result;
    domain::Project* project = GetProject();
    if (!project) {
        return result;
    }
    // Report mode yields just the report with the view's id, without the invisibility test below,
    // and an empty set once the lookup finds none.
    if (!m_planView && !IsGridClassId(GetId())) {
        if (domain::Object* report = dynamic_cast<domain::Object*>(
                project->GetStateManager().GetObjectManager().GetObject(GetId()))) {
            result.insert(report);
        }
        return result;
    }
    for (const auto& entry : project->GetStateManager().GetObjectManager().GetObjects()) {
        // The manager's objects are state objects in general; those that are no domain objects are
        // skipped by the cast.
        auto* object = dynamic_cast<domain::Object*>(entry.second);
        if (object && !object->IsInvisible() && CanShow(*object)) {
            result.insert(object);
        }
    }
    return result;
}

ObjectSet PlaceholderDocumentView::GetDisplayedObjects() const
{
    ObjectSet result;
    for (domain::Object* object : GetObjects()) {
        if (IsObjectVisible(*object)) {
            result.insert(object);
        }
    }
    return result;
}

bool PlaceholderDocumentView::CanShow(const domain::Object& object) const
{
    // Compares the exact class id, so an object of a derived class with an id of its own is not
    // matched.
    return std::find(m_shownClassIds.begin(), m_shownClassIds.end(), object.GetClassId()) != m_shownClassIds.end();
}

void PlaceholderDocumentView::ShowObjects(const ObjectSet& objects)
{
    // Objects of other classes are dropped silently. If none remains, the empty set is selected,
    // which replaces the earlier selection.
    ObjectSet shown;
    for (domain::Object* object : objects) {
        if (CanShow(*object)) {
            shown.insert(object);
        }
    }
    Select(shown);
}

void PlaceholderDocumentView::SelectAll()
{
    Select(GetDisplayedObjects());
}

void PlaceholderDocumentView::Deselect()
{
    ClearSelection();
}

void PlaceholderDocumentView::UpdateContents()
{
    View::UpdateContents();
    // Clearing and refilling the list would emit itemSelectionChanged, and the handler would then
    // pass a half-filled list's selection to Select, overwriting the one being restored below.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    std::vector<domain::Object*> objects;
    for (domain::Object* object : GetDisplayedObjects()) {
        objects.push_back(object);
    }
    std::sort(objects.begin(), objects.end(), domain::Object::NameLess());
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    const ObjectSet& selection = GetSelection();
    for (domain::Object* object : objects) {
        auto* item = new QListWidgetItem(classes.GetIcon(object->GetClassId(), true),
                                         QString::fromStdString(object->GetName()), m_list);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(object)));
        // Selecting works only for an item already in a list, which the constructor with m_list as
        // parent has seen to.
        item->setSelected(selection.count(object) != 0);
    }
}

DocumentView::CoordinateType PlaceholderDocumentView::GetAxisCoordinateType(Qt::Orientation /*orientation*/) const
{
    return CoordinateType::NUMBER;
}

// Coordinates are plain numbers on both axes and pass through unchanged; a value that does not
// convert becomes 0.
double PlaceholderDocumentView::ToCoordinate(Qt::Orientation /*orientation*/, const QVariant& value) const
{
    return value.toDouble();
}

QVariant PlaceholderDocumentView::FromCoordinate(Qt::Orientation /*orientation*/, double coordinate) const
{
    return coordinate;
}

QStringList PlaceholderDocumentView::MakeLines() const
{
    QStringList lines;
    for (int row = 0; row < m_list->count(); ++row) {
        lines.append(m_list->item(row)->text());
    }
    // An empty list prints the window title instead, so there is at least one line and hence one
    // page.
    if (lines.isEmpty()) {
        lines.append(windowTitle());
    }
    return lines;
}

int PlaceholderDocumentView::GetLinesPerPage(QPainter& painter, const QRectF& page) const
{
    // Measured for the painter's device, as a printer's resolution differs from the screen's.
    const double lineHeight = QFontMetricsF(painter.font(), painter.device()).height();
    // Rounds down to whole lines: a page 100 high with lines of 15 holds 6.
    return lineHeight > 0.0 ? static_cast<int>(page.height() / lineHeight) : 0;
}

int PlaceholderDocumentView::GetPageCount(QPainter& painter, const QRectF& page) const
{
    const int perPage = GetLinesPerPage(painter, page);
    if (perPage <= 0 || page.width() <= 0.0) {
        return 0;
    }
    const int lines = static_cast<int>(MakeLines().size());
    // Rounds up so that a partly filled last page counts: 13 lines at 6 per page give (13 + 5) / 6
    // = 3.
    return (lines + perPage - 1) / perPage;
}

void PlaceholderDocumentView::PrintContents(QPainter& painter, const QRectF& page, int pageNumber) const
{
    const int perPage = GetLinesPerPage(painter, page);
    const QStringList lines = MakeLines();
    const double lineHeight = QFontMetricsF(painter.font(), painter.device()).height();
    // Pages count from 1: with 6 lines per page, page 2 starts at index 6 and ends before 12 or at
    // the last line. With 0 lines per page the loop draws nothing.
    const int first = (pageNumber - 1) * perPage;
    for (int line = first; line < std::min<int>(first + perPage, lines.size()); ++line) {
        // drawText takes the baseline, so the first line goes one line height below the page top;
        // at the top itself it would stand above the page.
        painter.drawText(QPointF(page.left(), page.top() + (line - first + 1) * lineHeight), lines[line]);
    }
}

} // namespace hl::gui
