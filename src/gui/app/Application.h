#pragma once

#include <QApplication>

#include <memory>

namespace hl::gui {

class InstanceGuard;

// The program's application object: its name and version, the log file,
// the single-instance guard, and the guard around every event dispatch.
class Application : public QApplication {
    Q_OBJECT

public:
    // May end the process with status 0 when another instance runs.
    Application(int& argc, char** argv);
    ~Application() override;

    // Logs showing and closing dialogs and main windows; the program's own
    // exceptions that leave an event handler become a warning box.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool NotifyGuarded(QObject* receiver, QEvent* event);
    void InitLogging();
    void CheckSingleInstance();

    std::unique_ptr<InstanceGuard> m_instanceGuard;
};

} // namespace hl::gui
