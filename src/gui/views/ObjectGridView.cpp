// The object grid: construction, the rebuild of rows and headers, the row
// order, the outline and writing edited cells back.

#include "gui/views/ObjectGridView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/PropertyValue.h"
#include "gui/framework/PropertyVariant.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/framework/WrappedLineCounts.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/views/TaskChanges.h"
#include "gui/widgets/CellPrefetch.h"
#include "gui/widgets/StandardItem.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/UniformRowHeights.h"

#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/ObjectGridViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Property.h"
#include "serialization/PropertyInfo.h"
#include "serialization/StateManager.h"
#include "serialization/StatePrefetch.h"
#include "utils/Exception.h"
#include "utils/Prefetch.h"
#include "utils/WorkerPool.h"

#include <QAction>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <any>
#include <array>
#include <climits>
#include <functional>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace hl::gui {

namespace {

boost::uuids::uuid GetRowClassOf(const boost::uuids::uuid& viewId)
{
    return viewId == presentation::GanttViewSettings::ClassId() ? domain::Task::ClassId() : viewId;
}

int ReadInt(const domain::Object& object, const std::string& key, int defaultValue)
{
    return object.GetProperty<int>(key, defaultValue);
}

// work(from, to) over the rows, a large grid's runs of them on several
// threads: for passes over every row that only read.
void ForEachRunOfRows(std::size_t rows, const std::function<void(std::size_t from, std::size_t to)>& work)
{
    constexpr std::size_t rowsPerRun = 4096;
    constexpr std::size_t maximumThreads = 16;
    const std::size_t threads = rows <= rowsPerRun ? 1 : utils::GetUsefulThreads(maximumThreads);
    utils::RunInRuns(
        rows, rowsPerRun, threads, [&work](std::size_t, std::size_t from, std::size_t to) { work(from, to); });
}

} // namespace

// One row of the walk before the sort: its object (null for a blank row),
// the hierarchy parent row and what the row order compares.
struct ObjectGridView::RowInfo {
    domain::Object* object = nullptr;
    int parentRow = -1;
    int key = INT_MAX;
    int childIndex = -1;
    // The blank rows above the object's row.
    int blanks = 0;
    // Taken from the last build as it was.
    bool known = false;
};

// What the walk over the objects asks of the view, found once.
struct ObjectGridView::RowWalk {
    const domain::Object* location = nullptr;
    std::string rowKey;
    std::string emptyRowsKey;
    KnownRows* known = nullptr;
};

// What put a row where it stands, as of the last full build: a change to
// any of these, or to the row's extras (RowExtra), may move rows or change
// their count.
struct ObjectGridView::RowInputs {
    const domain::Object* object = nullptr;
    const domain::Object* parent = nullptr;
    // With the state beside it in one int, the inputs take 24 bytes a row.
    int childIndex : 31 = -1;
    bool expanded : 1 = true;
    // Not an input, but what the build made of them: the place of the
    // object's id in the view's list of row ids (an object destroyed since
    // may have left its address to a new one), -1 for none.
    int idIndex = -1;

    bool IsPlacedAs(const RowInputs& other) const
    {
        return object == other.object && parent == other.parent && childIndex == other.childIndex
            && expanded == other.expanded;
    }
};

// What a few rows of the last full build have besides their inputs: a
// place of their own, blank rows above, or a number other than the one of
// their place. Kept apart for those rows alone, in the order of the rows.
struct ObjectGridView::RowExtra {
    int row = 0;
    int key = INT_MAX;
    int blanks = 0;
    int number = 0;
};

// The rows of the last build that a walk after a step may take as they
// were: those of objects the step left alone but for their places among
// their siblings (all later ones, when an early one goes or comes back),
// met by the walk in their last order. Such an object passes the filter as
// before and keeps its per-view properties; the walk reads neither.
struct ObjectGridView::KnownRows {
    const std::vector<RowInputs>& built;
    const std::vector<RowExtra>& extras;
    const std::vector<boost::uuids::uuid>& ids;
    const TaskChanges& changes;
    const serialization::DiffStats::IdSet& destroyed;
    std::size_t next = 0;

    // The nil id for a row without an object, which no object has.
    const boost::uuids::uuid& IdOf(const RowInputs& row) const
    {
        static const boost::uuids::uuid none {};
        const boost::uuids::uuid* id = FindRowId(ids, row.idIndex);
        return id ? *id : none;
    }

    // The last build's row of the object, where the walk may take it, and
    // its extras.
    std::optional<RowExtra> Take(const domain::Object& object)
    {
        const auto matches = [this, &object] {
            return next < built.size() && built[next].object == &object && IdOf(built[next]) == object.GetObjectId();
        };
        if (!matches()) {
            // Rows of destroyed objects are passed over.
            while (next < built.size() && destroyed.count(IdOf(built[next])) != 0) {
                ++next;
            }
            if (!matches()) {
                return std::nullopt;
            }
        }
        // A changed object is looked at afresh.
        const std::size_t row = next++;
        if (changes.IsChanged(object)) {
            return std::nullopt;
        }
        return FindExtra(extras, static_cast<int>(row));
    }
};

// The formats a cell may carry as per-view properties of its object.
enum class CellFormat { Bold, Italic, Underline, FontFamily, FontSize, ForegroundColor, BackgroundColor, Count };

// One column's property, its description and its cells' format keys, found
// once a rebuild rather than by name for every cell.
struct ObjectGridView::ColumnReader {
    ColumnReader(const ObjectGridView& view, const boost::uuids::uuid& classId, const QString& name)
        : isName(name == QLatin1String("name"))
        , reader(name)
        , info(isName ? std::nullopt : GetPropertyInfo(classId, name, true))
        , infoName(info ? QString::fromStdString(info->name) : QString())
        , data(info ? PropertyManager::GetInstance().FindProperty(infoName) : nullptr)
    {
        static constexpr std::array<const char*, static_cast<std::size_t>(CellFormat::Count)> words {
            "bold", "italic", "underline", "fontFamily", "fontSize", "foregroundColor", "backgroundColor"};
        for (std::size_t i = 0; i < words.size(); ++i) {
            keys[i] = view.MakeSettingsKey(QStringLiteral("%1/%2").arg(name, QLatin1String(words[i]))).toStdString();
        }
    }

    const std::string& GetKey(CellFormat format) const { return keys[static_cast<std::size_t>(format)]; }

    bool isName = false;
    PropertyReader reader;
    std::optional<serialization::PropertyInfo> info;
    // The name of the property the cells show and its description.
    QString infoName;
    const PropertyData* data = nullptr;
    std::array<std::string, static_cast<std::size_t>(CellFormat::Count)> keys;
};

QFont ObjectGridView::CellFont::Apply(QFont font) const
{
    if (bold) {
        font.setWeight(QFont::Bold);
    }
    if (italic) {
        font.setStyle(QFont::StyleItalic);
    }
    if (underline) {
        font.setUnderline(true);
    }
    font.setFamily(family);
    font.setPointSize(size);
    return font;
}

int GetOutlineDepth(const domain::Object& object)
{
    int depth = 0;
    for (const domain::Object* parent = object.parent(); parent && parent->parent() && parent->parent()->parent();
         parent = parent->parent()) {
        ++depth;
    }
    return depth;
}

