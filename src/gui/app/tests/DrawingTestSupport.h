#pragma once

// A map view on the sample document showing its drawings, for the tests of
// the drawing items and their insert modes.

#include "GraphicalViewTestSupport.h"

#include "gui/framework/DocumentViewManager.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <string>

class QWindow;

namespace hl::presentation {
class TextBox;
class ViewSettings;
}

namespace hl::gui::test {

class DrawingViewTest : public ::testing::Test {
protected:
    DrawingViewTest();
    void TearDown() override;

    presentation::ViewSettings& Settings();
    QWindow* Window();
    // The scene point in the coordinates of the view's window.
    QPoint At(const QPointF& scenePoint);
    // The scene point in pixels of the scene widget.
    QPointF Pixel(const QPointF& scenePoint);
    QPointF Scene(const QPointF& pixel);
    void Drag(const QPointF& from, const QPointF& to);
    void DragPixels(const QPoint& from, const QPoint& to);
    void ClickPixels(const QPoint& windowPoint);
    void Click(const QPointF& scenePoint) { ClickPixels(At(scenePoint)); }
    // A move without buttons, straight to the scene widget: the platform
    // drops a move to where the pointer already is.
    void Hover(const QPoint& windowPoint);
    void Edit(const QString& description, const std::function<void()>& edit) { m_document.Edit(description, edit); }
    // The view as drawn now.
    QImage Grab();
    // The object's item after a rebuild.
    template <class Item>
    Item* ItemOf(const domain::Object* object)
    {
        return dynamic_cast<Item*>(m_view.FindItem(object));
    }
    QString LastChange();
    // A text box made in one step, with the view rebuilt.
    presentation::TextBox* AddBox(const std::string& text, const QPointF& center, int width, int height);

    SampleViewDocument m_document;
    DocumentViewManager m_manager;
    SampleGraphicalView m_view;
};

} // namespace hl::gui::test
