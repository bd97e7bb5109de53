#include "gui/graphics/GraphicalView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PixelLine.h"
#include "gui/framework/Shell.h"
#include "gui/framework/TextDocumentRecycler.h"
#include "gui/framework/ViewFreeze.h"
#include "gui/graphics/Axis.h"
#include "gui/graphics/AxisSceneWidget.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/InputHandler.h"
#include "gui/graphics/PanInputHandler.h"
#include "gui/graphics/PositionIndicatorWidget.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/SelectInputHandler.h"
#include "gui/graphics/SplitInputHandler.h"
#include "gui/graphics/ZoomIndicatorWidget.h"
#include "gui/graphics/ZoomInputHandler.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/Filter.h"
#include "presentation/GraphicsObject.h"
#include "presentation/LocationLayout.h"
#include "presentation/Settings.h"
#include "presentation/TextBox.h"
#include "presentation/ViewSettings.h"
#include "serialization/DiffStats.h"
#include "serialization/HistoryManager.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QMainWindow>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QLayout>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::gui {

namespace {

ObjectComboBox::ClassIds LocationBoxClasses()
{
    return {domain::Location::ClassId(), presentation::LocationLayout::ClassId()};
}

// What the three boxes of the tool row list, from one walk over the
// project's objects instead of one per box.
ObjectComboBox::Candidates ToolRowCandidates()
{
    const domain::Project* project = GetProject();
    if (!project) {
        return {};
    }
    ObjectComboBox::ClassIds classIds = LocationBoxClasses();
    classIds.insert(presentation::Filter::ClassId());
    return ObjectComboBox::CollectCandidates(*project, classIds);
}

using ItemMakers = std::unordered_map<boost::uuids::uuid, GraphicalView::ItemMaker, boost::hash<boost::uuids::uuid>>;

ItemMakers& GetItemMakers()
{
    static ItemMakers makers;
    return makers;
}

// The class ids in the order that decides which maker a drawing object of a
// derived class gets.
std::vector<boost::uuids::uuid>& GetItemMakerOrder()
{
    static std::vector<boost::uuids::uuid> order;
    return order;
}

constexpr double kMinimumViewExtent = 1.0 / 2147483647.0;

} // namespace

void GraphicalView::RegisterItemMaker(const boost::uuids::uuid& classId, ItemMaker maker)
{
    if (GetItemMakers().count(classId) == 0) {
        GetItemMakerOrder().push_back(classId);
    }
    GetItemMakers()[classId] = std::move(maker);
}

bool GraphicalView::HasItemMaker(const boost::uuids::uuid& classId)
{
    return GetItemMakers().count(classId) != 0;
}

void GraphicalView::UnregisterItemMaker(const boost::uuids::uuid& classId)
{
    GetItemMakers().erase(classId);
    auto& order = GetItemMakerOrder();
    order.erase(std::remove(order.begin(), order.end(), classId), order.end());
}

GraphicalView::GraphicalView(DocumentViewManager& manager, const boost::uuids::uuid& classId, int features)
    : DocumentView(manager, classId)
    , m_textDocuments(std::make_unique<TextDocumentRecycler>())
    , m_scene(std::make_unique<QGraphicsScene>())
{
    RegisterDrawingItemMakers();
    try {
        Build(features);
    } catch (...) {
        // The base registered the view; a view that fails to build must
        // not stay registered while it is destroyed.
        RemoveFromManager();
        throw;
    }
}