ObjectGridView::ObjectGridView(DocumentViewManager& manager, const boost::uuids::uuid& viewId, int features)
    : GraphicalView(manager, viewId, features | GridFeature)
    , m_rowClassId(GetRowClassOf(viewId))
    , m_viewName(GetShortClassName(viewId))
    , m_lineCounts(std::make_unique<WrappedLineCounts>())
{
    if (m_viewName.endsWith(QLatin1String("Settings"))) {
        m_viewName.chop(8);
    }
    Table& grid = *GetGrid();
    QHeaderView* columns = grid.horizontalHeader();
    QHeaderView* rows = grid.verticalHeader();
    columns->setVisible(true);
    rows->setVisible(true);
    columns->setSectionsMovable(true);
    rows->setSectionsMovable(true);
    columns->setSectionsClickable(true);
    rows->setSectionsClickable(true);
    grid.setWordWrap(false);
    grid.setSortingEnabled(false);
    connect(grid.GetModel(), &QAbstractItemModel::layoutChanged, this, [this] { SaveRowOrder(); });
    connect(&grid, &TableWidget::ItemDoubleClicked, this, [this](int row, int /*column*/) { OpenRowDialog(row); });
    connect(columns, &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == m_columns.size()) {
            ShowSettings();
        }
    });
    connect(&ContextManager::GetInstance(), &ContextManager::ActiveContextsChanged, this,
        [this] { UpdateFontActions(); });
}

ObjectGridView::~ObjectGridView()
{
    disconnect(&ContextManager::GetInstance(), nullptr, this, nullptr);
    RemoveFromManager();
}

QString ObjectGridView::MakeSettingsKey(const QString& name) const
{
    return m_viewName + QLatin1Char('/') + name;
}

const serialization::StateObject* ObjectGridView::GetViewSettings() const
{
    const presentation::Settings* settings = GetSettings();
    return settings ? settings->GetObjectGridViewSettings(m_rowClassId) : nullptr;
}

serialization::StateObject* ObjectGridView::GetViewSettings()
{
    presentation::Settings* settings = GetSettings();
    return settings ? settings->GetObjectGridViewSettings(m_rowClassId) : nullptr;
}

ObjectSet ObjectGridView::GetDisplayedObjects() const
{
    ObjectSet objects;
    objects.reserve(m_displayedObjects.GetSize());
    for (const auto& [object, row] : m_displayedObjects) {
        objects.insert(object);
    }
    return objects;
}

int ObjectGridView::MakeRowObjectTag(const domain::Object* object)
{
    if (!object) {
        return -1;
    }
    m_rowObjectIds.push_back(object->GetObjectId());
    return static_cast<int>(m_rowObjectIds.size() - 1);
}

ObjectGridView::RowExtra ObjectGridView::FindExtra(const std::vector<RowExtra>& extras, int row)
{
    const auto found = std::lower_bound(
        extras.begin(), extras.end(), row, [](const RowExtra& extra, int at) { return extra.row < at; });
    return found != extras.end() && found->row == row ? *found : RowExtra {row, INT_MAX, 0, row + 1};
}

const boost::uuids::uuid* ObjectGridView::FindRowId(const std::vector<boost::uuids::uuid>& ids, int idIndex)
{
    return idIndex >= 0 && static_cast<std::size_t>(idIndex) < ids.size() ? &ids[static_cast<std::size_t>(idIndex)]
                                                                          : nullptr;
}

domain::Object* ObjectGridView::GetRowObject(int row) const
{
    const Table* grid = GetGrid();
    if (!grid || row < 0 || row >= grid->GetRowCount()) {
        return nullptr;
    }
    const boost::uuids::uuid* id = FindRowId(m_rowObjectIds, grid->GetModel()->GetRowTag(row));
    return id ? gui::FindObject(*id, GetProject()) : nullptr;
}

domain::Object* ObjectGridView::GetBuiltRowObject(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_rowInputs.size()
        ? const_cast<domain::Object*>(m_rowInputs[static_cast<std::size_t>(row)].object)
        : nullptr;
}

int ObjectGridView::GetBuiltRowNumber(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_rowInputs.size() ? FindExtra(m_rowExtras, row).number : 0;
}

const QString* ObjectGridView::FindRowNameText(int row) const
{
    const Table* grid = GetGrid();
    if (!grid || row < 0 || row >= grid->GetRowCount()) {
        return nullptr;
    }
    for (std::size_t column = 0; column < m_columnReaders.size(); ++column) {
        if (m_columnReaders[column].isName) {
            const StandardItem* item = grid->GetModel()->FindItem(row, static_cast<int>(column));
            const QVariant* value = item ? item->FindData(Qt::DisplayRole) : nullptr;
            if (item && item->HoldsOutlineText(value)) {
                return static_cast<const QString*>(value->constData());
            }
            return value && value->userType() == qMetaTypeId<HierarchyItem>()
                ? &static_cast<const HierarchyItem*>(value->constData())->text
                : nullptr;
        }
    }
    return nullptr;
}

std::vector<domain::Object*> ObjectGridView::GetRowObjects() const
{
    std::vector<domain::Object*> objects;
    for (serialization::StateObject* found : FindObjectOfEveryRow()) {
        if (auto* object = dynamic_cast<domain::Object*>(found)) {
            objects.push_back(object);
        }
    }
    return objects;
}

std::vector<serialization::StateObject*> ObjectGridView::FindObjectOfEveryRow() const
{
    const Table* grid = GetGrid();
    const domain::Project* project = GetProject();
    const std::size_t rows = grid && project ? static_cast<std::size_t>(grid->GetRowCount()) : 0;
    std::vector<serialization::StateObject*> objects(rows, nullptr);
    if (rows == 0) {
        return objects;
    }
    // Two passes, the rows' ids first and then their objects, neither of
    // which reads an object itself: in a loop of look-ups alone, the
    // look-ups of one row after the other overlap. Both only read, and a
    // large grid shares its rows out over several threads.
    const StandardItemModel& model = *grid->GetModel();
    const serialization::ObjectManager& manager = project->GetStateManager().GetObjectManager();
    std::vector<const boost::uuids::uuid*> ids(rows, nullptr);
    ForEachRunOfRows(rows, [&](std::size_t from, std::size_t to) {
        for (std::size_t row = from; row < to; ++row) {
            ids[row] = FindRowId(m_rowObjectIds, model.GetRowTag(static_cast<int>(row)));
        }
        for (std::size_t row = from; row < to; ++row) {
            if (ids[row]) {
                objects[row] = manager.GetObject(*ids[row]);
            }
        }
    });
    return objects;
}

void ObjectGridView::UpdateContents()
{
    m_rowKey = MakeSettingsKey(QStringLiteral("row"));
    m_rowKeyName = m_rowKey.toStdString();
    m_rowHeightKey = MakeSettingsKey(QStringLiteral("rowHeight"));
    m_emptyRowsKey = MakeSettingsKey(QStringLiteral("emptyRows"));
    m_expandedKey = MakeSettingsKey(QStringLiteral("expanded"));
    GraphicalView::UpdateContents();
}

bool ObjectGridView::HasNoRow(const domain::Object& object, const RowWalk& walk) const
{
    // Being visible includes passing the active filter, the walk's filter.
    if (object.GetClassId() != m_rowClassId || object.IsInvisible() || !IsObjectVisible(object)) {
        return true;
    }
    if (walk.location && !walk.location->IsPresent(object)) {
        return true;
    }
    return false;
}

void ObjectGridView::AddRow(domain::Object& object, int parentRow, const RowWalk& walk, std::vector<RowInfo>& rows)
{
    int row = -1;
    const std::optional<RowExtra> known =
        walk.known && object.GetClassId() == m_rowClassId ? walk.known->Take(object) : std::nullopt;
    if (known) {
        for (int i = 0; i < known->blanks; ++i) {
            rows.push_back(RowInfo {nullptr, parentRow, INT_MAX, -1, 0});
        }
        row = static_cast<int>(rows.size());
        rows.push_back(RowInfo {&object, parentRow, known->key, object.childIndex(), known->blanks, true});
    } else if (!HasNoRow(object, walk)) {
        const int blanks = std::max(0, ReadInt(object, walk.emptyRowsKey, 0));
        for (int i = 0; i < blanks; ++i) {
            rows.push_back(RowInfo {nullptr, parentRow, INT_MAX, -1, 0});
        }
        row = static_cast<int>(rows.size());
        rows.push_back(
            RowInfo {&object, parentRow, ReadInt(object, walk.rowKey, INT_MAX), object.childIndex(), blanks});
    }
    for (domain::Object* child : object.children()) {
        if (child) {
            AddRow(*child, row == -1 ? parentRow : row, walk, rows);
        }
    }
}

