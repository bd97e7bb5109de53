#include "gui/framework/ThreadStaticTexts.h"

#include "gui/framework/Accessors.h"

#include <QFont>
#include <QHash>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <QTextOption>
#include <QTransform>

#include <vector>

namespace hl::gui {

namespace {

struct ThreadLine {
    QFont font;
    QSize dpi;
    QStaticText text;
};

// Beyond this many lines the texts seldom repeat: all are let go and laid
// out again as asked.
constexpr int THREAD_LINE_LIMIT = 2048;

struct ThreadLines {
    QHash<QString, std::vector<ThreadLine>> lines;
    int count = 0;
};

// A font equal to font with a private part of its own, which caches the
// engines of the thread that uses it: a copy would share font's.
QFont MakeOwnFont(const QFont& font)
{
    QFont own(font);
    const uint resolved = own.resolve();
    // A setter detaches the copy unless the property is resolved to the same
    // value; the resolved properties are then put back as they were.
    own.resolve(0);
    own.setStyleStrategy(font.styleStrategy());
    own.resolve(resolved);
    return own;
}

} // namespace

const QStaticText& ThreadStaticTexts::Get(const QString& text, const QFont& font, const QSize& dpi)
{
    // Ended with the thread, before its font cache: thread-local objects go
    // before the thread's storage of Qt.
    thread_local ThreadLines shared;
    std::vector<ThreadLine>& lines = shared.lines[text];
    for (const ThreadLine& line : lines) {
        if (line.dpi == dpi && line.font == font) {
            return line.text;
        }
    }
    if (shared.count >= THREAD_LINE_LIMIT) {
        shared.lines.clear();
        shared.count = 0;
        return Get(text, font, dpi);
    }
    ThreadLine line;
    line.font = MakeOwnFont(font);
    line.dpi = dpi;
    line.text = MakeLine(text, line.font);
    lines.push_back(std::move(line));
    ++shared.count;
    return lines.back().text;
}

const QStaticText& ThreadStaticTexts::ForThisThread(
    const QStaticText& guiLine, const QString& text, const QFont& font, const QSize& dpi)
{
    return IsGuiThread() ? guiLine : Get(text, font, dpi);
}

QStaticText ThreadStaticTexts::MakeLine(const QString& text, const QFont& font)
{
    QStaticText line(text);
    line.setTextFormat(Qt::PlainText);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    line.setTextOption(option);
    line.prepare(QTransform(), font);
    return line;
}

} // namespace hl::gui