void GraphicalView::Build(int features)
{
    HL_ASSERT(features);
    if (features & SceneFeature) {
        m_graphics = new AxisSceneWidget(*m_scene, this);
        m_graphics->setFrameShape(QFrame::StyledPanel);
        m_graphics->setFrameShadow(QFrame::Plain);
        SceneWidget* sceneWidget = m_graphics->GetSceneWidget();
        sceneWidget->installEventFilter(this);
        sceneWidget->SetBackgroundBrush(Qt::white);
        connect(sceneWidget, &SceneWidget::TransformationChanged, this, [sceneWidget] {
            if (Shell* window = GetShell()) {
                if (auto* indicator = window->GetWindow()->findChild<ZoomIndicatorWidget*>()) {
                    indicator->SetZoom(sceneWidget->GetZoom());
                }
            }
        });
        connect(sceneWidget, &SceneWidget::BackgroundRequested, this, &GraphicalView::DrawBackground);
        connect(sceneWidget, &SceneWidget::ForegroundRequested, this, &GraphicalView::DrawForeground);
    }
    if (features & GridFeature) {
        m_grid = new Table(this);
        connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { SynchronizeSceneWithGrid(); });
    }
    if (!m_graphics && !m_grid) {
        HL_ASSERT(false);
    }
    QWidget* mainWidget = m_graphics ? static_cast<QWidget*>(m_graphics) : m_grid;
    if (m_graphics && m_grid) {
        m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_graphics->SetVerticalScrollBar(m_grid->verticalScrollBar(), false);
        m_graphics->GetSceneWidget()->SetVerticallyZoomable(false);
        m_graphics->GetSceneWidget()->SetVerticallyScrollable(false);
        m_splitter = new QSplitter(Qt::Horizontal, this);
        m_splitter->addWidget(m_grid);
        m_splitter->addWidget(m_graphics);
        m_splitter->setStretchFactor(0, 0);
        m_splitter->setStretchFactor(1, 1);
        m_splitter->setFocusProxy(m_grid);
        mainWidget = m_splitter;
    }
    if (features & LegendFeature) {
        m_legend = new Legend(this);
        m_legend->setObjectName(QStringLiteral("legend"));
    }
    setFocusProxy(mainWidget);
    setFocusPolicy(Qt::ClickFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mainWidget);
    auto* toolRow = new QHBoxLayout;
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(0);
    if (m_legend) {
        toolRow->addWidget(m_legend);
    }
    toolRow->addStretch(1);
    const int boxFlags = ObjectComboBox::ShowNone | ObjectComboBox::ShowNew;
    const ObjectComboBox::Candidates candidates = ToolRowCandidates();
    m_locationBox = new ObjectComboBox(candidates, LocationBoxClasses(), boxFlags, this);
    m_locationBox->SetNoneText(tr("(All locations)"));
    m_filterBox = new ObjectComboBox(candidates, {presentation::Filter::ClassId()}, boxFlags, this);
    m_filterBox->SetNoneText(tr("(No filter)"));
    m_highlightBox = new ObjectComboBox(candidates, {presentation::Filter::ClassId()}, boxFlags, this);
    m_highlightBox->SetNoneText(tr("(No highlight)"));
    for (ObjectComboBox* box : {m_locationBox, m_filterBox, m_highlightBox}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        toolRow->addWidget(box);
    }
    layout->addLayout(toolRow);
    connect(m_locationBox, qOverload<int>(&QComboBox::activated), this, [this] {
        domain::Object* object = m_locationBox->GetCurrentObject();
        domain::Project* project = GetProject();
        if (!object && project) {
            object = project->GetRootObject(domain::Location::ClassId());
        }
        SetActiveLocation(object);
    });
    connect(m_filterBox, qOverload<int>(&QComboBox::activated), this,
        [this] { SetActiveFilter(dynamic_cast<presentation::Filter*>(m_filterBox->GetCurrentObject())); });
    connect(m_highlightBox, qOverload<int>(&QComboBox::activated), this,
        [this] { SetActiveHighlight(dynamic_cast<presentation::Filter*>(m_highlightBox->GetCurrentObject())); });

    if (m_graphics) {
        SetInputHandler(nullptr);
    }
}

GraphicalView::~GraphicalView()
{
    for (const QPointer<InputHandler>& released : m_releasedHandlers) {
        delete released.data();
    }
    m_panHandler.reset();
    m_inputHandler.reset();
    m_itemObjects.clear();
    m_objectItems.clear();
    // The items follow the scene widget; they go before it.
    m_scene->clear();
    m_inputHandler.reset();
    // Widgets resized while they go must not reach this view's filter, which
    // would read the grid half destroyed.
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        sceneWidget->removeEventFilter(this);
    }
    // The scene widget passes window events to the scene until it is gone:
    // it goes before the scene, after the grid whose scroll bar its frame
    // holds.
    delete std::exchange(m_grid, nullptr);
    delete std::exchange(m_graphics, nullptr);
}

SceneWidget* GraphicalView::GetSceneWidget() const
{
    return m_graphics ? m_graphics->GetSceneWidget() : nullptr;
}

void GraphicalView::ReleaseHandler(std::unique_ptr<InputHandler> handler)
{
    if (!handler) {
        return;
    }
    // Its band goes now: the rebuild that may follow clears the scene.
    handler->ClearSceneItems();
    handler->ReleaseAction();
    if (m_handlerDepth > 0) {
        // The handler is still on the stack (a modal dialog it opened may
        // be rebuilding the views): it goes once the event loop is back.
        std::erase_if(m_releasedHandlers, [](const QPointer<InputHandler>& released) { return released.isNull(); });
        m_releasedHandlers.emplace_back(handler.get());
        handler.release()->deleteLater();
    }
}

void GraphicalView::SetInputHandler(std::unique_ptr<InputHandler> handler)
{
    if (!m_graphics) {
        HL_ASSERT(handler == nullptr);
        return;
    }
    if (!handler) {
        handler = std::make_unique<SelectInputHandler>(*this);
    }
    std::unique_ptr<InputHandler> previous = std::move(m_inputHandler);
    m_inputHandler = std::move(handler);
    // The old handler unchecks its own action after the new one checked its.
    ReleaseHandler(std::move(previous));
    m_inputHandler->UpdateCursor();
    if (IsActive()) {
        RefreshModeActions();
    }
    Q_EMIT ModeChanged();
}