ObjectGridView::RowWalk ObjectGridView::MakeRowWalk() const
{
    RowWalk walk;
    walk.location = SupportsActiveLocation() ? GetActiveLocation() : nullptr;
    walk.rowKey = m_rowKey.toStdString();
    walk.emptyRowsKey = m_emptyRowsKey.toStdString();
    return walk;
}

bool ObjectGridView::HasSameColumns() const
{
    const ApplicationSettings& application = GetApplicationSettings();
    if (application.fontFamily != m_defaultFontFamily || application.fontSize != m_defaultFontSize) {
        return false;
    }
    const auto* settings = dynamic_cast<const presentation::ObjectGridViewSettings*>(GetViewSettings());
    if (!settings || settings->columns().size() != static_cast<std::size_t>(m_columns.size())) {
        return false;
    }
    for (std::size_t column = 0; column < settings->columns().size(); ++column) {
        if (QString::fromStdString(settings->columns()[column]) != m_columns[static_cast<int>(column)]) {
            return false;
        }
    }
    return true;
}

bool ObjectGridView::RefillChangedRows()
{
    const serialization::DiffStats* changes = GetChangesSinceBuild();
    domain::Project* project = GetProject();
    Table& grid = *GetGrid();
    if (!changes || !project || !changes->created.empty() || !changes->destroyed.empty()
        || m_rowInputs.size() + 1 != static_cast<std::size_t>(grid.GetRowCount()) || !HasSameColumns()) {
        return false;
    }
    // The rows of the changed objects, of the tasks at both ends of a
    // changed link, and of the rows above them, which may sum them up.
    const serialization::ObjectManager& manager = project->GetStateManager().GetObjectManager();
    std::set<int> rows;
    const auto noteRowOf = [this, &rows](const domain::Object* object) {
        for (; object; object = object->parent()) {
            if (object->GetClassId() == m_rowClassId) {
                const int* found = m_displayedObjects.Find(object);
                if (!found) {
                    return false;
                }
                rows.insert(*found);
                return true;
            }
        }
        return false;
    };
    const ActiveFilterPin filterPin(*this);
    const RowWalk walk = MakeRowWalk();
    const std::string expandedKey = m_expandedKey.toStdString();
    for (const boost::uuids::uuid& id : changes->changed) {
        const auto* object = dynamic_cast<const domain::Object*>(manager.GetObject(id));
        if (!object || !HasChildRowsPlacedAsBuilt(*object, walk)) {
            return false;
        }
        if (object->GetClassId() == m_rowClassId && !m_displayedObjects.Contains(object)) {
            // Still without a row, or one to be made.
            if (HasNoRow(*object, walk)) {
                continue;
            }
            return false;
        }
        if (const auto* dependency = dynamic_cast<const domain::Dependency*>(object)) {
            for (const domain::Object* end : {static_cast<const domain::Object*>(dependency->GetPredecessor()),
                     static_cast<const domain::Object*>(dependency->successor())}) {
                noteRowOf(end);
            }
            continue;
        }
        // Anything but a row's object or its parts may change what every
        // row shows.
        if (!noteRowOf(object)) {
            return false;
        }
        // The cells of linked tasks may name this one.
        if (const auto* task = dynamic_cast<const domain::Task*>(object)) {
            for (const domain::Task::Dependencies* links : {&task->predecessors(), &task->successors()}) {
                for (const domain::Dependency* link : *links) {
                    if (link) {
                        noteRowOf(link->GetPredecessor());
                        noteRowOf(link->successor());
                    }
                }
            }
        }
    }
    // A row that goes, moves or folds otherwise than before: all rows again.
    for (const int row : rows) {
        domain::Object* object = GetRowObject(row);
        const RowInputs& built = m_rowInputs[static_cast<std::size_t>(row)];
        if (!object || object != built.object || HasNoRow(*object, walk)) {
            return false;
        }
        const RowInputs now {
            object, object->parent(), object->childIndex(), object->GetProperty<bool>(expandedKey, true)};
        const RowExtra extra = FindExtra(m_rowExtras, row);
        if (!now.IsPlacedAs(built) || ReadInt(*object, walk.rowKey, INT_MAX) != extra.key
            || std::max(0, ReadInt(*object, walk.emptyRowsKey, 0)) != extra.blanks) {
            return false;
        }
    }
    // The rows above a changed one.
    for (const int row : std::vector<int>(rows.begin(), rows.end())) {
        for (int parent = grid.GetRowParent(row); parent >= 0; parent = grid.GetRowParent(parent)) {
            if (!rows.insert(parent).second) {
                break;
            }
        }
    }
    std::vector<int>& refilled = m_refilledRows.emplace();
    for (const int row : rows) {
        if (domain::Object* object = GetRowObject(row)) {
            FillCells(*object, row, true);
            refilled.push_back(row);
        }
    }
    return true;
}

bool ObjectGridView::HasChildRowsPlacedAsBuilt(const domain::Object& object, const RowWalk& walk) const
{
    for (const domain::Object* child : object.children()) {
        if (!child || child->GetClassId() != m_rowClassId) {
            continue;
        }
        const int* row = m_displayedObjects.Find(child);
        if (!row) {
            if (HasNoRow(*child, walk)) {
                continue;
            }
            return false;
        }
        const RowInputs& built = m_rowInputs[static_cast<std::size_t>(*row)];
        if (built.object != child || built.parent != &object || built.childIndex != child->childIndex()) {
            return false;
        }
    }
    return true;
}

