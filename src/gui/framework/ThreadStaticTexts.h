#pragma once

class QFont;
class QSize;
class QStaticText;
class QString;

namespace hl::gui {

// Single lines laid out by the calling thread, in fonts of its own, for the
// paints that run on worker threads: a laid out text keeps the font engine
// of the thread that laid it out, and a font its engines, so neither may be
// shared with a thread painting at the same time. Each thread keeps its own
// lines until it ends, which frees them before its fonts go.
class ThreadStaticTexts {
public:
    // The text laid out as TextAtLayout lays out a single line (plain,
    // unwrapped, untransformed) in the font at the resolution, the font
    // equal to what the painter holds after setFont: drawn by that painter
    // it is not laid out again. Valid until the thread's next call.
    static const QStaticText& Get(const QString& text, const QFont& font, const QSize& dpi);
    // guiLine, the text laid out by the gui thread, on that thread, which
    // keeps the layouts it made (a line of its own would outlive its fonts
    // there); on any other, Get of the text.
    static const QStaticText& ForThisThread(
        const QStaticText& guiLine, const QString& text, const QFont& font, const QSize& dpi);
    // A single line laid out as Get lays it out, by the calling thread.
    static QStaticText MakeLine(const QString& text, const QFont& font);
};

} // namespace hl::gui
