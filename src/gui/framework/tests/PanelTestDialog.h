#pragma once

// The location and project panel tests host their panel through a function
// that makes it, and ask whether a cell editor is open.

#include "PanelTestHost.h"

#include <QAbstractItemView>
#include <QString>
#include <QWidget>

#include <functional>

namespace hl::gui::test {

// The host with one panel made by the function, the dialog as its parent.
class PanelTestDialog : public PanelTestHost {
public:
    explicit PanelTestDialog(const std::function<QWidget*(QWidget*)>& makePanel)
        : PanelTestHost(QStringLiteral("Panel"))
    {
        m_panel = makePanel(this);
        AddWidget(*m_panel);
    }

    QWidget* GetPanel() const { return m_panel; }

private:
    QWidget* m_panel = nullptr;
};

// Whether an editor is open in the view's cells.
inline bool IsEditing(const QAbstractItemView& view)
{
    for (const QWidget* child : view.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden()) {
            return true;
        }
    }
    return false;
}

} // namespace hl::gui::test
