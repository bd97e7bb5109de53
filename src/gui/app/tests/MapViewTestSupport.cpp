/*
 * Shows a 600 by 600 map view of a test document and drives it with edits and simulated mouse
 * input. An edit runs through the document, then the view is updated and its shown rectangle put
 * back, so scene points keep their pixels. The mouse helpers turn scene points into window pixels
 * through one mapping and send the events to the top-level window.
 */
#include "MapViewTestSupport.h"

#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/SceneWidget.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"

#include <QTest>
#include <QWindow>

namespace hl::gui::test {

// Members are built in declared order and m_ready comes first, so the application exists before
// the view, a widget, is made. The comma operator gives true whatever the call returns.
MapViewFixture::MapViewFixture()
    : m_ready((EnsureShellTestApplication(), true))
    , m_view(m_manager)
{
    m_view.resize(600, 600);
    m_view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    m_view.Update();
    ShowRect(QRectF(0.0, 0.0, 1000.0, 1000.0));
}

void MapViewFixture::TearDown()
{
    RemoveTestContexts();
}

void MapViewFixture::Edit(const QString& description, const std::function<void()>& edit)
{
    m_document.Edit(description, edit);
    // Read before the update and set again after it, so an update that changes the shown area
    // leaves the pixels of a test's scene points alone.
    const QRectF rect = m_view.GetSceneWidget()->GetViewRect();
    m_view.Update();
    m_view.GetSceneWidget()->SetViewRect(rect);
}

domain::Location* MapViewFixture::AddLocation(const domain::Location::Centerline& centerline, double width)
{
    domain::Location* location = nullptr;
    Edit(QStringLiteral("Location"), [&] {
        location = serialization::Create<domain::Location>(Project());
        location->SetProperty("width", width);
        location->SetProperty("centerline", centerline);
    });
    return location;
}

domain::Location* MapViewFixture::AddPolygonLocation(const domain::Location::Polygon& polygon)
{
    domain::Location* location = nullptr;
    Edit(QStringLiteral("Location"), [&] {
        location = serialization::Create<domain::Location>(Project());
        location->SetProperty("polygon", polygon);
    });
    return location;
}

void MapViewFixture::PlaceSampleLocations()
{
    Edit(QStringLiteral("Place"), [&] {
        double y = -100000.0;
        for (domain::Location* location : Project().GetLocations(true)) {
            // Locations that already have coordinates are left alone and use up no row: the first
            // one placed lies at y -100000, the second at -100100.
            if (!location->HasCoordinates()) {
                location->SetProperty("width", 10.0);
                location->SetProperty("centerline",
                    domain::Location::Centerline {{0.0, geometry::Point(-100000.0, y)}, {50.0, geometry::Point(-99950.0, y)}});
                y -= 100.0;
            }
        }
    });
}

QWindow* MapViewFixture::Window()
{
    return m_view.window()->windowHandle();
}

QPoint MapViewFixture::At(const QPointF& scenePoint)
{
    SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    // Relative to the top-level window, since that is where the mouse events are sent.
    return sceneWidget.mapTo(m_view.window(), sceneWidget.MapFromScene(scenePoint));
}

void MapViewFixture::Click(const QPointF& scenePoint)
{
    QTest::mouseMove(Window(), At(scenePoint));
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(scenePoint));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(scenePoint));
}

// Needs at least one point in to, as the button is released at the last of them.
void MapViewFixture::Drag(const QPointF& from, const std::vector<QPointF>& to)
{
    QTest::mouseMove(Window(), At(from));
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(from));
    for (const QPointF& point : to) {
        QTest::mouseMove(Window(), At(point));
    }
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(to.back()));
}

void MapViewFixture::ShowRect(const QRectF& rect)
{
    m_view.GetSceneWidget()->SetViewRect(rect);
}

QString MapViewFixture::LastChange()
{
    return m_document.GetDocument().GetLastChangeDescription();
}

} // namespace hl::gui::test