void GraphicalView::SetMode(InputMode mode)
{
    if (!IsModeAvailable(mode) || GetMode() == mode) {
        return;
    }
    switch (mode) {
    case InputMode::Select:
        SetInputHandler(std::make_unique<SelectInputHandler>(*this));
        break;
    case InputMode::Zoom:
        SetInputHandler(std::make_unique<ZoomInputHandler>(*this));
        break;
    case InputMode::Pan:
        SetInputHandler(std::make_unique<PanInputHandler>(*this));
        break;
    case InputMode::Split:
        SetInputHandler(std::make_unique<SplitInputHandler>(*this));
        break;
    default:
        HL_ASSERT(false);
    }
}

InputMode GraphicalView::GetMode() const
{
    const InputHandler* handler = m_inputHandler.get();
    if (dynamic_cast<const SelectInputHandler*>(handler)) {
        return InputMode::Select;
    }
    if (dynamic_cast<const ZoomInputHandler*>(handler)) {
        return InputMode::Zoom;
    }
    if (dynamic_cast<const PanInputHandler*>(handler)) {
        return InputMode::Pan;
    }
    if (dynamic_cast<const SplitInputHandler*>(handler)) {
        return InputMode::Split;
    }
    return InputMode::None;
}

bool GraphicalView::IsModeAvailable(InputMode mode) const
{
    HL_ASSERT(mode != static_cast<InputMode>(4));
    if (!m_graphics) {
        return false;
    }
    return mode == InputMode::Select || mode == InputMode::Zoom || mode == InputMode::Pan;
}

QAction* GraphicalView::GetActionForMode(InputMode mode)
{
    const ActionManager& actions = ActionManager::GetInstance();
    switch (mode) {
    case InputMode::None:
        return nullptr;
    case InputMode::Select:
        return actions.GetAction(QStringLiteral("SelectMode"));
    case InputMode::Zoom:
        return actions.GetAction(QStringLiteral("ZoomMode"));
    case InputMode::Pan:
        return actions.GetAction(QStringLiteral("PanMode"));
    case InputMode::Split:
        return actions.GetAction(QStringLiteral("SplitMode"));
    default:
        HL_ASSERT(false);
        return nullptr;
    }
}

void GraphicalView::RefreshModeActions()
{
    const InputMode current = GetMode();
    for (const InputMode mode : {InputMode::Select, InputMode::Zoom, InputMode::Pan, InputMode::Split}) {
        if (QAction* action = GetActionForMode(mode)) {
            ActionManager::GetInstance().SetActionEnabled(action, IsModeAvailable(mode));
            action->setChecked(mode == current);
        }
    }
}

void GraphicalView::Activate()
{
    DocumentView::Activate();
    ContextManager& contexts = ContextManager::GetInstance();
    if (m_graphics) {
        contexts.AddContext(QStringLiteral("GraphicalView"));
    }
    if (m_grid) {
        contexts.AddContext(QStringLiteral("Grid"));
    }
    if (IsActive()) {
        RefreshModeActions();
    }
}

void GraphicalView::Deactivate()
{
    DocumentView::Deactivate();
    ContextManager& contexts = ContextManager::GetInstance();
    contexts.RemoveContext(QStringLiteral("GraphicalView"));
    contexts.RemoveContext(QStringLiteral("Grid"));
    if (IsActive()) {
        for (const InputMode mode : {InputMode::Select, InputMode::Zoom, InputMode::Pan, InputMode::Split}) {
            if (QAction* action = GetActionForMode(mode)) {
                ActionManager::GetInstance().SetActionEnabled(action, false);
                action->setChecked(false);
            }
        }
    }
}

date::Date GraphicalView::GetDateAtCoordinate(double /*coordinate*/) const
{
    HL_ASSERT(false);
    return {};
}

bool GraphicalView::IsZoomModifierInverted() const
{
    return GetApplicationSettings().invertZoomModifier;
}

void GraphicalView::UpdateScene(QGraphicsScene& /*scene*/)
{
    HL_ASSERT(!m_graphics);
}

void GraphicalView::UpdateGridHeaders()
{
    HL_ASSERT(!m_grid);
}

void GraphicalView::UpdateGridContents()
{
    HL_ASSERT(!m_grid);
}

QString GraphicalView::MakePositionIndicatorText(const QPointF& /*scenePoint*/) const
{
    HL_ASSERT(!m_graphics);
    return {};
}

void GraphicalView::DrawBackground(QPainter& /*painter*/, const QRect& /*rect*/) {}

void GraphicalView::DrawForeground(QPainter& painter, const QRect& rect)
{
    if (!m_graphics) {
        return;
    }
    DrawHighlight(painter);
    if (m_crosshair == 0 || !m_mouseOver) {
        return;
    }
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    if (m_crosshair & 1) {
        DrawPixelLine(painter, rect.left(), m_mousePosition.y(), rect.right(), m_mousePosition.y());
    }
    if (m_crosshair & 2) {
        DrawPixelLine(painter, m_mousePosition.x(), rect.top(), m_mousePosition.x(), rect.bottom());
    }
    painter.restore();
}

