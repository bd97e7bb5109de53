#pragma once

#include <QString>

namespace hl::serialization {
class HistoryManager;
}

namespace hl::gui {

// What the main window asks of the open project: its name for the title and
// the steps of its history.
class DocumentHandle {
public:
    virtual ~DocumentHandle() = default;

    // The file name, empty for a project not saved yet.
    virtual QString GetFileName() const = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // The history behind the undo and redo lists, or null.
    virtual serialization::HistoryManager* GetHistory() const = 0;
};

} // namespace hl::gui
