#pragma once

// A fixture of the tests of one plan view shown on its own over the
// sample plan: edits as single undo steps followed by a full rebuild, and
// the way from scene points to the window that takes the mouse.

#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/SceneWidget.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>
#include <QPoint>
#include <QPointF>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace hl::gui::test {

template <class View>
class ShownViewFixture : public ::testing::Test {
protected:
    ShownViewFixture()
        : m_applicationReady((EnsureShellTestApplication(), true))
        , m_view(m_manager)
    {
        m_view.resize(900, 700);
        m_view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        Rebuild();
    }
    void TearDown() override { RemoveTestContexts(); }

    void Edit(const QString& description, const std::function<void()>& edit)
    {
        m_document.Edit(description, edit);
        Rebuild();
    }
    void Rebuild()
    {
        m_view.Update();
        QCoreApplication::processEvents();
    }

    // A material of the mass usage: cut ones are a source of the sample's
    // fill, fill ones take the sample's rock.
    domain::Material* AddMaterial(const std::string& name, bool cut)
    {
        auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&Project()));
        material->SetName(name);
        if (cut) {
            material->AddOrUpdateDestination(*m_document.GetSample().fill, 1.0);
        } else {
            material->AddOrUpdateSource(*m_document.GetSample().rock, 1.0);
        }
        return material;
    }

    QPoint WidgetAt(const QPointF& scenePoint) const { return m_view.GetSceneWidget()->MapFromScene(scenePoint); }
    QWindow* Window() { return m_view.window()->windowHandle(); }
    QPoint WindowFromWidget(const QPoint& widgetPoint)
    {
        return m_view.GetSceneWidget()->mapTo(m_view.window(), widgetPoint);
    }
    void MoveMouseTo(const QPoint& widgetPoint) { QTest::mouseMove(Window(), WindowFromWidget(widgetPoint)); }

    domain::Project& Project() { return m_document.GetProject(); }
    domain::Location& Road() { return *m_document.GetSample().road; }

    bool m_applicationReady;
    SampleViewDocument m_document;
    DocumentViewManager m_manager;
    View m_view;
};

} // namespace hl::gui::test
