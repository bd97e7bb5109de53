#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPointF;
class QRectF;
class QTextLayout;

namespace hl::gui {

// A text as QPainter::drawText(rectangle, Qt::AlignLeft, text) paints it.
// A single line, unless the painter runs right to left, is shaped and laid
// out once for the painter's font and resolution instead of on every frame,
// whatever the painter's transform; any other text is painted straight.
// Of a line kept as its glyphs, only those that reach into the painter's
// clip are drawn: a turned text rasterises each glyph anew at each paint,
// and a scroll paints thin strips across thousands of labels.
class TextLineLayout {
public:
    TextLineLayout();
    ~TextLineLayout();

    void Draw(QPainter& painter, const QRectF& rectangle, const QString& text);

private:
    // The glyphs of one font of the line.
    struct Run;

    // False when the text is painted straight.
    bool Prepare(QPainter& painter, const QString& text);
    void KeepGlyphs(QTextLayout& layout);
    void DrawGlyphs(QPainter& painter, const QPointF& origin) const;

    bool m_prepared = false;
    bool m_kept = false;
    QString m_text;
    QFont m_font;
    QSize m_dpi;
    double m_width = 0.0;
    double m_height = 0.0;
    // A font with lines over, under or through the text is drawn as laid
    // out: its lines run under all glyphs, drawn or not.
    std::unique_ptr<QTextLayout> m_layout;
    std::vector<Run> m_runs;
};

} // namespace hl::gui
