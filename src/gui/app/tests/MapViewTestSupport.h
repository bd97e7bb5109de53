#pragma once

// What the map view tests share: the sample plan shown in a map view, its
// locations given plane coordinates, and the ways to reach the scene with
// the mouse.

#include "ViewTestSupport.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/map/MapView.h"
#include "domain/Location.h"

#include <QPoint>
#include <QPointF>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class QWindow;

namespace hl::gui::test {

class MapViewFixture : public ::testing::Test {
protected:
    MapViewFixture();
    void TearDown() override;

    void Edit(const QString& description, const std::function<void()>& edit);
    // A new location under the project with the centerline, or the polygon.
    domain::Location* AddLocation(const domain::Location::Centerline& centerline, double width = 20.0);
    domain::Location* AddPolygonLocation(const domain::Location::Polygon& polygon);
    // Gives every location of the sample plan a short centerline far away,
    // so that none is a candidate for new geometry.
    void PlaceSampleLocations();
    QWindow* Window();
    QPoint At(const QPointF& scenePoint);
    void Click(const QPointF& scenePoint);
    void Drag(const QPointF& from, const std::vector<QPointF>& to);
    void ShowRect(const QRectF& rect);
    template <class Item>
    Item* ItemOf(const domain::Object* object)
    {
        return dynamic_cast<Item*>(m_view.FindItem(object));
    }
    QString LastChange();
    domain::Project& Project() { return m_document.GetProject(); }

    bool m_ready;
    SampleViewDocument m_document;
    DocumentViewManager m_manager;
    MapView m_view;
};

} // namespace hl::gui::test
