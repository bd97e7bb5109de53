/*
 * Builds a tabbed dialog for one object by offering the object to a fixed table of panel rows,
 * each of which makes a widget or declines with null. The property editor comes first, then the
 * panels in table order, then the comment editor if there is one. A row can ask to be the opening
 * tab, but a tab index remembered for the object's class in QSettings overrides it. The active
 * document view is handed to the makers because labels, grid columns and the graphics list depend
 * on it; it may be null. Switching tabs refreshes the one that is shown, since the tabs can change
 * each other's data.
 */
#include "gui/dialogs/ObjectDialog.h"

#include "gui/dialogs/CalendarGeneratorsWidget.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/Shell.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/map/ImageMarkersWidget.h"
#include "gui/map/TileMapWidget.h"
#include "gui/map/WmsWidget.h"
#include "gui/panels/ActualsWidget.h"
#include "gui/panels/AllowedHaulsWidget.h"
#include "gui/panels/BaselineTasksWidget.h"
#include "gui/panels/ChartLocationsWidget.h"
#include "gui/panels/ChartMaterialsWidget.h"
#include "gui/panels/CoordinateSystemWidget.h"
#include "gui/panels/DefaultNamesWidget.h"
#include "gui/panels/DependencyWidget.h"
#include "gui/panels/HaulResourceCapacityWidget.h"
#include "gui/panels/HaulResourceRoadClassWidget.h"
#include "gui/panels/HaulWidget.h"
#include "gui/panels/KernelTableWidget.h"
#include "gui/panels/KernelWidgetBase.h"
#include "gui/panels/LocationCenterlineWidget.h"
#include "gui/panels/LocationLayoutWidget.h"
#include "gui/panels/LocationPolygonWidget.h"
#include "gui/panels/MassCurveWidget.h"
#include "gui/panels/MaterialDependencyWidget.h"
#include "gui/panels/MaterialResourceWidget.h"
#include "gui/panels/MaterialWidget.h"
#include "gui/panels/ObjectFilterWidget.h"
#include "gui/panels/ObjectGridViewColumnsWidget.h"
#include "gui/panels/PolygonPointsWidget.h"
#include "gui/panels/QuantityWidget.h"
#include "gui/panels/ReportWidget.h"
#include "gui/panels/ResourceLevelingWidget.h"
#include "gui/panels/ResourceSelectionWidget.h"
#include "gui/panels/ResourceUnitsWidget.h"
#include "gui/panels/ResourceWidget.h"
#include "gui/panels/UnitsWidget.h"
#include "gui/properties/PropertyWidget.h"
#include "gui/views/GraphicsListWidget.h"
#include "gui/views/ObjectGridView.h"
#include "gui/widgets/ObjectTextEdit.h"

#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Haul.h"
#include "domain/HaulResource.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "presentation/Chart.h"
#include "presentation/Filter.h"
#include "presentation/Image.h"
#include "presentation/LocationLayout.h"
#include "presentation/MassCurve.h"
#include "presentation/ObjectGridViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/Report.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TextBox.h"
#include "presentation/TileMap.h"
#include "presentation/ViewSettings.h"
#include "presentation/WmsMap.h"
#include "utils/Exception.h"

#include <boost/uuid/nil_generator.hpp>

#include <QDialogButtonBox>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace hl::gui {

