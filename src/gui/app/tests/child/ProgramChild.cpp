// The program as the gui tests start it: the real start-up, with a hand
// that nobody has at a headless run. Every 100 ms it saves a picture of the
// modal box on show, adds its text to the file HL_CHILD_BOX_TEXTS and
// closes it, and once the main window shows it saves
// its picture and closes it, unless HL_CHILD_KEEP_OPEN is set. Pictures go
// to HL_CHILD_SCREENSHOTS when that is set. With HL_CHILD_FAILURE set to
// "abort" or "worker-null-write" it fails that way once the window shows.

#include "gui/app/MainWindow.h"
#include "gui/app/ProgramMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <thread>

namespace {

volatile int* g_programChildNull = nullptr;

void SaveProgramChildPicture(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("HL_CHILD_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        widget->grab().save(folder + QStringLiteral("/") + name);
    }
}

void TendProgramChild()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        SaveProgramChildPicture(modal, QStringLiteral("refusal-box.png"));
        const QString textFile = qEnvironmentVariable("HL_CHILD_BOX_TEXTS");
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && !textFile.isEmpty()) {
            QFile file(textFile);
            if (file.open(QIODevice::Append)) {
                file.write(box->text().toUtf8() + '\n');
            }
        }
        modal->close();
        return;
    }
    if (qEnvironmentVariableIsSet("HL_CHILD_KEEP_OPEN")) {
        return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<hl::gui::MainWindow*>(widget); window && window->isVisible()) {
            if (qEnvironmentVariable("HL_CHILD_FAILURE") == QLatin1String("abort")) {
                std::raise(SIGABRT);
            }
            if (qEnvironmentVariable("HL_CHILD_FAILURE") == QLatin1String("worker-null-write")) {
                std::thread worker([] { *g_programChildNull = 1; });
                worker.join();
            }
            SaveProgramChildPicture(window, QStringLiteral("main-window.png"));
            window->close();
        }
    }
}

// Runs as the application object is made, before the program's own steps.
void StartProgramChildHand()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, TendProgramChild);
    timer->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProgramChildHand)

int main(int argc, char** argv)
{
    return hl::gui::RunProgram(argc, argv);
}
