#pragma once

#include <QStringList>

class QWidget;

namespace hl::gui {

// What the local endpoint needs of the window that holds the projects: the
// ways to get a project to import into, and the import itself.
class ImportTarget {
public:
    virtual ~ImportTarget() = default;

    // Whether a project is open.
    virtual bool HasDocument() const = 0;
    // Each may be cancelled by the user; afterwards HasDocument tells.
    virtual void NewDocument() = 0;
    virtual void NewFromTemplate() = 0;
    // Asks for a project file and opens it.
    virtual void Open() = 0;
    // Imports the files into the open project, reporting its own failures.
    virtual void ImportFiles(const QStringList& fileNames) = 0;
    // The parent of the endpoint's dialogs and boxes.
    virtual QWidget* GetDialogParent() = 0;
};

} // namespace hl::gui
