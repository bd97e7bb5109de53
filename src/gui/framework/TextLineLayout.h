#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;
class QRectF;
class QTextLayout;

namespace hl::gui {

// A text as QPainter::drawText(rectangle, Qt::AlignLeft, text) paints it.
// A single line, unless the painter runs right to left, is shaped and laid out once for the painter's
// font and resolution instead of on every frame, whatever the painter's
// transform; any other text is painted straight.
class TextLineLayout {
public:
    TextLineLayout();
    ~TextLineLayout();

    void Draw(QPainter& painter, const QRectF& rectangle, const QString& text);

private:
    // False when the text is painted straight.
    bool Prepare(QPainter& painter, const QString& text);

    bool m_prepared = false;
    bool m_kept = false;
    QString m_text;
    QFont m_font;
    QSize m_dpi;
    double m_width = 0.0;
    double m_height = 0.0;
    std::unique_ptr<QTextLayout> m_layout;
};

} // namespace hl::gui
