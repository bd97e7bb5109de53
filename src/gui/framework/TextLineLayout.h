#pragma once

#include <memory>

class QPainter;
class QString;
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

    // What the line was prepared from and what it keeps, made at its first
    // paint: most lines of a large view are never painted, and each one
    // held room for all of it.
    struct Prepared;
    std::unique_ptr<Prepared> m_prepared;
};

} // namespace hl::gui
