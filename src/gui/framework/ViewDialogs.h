#pragma once

// The dialogs that the editing commands of every view open on its objects:
// remove, rename and go to. They lie in the widgets library above this one,
// which installs them (hl::gui::InstallDialogs); the commands need them
// installed.

#include "gui/framework/ObjectSet.h"

#include <boost/uuid/uuid.hpp>

#include <functional>

class QWidget;

namespace hl::gui {

struct ViewDialogs {
    // Asks whether to remove the objects and removes them in one step.
    std::function<void(const ObjectSet& objects, QWidget* parent)> remove;
    // Asks for the objects' new names and renames them in one step.
    std::function<void(const ObjectSet& objects, QWidget* parent)> rename;
    // The objects the user picks among those given; none when cancelled.
    std::function<ObjectSet(const ObjectSet& objects)> choose;
};

void SetViewDialogs(ViewDialogs dialogs);
const ViewDialogs& GetViewDialogs();

} // namespace hl::gui
