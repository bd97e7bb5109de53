#pragma once

#include <QPointer>

#include <vector>

namespace hl::gui {

class View;

// Keeps every view from rebuilding and from painting while it lives: a
// worker thread then changes the project under a modal progress dialog,
// and the items of the views still point at objects it may destroy. A
// rebuild asked for meanwhile is put off until the last freeze ends; the
// commit or rollback that follows brings the usual full update.
class ViewFreeze {
public:
    ViewFreeze();
    ~ViewFreeze();

    ViewFreeze(const ViewFreeze&) = delete;
    ViewFreeze& operator=(const ViewFreeze&) = delete;

    static bool IsActive();
    // While a freeze lives: notes the view's rebuild for later and returns
    // true. Otherwise false, and the view rebuilds now.
    static bool PutOffUpdate(View& view);

private:
    // The views whose painting this freeze turned off.
    std::vector<QPointer<View>> m_views;
};

} // namespace hl::gui
