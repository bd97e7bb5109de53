/*
 * Fills in the runners through which other code opens these dialogs without naming their classes.
 * Apart from remove, which goes through a static function, the runners build their dialog on the
 * stack and run it with exec(), so it is gone when the call returns. The view dialogs are set
 * outright, while the object and split runners get a default only if none was there.
 */
#include "gui/dialogs/DialogInstallation.h"

#include "gui/dialogs/ObjectDialog.h"
#include "gui/dialogs/SplitByStationDialog.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ViewDialogs.h"
#include "gui/graphics/SplitInputHandler.h"
#include "gui/widgets/ObjectSelectionDialog.h"
#include "gui/widgets/RemoveDialog.h"
#include "gui/widgets/RenameDialog.h"

#include "domain/Object.h"

#include <utility>

namespace hl::gui {

void InstallDialogs()
{
    ViewDialogs dialogs;
    dialogs.remove = [](const ObjectSet& objects, QWidget* parent) { RemoveDialog::Remove(objects, parent); };
    dialogs.rename = [](const ObjectSet& objects, QWidget* parent) {
        RenameDialog dialog(objects, parent);
        dialog.exec();
    };
    dialogs.choose = [](const ObjectSet& objects) {
        ObjectSelectionDialog dialog(
            domain::Object::ClassId(), objects, ObjectSelectionDialog::MultipleSelection, nullptr);
        return dialog.exec() == QDialog::Accepted ? dialog.GetSelectedObjects() : ObjectSet();
    };
    SetViewDialogs(std::move(dialogs));

    // The setter hands back the runner it replaces, so passing an empty one reads the current
    // runner. None is installed from here until the second call puts the old or the default one
    // back.
    ObjectDialogRunner objectDialog = SetObjectDialogRunner({});
    if (!objectDialog) {
        objectDialog = [](domain::Object& object, QWidget* parent) {
            ObjectDialog dialog(object, parent);
            dialog.exec();
        };
    }
    SetObjectDialogRunner(std::move(objectDialog));

    SplitInputHandler::DialogRunner splitDialog = SplitInputHandler::SetDialogRunner({});
    if (!splitDialog) {
        splitDialog = [](GraphicalView& view, const QPointF& scenePosition) {
            SplitByStationDialog dialog(view, scenePosition);
            dialog.exec();
        };
    }
    SplitInputHandler::SetDialogRunner(std::move(splitDialog));
}

} // namespace hl::gui
