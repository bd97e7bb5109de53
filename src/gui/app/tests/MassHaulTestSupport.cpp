/*
 * Shows a mass-haul view on a sample document and gives the tests their common ways to edit, to
 * point and to look up what is drawn. Changes go through Edit, or are followed by Rebuild, because
 * the lookups read the scene as it was last built. A mouse position goes through three steps: X
 * turns a station into a scene coordinate, WidgetAt a scene point into a widget pixel, and
 * WindowFromWidget that pixel into the coordinates that events sent to Window() need.
 */
#include "MassHaulTestSupport.h"

#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/MassHaulRect.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/MassHaulTaskLayerItem.h"

#include "domain/Haul.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QTest>
#include <QWindow>

namespace hl::gui::test {

// Callers pass the size of the view under test, as the two pictures are compared pixel by pixel.
FreshMassHaulView::FreshMassHaulView(const QSize& size)
{
    view.resize(size);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.Update();
    QCoreApplication::processEvents();
}

// Qt needs the application before the first widget, hence the comma expression that creates it and
// yields true. Members are initialized in the order of their declaration, so m_applicationReady
// has to stay declared ahead of m_view.
MassHaulViewFixture::MassHaulViewFixture()
    : m_applicationReady((EnsureShellTestApplication(), true))
    , m_view(m_manager)
{
    // The sample's own tasks lie on the sections; the tests make theirs.
    m_document.Edit(QStringLiteral("Hide sample tasks"), [this] {
        SetObjectVisible(m_view, *m_document.GetSample().cutTask, false);
        SetObjectVisible(m_view, *m_document.GetSample().fillTask, false);
    });
    m_view.resize(900, 700);
    m_view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    m_view.Update();
    QCoreApplication::processEvents();
}

// A fixture that overrides this has to call it as well, or the test contexts stay behind.
void MassHaulViewFixture::TearDown()
{
    RemoveTestContexts();
}

// The rebuild comes after the document's edit has ended, so the view is laid out from the finished
// step.
void MassHaulViewFixture::Edit(const QString& description, const std::function<void()>& edit)
{
    m_document.Edit(description, edit);
    Rebuild();
}

void MassHaulViewFixture::Rebuild()
{
    m_view.Update();
    QCoreApplication::processEvents();
}

// The density is an amount per unit of station: 0 to 300 at 10 holds 3000. No step is opened here,
// so callers wrap this in Edit.
domain::Task* MassHaulViewFixture::AddTask(domain::Material& material, double from, double to, double density)
{
    return domain::test::AddSampleTask(Project(), material, Road(), from, to, density);
}

// Hauls from the full extent of the source, which must therefore have both stations.
domain::Haul* MassHaulViewFixture::AddHaul(
    domain::Task& source, domain::Task& destination, double quantity, double distance)
{
    return AddHaul(source, *source.GetStartStation(), *source.GetEndStation(), destination, quantity, distance);
}

domain::Haul* MassHaulViewFixture::AddHaul(domain::Task& source, double sourceStart, double sourceEnd,
    domain::Task& destination, double quantity, double distance)
{
    const double destinationStart = *destination.GetStartStation();
    const double destinationEnd = *destination.GetEndStation();
    // The middle of each end is the mean of its stations: 0 to 300 gives 150 and 600 to 900 gives
    // 750. The distance is passed on as given, not worked out from these. The material is the
    // source's, so the source must have one.
    return serialization::Create<domain::Haul>(source, sourceStart, (sourceStart + sourceEnd) / 2.0, sourceEnd,
        destination, destinationStart, (destinationStart + destinationEnd) / 2.0, destinationEnd, quantity,
        *source.material(), nullptr, distance, domain::Haul::Route(), date::Date(), date::Date(), false);
}

double MassHaulViewFixture::X(const domain::Location& location, double station) const
{
    // A station that the axis cannot place gives -1.
    return m_view.GetLocationAxis().MapStationToScene(location, station, false).value_or(-1.0);
}

QPoint MassHaulViewFixture::WidgetAt(const QPointF& scenePoint) const
{
    return m_view.GetSceneWidget()->MapFromScene(scenePoint);
}

QWindow* MassHaulViewFixture::Window()
{
    // The window handle exists only once the native window does, which the show in the constructor
    // sees to.
    return m_view.window()->windowHandle();
}

QPoint MassHaulViewFixture::WindowFromWidget(const QPoint& widgetPoint)
{
    return m_view.GetSceneWidget()->mapTo(m_view.window(), widgetPoint);
}

MassHaulTask* MassHaulViewFixture::TaskItemOf(const domain::Task& task) const
{
    // The task layer makes the item where it paints the task's amounts.
    return dynamic_cast<MassHaulTask*>(m_view.FindItem(&task));
}

bool MassHaulViewFixture::IsRecordKept(const domain::Task& task) const
{
    const MassHaulTaskLayerItem* layer = m_view.GetTaskLayer();
    // A record is looked up by task and side: a task whose material is a source lies above the
    // line, and one without a material counts as below.
    const bool upper = task.material() && task.material()->IsSource();
    const std::optional<std::uint32_t> index = layer ? layer->Find(task, upper) : std::nullopt;
    return index && layer->IsKept(*index);
}

std::vector<MassHaulRect*> MassHaulViewFixture::RectsOf(const domain::Object& object) const
{
    std::vector<MassHaulRect*> rects;
    // Ascending order lists the lowest item first, so the last rectangle returned is the topmost.
    for (QGraphicsItem* item : m_view.GetScene().items(Qt::AscendingOrder)) {
        if (auto* rect = dynamic_cast<MassHaulRect*>(item); rect && rect->GetObject() == &object) {
            rects.push_back(rect);
        }
    }
    return rects;
}

std::vector<MassHaulHaul*> MassHaulViewFixture::Arrows() const
{
    std::vector<MassHaulHaul*> arrows;
    for (QGraphicsItem* item : m_view.GetScene().items(Qt::AscendingOrder)) {
        if (auto* arrow = dynamic_cast<MassHaulHaul*>(item)) {
            arrows.push_back(arrow);
        }
    }
    return arrows;
}

QString MassHaulViewFixture::LastStep() const
{
    // The cast only serves to reach the document from a const method; nothing is changed on the
    // way to the name.
    return QString::fromStdString(const_cast<SampleViewDocument&>(m_document)
                                      .GetDocument()
                                      .GetStateManager()
                                      .GetHistoryManager()
                                      .GetHead()
                                      .GetName());
}

} // namespace hl::gui::test
