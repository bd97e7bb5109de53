#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QMainWindow;
class QXmlStreamReader;
class QXmlStreamWriter;
class QWidget;

namespace hl::dock {

class CentralDropArea;
class DockWidget;
class DropArea;
class Frame;
class Placeholder;

// The process-wide registry of dock widgets, frames, placeholders and drop
// areas. It owns none of them.
class DockManager : public QObject {
    Q_OBJECT
public:
    using DockWidgetFactory = std::function<DockWidget*(const QString&)>;

    static DockManager& GetInstance();
    // The first top-level QMainWindow of the application, or null.
    static QMainWindow* GetMainWindow();

    void DockWidgetCreated(DockWidget& widget);
    void DockWidgetDestroyed(DockWidget& widget);
    void FrameCreated(Frame& widget);
    void FrameDestroyed(Frame& widget);
    void PlaceholderCreated(Placeholder& widget);
    void PlaceholderDestroyed(Placeholder& widget);
    void DropAreaCreated(DropArea& widget);
    void DropAreaDestroyed(DropArea& widget);
    void CentralDropAreaCreated(CentralDropArea& widget);
    void CentralDropAreaDestroyed(CentralDropArea& widget);

    DockWidget* GetDockWidget(const QString& name) const;
    Frame* GetFrame(const QString& name) const;
    Placeholder* GetPlaceholder(const QString& name) const;
    CentralDropArea* GetCentralDropArea() const { return m_centralDropArea; }
    std::vector<DockWidget*> GetDockWidgets() const;
    std::vector<DropArea*> GetDropAreas() const;

    void SetDockWidgetFactory(DockWidgetFactory factory) { m_factory = std::move(factory); }
    DockWidget* CreateDockWidget(const QString& name) const;

    // Closes every dock widget and leaves the central drop area with an empty
    // central frame.
    void Clear();

    // The whole layout as "DockState" text, and its rebuild. RestoreState checks
    // the whole text first and throws, changing nothing, when it is refused.
    QString SaveState() const;
    void RestoreState(const QString& text);

    // The drop area under `globalPosition`, skipping `dragged`, hidden
    // windows and windows that do not contain the position; the most recently
    // shown, raised or activated window wins.
    DropArea* FindDropArea(const QPoint& globalPosition, QWidget* dragged);

    // Keeps `window` in the raise order of top-level windows.
    void TrackWindow(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DockManager();
    void TearDownLayout();

    QHash<QString, DockWidget*> m_dockWidgets;
    QHash<QString, Frame*> m_frames;
    QHash<QString, Placeholder*> m_placeholders;
    std::vector<DropArea*> m_dropAreas;
    CentralDropArea* m_centralDropArea = nullptr;
    DockWidgetFactory m_factory;
    QHash<QObject*, quint64> m_raiseStamps;
    quint64 m_nextStamp = 1;
};

} // namespace hl::dock
