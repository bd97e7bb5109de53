#pragma once

#include "dock/CentralDropArea.h"
#include "dock/DockManager.h"
#include "dock/DockWidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>

#include <memory>

namespace hl::dock::bench {

inline constexpr Qt::DockWidgetArea benchSides[] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea,
                                                    Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea};

// A shown 1600 x 1000 main window whose central widget is `central`.
inline std::unique_ptr<QMainWindow> MakeBenchMainWindow(CentralDropArea*& central)
{
    auto window = std::make_unique<QMainWindow>();
    central = new CentralDropArea(window.get());
    window->setCentralWidget(central);
    window->setGeometry(0, 0, 1600, 1000);
    window->show();
    return window;
}

// A closed dock widget owned by `window` whose content is a label with the name.
inline DockWidget* MakeBenchDockWidget(QMainWindow& window, const QString& name)
{
    auto* widget = new DockWidget(name, &window);
    auto* content = new QLabel(name);
    content->setWindowTitle(name);
    widget->SetWidget(content);
    return widget;
}

// Empties the layout and deletes the main window with everything docked in it.
inline void TearDownBenchWindow(std::unique_ptr<QMainWindow>& window)
{
    DockManager::GetInstance().Clear();
    window.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace hl::dock::bench
