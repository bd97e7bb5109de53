/*
 * Freezes nest through a shared depth count: each turns painting off for the views it finds
 * painting, turns it back on for just those, and the last to end schedules the rebuilds put off
 * meanwhile.
 */
#include "gui/framework/ViewFreeze.h"

#include "gui/framework/View.h"

#include <QApplication>

#include <algorithm>

namespace hl::gui {

namespace {

int s_freezeDepth = 0;

std::vector<QPointer<View>>& GetPutOffViews()
{
    static std::vector<QPointer<View>> views;
    return views;
}

} // namespace

ViewFreeze::ViewFreeze()
{
    ++s_freezeDepth;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* view = qobject_cast<View*>(widget);
        if (view && view->updatesEnabled()) {
            view->setUpdatesEnabled(false);
            m_views.emplace_back(view);
        }
    }
}

ViewFreeze::~ViewFreeze()
{
    --s_freezeDepth;
    for (const QPointer<View>& view : m_views) {
        // The pointer is null when the view was destroyed during the freeze.
        if (view) {
            view->setUpdatesEnabled(true);
        }
    }
    if (s_freezeDepth == 0) {
        // The shared list is emptied before the walk, so a view put off during it lands in a fresh
        // list.
        for (const QPointer<View>& view : std::exchange(GetPutOffViews(), {})) {
            if (view) {
                view->ScheduleUpdate();
            }
        }
    }
}

bool ViewFreeze::IsActive()
{
    return s_freezeDepth > 0;
}

bool ViewFreeze::PutOffUpdate(View& view)
{
    if (s_freezeDepth == 0) {
        return false;
    }
    std::vector<QPointer<View>>& views = GetPutOffViews();
    if (std::find(views.begin(), views.end(), &view) == views.end()) {
        views.emplace_back(&view);
    }
    return true;
}

} // namespace hl::gui
