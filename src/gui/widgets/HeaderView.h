#pragma once

#include <QHeaderView>

namespace hl::gui {

// The header of both directions of a table: it reports when the user lets
// go of a section that was resized by dragging.
class HeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit HeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Paints one section as the header shows it, for printing.
    void PaintSection(QPainter* painter, const QRect& rect, int logicalIndex) const;

Q_SIGNALS:
    void ResizeEnded(int section);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_resizingSection = -1;
};

} // namespace hl::gui
