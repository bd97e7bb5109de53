#pragma once

#include "dock/CentralDropArea.h"
#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "dock/DropIndicatorOverlay.h"
#include "dock/FloatingWindow.h"
#include "dock/Frame.h"
#include "dock/TitleBar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>
#include <stdexcept>
#include <string>

namespace hl::dock::testing {

// Runs `action` and expects the runtime error that names `condition`.
inline void ExpectBrokenInvariant(const std::function<void()>& action, const std::string& condition)
{
    try {
        action();
        ADD_FAILURE() << "no failure, expected \"" << condition << "\"";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(condition));
    }
}

// Lets the event loop run the deletions and timers that are due.
inline void RunEventLoopTurn()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A content widget that may refuse to close.
class DockTestContent : public QLineEdit {
public:
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose) {
            event->ignore();
        } else {
            event->accept();
        }
    }
};

// A shown main window whose central widget is a central drop area.
class DockFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QMainWindow>();
        m_central = new CentralDropArea(m_window.get());
        m_window->setCentralWidget(m_central);
        m_window->setGeometry(10, 10, 780, 560);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    void TearDown() override
    {
        DockManager& manager = DockManager::GetInstance();
        manager.Clear();
        RunEventLoopTurn();
        m_window.reset();
        RunEventLoopTurn();
        EXPECT_TRUE(manager.GetDockWidgets().empty());
        EXPECT_TRUE(manager.GetDropAreas().empty());
        EXPECT_EQ(manager.GetCentralDropArea(), nullptr);
    }

    // A closed dock widget whose content has the title.
    DockWidget* Make(const QString& name, const QString& title = QString())
    {
        auto* widget = new DockWidget(name, m_window.get());
        auto* content = new DockTestContent;
        content->setWindowTitle(title.isEmpty() ? name : title);
        widget->SetWidget(content);
        return widget;
    }

    // A docked dock widget in a frame of its own at `side` of the central drop area.
    DockWidget* MakeDocked(const QString& name, Qt::DockWidgetArea side, QWidget* relative = nullptr)
    {
        DockWidget* widget = Make(name);
        m_central->AddDockWidget(*widget, side, relative);
        widget->show();
        // Lets the splitters lay out the new frame, as they do before a user sees it.
        QCoreApplication::processEvents();
        return widget;
    }

    // Docked dock widgets at `side`, the first in a frame of its own and the
    // others as its tabs.
    std::vector<DockWidget*> MakeDockedTabs(Qt::DockWidgetArea side, const QStringList& names)
    {
        std::vector<DockWidget*> widgets{MakeDocked(names.front(), side)};
        for (int i = 1; i < names.size(); ++i) {
            widgets.push_back(Make(names[i]));
            widgets.front()->AddTab(*widgets.back());
        }
        return widgets;
    }

    static DockTestContent* ContentOf(DockWidget& widget) { return static_cast<DockTestContent*>(widget.GetWidget()); }

    std::unique_ptr<QMainWindow> m_window;
    CentralDropArea* m_central = nullptr;
};

} // namespace hl::dock::testing
