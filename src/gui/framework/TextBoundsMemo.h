#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>

#include <vector>

namespace hl::gui {

// The bounds GetTextBoundingRect gives, laid out once for each text, font,
// flags and limits: many items made at once may show the same label. Kept
// only while such items are made, as the bounds depend on the screen the
// fonts are measured for.
class TextBoundsMemo {
public:
    QRect Get(const QString& text, const QFont& font, int flags, int width = -1, int height = -1);

private:
    struct Entry {
        QFont font;
        int flags = 0;
        int width = 0;
        int height = 0;
        QRect bounds;
    };
    QHash<QString, std::vector<Entry>> m_entries;
};

} // namespace hl::gui