bool ObjectGridView::UpdateRowsInPlace()
{
    const serialization::DiffStats* changes = GetChangesSinceBuild();
    const TaskChanges* taskChanges = GetTaskChangesOfBuild();
    domain::Project* project = GetProject();
    Table& grid = *GetGrid();
    const std::size_t built = m_rowInputs.size();
    if (!changes || !taskChanges || !project || (changes->created.empty() && changes->destroyed.empty())
        || built + 1 != static_cast<std::size_t>(grid.GetRowCount()) || !HasSameColumns()) {
        return false;
    }
    domain::Object* root = project->GetRootObject(m_rowClassId);
    if (!root) {
        return false;
    }
    const ActiveFilterPin filterPin(*this);
    RowWalk walk = MakeRowWalk();
    KnownRows known {m_rowInputs, m_rowExtras, m_rowObjectIds, *taskChanges, changes->destroyed};
    walk.known = &known;
    std::vector<RowInfo> rows;
    AddRow(*root, -1, walk, rows);
    // The rows stand in the order of the walk while none has a place of its
    // own or blank rows above it and each stands under its object's parent
    // at its place among the siblings: then the sort of a full build leaves
    // them so.
    // The expanded state of an object neither made nor changed since is
    // the one its row was built with: it is read for the others alone.
    const std::string expandedKey = m_expandedKey.toStdString();
    std::vector<RowInputs> now;
    // The ids of their objects, each row's taken for it once matched.
    std::vector<boost::uuids::uuid> nowIds;
    std::vector<bool> expandedRead;
    now.reserve(rows.size());
    nowIds.reserve(rows.size());
    expandedRead.reserve(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const RowInfo& info = rows[row];
        const domain::Object* parentRowObject = info.parentRow >= 0 ? rows[static_cast<std::size_t>(info.parentRow)].object : root;
        if (!info.object || info.key != INT_MAX || info.blanks != 0 || info.childIndex < 0
            || info.object->parent() != parentRowObject) {
            return false;
        }
        const boost::uuids::uuid& id = info.object->GetObjectId();
        // A row the walk took as it was keeps its state too.
        const bool read = !info.known && (changes->changed.count(id) != 0 || changes->created.count(id) != 0);
        now.push_back(RowInputs {info.object, info.object->parent(), info.childIndex,
            read ? info.object->GetProperty<bool>(expandedKey, true) : true, -1});
        nowIds.push_back(id);
        expandedRead.push_back(read);
    }
    for (const RowInputs& inputs : m_rowInputs) {
        if (!inputs.object) {
            return false;
        }
    }
    for (const RowExtra& extra : m_rowExtras) {
        if (extra.key != INT_MAX || extra.blanks != 0) {
            return false;
        }
    }
    // Kept rows in the same order on both sides; the others are rows of
    // destroyed objects to take out and of new ones to put in. Anything else
    // (a row that moved, or came or went for another reason) takes a full
    // build. The rows are matched by id: an object destroyed since may have
    // left its address to a new one. A row taken as new whose object stood
    // in the grid before leaves its old row unmatched, alive and not
    // destroyed: a full build.
    const serialization::ObjectManager& manager = project->GetStateManager().GetObjectManager();
    std::vector<int> removed;
    std::vector<int> inserted;
    std::size_t before = 0;
    std::size_t after = 0;
    while (before < built || after < now.size()) {
        const RowInputs* was = before < built ? &m_rowInputs[before] : nullptr;
        const RowInputs* is = after < now.size() ? &now[after] : nullptr;
        const boost::uuids::uuid* wasId = was ? &known.IdOf(*was) : nullptr;
        const boost::uuids::uuid* isId = is ? &nowIds[after] : nullptr;
        if (was && is && *wasId == *isId) {
            if (!expandedRead[after]) {
                now[after].expanded = was->expanded;
            }
            if (was->parent != is->parent || was->expanded != is->expanded || changes->created.count(*wasId) != 0
                || changes->destroyed.count(*wasId) != 0) {
                return false;
            }
            now[after].idIndex = was->idIndex;
            ++before;
            ++after;
        } else if (was && changes->destroyed.count(*wasId) != 0 && !manager.GetObject(*wasId)) {
            removed.push_back(static_cast<int>(before++));
        } else if (is && changes->created.count(*isId) != 0) {
            inserted.push_back(static_cast<int>(after++));
        } else {
            return false;
        }
    }
    // The rows above a row that goes sum up one row less: found by their
    // objects, as rows move.
    std::vector<const domain::Object*> parentsOfRemoved;
    for (const int row : removed) {
        const int parent = grid.GetRowParent(row);
        if (parent >= 0 && static_cast<std::size_t>(parent) < built
            && !std::binary_search(removed.begin(), removed.end(), parent)) {
            parentsOfRemoved.push_back(m_rowInputs[static_cast<std::size_t>(parent)].object);
        }
    }
    // Runs of rows that go, from the last: each removal moves the rows below.
    for (std::size_t end = removed.size(); end > 0;) {
        std::size_t begin = end - 1;
        while (begin > 0 && removed[begin - 1] + 1 == removed[begin]) {
            --begin;
        }
        grid.RemoveRows(removed[begin], static_cast<int>(end - begin));
        end = begin;
    }
    m_displayedObjects.Clear();
    m_displayedObjects.Reserve(now.size());
    for (std::size_t row = 0; row < now.size(); ++row) {
        m_displayedObjects.Add(const_cast<domain::Object*>(now[row].object), static_cast<int>(row));
    }
    m_displayedObjects.Sort(false);
    std::vector<int>& refilled = m_refilledRows.emplace();
    for (const int row : inserted) {
        const RowInfo& info = rows[static_cast<std::size_t>(row)];
        grid.InsertRow(row);
        if (info.parentRow != -1) {
            grid.SetRowParent(row, info.parentRow);
        }
        now[static_cast<std::size_t>(row)].idIndex = MakeRowObjectTag(info.object);
        grid.GetModel()->SetRowTag(row, now[static_cast<std::size_t>(row)].idIndex);
        FillCells(*info.object, row);
        refilled.push_back(row);
    }
    for (const int row : inserted) {
        if (!now[static_cast<std::size_t>(row)].expanded) {
            grid.CollapseRow(row);
        }
    }
    // The row numbers below the first row that came or went, announced
    // once: their headers number them by their places, but where a header
    // has an item of its own.
    const int first = std::min(removed.empty() ? INT_MAX : removed.front(), inserted.empty() ? INT_MAX : inserted.front());
    const int last = static_cast<int>(now.size()) - 1;
    if (first <= last) {
        StandardItemModel& model = *grid.GetModel();
        model.SetQuiet(true);
        const auto announceAgain = qScopeGuard([&model] { model.SetQuiet(false); });
        for (int row = first; row <= last; ++row) {
            if (model.GetVerticalHeaderItem(row)) {
                grid.SetData(row, -1, row + 1);
            }
        }
        model.SetQuiet(false);
        Q_EMIT model.headerDataChanged(Qt::Vertical, first, last);
    }
    // The rows of changed tasks, of the tasks linked to them (their cells
    // name them), and the rows above those and above rows that came or went.
    std::set<int> changed;
    const auto noteRowOf = [this, &changed](const domain::Object* object) {
        if (const int* found = object ? m_displayedObjects.Find(object) : nullptr) {
            changed.insert(*found);
        }
    };
    // The few changed tasks, not every row asked whether it is one.
    for (const domain::Object* object : taskChanges->GetChanged()) {
        const auto* task = dynamic_cast<const domain::Task*>(object);
        if (!task || !m_displayedObjects.Contains(task)) {
            continue;
        }
        noteRowOf(task);
        for (const domain::Task::Dependencies* links : {&task->predecessors(), &task->successors()}) {
            for (const domain::Dependency* link : *links) {
                if (link) {
                    noteRowOf(link->GetPredecessor());
                    noteRowOf(link->successor());
                }
            }
        }
    }
    for (const domain::Object* parent : parentsOfRemoved) {
        noteRowOf(parent);
    }
    for (const int row : inserted) {
        changed.erase(row);
        for (int parent = grid.GetRowParent(row); parent >= 0; parent = grid.GetRowParent(parent)) {
            changed.insert(parent);
        }
    }
    for (const int row : std::vector<int>(changed.begin(), changed.end())) {
        for (int parent = grid.GetRowParent(row); parent >= 0; parent = grid.GetRowParent(parent)) {
            if (!changed.insert(parent).second) {
                break;
            }
        }
    }
    for (const int row : changed) {
        if (std::find(inserted.begin(), inserted.end(), row) == inserted.end()) {
            FillCells(*const_cast<domain::Object*>(now[static_cast<std::size_t>(row)].object), row, true);
            refilled.push_back(row);
        }
    }
    std::sort(refilled.begin(), refilled.end());
    // The outline marks and folds of the outermost rows above the rows that
    // came and the parents of those that went, which may be left with or
    // without children; no other row's level, children or fold changed.
    std::set<int> outermost;
    const auto noteOutermostOf = [&grid, &outermost](int row) {
        for (int parent = row; parent >= 0; parent = grid.GetRowParent(parent)) {
            row = parent;
        }
        outermost.insert(row);
    };
    for (const domain::Object* parent : parentsOfRemoved) {
        if (const int* found = m_displayedObjects.Find(parent)) {
            noteOutermostOf(*found);
        }
    }
    for (const int row : inserted) {
        noteOutermostOf(row);
    }
    for (const int row : outermost) {
        grid.UpdateRowVisibility(row);
    }
    m_rowInputs = std::move(now);
    // Every row stands at its number now, without a place of its own or
    // blank rows above.
    m_rowExtras.clear();
    if (!inserted.empty()) {
        // A row put in may have grown its parent's list to twice its room.
        grid.GetModel()->TrimChildLists();
    }
    grid.LayOutRows();
    return true;
}