void GraphicalView::DrawHighlight(QPainter& painter) const
{
    const presentation::Filter* highlight = GetActiveHighlight();
    if (!highlight) {
        return;
    }
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(MakeColor(Qt::yellow, 0.8), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(MakeColor(Qt::yellow, 0.2));
    const QTransform& transform = m_graphics->GetSceneWidget()->GetTransform();
    std::vector<QPainterPath> outlines;
    for (const auto& [object, items] : m_objectItems) {
        if (!object || !highlight->IsPresent(*object)) {
            continue;
        }
        for (const QGraphicsItem* item : items) {
            GetItemOutlines(*item, outlines);
            for (const QPainterPath& outline : outlines) {
                painter.drawPath(transform.map(item->sceneTransform().map(outline)));
            }
        }
    }
    painter.restore();
}

void GraphicalView::AddObjectItems(QGraphicsScene& /*scene*/, domain::Object& /*object*/) {}

QRectF GraphicalView::GetDefaultViewRect() const
{
    if (!m_grid) {
        return {0.0, 0.0, 1.0, 1.0};
    }
    const int visible =
        m_grid->height() - m_grid->horizontalScrollBar()->height() - m_grid->horizontalHeader()->height();
    const int rows = m_grid->verticalHeader()->length();
    return QRectF(QPointF(0.0, 0.0), QPointF(1.0, std::max(rows, visible)));
}

QRectF GraphicalView::GetSceneRect() const
{
    return GetDefaultViewRect();
}

QSizeF GraphicalView::GetMinimumViewSize() const
{
    QSizeF size(kMinimumViewExtent, kMinimumViewExtent);
    if (Axis* axis = GetHorizontalAxis()) {
        size.setWidth(std::max(size.width(), axis->GetMinimumSize()));
    }
    if (Axis* axis = GetVerticalAxis()) {
        size.setHeight(std::max(size.height(), axis->GetMinimumSize()));
    }
    return size;
}

void GraphicalView::DefaultZoom()
{
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        sceneWidget->SetViewRect(sceneWidget->GetDefaultViewRect());
        SynchronizeSceneWithGrid();
    }
}

void GraphicalView::SetZoom(double factor)
{
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        sceneWidget->SetZoom(sceneWidget->GetViewRect().center(), factor);
    }
}

void GraphicalView::ZoomIn()
{
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        sceneWidget->ZoomAtCenter(true, 1.3);
    }
}

void GraphicalView::ZoomOut()
{
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        sceneWidget->ZoomAtCenter(false, 1.3);
    }
}

void GraphicalView::SetHorizontalAxis(Axis* axis)
{
    m_graphics->SetHorizontalAxis(axis);
    if (m_grid && axis) {
        // The first grid row and the scene's upper edge line up.
        connect(axis, &Axis::Resized, m_grid, [grid = m_grid, axis] {
            grid->horizontalHeader()->setFixedHeight(axis->height());
        });
    }
}

void GraphicalView::SetVerticalAxis(Axis* axis)
{
    m_graphics->SetVerticalAxis(axis);
}

Axis* GraphicalView::GetHorizontalAxis() const
{
    return m_graphics ? m_graphics->GetHorizontalAxis() : nullptr;
}

Axis* GraphicalView::GetVerticalAxis() const
{
    return m_graphics ? m_graphics->GetVerticalAxis() : nullptr;
}

void GraphicalView::AddItem(QGraphicsItem* item, domain::Object* object)
{
    ItemObjectList& objects = m_itemObjects[item];
    if (std::find(objects.begin(), objects.end(), object) != objects.end()) {
        return;
    }
    objects.push_back(object);
    m_objectItems.Add(object, item);
}

void GraphicalView::AddNewItemObjects(QGraphicsItem* item, const std::vector<domain::Object*>& objects)
{
    if (objects.empty()) {
        return;
    }
    ItemObjectList& list = m_itemObjects[item];
    list.reserve(list.size() + objects.size());
    for (domain::Object* object : objects) {
        list.push_back(object);
    }
    m_objectItems.AddToEach(item, objects);
}

QGraphicsItem* GraphicalView::FindItem(const domain::Object* object) const
{
    const auto found = m_objectItems.find(const_cast<domain::Object*>(object));
    return found == m_objectItems.end() || found->second.empty() ? nullptr : found->second.front();
}

domain::Object* GraphicalView::FindObject(const QGraphicsItem* item) const
{
    const auto found = m_itemObjects.find(const_cast<QGraphicsItem*>(item));
    return found == m_itemObjects.end() || found->second.empty() ? nullptr : found->second.front();
}

void GraphicalView::SetCrosshair(int flags)
{
    if (flags != m_crosshair) {
        m_crosshair = flags;
        if (SceneWidget* sceneWidget = GetSceneWidget()) {
            sceneWidget->update();
        }
    }
}

ObjectSet GraphicalView::GetDisplayedObjects() const
{
    RunPendingUpdate();
    ObjectSet result;
    for (const auto& entry : m_objectItems) {
        result.insert(entry.first);
    }
    return result;
}