namespace {

// An invisible object is titled by its class name alone, not by its own name.
QString MakeTitle(const domain::Object& object)
{
    if (object.IsInvisible()) {
        return ClassIdTranslator::GetTable().GetName(object.GetClassId(), false);
    }
    return ObjectDialog::tr("%1 Properties").arg(QString::fromStdString(object.GetName()));
}

// What the class panels are made with besides the object.
struct PanelContext {
    // Parent handed to the panels, which makes the dialog responsible for deleting them.
    QWidget* parent;
    // Null without a shell or an active document view, so a maker must test it before use.
    DocumentView* view;
};

// One tab a class of objects gets: made when the object is of the class.
struct PanelRow {
    // Returns null when the object is not of the row's class or has nothing to show; the
    // constructor then adds no tab.
    std::function<QWidget*(domain::Object&, const PanelContext&)> make;
    // A function, not a text, because the rows are built once while the title is translated each
    // time a dialog opens.
    std::function<QString()> title;
    // Asks for this tab to be the opening one. With several such rows for one object, the last one
    // made wins.
    bool makeCurrent;
    // Overrides the tab's icon when set.
    std::function<QIcon()> icon = {};
};

// Wraps a typed maker so that rows of different classes fit one table. The match is a
// dynamic_cast, so objects of derived classes get the tab as well, and one object can match many
// rows. The title pointer is kept and read later, so it must be a string literal or live as long.
template <class T, class Make>
PanelRow PanelOf(const char* title, bool makeCurrent, Make make)
{
    return {[make](domain::Object& object, const PanelContext& context) -> QWidget* {
                auto* typed = dynamic_cast<T*>(&object);
                return typed ? make(*typed, context) : nullptr;
            },
        [title] { return ObjectDialog::tr(title); }, makeCurrent};
}

// The per-view label of a task or location, when there is a view and the
// object has one.
QWidget* MakeLabelEdit(domain::Object& object, const PanelContext& context)
{
    // The settings key of a label comes from the view, so without a view there is no label to
    // edit.
    if (!context.view) {
        return nullptr;
    }
    return MakeObjectTextEdit(object, context.view->MakeSettingsKey(QStringLiteral("label")), TextEdit::PlainText,
        object.GetClassId(), context.parent);
}

// The row class of grid settings: that of the active grid view showing
// them, else the class whose grid the settings root keeps them for.
boost::uuids::uuid GetGridRowClassId(const presentation::ObjectGridViewSettings& settings, DocumentView* view)
{
    // Settings are compared by address here and below: what counts is that the grid shows this
    // very object, not one with equal contents.
    if (auto* grid = dynamic_cast<ObjectGridView*>(view); grid && grid->GetViewSettings() == &settings) {
        return grid->GetRowClassId();
    }
    if (const auto* root = dynamic_cast<const presentation::Settings*>(settings.parent())) {
        // The Gantt settings have no class id of their own in the root's grids; their rows are
        // tasks.
        if (root->ganttViewSettings() == &settings) {
            return domain::Task::ClassId();
        }
        // The root offers a lookup from class to settings only, so the reverse is found by trying
        // each class.
        for (const boost::uuids::uuid& classId : presentation::Settings::GetObjectGridClassIds()) {
            if (root->GetObjectGridViewSettings(classId) == &settings) {
                return classId;
            }
        }
    }
    // Last resort for settings found neither in the active grid nor under a settings root. The
    // active view must then be an object grid; the assertion fails for any other view and for
    // none.
    auto* objectGridView = dynamic_cast<ObjectGridView*>(view);
    HL_ASSERT(objectGridView);
    return objectGridView->GetRowClassId();
}

// A tab of a filter for one class of filtered objects. The table holds four of these, so one
// filter gets four tabs, told apart by the plural name and icon of the class. The class id is
// captured by value because the row outlives the call.
PanelRow FilterRow(const boost::uuids::uuid& classId)
{
    return {[classId](domain::Object& object, const PanelContext& context) -> QWidget* {
                auto* filter = dynamic_cast<presentation::Filter*>(&object);
                return filter ? new ObjectFilterWidget(*filter, classId, context.parent) : nullptr;
            },
        [classId] { return ClassIdTranslator::GetTable().GetName(classId, true); }, false,
        [classId] { return ClassIdTranslator::GetTable().GetIcon(classId, true); }};
}

// The tabs of the classes, in the order they are added.
const std::vector<PanelRow>& GetPanelRows()
{
    using C = const PanelContext&;
    // Built on the first call and shared by later dialogs, which works because rows hold functions
    // and class ids but no object or widget. The order here also fixes the tab indexes that are
    // remembered between dialogs. For a material, "Properties" is 0, "Suitabilities" 1,
    // "Resources" 2 and "Units" 3, so a row put before "Units" would make a remembered 3 open the
    // new tab instead.
    static const std::vector<PanelRow> rows {
        PanelOf<domain::Calendar>("Work times", true, [](domain::Calendar& o, C c) { return new CalendarGeneratorsWidget(&o, c.parent); }),
        PanelOf<presentation::LocationLayout>("Layout", true, [](presentation::LocationLayout& o, C c) { return new LocationLayoutWidget(o, c.parent); }),
        PanelOf<domain::Material>("Suitabilities", true, [](domain::Material& o, C c) { return new MaterialWidget(o, c.parent); }),
        PanelOf<domain::Material>("Resources", false, [](domain::Material& o, C c) { return new MaterialResourceWidget(o, c.parent); }),
        PanelOf<domain::Material>("Units", false, [](domain::Material& o, C c) { return new UnitsWidget(o, c.parent); }),
        PanelOf<domain::Material>("Predecessors", false,
            [](domain::Material& o, C c) { return new MaterialDependencyWidget(o, true, c.parent); }),
        PanelOf<domain::Material>("Successors", false,
            [](domain::Material& o, C c) { return new MaterialDependencyWidget(o, false, c.parent); }),
        PanelOf<domain::Resource>("Production rates", true, [](domain::Resource& o, C c) { return new ResourceWidget(o, c.parent); }),
        PanelOf<domain::Resource>("Resources", false,
            [](domain::Resource& o, C c) { return new ResourceUnitsWidget(static_cast<domain::HasResourceUnits&>(o), c.parent); }),
        PanelOf<domain::Task>("Quantities", false, [](domain::Task& o, C c) { return new QuantityWidget(&o, true, c.parent); }),
        PanelOf<domain::Task>("Hauls", false, [](domain::Task& o, C c) { return new HaulWidget(&o, true, c.parent); }),
        PanelOf<domain::Task>("Allowed hauls", false, [](domain::Task& o, C c) { return new AllowedHaulsWidget(o, c.parent); }),
        PanelOf<domain::Task>("Resources", false,
            [](domain::Task& o, C c) { return new ResourceUnitsWidget(static_cast<domain::HasResourceUnits&>(o), c.parent); }),
        PanelOf<domain::Task>("Predecessors", false, [](domain::Task& o, C c) { return new DependencyWidget(o, true, c.parent); }),
        PanelOf<domain::Task>("Successors", false, [](domain::Task& o, C c) { return new DependencyWidget(o, false, c.parent); }),
        PanelOf<domain::Task>("Actuals", false, [](domain::Task& o, C c) { return new ActualsWidget(o, c.parent); }),
        PanelOf<domain::Task>("Label", false, [](domain::Task& o, C c) { return MakeLabelEdit(o, c); }),
        FilterRow(domain::Task::ClassId()),
        FilterRow(domain::Location::ClassId()),
        FilterRow(domain::Material::ClassId()),
        FilterRow(domain::Haul::ClassId()),
        PanelOf<presentation::Polygon>("Points", false, [](presentation::Polygon& o, C c) { return new PolygonPointsWidget(o, c.parent); }),
        PanelOf<presentation::Image>("Image", true, [](presentation::Image& o, C c) { return new ImageMarkersWidget(o, c.parent); }),
        PanelOf<presentation::WmsMap>("WMS", true, [](presentation::WmsMap& o, C c) { return new WmsWidget(&o, c.parent); }),
        PanelOf<presentation::TileMap>("Tile server", true, [](presentation::TileMap& o, C c) { return new TileMapWidget(&o, c.parent); }),
        PanelOf<domain::Project>("Coordinate system", false,
            [](domain::Project& o, C c) { return new CoordinateSystemWidget(o, c.parent); }),
        PanelOf<domain::Project>("Resource leveling", false, [](domain::Project&, C c) { return new ResourceLevelingWidget(c.parent); }),
        PanelOf<domain::Project>("Default names", false, [](domain::Project& o, C c) { return new DefaultNamesWidget(o, c.parent); }),
        PanelOf<presentation::TextBox>("Text", true,
            [](presentation::TextBox& o, C c) {
                // The editor is given the class of the linked object, not of the text box; a text
                // box without a link passes the nil id.
                const domain::Object* link = o.link();
                return MakeObjectTextEdit(o, QStringLiteral("text"), TextEdit::RichText,
                    link ? link->GetClassId() : boost::uuids::nil_uuid(), c.parent);
            }),
        PanelOf<domain::Location>("Polygon", false, [](domain::Location& o, C c) { return new LocationPolygonWidget(o, c.parent); }),
        PanelOf<domain::Location>("Centerline", false,
            [](domain::Location& o, C c) { return new LocationCenterlineWidget(o, c.parent); }),
        PanelOf<domain::Location>("Label", false, [](domain::Location& o, C c) { return MakeLabelEdit(o, c); }),
        PanelOf<domain::HaulResource>("Capacities", false,
            [](domain::HaulResource& o, C c) { return new HaulResourceCapacityWidget(o, c.parent); }),
        PanelOf<domain::HaulResource>("Road classes", false,
            [](domain::HaulResource& o, C c) { return new HaulResourceRoadClassWidget(o, c.parent); }),
        PanelOf<presentation::ResourceGraphViewSettings>("Resources", true,
            [](presentation::ResourceGraphViewSettings& o, C c) { return new ResourceSelectionWidget(o, c.parent); }),
        PanelOf<presentation::MassCurve>("Materials", true, [](presentation::MassCurve& o, C c) { return new MassCurveWidget(o, c.parent); }),
        PanelOf<presentation::Chart>("Materials", false, [](presentation::Chart& o, C c) { return new ChartMaterialsWidget(o, c.parent); }),
        PanelOf<presentation::Chart>("Locations", false, [](presentation::Chart& o, C c) { return new ChartLocationsWidget(o, c.parent); }),
        PanelOf<presentation::ObjectGridViewSettings>("Columns", true,
            [](presentation::ObjectGridViewSettings& o, C c) {
                // The settings do not say which class their rows have, so it is worked out from
                // the view and the settings' parent.
                return new ObjectGridViewColumnsWidget(o, GetGridRowClassId(o, c.view), c.parent);
            }),
        PanelOf<presentation::ViewSettings>("Graphics", false,
            [](presentation::ViewSettings&, C c) { return new GraphicsListWidget(dynamic_cast<GraphicalView*>(c.view), c.parent); }),
        PanelOf<domain::Baseline>("Tasks", false, [](domain::Baseline& o, C c) { return new BaselineTasksWidget(o, c.parent); }),
        PanelOf<presentation::Report>("Report", false,
            [](presentation::Report& o, C c) {
                // The report is set after construction, so this row needs statements where most
                // others need one expression.
                auto* widget = new ReportWidget(c.parent, true);
                widget->SetReport(&o);
                return widget;
            }),
    };
    return rows;
}

// Shows what other tabs changed: a panel refreshes on the next turn, a
// text editor at once.
void RefreshShownTab(QWidget* widget)
{
    // The three kinds are tested one by one because they share no common refresh call here.
    // Widgets of any other kind are left as they are.
    if (auto* panel = dynamic_cast<KernelWidgetBase<QWidget>*>(widget)) {
        panel->ScheduleUpdate();
    } else if (auto* table = qobject_cast<KernelTableWidget*>(widget)) {
        table->ScheduleUpdate();
    } else if (auto* text = qobject_cast<ObjectTextEdit*>(widget)) {
        text->Reload();
    }
}

} // namespace

