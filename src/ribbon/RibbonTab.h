#pragma once

#include <QWidget>

namespace hl::ribbon {

class RibbonGroup;
class RibbonTabLayout;

// A page of the ribbon: a row of groups, each followed by a separator.
class RibbonTab : public QWidget {
public:
    explicit RibbonTab(QWidget* parent = nullptr);

    // Appends a group and a separator after it; a compact group stands in
    // two rows of icon-only items, an ordinary one in columns of three.
    RibbonGroup* AddGroup(const QString& objectName, const QString& title, bool compact);

    RibbonTabLayout* GetLayout() const { return m_layout; }

private:
    RibbonTabLayout* m_layout;
};

} // namespace hl::ribbon
