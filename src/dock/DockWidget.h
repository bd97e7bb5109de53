#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QAction;
class QVBoxLayout;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace hl::dock {

class FloatingWindow;
class Frame;

// A panel or document view that opens, closes, docks, floats and pins. It
// lives as a tab of a frame while open and remembers where it was while
// closed.
class DockWidget : public QWidget {
    Q_OBJECT
public:
    struct Position {
        QString frameName;
        int index = -1;
        QRect rect;
    };

    explicit DockWidget(const QString& name, QWidget* parent = nullptr);
    ~DockWidget() override;

    void SetWidget(QWidget* widget);
    QWidget* GetWidget() const { return m_widget; }
    QAction* GetToggleAction() const { return m_toggleAction; }

    void Dock();
    FloatingWindow* Float();
    void Pin(Qt::DockWidgetArea side);
    void Unpin();
    void ForceClose();
    void Reset();
    FloatingWindow* MakeFloating();

    Frame* GetFrame() const;
    Frame* GetOrCreateFrame();
    void AddTab(DockWidget& other);

    bool IsClosed() const;
    bool IsDocked() const;
    bool IsFloating() const;
    bool IsPinned() const;

    void RememberPosition();
    virtual void SaveState(QXmlStreamWriter& xml) const;
    virtual void RestoreState(QXmlStreamReader& xml);
    bool GetFloatingFlag() const { return m_floating; }
    const Position& GetDockedPosition() const { return m_dockedPosition; }
    const Position& GetFloatingPosition() const { return m_floatingPosition; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void DisconnectWidget();
    Frame* FindOrCreateTargetFrame(const Position& position);

    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_widget;
    QAction* m_toggleAction = nullptr;
    bool m_floating = true;
    Position m_dockedPosition;
    Position m_floatingPosition;
    bool m_forceClose = false;
    QList<QMetaObject::Connection> m_widgetConnections;
};

// The screen rectangle of `widget`: its top-left corner mapped to the screen, and its size.
QRect GetScreenRect(const QWidget& widget);

} // namespace hl::dock