DocumentView::CoordinateType GraphicalView::GetAxisCoordinateType(Qt::Orientation orientation) const
{
    const Axis* axis = orientation == Qt::Horizontal ? GetHorizontalAxis() : GetVerticalAxis();
    if (!axis) {
        return CoordinateType::NUMBER;
    }
    switch (axis->GetCoordinateType()) {
    case QVariant::Double:
        return CoordinateType::NUMBER;
    case QVariant::DateTime:
        return CoordinateType::DATE;
    default:
        HL_ASSERT(false);
        return CoordinateType::NUMBER;
    }
}

double GraphicalView::ToCoordinate(Qt::Orientation orientation, const QVariant& value) const
{
    const Axis* axis = orientation == Qt::Horizontal ? GetHorizontalAxis() : GetVerticalAxis();
    return axis ? axis->MapToScene(value) : value.toDouble();
}

QVariant GraphicalView::FromCoordinate(Qt::Orientation orientation, double coordinate) const
{
    const Axis* axis = orientation == Qt::Horizontal ? GetHorizontalAxis() : GetVerticalAxis();
    return axis ? axis->MapFromScene(coordinate) : QVariant(coordinate);
}

void GraphicalView::ClearItems()
{
    // A rebuild mostly makes as many items as the last one.
    const std::size_t items = m_itemObjects.size();
    m_itemObjects.clear();
    m_itemObjects.reserve(items);
    m_objectItems.ClearForRebuild();
    // The scene polishes new items from the event loop. Items removed before
    // that are each searched for in its list of items to polish, which made
    // a rebuild right after a rebuild take time quadratic in the items; the
    // scene's queued calls are delivered first.
    QCoreApplication::sendPostedEvents(m_scene.get(), QEvent::MetaCall);
    std::vector<const QGraphicsItem*> kept;
    KeepItemsForRebuild(kept);
    std::sort(kept.begin(), kept.end());
    const auto isKept = [&kept](const QGraphicsItem* item) { return std::binary_search(kept.begin(), kept.end(), item); };
    std::vector<QGraphicsItem*> doomed;
    if (!kept.empty()) {
        // Kept first: nearly every item is, and its parent would be read
        // from memory each item keeps apart.
        for (QGraphicsItem* item : m_scene->items()) {
            if (!isKept(item) && !item->parentItem()) {
                doomed.push_back(item);
            }
        }
    }
    // The scene deletes items one by one in time that grows with its items;
    // all at once it does not look for them. When many and most of the
    // scene go, nothing is kept.
    constexpr std::size_t FEW_ITEMS = 64;
    if (kept.empty() || (doomed.size() > FEW_ITEMS && doomed.size() > kept.size() / 4)) {
        if (!kept.empty()) {
            ForgetKeptItems();
        }
        m_scene->clear();
        return;
    }
    // The kept items start the build as new ones would: not selected, not
    // holding the focus.
    m_scene->setFocusItem(nullptr);
    for (QGraphicsItem* item : m_scene->selectedItems()) {
        if (isKept(item)) {
            item->setSelected(false);
        }
    }
    DeleteItems(doomed);
}

void GraphicalView::DeleteItems(const std::vector<QGraphicsItem*>& items)
{
    // The scene tells an item removed while shown as a change of everything
    // it holds. Hidden first, each tells its own bounds as changed; once the
    // scene has taken those in, it forgets a hidden item without a word.
    bool hidden = false;
    for (QGraphicsItem* item : items) {
        if (item && item->scene() == m_scene.get() && item->isVisible()) {
            item->hide();
            hidden = true;
        }
    }
    if (hidden) {
        QCoreApplication::sendPostedEvents(m_scene.get(), QEvent::MetaCall);
    }
    for (QGraphicsItem* item : items) {
        delete item;
    }
}

void GraphicalView::Update()
{
    // A project closed or an object shown gone is never put off: the view
    // drops what it holds or closes.
    if (m_shownOnce && !isVisible() && GetProject() && !IsBoundObjectGone() && !ViewFreeze::IsActive()) {
        if (!m_updatePending) {
            m_updatePending = true;
            // Nothing may reach the objects of the last build through the
            // maps while they are not rebuilt: an undo replaces objects.
            m_itemObjects.clear();
            m_objectItems.clear();
        }
        return;
    }
    m_updatePending = false;
    DocumentView::Update();
}

void GraphicalView::NoteChanges(const serialization::DiffStats& stats)
{
    if (!m_changes) {
        return;
    }
    // The sets hold each object once: however many steps a hidden view
    // misses, they grow no larger than the project.
    m_changes->Merge(stats);
}

void GraphicalView::StartCountingChanges()
{
    Document* document = GetDocument();
    if (!document || !GetProject()) {
        m_changes.reset();
        return;
    }
    // A build that saw changes not yet committed is no start: a rollback
    // puts them back unreported.
    if (document->GetStateManager().GetHistoryManager().IsChangesPending()) {
        m_changes.reset();
        return;
    }
    connect(document, &Document::ObjectsChanged, this, &GraphicalView::NoteChanges, Qt::UniqueConnection);
    m_changes = std::make_unique<serialization::DiffStats>();
    m_builtDocument = document;
    m_builtProject = GetProject();
    m_builtLocation = GetActiveLocation();
    m_builtFilter = GetActiveFilter();
    m_builtHighlight = GetActiveHighlight();
}