void ObjectGridView::UpdateGridContents()
{
    static_assert(sizeof(RowInputs) <= 24, "a row's inputs outgrow their room");
    const QScopedValueRollback<bool> updating(m_updating, true);
    // The pool serves one build: the cells keep what they share.
    const auto dropPool = qScopeGuard([this] { m_cellValues.Clear(); });
    m_refilledRows.reset();
    if (RefillChangedRows() || UpdateRowsInPlace()) {
        return;
    }
    Table& grid = *GetGrid();
    m_rowInputs.clear();
    m_rowExtras.clear();
    grid.BeginReset();
    const ApplicationSettings& application = GetApplicationSettings();
    m_defaultFontFamily = application.fontFamily;
    m_defaultFontSize = application.fontSize;
    m_columns.clear();
    if (const auto* settings = dynamic_cast<const presentation::ObjectGridViewSettings*>(GetViewSettings())) {
        for (const std::string& column : settings->columns()) {
            m_columns.push_back(QString::fromStdString(column));
        }
    }
    m_displayedObjects.Clear();
    const int n = static_cast<int>(m_columns.size());
    grid.SetColumnCount(0);
    // No row of the last build is left to name its id: the rows' tags went
    // with the first column.
    m_rowObjectIds.clear();
    grid.SetColumnCount(n + 1);
    for (int column = 0; column < n; ++column) {
        const QString& name = m_columns[column];
        grid.SetData(-1, column, GetPropertyDisplayName(name));
        grid.SetData(-1, column, name, ObjectRole);
        grid.SetColumnType(column,
            name == QLatin1String("name") ? qMetaTypeId<HierarchyItem>() : GetPropertyVariantType(m_rowClassId, name));
    }
    m_columnReaders.clear();
    // The plain font depends on the application's, which may have changed.
    m_lastCellFont.reset();
    m_lastForeground.reset();
    m_columnReaders.reserve(m_columns.size());
    for (const QString& name : m_columns) {
        m_columnReaders.emplace_back(*this, m_rowClassId, name);
    }
    grid.SetData(-1, n, tr("Add column..."));
    grid.SetItalic(-1, n, true);

    // The filter, the location and the keys are found once for the walk
    // rather than for each of thousands of objects; the settings do not
    // change during it.
    const ActiveFilterPin filterPin(*this);
    const RowWalk walk = MakeRowWalk();
    std::vector<RowInfo> rows;
    if (domain::Project* project = GetProject()) {
        if (domain::Object* root = project->GetRootObject(m_rowClassId)) {
            AddRow(*root, -1, walk, rows);
        }
    }
    const int rowCount = static_cast<int>(rows.size());
    m_rowInputs.reserve(rows.size());
    // Room for the rows a few later steps put in besides.
    m_rowObjectIds.shrink_to_fit();
    m_rowObjectIds.reserve(rows.size() + rows.size() / 32 + 64);
    grid.SetRowCount(rowCount + 1);
    // The number of the row of each id, the ids' places in m_rowObjectIds.
    std::vector<int> numberOfId;
    numberOfId.reserve(rows.size());
    // Filling a row reads every property of its object, looked up by name
    // and asked which are per-view, and the objects lie apart on the heap:
    // the object, its lists and its properties are asked for a few rows
    // ahead, in turn.
    constexpr int ahead = 12;
    const auto prefetch = [&rows, rowCount](int row, auto stage) {
        if (row < rowCount && rows[static_cast<std::size_t>(row)].object) {
            stage(rows[static_cast<std::size_t>(row)].object, nullptr);
        }
    };
    for (int row = 0; row < rowCount; ++row) {
        prefetch(row + ahead, serialization::PrefetchObjectHeads);
        prefetch(row + ahead / 2, serialization::PrefetchObjectLists);
        prefetch(row + ahead / 4, serialization::PrefetchObjectMembers);
        const RowInfo& info = rows[row];
        // A row of an object finds its number after the sort by the place
        // of its id, which the row keeps as its tag: its column-0 cell holds
        // its own values alone, most often just its name in the item.
        if (info.object) {
            grid.GetModel()->SetRowTag(row, MakeRowObjectTag(info.object));
            numberOfId.push_back(row + 1);
        } else {
            grid.SetData(row, 0, row + 1, NumberRole);
        }
        if (info.parentRow != -1) {
            grid.SetRowParent(row, info.parentRow);
        }
        if (info.object) {
            FillCells(*info.object, row);
        }
    }
    grid.Sort([&rows](int a, int b) {
        if (a >= static_cast<int>(rows.size()) || b >= static_cast<int>(rows.size())) {
            return a < b;
        }
        const RowInfo& ra = rows[a];
        const RowInfo& rb = rows[b];
        if (ra.key != rb.key) {
            return ra.key < rb.key;
        }
        if (!ra.object || !rb.object) {
            return !ra.object && rb.object;
        }
        if (ra.object->parent() == rb.object->parent() && ra.childIndex != -1 && rb.childIndex != -1) {
            return ra.childIndex < rb.childIndex;
        }
        return domain::Object::Less()(ra.object, rb.object);
    });
    // The sort moved the rows: find each one's walk entry by its number.
    // A row header without an item of its own shows the row's place: only
    // rows that the sort moved keep their number in one.
    const std::string expandedKey = m_expandedKey.toStdString();
    m_displayedObjects.Reserve(rows.size());
    for (int row = 0; row < rowCount; ++row) {
        // The number served the sort alone: the rows keep theirs in the
        // headers and the build's inputs.
        StandardItem& numbered = *grid.GetItem(row, 0);
        int number = 0;
        int idIndex = -1;
        if (const int tag = grid.GetModel()->GetRowTag(row); tag >= 0) {
            idIndex = tag;
            number = numberOfId[static_cast<std::size_t>(idIndex)];
        } else {
            number = numbered.GetData(NumberRole).toInt();
            numbered.RemoveData(NumberRole);
        }
        if (number != row + 1 || grid.GetModel()->GetVerticalHeaderItem(row)) {
            grid.SetData(row, -1, number);
        }
        const RowInfo& info = rows[number - 1];
        RowInputs& inputs = m_rowInputs.emplace_back();
        if (info.key != INT_MAX || info.blanks != 0 || number != row + 1) {
            m_rowExtras.push_back(RowExtra {row, info.key, info.blanks, number});
        }
        if (info.object) {
            inputs = RowInputs {info.object, info.object->parent(), info.childIndex,
                info.object->GetProperty<bool>(expandedKey, true), idIndex};
            m_displayedObjects.Add(info.object, row);
            if (!inputs.expanded) {
                grid.CollapseRow(row);
            }
        }
    }
    m_displayedObjects.Sort(true);
    const int last = rowCount;
    grid.SetData(last, -1, QString());
    grid.SetRowEditable(last, true);
    for (int column = 0; column < n; ++column) {
        const std::optional<serialization::PropertyInfo> info = GetPropertyInfo(m_rowClassId, m_columns[column], true);
        if (info && info->isReadOnly) {
            grid.SetEditable(last, column, false);
        }
    }
    // The column that adds columns takes no edits: as a whole, without an
    // item in every row.
    StandardItemModel& model = *grid.GetModel();
    for (int column = 0; column < n; ++column) {
        model.SetColumnFlags(column, -1);
    }
    model.SetColumnFlags(n, model.GetDefaultFlags() & ~Qt::ItemIsEditable);
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        if (StandardItem* item = model.GetItem(row, n)) {
            item->SetEditable(false);
        }
    }
    grid.EndReset();
}

