#include "gui/MainWindow.h"

#include "gui/Accessors.h"
#include "gui/ApplicationSettings.h"

#include "utils/Logging.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace hl::gui {

MainWindow::MainWindow(const StartupOptions& options)
    : m_options(options)
{
    HL_LOG(trace) << "MainWindow: Create";
    SetMainWindow(this);
    setWindowTitle(QCoreApplication::applicationName());
    resize(1024, 700);
    if (m_options.maximized) {
        showMaximized();
    } else {
        show();
    }
}

MainWindow::~MainWindow()
{
    SetMainWindow(nullptr);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    SaveApplicationSettings(GetApplicationSettings());
    event->accept();
}

} // namespace hl::gui
