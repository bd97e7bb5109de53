/*
 * Gives project views a selection, a set of copied objects, and a coalesced rebuild cycle. Both
 * sets are held twice, as pointers for quick lookup and as an index by object id, from which the
 * pointers are renewed when the document reports a change or an update begins. A differing
 * selection passes through Select, which rebuilds the index, lets the active view refresh the
 * commands and then emits SelectionChanged. Rebuilds run through Update, either directly or from a
 * zero-length timer, and may be put off by a freeze. Without an open project the held pointers are
 * dropped rather than followed.
 */
#include "gui/framework/View.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/ScopedCursor.h"
#include "gui/framework/Shell.h"
#include "gui/framework/UsageStatistics.h"
#include "gui/framework/ViewFreeze.h"

#include "domain/Object.h"
#include "domain/Project.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QAction>
#include <QCloseEvent>
#include <QTimer>

#include <algorithm>
#include <sstream>

namespace hl::gui {

namespace {

const QString kViewContext = QStringLiteral("View");

bool IsInClassTable(const boost::uuids::uuid& id)
{
    const ClassIdTranslator& table = ClassIdTranslator::GetTable();
    return std::any_of(table.begin(), table.end(), [&id](const auto& entry) { return entry.first == id; });
}

// Ids outside the class table must resolve to an object of the open project. Otherwise this
// throws, and since the constructor builds title and icon through it, such a view cannot be
// constructed.
domain::Object& GetShownObject(const boost::uuids::uuid& id)
{
    domain::Object* object = FindObject(id);
    if (!object) {
        HL_THROW_MESSAGE("false");
    }
    return *object;
}

std::string PrintObjects(const ObjectSet& objects)
{
    std::ostringstream stream;
    stream << '{';
    bool first = true;
    for (const domain::Object* object : objects) {
        if (!first) {
            stream << ", ";
        }
        first = false;
        stream << *object;
    }
    stream << '}';
    return stream.str();
}

// The result serves as context name, as action id and as prefix of settings keys, so changing it
// detaches values already stored. A short name "GanttViewSettings" gives "GanttView", "Chart"
// gives "ChartView", and an id without a class name gives the id's own text.
QString MakeLogName(const boost::uuids::uuid& id)
{
    const QString shortName = GetShortClassName(id);
    if (shortName.isEmpty()) {
        return ToString(id);
    }
    if (shortName.endsWith(QLatin1String("Settings"))) {
        // "Settings" has 8 letters.
        return shortName.left(shortName.size() - 8);
    }
    if (shortName.endsWith(QLatin1String("View"))) {
        return shortName;
    }
    return shortName + QStringLiteral("View");
}

// Finds each id again in the open project: ids that no longer resolve are
// dropped; with keepCloneable only cloneable objects stay.
ObjectSet ResolveById(View::ObjectsById& byId, bool keepCloneable)
{
    ObjectSet resolved;
    resolved.reserve(byId.size());
    // The index is mended in place: erase hands back the next valid iterator, so only the branch
    // that keeps an entry advances by itself.
    for (auto it = byId.begin(); it != byId.end();) {
        domain::Object* object = FindObject(it->first);
        if (!object || (keepCloneable && !object->IsCloneable())) {
            it = byId.erase(it);
            continue;
        }
        it->second = object;
        resolved.insert(object);
        ++it;
    }
    return resolved;
}

} // namespace

View::View(const boost::uuids::uuid& id, QWidget* parent)
    : QFrame(parent)
    , m_id(id)
    , m_logName(MakeLogName(id))
{
    // Virtual calls do not reach a derived class during construction, hence the explicit
    // qualification. Overrides of the title and icon take effect with UpdateTitle.
    setWindowTitle(View::MakeTitle());
    setWindowIcon(View::MakeIcon());
    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(0);
    // By the time the timer fires the object is complete, so this call does reach a derived
    // Update.
    connect(m_updateTimer, &QTimer::timeout, this, [this] { Update(); });
    ConnectDocument();
    HL_LOG(info) << m_logName.toStdString() << ": Create";
}

View::~View()
{
    HL_LOG(info) << m_logName.toStdString() << ": Destroy";
}

// The reference points at the live member, which Select replaces. Copy the set if it has to
// outlast a change of selection.
const ObjectSet& View::GetSelection() const
{
    ResolveObjects();
    return m_selection;
}

bool View::IsSelected(const domain::Object& object) const
{
    const ObjectSet& selection = GetSelection();
    // The set's keys are non-const pointers; the cast only serves the lookup and nothing is
    // modified.
    return selection.find(const_cast<domain::Object*>(&object)) != selection.end();
}

// Runs from const getters, which is why the members it empties are mutable. It clears them
// directly, without emitting SelectionChanged.
void View::ResolveObjects() const
{
    if (!GetProject()) {
        // The project went with its objects: no pointer held may be touched.
        m_selection.clear();
        m_selectionById.clear();
        m_copiedObjects.clear();
        m_copiedObjectsById.clear();
    }
}

// Called at construction and again by each BeginUpdate, so a document opened later is picked up
// too. Qt::UniqueConnection prevents double delivery, and it needs a member function as the slot
// because it cannot compare lambdas.
void View::ConnectDocument()
{
    if (Document* document = gui::GetDocument()) {
        connect(document, &Document::Modified, this, &View::OnDocumentModified, Qt::UniqueConnection);
    }
}

void View::OnDocumentModified()
{
    // Undo and redo destroy and recreate objects: the selection and the
    // copied objects are found again by id before anything else runs.
    RefreshSelection();
    RefreshCopiedObjects();
    // A change of the selected objects themselves (a split, an edit) leaves
    // the selection as it is: its summary in the status bar follows anyway.
    if (IsActive() && GetShell() != nullptr) {
        GetShell()->SetStatusText(MakeStatusText(GetSelection()));
    }
}

// Objects passed in must be alive, since their ids are read and they are printed to the log. Equal
// size plus full containment means the same set, and then nothing is emitted. An object recreated
// at another address counts as a change even though its id is the same.
void View::Select(const ObjectSet& selection)
{
    ResolveObjects();
    if (selection.size() == m_selection.size()
        && std::all_of(selection.begin(), selection.end(),
                       [this](domain::Object* object) { return m_selection.count(object) != 0; })) {
        return;
    }
    // After an undo this copy may hold pointers to destroyed objects, so receivers may compare
    // them but not dereference them.
    const ObjectSet previous = m_selection;
    m_selection = selection;
    m_selectionById.clear();
    for (domain::Object* object : m_selection) {
        m_selectionById.emplace(object->GetObjectId(), object);
    }
    HL_LOG(info) << m_logName.toStdString() << ": Select: " << PrintObjects(m_selection);
    OnSelectionChanged(m_selection, previous);
}

void View::ClearSelection()
{
    Select({});
}

void View::OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous)
{
    if (IsActive()) {
        UpdateActions();
    }
    Q_EMIT SelectionChanged(selection, previous);
}

