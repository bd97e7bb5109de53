#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QPainter;
class QPointF;
class QTextLayout;

namespace hl::gui {

// A label's line shaped once and drawn where DrawText draws it at a point,
// pixel for pixel: shaping every label of a map again at each frame cost
// as much as all else its locations paint. Text that DrawText lays out
// otherwise (more lines, tabs, mnemonics), other alignments and other
// paint engines go to DrawText itself.
class LabelTextLayout {
public:
    explicit LabelTextLayout(QString text);
    ~LabelTextLayout();
    LabelTextLayout(const LabelTextLayout&) = delete;
    LabelTextLayout& operator=(const LabelTextLayout&) = delete;

    const QString& GetText() const { return m_text; }
    // As DrawText(painter, point, flags, text), with the painter's font and
    // pen.
    void Draw(QPainter& painter, const QPointF& point, int flags);

private:
    // The shaped line for the painter's font on its device.
    void Prepare(const QPainter& painter);

    QString m_text;
    bool m_plain;
    std::unique_ptr<QTextLayout> m_layout;
    // What the line was shaped for.
    QFont m_font;
    int m_dpiX = 0;
    int m_dpiY = 0;
    double m_pixelRatio = 0.0;
    Qt::LayoutDirection m_direction = Qt::LayoutDirectionAuto;
    double m_height = 0.0;
    double m_advance = 0.0;
};

} // namespace hl::gui
