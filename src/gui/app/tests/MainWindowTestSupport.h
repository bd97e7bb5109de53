#pragma once

// The main window's headers convert guarded pointers of these types inline;
// whichever test comes first in a compilation unit needs them complete.
#include "dock/Frame.h"

#include <QToolButton>

#include "ShellTestApplication.h"

#include "gui/app/MainWindow.h"
#include "gui/framework/DocumentHandle.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTimer>

class QMessageBox;

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hl::gui::test {

// An open project as the main window sees it, with a history the test sets.
class FakeDocumentHandle : public DocumentHandle {
public:
    QString GetFileName() const override { return QStringLiteral("/projects/road.qvp"); }
    bool CanUndo() const override { return undoSteps > 0; }
    bool CanRedo() const override { return redoSteps > 0; }
    void Undo() override
    {
        --undoSteps;
        ++redoSteps;
        ++undone;
    }
    void Redo() override
    {
        --redoSteps;
        ++undoSteps;
        ++redone;
    }
    serialization::HistoryManager* GetHistory() const override { return nullptr; }

    int undoSteps = 0;
    int redoSteps = 0;
    int undone = 0;
    int redone = 0;
};

// Closes every modal box that shows while it lives and keeps its text.
class ModalBoxCloser {
public:
    ModalBoxCloser();
    const QStringList& GetTexts() const { return m_texts; }

private:
    QTimer m_timer;
    QStringList m_texts;
};

// Runs the answer on the next modal window of that kind that shows within a
// few seconds.
template <class Modal>
void AnswerNextModal(const std::function<void(Modal*)>& answer, QDeadlineTimer deadline = QDeadlineTimer(5000))
{
    QTimer::singleShot(20, GetTestScope(), [answer, deadline] {
        if (auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget())) {
            answer(modal);
        } else if (!deadline.hasExpired()) {
            AnswerNextModal(answer, deadline);
        }
    });
}

// Presses the button of that text in the next message box and keeps its
// text; a box without that button is rejected.
void PressInNextMessageBox(const QString& button, QString* text);

// The registered command of that id, or null.
QAction* Command(const char* id);

// The selection's summary in the window's status bar ("Count: ..."), or
// empty.
QString SelectionSummaryText(const QWidget& window);

// Runs the edit in one gui transaction on the open project, committed with
// the description.
void Edit(const QString& description, const std::function<void()>& edit);

// A main window as the program starts it without a file or start-up dialog,
// built after the persisted classes are registered.
std::unique_ptr<MainWindow> MakeTestMainWindow();

// Leaves the explicitly set contexts of a test as they were at start.
void RemoveTestContexts();

// The name of the open document's newest history step, and the number of
// steps from the root to it.
std::string LastHistoryStep();
int CountHistorySteps();

// The message boxes on screen, and closing them all.
std::vector<QMessageBox*> GetShownMessageBoxes();
void CloseMessageBoxes();

} // namespace hl::gui::test
