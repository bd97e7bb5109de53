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
    // Whether the calling thread is the application's: its texts stay with
    // the layouts it made (a worker's lines of its own would outlive its
    // fonts there).
    static bool IsGuiThread();
};

} // namespace hl::gui