const serialization::DiffStats* GraphicalView::GetChangesSinceBuild() const
{
    // Nothing reported changed, yet an update came: something outside the
    // project (a setting of the program, the window) wants a new build.
    if (!m_changes || m_changes->IsEmpty()) {
        return nullptr;
    }
    const Document* document = GetDocument();
    if (!document || document->GetStateManager().GetHistoryManager().IsChangesPending()) {
        return nullptr;
    }
    if (m_builtDocument != document || m_builtProject != GetProject() || m_builtLocation != GetActiveLocation()
        || m_builtFilter != GetActiveFilter() || m_builtHighlight != GetActiveHighlight()) {
        return nullptr;
    }
    return m_changes.get();
}

void GraphicalView::RunPendingUpdate() const
{
    if (m_updatePending) {
        auto* view = const_cast<GraphicalView*>(this);
        view->m_updatePending = false;
        view->DocumentView::Update();
    }
}

void GraphicalView::UpdateContents()
{
    m_buildIncremental = false;
    // A build that fails leaves a scene that no later build may take as
    // its start; one that ends counts the changes from here.
    struct ChangeCount {
        GraphicalView& view;
        bool built = false;
        ~ChangeCount()
        {
            if (built) {
                view.StartCountingChanges();
            } else {
                view.m_changes.reset();
            }
        }
    } changeCount {*this};
    CommitOpenTextEdits();
    View::UpdateContents();
    if (m_graphics) {
        const InputMode mode = GetMode();
        SetInputHandler(nullptr);
        SetMode(mode == InputMode::None ? InputMode::Select : mode);
    }
    const TextDocumentRecycler::Scope recycling(*m_textDocuments);
    ClearItems();
    // The view rectangle a first build starts from, before the items that
    // tell where the plan lies exist.
    QRectF firstView;
    if (m_graphics) {
        PrepareAxes();
        m_graphics->UpdateAxes();
        // Items size their pixel parts at the transform they are built at;
        // without a view rectangle yet that is the identity, where a pixel
        // spans the whole scene and their extents would cover everything.
        SceneWidget* sceneWidget = m_graphics->GetSceneWidget();
        if (sceneWidget->GetViewRect().isNull()) {
            sceneWidget->SetDefaultViewRect(GetDefaultViewRect());
            firstView = sceneWidget->GetViewRect();
        }
    }
    if (m_grid) {
        UpdateGridContents();
        UpdateGridHeaders();
        if (m_pendingHorizontalScroll >= 0) {
            m_grid->horizontalScrollBar()->setValue(m_pendingHorizontalScroll);
            m_pendingHorizontalScroll = -1;
        }
        if (m_pendingVerticalScroll >= 0) {
            m_grid->verticalScrollBar()->setValue(m_pendingVerticalScroll);
            m_pendingVerticalScroll = -1;
        }
    }
    {
        const struct ReuseScope {
            GraphicalView& view;
            ~ReuseScope() { view.EndItemReuse(); }
        } reuse {*this};
        RebuildItems();
    }
    m_itemObjects.ShrinkToFit();
    m_objectItems.ShrinkToFit();
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        sceneWidget->FitItemList();
    }
    // A first build shows the whole plan, not the place the view started from.
    if (SceneWidget* sceneWidget = GetSceneWidget(); sceneWidget && !firstView.isNull()
        && sceneWidget->GetViewRect() == firstView) {
        const QRectF plan = GetDefaultViewRect();
        sceneWidget->SetDefaultViewRect(plan);
        sceneWidget->SetViewRect(plan);
    }
    if (!m_buildIncremental) {
        RefillToolRow();
    }
    OnSelectionChanged(GetSelection(), ObjectSet());
    if (m_zoomToSelectionPending) {
        m_zoomToSelectionPending = false;
        ZoomToSelection();
    }
    changeCount.built = true;
}

void GraphicalView::EndUpdate()
{
    DocumentView::EndUpdate();
    if (m_legend) {
        m_legend->SetItems(MakeLegendItems());
    }
    // The legend's new entries resize it, and it the grid and the scene:
    // laid out now rather than at the next turn of the event loop (the
    // legend's first, which tells the view its new size), the first frame
    // is painted at the size it keeps, not once before it. A view not yet
    // shown is laid out as it is shown, in its window's layout.
    if (isVisible()) {
        for (QWidget* widget : {static_cast<QWidget*>(m_legend), static_cast<QWidget*>(this)}) {
            if (QLayout* layout = widget ? widget->layout() : nullptr) {
                layout->activate();
            }
        }
    }
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        sceneWidget->SetDefaultViewRect(GetDefaultViewRect());
        sceneWidget->SetSceneBounds(GetSceneRect());
        sceneWidget->SetMinimumSize(GetMinimumViewSize());
    }
    SynchronizeSceneWithGrid();
    // The scene tells what the build changed at the next turn of the event
    // loop, after the first frame already shows it, and the widget would
    // paint everything again: told now, the first frame takes it in.
    if (m_scene) {
        QCoreApplication::sendPostedEvents(m_scene.get(), QEvent::MetaCall);
    }
}