bool View::IsActive() const
{
    Shell* window = GetShell();
    return window && window->GetActiveView() == this;
}

void View::ScheduleUpdate()
{
    // Starting a running timer restarts it, so several requests within one pass of the event loop
    // end in a single Update.
    m_updateTimer->start(0);
}

QString View::GetLogName() const
{
    return m_logName;
}

QString View::MakeSettingsKey(const QString& name) const
{
    return m_logName + QLatin1Char('/') + name;
}

// The argument must not be the set returned by GetCopiedObjects, because that member is emptied
// before the argument is read. Objects that cannot be cloned are left out silently.
void View::SetCopiedObjects(const ObjectSet& objects)
{
    m_copiedObjects.clear();
    m_copiedObjectsById.clear();
    for (domain::Object* object : objects) {
        if (object->IsCloneable()) {
            m_copiedObjects.insert(object);
            m_copiedObjectsById.emplace(object->GetObjectId(), object);
        }
    }
    // Whether Paste is enabled depends on this set.
    UpdateEditActions();
}

const ObjectSet& View::GetCopiedObjects() const
{
    ResolveObjects();
    return m_copiedObjects;
}

void View::RefreshCopiedObjects()
{
    if (!GetProject()) {
        return;
    }
    m_copiedObjects = ResolveById(m_copiedObjectsById, true);
    UpdateEditActions();
}

void View::RefreshSelection()
{
    if (!GetProject()) {
        return;
    }
    // ResolveById has already renewed the index; Select then compares the pointers and emits only
    // if they differ.
    Select(ResolveById(m_selectionById, false));
}

bool View::Insert(const boost::uuids::uuid& /*classId*/)
{
    return false;
}

void View::CancelInsert() {}

void View::OnObjectsPasted(const ObjectSet& /*objects*/) {}

