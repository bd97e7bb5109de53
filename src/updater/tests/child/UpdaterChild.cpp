// The updater with a hand, for the program tests: it runs the program's own
// entry and, on the pages named by HL_UPDATER_HAND, does what a user would.
// HL_UPDATER_HAND holds steps separated by ";", each "<part of the page
// title>=<button text>", or "=Escape" / "=Close window" in place of a
// button. Every page reached is printed as "TITLE: ", "MESSAGE: ",
// "WINDOW: " and "VISIBLE: " lines.

#include "updater/UpdateDialog.h"
#include "updater/UpdaterProgram.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

struct HandStep {
    QString page;
    QString action;
};

QList<HandStep> ReadHandSteps()
{
    QList<HandStep> steps;
    for (const QString& step : qEnvironmentVariable("HL_UPDATER_HAND").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int equals = step.indexOf(QLatin1Char('='));
        steps.append({step.left(equals), step.mid(equals + 1)});
    }
    return steps;
}

void PrintPage(QWidget& dialog, const QString& title)
{
    const auto* message = dialog.findChild<QLabel*>(QStringLiteral("messageLabel"));
    std::printf("TITLE: %s\nMESSAGE: %s\nWINDOW: %s\nVISIBLE: %d\n", qPrintable(title),
        qPrintable(message->isVisibleTo(&dialog) ? message->text() : QString()), qPrintable(dialog.windowTitle()),
        dialog.isVisible() ? 1 : 0);
    std::fflush(stdout);
}

bool DoStep(QWidget& dialog, const HandStep& step)
{
    if (step.action == QLatin1String("Escape")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
        return true;
    }
    if (step.action == QLatin1String("Close window")) {
        dialog.close();
        return true;
    }
    const auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* button : buttons->buttons()) {
        if (button->text().remove(QLatin1Char('&')) == step.action && button->isVisibleTo(&dialog)) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    return hl::updater::RunUpdater(argc, argv, [](hl::updater::UpdateDialog& dialog) {
        auto* hand = new QTimer(&dialog);
        auto steps = std::make_shared<QList<HandStep>>(ReadHandSteps());
        auto lastPage = std::make_shared<QString>();
        QObject::connect(hand, &QTimer::timeout, &dialog, [&dialog, steps, lastPage] {
            const auto* titleLabel = dialog.findChild<QLabel*>(QStringLiteral("titleLabel"));
            const QString title = titleLabel->isVisibleTo(&dialog) ? titleLabel->text() : QString();
            if (title.isEmpty()) {
                return;
            }
            if (title != *lastPage) {
                *lastPage = title;
                PrintPage(dialog, title);
            }
            if (!steps->isEmpty() && title.contains(steps->front().page) && DoStep(dialog, steps->front())) {
                steps->removeFirst();
            }
        });
        hand->start(20);
    });
}