void ObjectGridView::FillCells(domain::Object& object, int row, bool refill)
{
    Table& grid = *GetGrid();
    // The cell formats are per-view properties, which most objects have few
    // of: each is looked for among those rather than among all properties.
    // Every object of a type lists the same static properties: one whose
    // last properties, past as many as its type has static ones, are all
    // dynamic has no others, and the properties before are not asked which
    // they are. Dynamic properties copied with an object come first.
    std::vector<std::string_view> perView;
    const std::vector<serialization::Property*>& properties = object.GetProperties().GetList();
    const auto staticCount = m_staticPropertyCounts.find(typeid(object));
    bool found = false;
    if (staticCount != m_staticPropertyCounts.end() && staticCount->second <= properties.size()) {
        found = std::all_of(properties.begin() + static_cast<std::ptrdiff_t>(staticCount->second), properties.end(),
            [](const serialization::Property* property) { return property->IsDynamic(); });
        if (found) {
            for (std::size_t place = staticCount->second; place < properties.size(); ++place) {
                perView.emplace_back(properties[place]->GetName());
            }
        }
    }
    if (!found) {
        std::size_t statics = 0;
        for (const serialization::Property* property : properties) {
            if (property->IsDynamic()) {
                perView.emplace_back(property->GetName());
            } else {
                ++statics;
            }
        }
        m_staticPropertyCounts[typeid(object)] = statics;
    }
    const auto hasPerView = [&perView](const std::string& key) {
        return std::find(perView.begin(), perView.end(), key) != perView.end();
    };
    const std::any calendarValue = object.GetPropertyValue("calendar");
    const domain::Calendar* calendar = nullptr;
    if (const auto* found = std::any_cast<domain::Calendar*>(&calendarValue)) {
        calendar = *found;
    }
    StandardItemModel& model = *grid.GetModel();
    for (int column = 0; column < m_columns.size(); ++column) {
        const ColumnReader& columnReader = m_columnReaders[static_cast<std::size_t>(column)];
        const bool hasBackground = hasPerView(columnReader.GetKey(CellFormat::BackgroundColor));
        const auto read = [&object, &hasPerView, &columnReader]<class T>(CellFormat format, const T& defaultValue) {
            const std::string& key = columnReader.GetKey(format);
            return hasPerView(key) ? object.GetProperty<T>(key, defaultValue) : defaultValue;
        };
        // The font as the bold, italic, underline, family and size setters
        // leave it, and the text brush; a cell without a font of its own
        // shares both with the cells alike, through the model's set of them.
        const auto shareFormat = [&](bool ownFont) {
            CellFont cellFont;
            cellFont.bold = read(CellFormat::Bold, false);
            cellFont.italic = read(CellFormat::Italic, false);
            cellFont.underline = read(CellFormat::Underline, false);
            const std::string family = read(CellFormat::FontFamily, std::string());
            cellFont.family = family.empty() ? m_defaultFontFamily : QString::fromStdString(family);
            cellFont.size = read(CellFormat::FontSize, m_defaultFontSize);
            if (!ownFont && (!m_lastCellFont || !(m_lastCellFont->first == cellFont))) {
                m_lastCellFont.emplace(cellFont, QVariant(cellFont.Apply(QFont())));
                m_lastFormat.reset();
            }
            const serialization::Color foreground =
                read(CellFormat::ForegroundColor, serialization::Color(0xff000000u));
            if (!m_lastForeground || m_lastForeground->first != foreground) {
                m_lastForeground.emplace(foreground, QVariant(QBrush(ToQColor(foreground, false))));
                m_lastFormat.reset();
            }
            if (!ownFont && (!m_lastFormat || m_lastFormat->first != &model)) {
                m_lastFormat.emplace(&model,
                    model.ShareValues(
                        {{Qt::FontRole, m_lastCellFont->second}, {Qt::ForegroundRole, m_lastForeground->second}}));
            }
            return cellFont;
        };
        if (m_plainCells && !columnReader.isName && !hasBackground && !model.FindItem(row, column)) {
            // A value, the flags and the shared font and brush: a plain
            // cell of the model, without an item, holds just these.
            shareFormat(false);
            if (m_lastFormat->second != 0) {
                bool editable = false;
                const std::any value = columnReader.reader.Read(object, &editable);
                const QVariant shown = model.GetCellData(row, column, StandardItem::FlagsRole);
                const int flags = shown.isValid() ? shown.toInt() : model.GetDefaultFlags(column);
                model.SetPlainCell(row, column,
                    columnReader.info ? m_cellValues.Share(PropertyValueToQVariant(*columnReader.info,
                                            columnReader.infoName, columnReader.data, value, calendar, &object))
                                      : QVariant(),
                    (editable ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable) | Qt::ItemIsEnabled,
                    m_lastFormat->second);
                continue;
            }
        }
        if (!refill) {
            // A fresh cell gets its value (and its fill); a name's outline
            // copy for the table is the same value, held once. The flags are
            // kept apart, the font and brush shared. Ten thousand rows keep
            // no spare room.
            grid.GetItem(row, column)->ReserveValues(1 + (hasBackground ? 1 : 0));
        }
        if (columnReader.isName) {
            // The outline marks of a cell filled before stay as the table set them.
            HierarchyItem item = refill ? grid.GetData(row, column).value<HierarchyItem>() : HierarchyItem();
            // The name the bars and panels show: the automatic one while autoname is on.
            item.text = m_cellValues.ShareText(QString::fromStdString(object.GetName()));
            grid.SetData(row, column, QVariant::fromValue(item));
            grid.GetItem(row, column)->SetEditable(true);
        } else {
            bool editable = false;
            const std::any value = columnReader.reader.Read(object, &editable);
            // The value alone, without the table's copy of what the program
            // set: the grid writes edits back by the objects, not by it.
            StandardItem& cell = *grid.GetItem(row, column);
            cell.SetData(columnReader.info ? m_cellValues.Share(PropertyValueToQVariant(*columnReader.info,
                                                 columnReader.infoName, columnReader.data, value, calendar, &object))
                                           : QVariant(),
                Qt::EditRole);
            // Editable as the property allows, and enabled: the flags as
            // SetEditable and SetEnabled leave them, stored at once.
            const int flags = cell.GetFlags();
            cell.SetData((editable ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable) | Qt::ItemIsEnabled,
                StandardItem::FlagsRole);
        }
        // The font set once; a fresh cell's is shared by the cells alike.
        StandardItem& item = *grid.GetItem(row, column);
        const bool ownFont = !refill && item.GetData(Qt::FontRole).isValid();
        const CellFont cellFont = shareFormat(ownFont);
        if (ownFont) {
            item.SetFont(cellFont.Apply(item.GetFont()));
        }
        if (!ownFont && m_lastFormat->second != 0) {
            // The font and brush as SetFont and SetForeground would leave
            // them, held once by the model for all the cells alike.
            item.ShareValues(m_lastFormat->second);
        } else {
            if (!ownFont) {
                item.SetData(m_lastCellFont->second, Qt::FontRole);
            }
            item.SetData(m_lastForeground->second, Qt::ForegroundRole);
        }
        const std::string& backgroundKey = columnReader.GetKey(CellFormat::BackgroundColor);
        if (hasBackground) {
            const serialization::Color background =
                object.GetProperty<serialization::Color>(backgroundKey, serialization::Color());
            grid.SetBackground(row, column,
                QBrush(background == serialization::Color() ? QColor(Qt::white) : ToQColor(background, false)));
        } else if (refill && item.GetData(Qt::BackgroundRole).isValid()) {
            item.SetData(QVariant(), Qt::BackgroundRole);
        }
    }
}

