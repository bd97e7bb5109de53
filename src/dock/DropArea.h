#pragma once

#include <QWidget>

#include <vector>

class QLayout;
class QSplitter;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace hl::dock {

class DockWidget;
class DropIndicatorOverlay;
class Frame;
class Placeholder;
class Splitter;

// A widget holding frames in a tree of dock splitters.
class DropArea : public QWidget {
    Q_OBJECT
public:
    explicit DropArea(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~DropArea() override;

    virtual void Clear(bool leaveEmpty);
    virtual void OnChildAdded(QWidget* widget);
    virtual void OnChildRemoved(QObject* child);
    virtual Splitter* TakeRootWidget();
    virtual void FrameAdded(Frame* frame);
    virtual void FrameRemoved(Frame* frame);

    void AddDockWidget(DockWidget& dockWidget, Qt::DockWidgetArea side, QWidget* relative = nullptr);
    void InsertFrame(QWidget* widget, Qt::DockWidgetArea side, QWidget* relative = nullptr);
    Splitter* WrapInSplitter(QWidget* widget, Qt::Orientation orientation);
    Splitter* CreateSplitter(Qt::Orientation orientation);
    void ReplaceWithFrame(Placeholder& placeholder, Frame& frame);
    void ReplaceWithPlaceholder(Frame& frame);
    bool ContainsFrame(const Frame& frame) const;
    const std::vector<Frame*>& GetFrames() const { return m_frames; }

    void ShowOverlay(bool show);
    void UpdateOverlay(QWidget* dragged, const QPoint& globalPosition);
    void Drop(QWidget* dragged, const QPoint& globalPosition);

    Splitter* GetRootSplitter() const { return m_root; }
    virtual void SaveState(QXmlStreamWriter& xml) const;
    virtual void RestoreState(QXmlStreamReader& xml);
    void SaveSplitterState(QXmlStreamWriter& xml, const QSplitter& splitter) const;
    void RestoreSplitter(QXmlStreamReader& xml, QSplitter& splitter);
    DropIndicatorOverlay* GetOverlay() const { return m_overlay; }

protected:
    // Deletes the splitter tree while this object is whole; derived classes
    // call it from their destructors.
    void DestroyTree();
    void UpdateTitleBars();
    // Whether a single frame leaves its title to the window around it.
    virtual bool HidesSingleTitleBar() const { return true; }
    void SetRootSplitter(Splitter* root);

private:
    Splitter* m_root = nullptr;
    DropIndicatorOverlay* m_overlay = nullptr;
    std::vector<Frame*> m_frames;
    bool m_destroying = false;
};

// The splitter that holds `widget`, or for null `root`.
QSplitter* GetSplitterOf(QWidget* widget, QSplitter* root);

} // namespace hl::dock