// An override that calls this and then returns false must release the cursor through EndUpdate
// itself, since Update skips the rest of the cycle.
bool View::BeginUpdate()
{
    HL_LOG(info) << m_logName.toStdString() << ": Update";
    m_waitCursor = std::make_unique<WaitCursor>();
    ConnectDocument();
    RefreshSelection();
    RefreshCopiedObjects();
    return true;
}

void View::UpdateContents()
{
    if (!GetProject()) {
        Select({});
        SetCopiedObjects({});
    }
}

void View::EndUpdate()
{
    m_waitCursor.reset();
}

void View::Update()
{
    // This full rebuild makes a scheduled one unnecessary.
    m_updateTimer->stop();
    // The timer is already stopped here, so after a put-off no scheduled update of this view
    // remains.
    if (ViewFreeze::PutOffUpdate(*this)) {
        return;
    }
    if (BeginUpdate()) {
        UpdateContents();
        EndUpdate();
    }
}

void View::UpdateTitle()
{
    setWindowTitle(MakeTitle());
    setWindowIcon(MakeIcon());
}

void View::ShowObjects(const ObjectSet& /*objects*/) {}

void View::Activate()
{
    HL_LOG(info) << m_logName.toStdString() << ": Activate";
    ContextManager& contexts = ContextManager::GetInstance();
    contexts.AddContext(kViewContext);
    contexts.AddContext(m_logName);
    if (QAction* action = ActionManager::GetInstance().GetAction(m_logName)) {
        // The action has to be checkable before its check mark can show. Views without a command
        // of their own get no action here.
        action->setCheckable(true);
        action->setChecked(true);
    }
    UsageStatistics::GetInstance().SendViewActivate(m_logName);
}

void View::Deactivate()
{
    HL_LOG(info) << m_logName.toStdString() << ": Deactivate";
    ContextManager& contexts = ContextManager::GetInstance();
    contexts.RemoveContext(kViewContext);
    contexts.RemoveContext(m_logName);
    if (QAction* action = ActionManager::GetInstance().GetAction(m_logName)) {
        // The reverse order of Activate: unchecking comes first, while the action is still
        // checkable, so that Qt reports the change through toggled.
        action->setChecked(false);
        action->setCheckable(false);
    }
    UsageStatistics::GetInstance().SendViewDeactivate(m_logName);
}

bool View::CanShow(const domain::Object& /*object*/) const
{
    return false;
}

View::ObjectsByClass View::GetSelectionByClass() const
{
    ObjectsByClass result;
    for (domain::Object* object : GetSelection()) {
        result[object->GetClassId()].push_back(object);
    }
    return result;
}

// Objects are visible unless a stored value says otherwise. The key is kept after the first call,
// so MakeSettingsKey must go on giving the same answer for this view.
bool View::IsObjectVisible(const domain::Object& object) const
{
    // The key is made once: a rebuild asks for each of thousands of objects.
    if (m_visibleKey.empty()) {
        m_visibleKey = MakeSettingsKey(QStringLiteral("visible")).toStdString();
    }
    return object.GetProperty<bool>(m_visibleKey, true);
}

QString View::MakeTitle() const
{
    const ClassIdTranslator& table = ClassIdTranslator::GetTable();
    if (IsInClassTable(m_id)) {
        return table.GetName(m_id, true);
    }
    const domain::Object& object = GetShownObject(m_id);
    // Passing both texts to one arg call fills the places in a single pass, so a "%1" inside an
    // object's name stays as it is.
    return QStringLiteral("%1: %2").arg(table.GetName(object.GetClassId(), false),
                                        QString::fromStdString(object.GetName()));
}

QIcon View::MakeIcon() const
{
    const ClassIdTranslator& table = ClassIdTranslator::GetTable();
    if (IsInClassTable(m_id)) {
        return table.GetIcon(m_id, true);
    }
    return table.GetIcon(GetShownObject(m_id).GetClassId(), true);
}

void View::closeEvent(QCloseEvent* event)
{
    // State is saved before the base class handles the event, and Closed goes out last, when that
    // handling is over.
    SaveViewState();
    if (Shell* window = GetShell()) {
        window->SetProgressText(QString());
        window->SetStatusText(QString());
    }
    QFrame::closeEvent(event);
    Q_EMIT Closed();
}

void View::showEvent(QShowEvent* event)
{
    // Restoring waits for the first show because RestoreViewState is virtual and could not reach a
    // derived class from the constructor. Later shows keep the current state.
    if (!m_viewStateRestored) {
        RestoreViewState();
        m_viewStateRestored = true;
    }
    QFrame::showEvent(event);
}

} // namespace hl::gui
