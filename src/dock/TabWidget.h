#pragma once

#include <QTabWidget>

namespace hl::dock {

class TabBar;

// The tabs of a frame: closable at the top in document mode, at the bottom
// and hidden for a single tab otherwise.
class TabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit TabWidget(bool documentMode, QWidget* parent = nullptr);

    TabBar* GetTabBar() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_documentMode = false;
};

} // namespace hl::dock
