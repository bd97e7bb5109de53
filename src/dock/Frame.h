#pragma once

#include <QFrame>
#include <QHash>
#include <QList>

class QAction;
class QMenu;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace hl::dock {

class DockWidget;
class DropArea;
class FloatingWindow;
class TabWidget;
class TitleBar;

// Holds dock widgets as the tabs of a tab widget under a title bar. A frame
// that loses its last tab goes, optionally leaving a placeholder.
class Frame : public QFrame {
    Q_OBJECT
public:
    enum State { StateNone = -1, StateFloating = 0, StateDocked = 1, StatePinned = 2 };

    Frame(const QString& name, bool documentMode, QWidget* parent = nullptr);
    ~Frame() override;

    void AddDockWidget(DockWidget& dockWidget, int index = -1);
    void RemoveDockWidgetImpl(DockWidget& dockWidget, bool leavePlaceholder);
    void RemoveDockWidget(DockWidget& dockWidget) { RemoveDockWidgetImpl(dockWidget, false); }

    DockWidget* GetCurrentDockWidget() const;
    void SetCurrentDockWidget(DockWidget& dockWidget);
    void CloseCurrentDockWidget();
    DockWidget* GetDockWidget(int index) const;
    int GetDockWidgetCount() const;
    int GetDockWidgetIndex(const DockWidget& dockWidget) const;

    int GetState() const;
    bool IsFloating() const { return GetState() == StateFloating; }
    bool IsDocked() const { return GetState() == StateDocked; }
    bool IsPinned() const { return GetState() == StatePinned; }
    DropArea* GetDropArea() const;
    FloatingWindow* GetFloatingWindow() const;

    FloatingWindow* MakeFloating();
    void SetTitleBarVisible(bool visible);
    void UpdateTitle();
    void ToggleAutoHide();
    void UpdateActions();

    bool IsDocumentMode() const { return m_documentMode; }
    TabWidget* GetTabWidget() const { return m_tabWidget; }
    TitleBar* GetTitleBar() const { return m_titleBar; }
    QMenu* GetMenu() const { return m_menu; }

    QSize sizeHint() const override;
    virtual void SaveState(QXmlStreamWriter& xml) const;
    virtual void RestoreState(QXmlStreamReader& xml);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnFocusChanged(QWidget* now);
    void ShowMenu(const QPoint& position);
    // Takes the emptied frame out of every lookup at once and deletes it on
    // the next turn of the event loop.
    void Dispose();

    TabWidget* m_tabWidget = nullptr;
    TitleBar* m_titleBar = nullptr;
    bool m_documentMode = false;
    bool m_inDestruction = false;
    bool m_registered = false;
    QMenu* m_menu = nullptr;
    QAction* m_floatAction = nullptr;
    QAction* m_dockAction = nullptr;
    QAction* m_documentAction = nullptr;
    QAction* m_autoHideAction = nullptr;
    QAction* m_closeAction = nullptr;
    QHash<DockWidget*, QList<QMetaObject::Connection>> m_tabConnections;
};

// The nearest Frame among `object` and its ancestors, or null.
Frame* FindFrame(QObject* object);

} // namespace hl::dock