void ObjectGridView::UpdateGridHeaders()
{
    const QScopedValueRollback<bool> updating(m_updating, true);
    Table& grid = *GetGrid();
    const serialization::StateObject* settings = GetViewSettings();
    const int n = static_cast<int>(m_columns.size());
    for (int column = 0; column < n; ++column) {
        const QString& name = m_columns[column];
        const int width = settings
            ? settings->GetProperty<int>(QStringLiteral("column/%1/width").arg(name).toStdString(), 100)
            : 100;
        const bool wrap = settings ? settings->GetProperty<bool>(
                              QStringLiteral("column/%1/wrapText").arg(name).toStdString(), name == QLatin1String("name"))
                                   : name == QLatin1String("name");
        grid.setColumnWidth(column, width);
        grid.SetColumnWrapText(column, wrap);
    }
    grid.SetColumnType(n, 0);
    const std::string heightKey = m_rowHeightKey.toStdString();
    // A header that paints after every section resize finds the section's
    // position anew each time: quadratic in the rows.
    QHeaderView& rows = *grid.verticalHeader();
    rows.setUpdatesEnabled(false);
    grid.BeginRowResizes();
    const auto enableUpdates = qScopeGuard([&rows, &grid] {
        grid.EndRowResizes();
        rows.setUpdatesEnabled(true);
    });
    UniformRowHeights fitted(grid, m_lineCounts.get());
    const int rowCount = grid.GetRowCount();
    std::vector<bool> objectRows(static_cast<std::size_t>(std::max(rowCount, 0)), false);
    // In the order of the rows, whose items were made one after the other:
    // the order of the map would visit them all over the heap.
    std::vector<std::pair<int, const domain::Object*>> rowObjects;
    if (m_refilledRows) {
        // Only the rows filled again may have changed height.
        for (const int row : *m_refilledRows) {
            if (const domain::Object* object = GetRowObject(row)) {
                rowObjects.emplace_back(row, object);
            }
        }
    } else {
        rowObjects.reserve(m_displayedObjects.GetSize());
        for (const auto& [object, row] : m_displayedObjects) {
            rowObjects.emplace_back(row, object);
        }
    }
    std::sort(rowObjects.begin(), rowObjects.end());
    // Fitting a row reads all its cells, and the height read before reads
    // the object's properties: both are asked for a few rows ahead.
    const StandardItemModel& model = *grid.GetModel();
    const std::size_t columns = static_cast<std::size_t>(std::max(model.GetColumnCount(), 0));
    const auto cells = [&](std::size_t step, std::size_t column) -> const StandardItem* {
        return step < rowObjects.size() ? model.FindItem(rowObjects[step].first, static_cast<int>(column)) : nullptr;
    };
    constexpr std::size_t ahead = 16;
    std::vector<int> fittedRows;
    fittedRows.reserve(rowObjects.size());
    for (std::size_t step = 0; step < rowObjects.size(); ++step) {
        PrefetchCellValues(cells, step, columns, ahead, Qt::DisplayRole);
        if (step + ahead / 2 < rowObjects.size()) {
            serialization::PrefetchObjectHeads(rowObjects[step + ahead / 2].second, nullptr);
        }
        if (step + ahead / 4 < rowObjects.size()) {
            serialization::PrefetchObjectLists(rowObjects[step + ahead / 4].second, nullptr);
        }
        const auto& [row, object] = rowObjects[step];
        if (row >= 0 && row < rowCount) {
            objectRows[static_cast<std::size_t>(row)] = true;
        }
        const int height = ReadInt(*object, heightKey, -1);
        if (height <= 0) {
            fittedRows.push_back(row);
        } else {
            grid.setRowHeight(row, height);
        }
    }
    // At once: the names a first fitting meets are counted together.
    fitted.FitRows(fittedRows);
    if (m_refilledRows) {
        AdoptCommonRowHeight(grid);
        return;
    }
    // Blank rows keep the table's first default whatever the default
    // becomes below.
    for (int row = 0; row < rowCount; ++row) {
        if (!objectRows[static_cast<std::size_t>(row)]) {
            grid.setRowHeight(row, grid.GetBaseRowHeight());
        }
    }
    AdoptCommonRowHeight(grid);
}

QString ObjectGridView::MakePositionIndicatorText(const QPointF& /*scenePoint*/) const
{
    return {};
}

void ObjectGridView::SaveRowOrder()
{
    if (m_updating) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const std::string key = m_rowKey.toStdString();
    // A sort stores the position of every object, and the objects lie far
    // apart: what setting one reads is asked for a few objects ahead.
    const std::vector<serialization::StateObject*> objects = FindObjectOfEveryRow();
    // Blank rows have no object.
    const auto first = std::find_if(objects.begin(), objects.end(), [](const auto* object) { return object; });
    if (first != objects.end()) {
        (*first)->GetStateManager().GetHistoryManager().ReservePendingChanges(objects.size());
    }
    // Where each object lists the property of the key, found beforehand on
    // several threads (finding only reads). The loop that sets the values
    // takes the property at that place while it still has the key's name,
    // and otherwise sets the value by name, which looks it up again. A value
    // set to what it was changes nothing.
    constexpr std::size_t stageDistance = 4;
    const auto prefetch = [&objects](std::size_t at, auto stage) {
        if (at < objects.size() && objects[at]) {
            stage(objects[at], nullptr);
        }
    };
    constexpr std::size_t noPlace = ~std::size_t {0};
    std::vector<std::size_t> places(objects.size(), noPlace);
    ForEachRunOfRows(objects.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t row = from; row < to; ++row) {
            prefetch(row + 2 * stageDistance, serialization::PrefetchObjectHeads);
            prefetch(row + stageDistance, serialization::PrefetchObjectLists);
            if (objects[row]) {
                const serialization::PropertyTable& table = objects[row]->GetProperties();
                const std::size_t place = table.FindPlace(key);
                places[row] = place < table.size() ? place : noPlace;
            }
        }
    });
    const auto propertyAt = [&](std::size_t row) -> serialization::Property* {
        const std::vector<serialization::Property*>& list = objects[row]->GetProperties().GetList();
        const std::size_t place = places[row];
        return place < list.size() && key == list[place]->GetName() ? list[place] : nullptr;
    };
    for (std::size_t row = 0; row < objects.size(); ++row) {
        prefetch(row + 2 * stageDistance, serialization::PrefetchObjectHeads);
        prefetch(row + stageDistance, [&](const serialization::StateObject* object, std::nullptr_t) {
            const std::size_t place = places[row + stageDistance];
            const std::vector<serialization::Property*>& list = object->GetProperties().GetList();
            if (place < list.size()) {
                utils::PrefetchForRead(list[place]);
            }
        });
        auto* object = dynamic_cast<domain::Object*>(objects[row]);
        if (!object) {
            continue;
        }
        const int position = static_cast<int>(row);
        serialization::Property* stored = propertyAt(row);
        if (!stored) {
            // Looked up again, and made when the object has none.
            object->SetProperty<int>(key, position);
            continue;
        }
        const std::any value = stored->GetValue();
        const int* was = std::any_cast<int>(&value);
        if (!was || *was != position) {
            stored->SetValue(std::any(position));
        }
    }
    transaction->Commit(tr("Change row order"));
}

bool ObjectGridView::IsObjectVisible(const domain::Object& object) const
{
    if (!m_updating) {
        const int position = ReadInt(object, m_rowKeyName, -1);
        const Table* grid = GetGrid();
        if (position >= 0 && grid && position < grid->GetRowCount() && grid->isRowHidden(position)) {
            return false;
        }
    }
    return GraphicalView::IsObjectVisible(object);
}

