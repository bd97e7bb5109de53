#pragma once

#include "gui/StartupOptions.h"

#include <QMainWindow>

namespace hl::gui {

// The program's single main window. For now a bare frame: its title, its
// start-up options, and the settings record written when it closes.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(const StartupOptions& options);
    ~MainWindow() override;

    const StartupOptions& GetStartupOptions() const { return m_options; }
    const QString& GetWorkingDirectory() const { return m_workingDirectory; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    StartupOptions m_options;
    QString m_workingDirectory;
};

} // namespace hl::gui