void GraphicalView::RebuildItems()
{
    m_itemsBeforeViewItems = false;
    const auto* settings = dynamic_cast<const presentation::ViewSettings*>(GetViewSettings());
    if (!settings) {
        if (m_graphics) {
            UpdateScene(*m_scene);
        }
        KeepSceneLayerForDrawings(false);
        return;
    }
    const ActiveFilterPin filterPin(*this);
    // A copy: a view's own items may not change the order, but a drawing
    // item must not be able to invalidate the walk either.
    const presentation::ViewSettings::GraphicsObjects order = settings->graphicsObjects();
    bool hasDrawings = false;
    for (domain::Object* object : order) {
        if (!object) {
            if (m_graphics) {
                m_itemsBeforeViewItems = hasDrawings;
                UpdateScene(*m_scene);
                m_itemsBeforeViewItems = false;
            }
            continue;
        }
        // The active filter passes it and it is not hidden in this view.
        if (!IsObjectVisible(*object)) {
            continue;
        }
        if (auto* graphics = dynamic_cast<presentation::GraphicsObject*>(object)) {
            hasDrawings = AddGraphicsObjectItem(*graphics) || hasDrawings;
        } else {
            AddObjectItems(*m_scene, *object);
        }
    }
    KeepSceneLayerForDrawings(hasDrawings);
}

void GraphicalView::KeepSceneLayerForDrawings(bool hasDrawings)
{
    SceneWidget* sceneWidget = GetSceneWidget();
    if (!sceneWidget) {
        return;
    }
    // A view that keeps its picture anyway is left as it is.
    if (hasDrawings && !sceneWidget->KeepsSceneLayer()) {
        sceneWidget->SetKeepsSceneLayer(true);
        m_sceneLayerForDrawings = true;
    } else if (!hasDrawings && m_sceneLayerForDrawings) {
        sceneWidget->SetKeepsSceneLayer(false);
        m_sceneLayerForDrawings = false;
    }
}

bool GraphicalView::AddGraphicsObjectItem(presentation::GraphicsObject& object)
{
    if (!m_graphics || !object.visible()) {
        return false;
    }
    if (object.link() && !IsObjectVisible(*object.link())) {
        return false;
    }
    for (const boost::uuids::uuid& classId : GetItemMakerOrder()) {
        if (!object.IsKindOf(classId)) {
            continue;
        }
        QGraphicsItem* item = nullptr;
        try {
            item = GetItemMakers()[classId](object, *m_graphics->GetSceneWidget());
        } catch (const std::exception& error) {
            // One broken drawing must not keep the rest of the view from
            // being built; it is reported once, not at every rebuild.
            static std::unordered_set<boost::uuids::uuid, boost::hash<boost::uuids::uuid>> reported;
            if (reported.insert(object.GetObjectId()).second) {
                HL_LOG(warning) << "Graphical view: drawing " << object.GetObjectId()
                                << " is not shown: " << error.what();
            }
            return false;
        }
        if (!item) {
            return false;
        }
        m_scene->addItem(item);
        AddItem(item, &object);
        // Only a text box does anything once it is shown.
        if (classId == presentation::TextBox::ClassId()) {
            OnDrawingItemAdded(*item, object);
        }
        return true;
    }
    return false;
}

void GraphicalView::RefillToolRow()
{
    // A refill is no choice of the user: the boxes stay quiet.
    const QSignalBlocker locationBlocker(m_locationBox);
    const QSignalBlocker filterBlocker(m_filterBox);
    const QSignalBlocker highlightBlocker(m_highlightBox);
    const ObjectComboBox::Candidates candidates = ToolRowCandidates();
    m_locationBox->clear();
    m_locationBox->setEnabled(SupportsActiveLocation());
    if (SupportsActiveLocation()) {
        m_locationBox->UpdateItems(candidates);
        const domain::Object* location = GetActiveLocation();
        m_locationBox->SetCurrentObject(location && !location->IsInvisible() ? location : nullptr);
    }
    m_filterBox->clear();
    m_highlightBox->clear();
    m_filterBox->setEnabled(SupportsActiveFilter());
    m_highlightBox->setEnabled(SupportsActiveFilter());
    if (SupportsActiveFilter()) {
        m_filterBox->UpdateItems(candidates);
        m_filterBox->SetCurrentObject(GetActiveFilter());
        m_highlightBox->UpdateItems(candidates);
        m_highlightBox->SetCurrentObject(GetActiveHighlight());
    }
}