// Used for both reading and writing, so the two cannot drift apart. The key holds the class and
// not the object: after looking at one task's third tab, the next task opens on its third tab too.
QString ObjectDialog::MakeCurrentIndexKey(const domain::Object& object)
{
    return GetShortClassName(object.GetClassId()) + QStringLiteral("ObjectDialog/currentIndex");
}

// Tabs are added first, then the refresh is connected, then the remembered tab is restored and the
// focus set. Restoring must come after all tabs exist, as the index is checked against their
// count.
ObjectDialog::ObjectDialog(domain::Object& object, QWidget* parent)
    : KernelDialogBase(MakeTitle(object), parent)
    , m_object(object)
    , m_tabs(nullptr)
{
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    setWindowIcon(classes.GetIcon(object.GetClassId(), true));
    Shell* mainWindow = GetShell();
    // Without a shell the dialog still works, only with fewer view-dependent tabs.
    DocumentView* view = mainWindow ? mainWindow->GetActiveDocumentView() : nullptr;

    auto* properties = new PropertyWidget(GetShortClassName(object.GetClassId()) + QStringLiteral("PropertyWidget"), this);
    properties->SetTitleVisible(false);
    properties->SetModifyObjectVisible(false);
    // The views are not rebuilt while this modal dialog is open.
    properties->SetSelfRefresh(true);
    properties->SetObjects(nullptr, ObjectSet {&object});

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(properties, tr("Properties"));

    const PanelContext context {this, view};
    for (const PanelRow& row : GetPanelRows()) {
        QWidget* panel = row.make(object, context);
        if (!panel) {
            continue;
        }
        // An empty icon function means a tab with a title only; calling it would throw.
        const int index = row.icon ? m_tabs->addTab(panel, row.icon(), row.title()) : m_tabs->addTab(panel, row.title());
        if (row.makeCurrent) {
            // Only a default: the remembered index further down replaces it.
            m_tabs->setCurrentIndex(index);
        }
    }

    // Null for an object without a comment, which then gets no such tab. Added last, so its index
    // depends on how many panels were made before it.
    if (QWidget* comment = MakeObjectTextEdit(object, QStringLiteral("comment"), TextEdit::RichText,
            object.GetClassId(), this)) {
        m_tabs->addTab(comment, tr("Comment"));
    }

    // Connected after the tabs are filled, so the index changes in the loop above refresh nothing.
    // Restoring the remembered tab below does pass through here when it changes the tab.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { RefreshShownTab(m_tabs->widget(index)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    bool ok = false;
    // The present index is the default value, so a class with nothing stored keeps the tab its
    // rows asked for.
    const int remembered = QSettings().value(MakeCurrentIndexKey(object), m_tabs->currentIndex()).toInt(&ok);
    // Objects of one class can have different numbers of tabs, for example a task has its label
    // tab only when there is a view. With 9 tabs, a remembered 9 is out of range and is ignored,
    // leaving the default tab.
    if (ok && remembered >= 0 && remembered < m_tabs->count()) {
        m_tabs->setCurrentIndex(remembered);
    }

    QWidget* current = m_tabs->currentWidget();
    // On the property tab the focus goes to a single property, the name, so that it can be typed
    // over right away; other tabs take the focus as a whole.
    if (current == properties) {
        properties->SelectProperty(QStringLiteral("name"));
    } else if (current) {
        current->setFocus();
    }
}

// Runs after OK and Cancel alike, so the tab is remembered either way. It reads the object's
// class, so the object must outlive the dialog. The tab widget still exists here, since Qt deletes
// child widgets only in the base class destructor.
ObjectDialog::~ObjectDialog()
{
    QSettings().setValue(MakeCurrentIndexKey(m_object), m_tabs->currentIndex());
}

} // namespace hl::gui
