#pragma once

#include "gui/graphics/InputHandler.h"

#include <functional>

namespace hl::gui {

// The split mode of the views that offer it: a click opens the split dialog
// for the station under the mouse; the mode stays for further splits and
// Escape ends it.
class SplitInputHandler : public InputHandler {
    Q_OBJECT

public:
    // Opens the split dialog modally for the view and the scene point.
    using DialogRunner = std::function<void(GraphicalView& view, const QPointF& scenePosition)>;

    explicit SplitInputHandler(GraphicalView& view);

    bool LButtonUp(const Event& event) override;
    bool KeyDown(const Event& event) override;
    std::optional<QCursor> GetCursor() const override;

    // Installs the dialog (empty: none) and returns the one it replaces; the
    // dialogs library installs the split by station dialog.
    static DialogRunner SetDialogRunner(DialogRunner runner);
};

} // namespace hl::gui