void GraphicalView::SaveViewState()
{
    domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        WriteObjectSetting(*project, MakeSettingsKey(QStringLiteral("viewRect")), sceneWidget->GetViewRect());
    }
    if (m_grid) {
        WriteObjectSetting(*project, MakeSettingsKey(QStringLiteral("horizontalScrollValue")),
            m_grid->horizontalScrollBar()->value());
        WriteObjectSetting(
            *project, MakeSettingsKey(QStringLiteral("verticalScrollValue")), m_grid->verticalScrollBar()->value());
    }
    if (m_splitter) {
        WriteObjectSetting(*project, MakeSettingsKey(QStringLiteral("gridWidth")), m_splitter->sizes().value(0));
    }
}

void GraphicalView::RestoreViewState()
{
    domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        sceneWidget->SetViewRect(
            ReadObjectSetting(*project, MakeSettingsKey(QStringLiteral("viewRect")), QRectF()).toRectF());
    }
    if (m_grid) {
        m_pendingHorizontalScroll =
            ReadObjectSetting(*project, MakeSettingsKey(QStringLiteral("horizontalScrollValue")), 0).toInt();
        m_pendingVerticalScroll =
            ReadObjectSetting(*project, MakeSettingsKey(QStringLiteral("verticalScrollValue")), 0).toInt();
    }
    if (m_splitter) {
        m_splitter->setSizes(
            {ReadObjectSetting(*project, MakeSettingsKey(QStringLiteral("gridWidth")), 300).toInt(), 2147483647});
    }
}

bool GraphicalView::RouteEvent(QEvent& event)
{
    if (!m_inputHandler) {
        return false;
    }
    InputHandler& handler = *m_inputHandler;
    ++m_handlerDepth;
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard {m_handlerDepth};
    if (!handler.Dispatch(event)) {
        // The mode is finished: back to selecting.
        SetInputHandler(nullptr);
    }
    return true;
}

bool GraphicalView::RouteToPanHandler(QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent&>(event).button() != Qt::MiddleButton) {
            return false;
        }
        m_panHandler = std::make_unique<PanInputHandler>(*this);
        m_panHandler->Dispatch(event);
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent&>(event).button() != Qt::MiddleButton) {
            return false;
        }
        m_panHandler.reset();
        if (m_inputHandler) {
            m_inputHandler->UpdateCursor();
        }
        return true;
    case QEvent::MouseMove:
        if (!m_panHandler) {
            return false;
        }
        m_panHandler->Dispatch(event);
        return true;
    default:
        return false;
    }
}

void GraphicalView::UpdatePositionIndicator(const QPoint& position, bool over)
{
    m_previousMousePosition = m_mousePosition;
    m_previousMouseOver = m_mouseOver;
    m_mousePosition = position;
    m_mouseOver = over;
    SceneWidget* sceneWidget = GetSceneWidget();
    if (over) {
        ShowPositionMarker(sceneWidget->MapToScene(position));
    } else {
        HidePositionMarker();
    }
    if (m_crosshair != 0
        && (m_mouseOver != m_previousMouseOver || (m_mouseOver && m_mousePosition != m_previousMousePosition))) {
        sceneWidget->update();
    }
    Shell* window = GetShell();
    if (!window || !window->GetPositionIndicator()) {
        return;
    }
    window->GetPositionIndicator()->setText(
        over ? MakePositionIndicatorText(sceneWidget->MapToScene(position)) : QString());
}

bool GraphicalView::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_graphics || watched != m_graphics->GetSceneWidget()) {
        return DocumentView::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return RouteToPanHandler(*event) || RouteEvent(*event);
    case QEvent::MouseMove:
        UpdatePositionIndicator(static_cast<QMouseEvent*>(event)->pos(), true);
        return RouteToPanHandler(*event) || RouteEvent(*event);
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return RouteEvent(*event);
    case QEvent::Resize:
        // The legend below may take or give back height after a build: the
        // rows keep the grid's height whatever resized the scene.
        if (m_grid) {
            SynchronizeSceneWithGrid();
        }
        return false;
    case QEvent::FocusIn:
        ContextManager::GetInstance().RemoveContext(QStringLiteral("Grid"));
        return true;
    case QEvent::Leave:
        UpdatePositionIndicator(m_mousePosition, false);
        // The scene widget hears of it too: its items' hover ends there (a
        // chart's cross hair and tool tip go away).
        return false;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (IsZoomModifierInverted()) {
            wheel->setModifiers(wheel->modifiers() ^ Qt::ControlModifier);
        }
        if (m_grid && !(wheel->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))) {
            // The grid scrolls and the scene follows it.
            QApplication::sendEvent(m_grid->viewport(), wheel);
            return true;
        }
        return false;
    }
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void GraphicalView::contextMenuEvent(QContextMenuEvent* event)
{
    // Mouse-caused menus come from the select mode.
    if (event->reason() != QContextMenuEvent::Mouse) {
        DocumentView::contextMenuEvent(event);
    }
}

void GraphicalView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
}

} // namespace hl::gui
