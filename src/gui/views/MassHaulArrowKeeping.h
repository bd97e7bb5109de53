#pragma once

#include <QPainter>
#include <QSize>
#include <QTimer>
#include <QTransform>

#include <unordered_set>

namespace hl::gui {

class MassHaulHaul;
class SceneWidget;

// The arrows a frame painted straight at a zoom they may keep their parts
// at, kept while the view is idle: making the parts costs more than
// painting an arrow straight once, and the frame that paints one a second
// time is most often the answer to an edit, which should not wait for it.
class MassHaulArrowKeeping {
public:
    explicit MassHaulArrowKeeping(SceneWidget& widget);
    ~MassHaulArrowKeeping();
    MassHaulArrowKeeping(const MassHaulArrowKeeping&) = delete;
    MassHaulArrowKeeping& operator=(const MassHaulArrowKeeping&) = delete;

    // The arrow painted straight by painter at the view's transform.
    void Note(MassHaulHaul& arrow, const QPainter& painter);
    // The arrow goes.
    void Drop(MassHaulHaul& arrow) { m_arrows.erase(&arrow); }
    // A frame ended: the arrows are kept once no frame follows for a while.
    void EndFrame();
    // Keeps the parts of every arrow noted now.
    void KeepAll();
    bool IsWaiting() const { return !m_arrows.empty(); }

private:
    // Keeps arrows until the milliseconds are spent; false while some wait.
    bool Keep(double milliseconds);
    void Forget();

    SceneWidget& m_widget;
    std::unordered_set<MassHaulHaul*> m_arrows;
    // What the frames that noted them painted with.
    QTransform m_viewTransform;
    QPainter::RenderHints m_hints;
    QSize m_dpi;
    QTimer m_timer;
};

} // namespace hl::gui
