#pragma once

#include <QFont>
#include <QSize>
#include <QSizeF>
#include <QStaticText>
#include <QString>

class QColor;
class QPainter;
class QPointF;

namespace hl::gui {

// A text as DrawTextAt paints it. A single line is measured and laid out
// once for the painter's font and resolution instead of on every frame, and
// made again when the text, the font or the resolution change; layouts of
// the same text in the same font and resolution share what they laid out.
class TextAtLayout {
public:
    // box, where the caller measured it already, is GetTextBoundingRect of
    // the text in the painter's font and resolution with Qt::AlignCenter:
    // the line is then shaped twice instead of three times.
    void Draw(QPainter& painter, const QPointF& point, const QString& text, const QColor& frame, const QColor& fill,
        const QSizeF* box = nullptr);
    // Lays a single line out for the painter's font and resolution as Draw
    // does; what it made is read below, until the next call.
    void Prepare(QPainter& painter, const QString& text, const QSizeF* box = nullptr);
    const QSizeF& GetBoxSize() const { return m_box; }
    const QSizeF& GetTextSize() const { return m_textSize; }
    const QStaticText& GetStaticText() const { return m_staticText; }

private:

    bool m_prepared = false;
    QString m_text;
    QFont m_font;
    QSize m_dpi;
    // Of the framed box and of the line laid out in it.
    QSizeF m_box;
    QSizeF m_textSize;
    QStaticText m_staticText;
};

} // namespace hl::gui
