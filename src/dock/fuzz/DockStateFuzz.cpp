// libFuzzer entry for "DockState" layout texts, restored into a main window
// with a central drop area and closed dock widgets of eight names. A text
// must either be refused with a std::exception that leaves the layout as it
// was, or be restored into a layout whose saved text restores and saves
// again to the same text. Anything else (a crash, a hang, a foreign
// exception, a changed layout after a refusal, a differing rewrite) is a
// finding. The corpus test of dock_tests calls the same entry.

#include "dock/CentralDropArea.h"
#include "dock/DockManager.h"
#include "dock/DockWidget.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Restores a layout and lets the deletions that it leaves run.
void Restore(hl::dock::DockManager& manager, const QString& text)
{
    try {
        manager.RestoreState(text);
    } catch (...) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        throw;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DockStateFuzzWindow {
public:
    DockStateFuzzWindow()
    {
        m_window.setCentralWidget(new hl::dock::CentralDropArea(&m_window));
        m_window.setGeometry(10, 10, 780, 560);
        for (const char* name : {"Tasks", "Hauls", "Materials", "Plan", "Locations", "Chart", "Log", "Quantities"}) {
            auto* widget = new hl::dock::DockWidget(QString::fromLatin1(name), &m_window);
            widget->SetWidget(new QLabel(QString::fromLatin1(name)));
        }
        m_window.show();
        m_baseline = hl::dock::DockManager::GetInstance().SaveState();
    }
    ~DockStateFuzzWindow()
    {
        hl::dock::DockManager::GetInstance().Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Check(const QString& text)
    {
        hl::dock::DockManager& manager = hl::dock::DockManager::GetInstance();
        Restore(manager, m_baseline);
        const QString before = manager.SaveState();
        try {
            Restore(manager, text);
        } catch (const std::exception&) {
            if (manager.SaveState() != before) {
                throw std::logic_error("a refused layout changed the layout");
            }
            return;
        }
        const QString saved = manager.SaveState();
        Restore(manager, saved);
        const QString again = manager.SaveState();
        Restore(manager, again);
        if (manager.SaveState() != again) {
            throw std::logic_error("a restored layout saves differently: " + again.toStdString());
        }
    }

private:
    QMainWindow m_window;
    QString m_baseline;
};

// Left alone at exit, when Qt's own statics may be gone: only a test
// program that goes on with layouts of its own closes it.
std::unique_ptr<DockStateFuzzWindow>& Window()
{
    static auto* window = new std::unique_ptr<DockStateFuzzWindow>;
    return *window;
}

} // namespace

int FuzzDockState(const std::uint8_t* data, std::size_t size)
{
    if (!Window()) {
        Window() = std::make_unique<DockStateFuzzWindow>();
    }
    Window()->Check(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    return 0;
}

// Closes the window of the entry, so that a test program can go on with
// layouts of its own.
void EndDockStateFuzzing()
{
    Window().reset();
}

#ifdef HL_FUZZ_TARGET
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit the windows and Qt's statics go in no order.
    static auto* application = new QApplication(*argc, *argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzDockState(data, size);
}
#endif
