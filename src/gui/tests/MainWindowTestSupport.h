#pragma once

#include "gui/DocumentHandle.h"
#include "gui/MainWindow.h"

#include <QStringList>
#include <QTimer>

#include <memory>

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

// A main window as the program starts it without a file or start-up dialog,
// built after the persisted classes are registered.
std::unique_ptr<MainWindow> MakeTestMainWindow();

// Leaves the explicitly set contexts of a test as they were at start.
void RemoveTestContexts();

} // namespace hl::gui::test