domain::Object* ObjectGridView::CreateRowObject(int row)
{
    Table& grid = *GetGrid();
    SaveRowOrder();
    domain::Object* parent = GetRowObject(grid.GetRowParent(row));
    ObjectSet context;
    if (parent) {
        context.insert(parent);
    }
    domain::Object* object = CreateObjectFromClassId(m_rowClassId, context);
    HL_ASSERT(object);
    object->SetProperty<int>(m_rowKey.toStdString(), row);
    grid.GetModel()->SetRowTag(row, MakeRowObjectTag(object));
    // The blank rows above the next object are shared between the two.
    const std::string blanksKey = m_emptyRowsKey.toStdString();
    for (int below = row + 1; below < grid.GetRowCount(); ++below) {
        domain::Object* next = GetRowObject(below);
        if (!next) {
            continue;
        }
        const int blanks = ReadInt(*next, blanksKey, 0);
        if (blanks > 0) {
            next->SetProperty<int>(blanksKey, below - row - 1);
            object->SetProperty<int>(blanksKey, std::max(0, blanks - (below - row)));
        }
        break;
    }
    return object;
}

void ObjectGridView::OnGridItemRangeChanged(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    if (m_writingBack || m_updating) {
        return;
    }
    const QScopedValueRollback<bool> writingBack(m_writingBack, true);
    Table& grid = *GetGrid();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const int n = static_cast<int>(m_columns.size());
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn && column < n; ++column) {
            if (!grid.IsEditable(row, column) || !grid.IsEnabled(row, column)) {
                continue;
            }
            domain::Object* object = GetRowObject(row);
            if (!object) {
                object = CreateRowObject(row);
            }
            QVariant value = grid.GetData(row, column, Qt::EditRole);
            if (value.userType() == qMetaTypeId<HierarchyItem>()
                || (column == grid.GetHierarchyColumn() && value.type() == QVariant::String)) {
                const QString text = value.userType() == qMetaTypeId<HierarchyItem>()
                    ? value.value<HierarchyItem>().text
                    : value.toString();
                int blanks = 0;
                while (blanks < text.size() && text[blanks] == QLatin1Char(' ')) {
                    ++blanks;
                }
                ShiftLevels({row}, blanks / 4);
                value = text.mid(blanks);
            }
            SetPropertyValue(*object, m_columns[column], value);
        }
    }
    transaction->Commit(tr("Modify object"));
}

void ObjectGridView::ShiftLevels(const std::set<int>& rows, int levels)
{
    if (levels == 0) {
        return;
    }
    const Table& grid = *GetGrid();
    domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    for (int row : rows) {
        domain::Object* object = GetRowObject(row);
        if (!object) {
            continue;
        }
        const int level = grid.GetRowLevel(row);
        const int target = level + levels;
        domain::Object* parent = nullptr;
        if (target == 0) {
            parent = project->GetRootObject(m_rowClassId);
        } else {
            for (int above = row - 1; above >= 0; --above) {
                const domain::Object* candidate = GetRowObject(above);
                if (!candidate) {
                    continue;
                }
                const int depth = GetOutlineDepth(*candidate);
                if (depth == target - 1) {
                    parent = const_cast<domain::Object*>(candidate);
                    break;
                }
                if (depth < target - 1) {
                    break;
                }
            }
        }
        if (!parent) {
            continue;
        }
        object->SetParent(parent);
        if (levels < 0) {
            // The following siblings become children of the outdented object.
            for (int below = row + 1; below < grid.GetRowCount(); ++below) {
                const int belowLevel = grid.GetRowLevel(below);
                if (belowLevel < level) {
                    break;
                }
                domain::Object* sibling = GetRowObject(below);
                if (belowLevel == level && sibling) {
                    sibling->SetParent(object);
                }
            }
        }
    }
}

void ObjectGridView::OpenRowDialog(int row)
{
    domain::Object* object = GetRowObject(row);
    if (!object) {
        return;
    }
    try {
        RunObjectDialog(*object, this);
    } catch (const utils::UserCancelledException&) {
    }
}

void ObjectGridView::ShowObjects(const ObjectSet& objects)
{
    ClearSelection();
    Table& grid = *GetGrid();
    const int lastColumn = grid.GetColumnCount() - 1;
    int first = -1;
    grid.clearSelection();
    for (domain::Object* object : objects) {
        const int* found = m_displayedObjects.Find(object);
        if (!found) {
            continue;
        }
        grid.Select(*found, 0, *found, lastColumn);
        first = first == -1 ? *found : std::min(first, *found);
    }
    if (first != -1) {
        grid.scrollTo(grid.GetModel()->index(first, 0));
    }
    GraphicalView::ShowObjects(objects);
}

void ObjectGridView::OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous)
{
    GraphicalView::OnSelectionChanged(selection, previous);
    if (selection == previous || IsGridActive()) {
        return;
    }
    Table& grid = *GetGrid();
    grid.clearSelection();
    const int lastColumn = grid.GetColumnCount() - 1;
    for (domain::Object* object : selection) {
        if (const int* found = m_displayedObjects.Find(object)) {
            grid.Select(*found, 0, *found, lastColumn);
        }
    }
}

std::set<int> ObjectGridView::GetSelectedRows() const
{
    std::set<int> rows;
    for (const QModelIndex& index : GetGrid()->GetSelectedIndexes()) {
        rows.insert(index.row());
    }
    return rows;
}

std::set<int> ObjectGridView::GetSelectedColumns() const
{
    std::set<int> columns;
    for (const QModelIndex& index : GetGrid()->GetSelectedIndexes()) {
        columns.insert(index.column());
    }
    return columns;
}

void ObjectGridView::OnGridSelectionChanged()
{
    if (!IsGridActive()) {
        return;
    }
    ObjectSet objects;
    for (int row : GetSelectedRows()) {
        if (domain::Object* object = GetRowObject(row)) {
            objects.insert(object);
        }
    }
    Select(objects);
    UpdateSortActions();
}

void ObjectGridView::UpdateSortActions()
{
    if (!IsActive()) {
        return;
    }
    const ActionManager& actions = ActionManager::GetInstance();
    const std::string rowKey = m_rowKey.toStdString();
    if (QAction* clearSort = actions.GetAction(QStringLiteral("ClearSort"))) {
        bool positioned = false;
        for (domain::Object* object : GetSelection()) {
            positioned = positioned || ReadInt(*object, rowKey, INT_MIN) != INT_MIN;
        }
        clearSort->setEnabled(positioned);
    }
    if (QAction* wrap = actions.GetAction(QStringLiteral("WrapText"))) {
        bool wraps = false;
        for (int column : GetSelectedColumns()) {
            wraps = wraps || (column < m_columns.size() && GetGrid()->GetColumnWrapText(column));
        }
        wrap->setChecked(wraps);
    }
}

void ObjectGridView::UpdateFontActions()
{
    if (!IsGridActive()) {
        GraphicalView::UpdateFontActions();
        return;
    }
    if (!IsActive()) {
        return;
    }
    const Table& grid = *GetGrid();
    const int row = grid.GetCurrentRow();
    const int column = grid.GetCurrentColumn();
    const bool enabled = GetRowObject(row) && column >= 0 && column < m_columns.size();
    const ActionManager& actions = ActionManager::GetInstance();
    const auto update = [&actions, enabled](const char* id, const std::function<void(QAction&)>& show) {
        if (QAction* action = actions.GetAction(QLatin1String(id))) {
            action->setEnabled(enabled);
            if (enabled) {
                show(*action);
            }
        }
    };
    update("Bold", [&](QAction& action) { action.setChecked(grid.IsBold(row, column)); });
    update("Italic", [&](QAction& action) { action.setChecked(grid.IsItalic(row, column)); });
    update("Underline", [&](QAction& action) { action.setChecked(grid.IsUnderline(row, column)); });
    update("FontFamily", [&](QAction& action) { action.setData(grid.GetFontFamily(row, column)); });
    update("FontSize", [&](QAction& action) { action.setData(grid.GetFontSize(row, column)); });
    update("FontColor", [&](QAction& action) { action.setData(grid.GetForeground(row, column)); });
    update("ObjectColor", [&](QAction& action) { action.setData(grid.GetBackground(row, column)); });
}

} // namespace hl::gui
