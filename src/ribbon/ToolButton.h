#pragma once

#include <QToolButton>

namespace hl::ribbon {

// A command button of a ribbon group. It has an original style and icon size,
// chosen from its icon and text when the group sets it up, and a current one
// that the group's layout may shrink to fit a narrow window.
class ToolButton : public QToolButton {
public:
    explicit ToolButton(bool compact, QWidget* parent = nullptr);

    // Gives the button its original style and icon size, chosen from its
    // icon and text, and remembers its size hint in that style.
    void SetupButton();
    // For a button styled by its owner rather than set up: takes the current
    // style and icon size as the original ones, unless there are some already.
    void KeepCurrentAsOriginal();
    // Gives the button its original style and icon size again.
    void ResetToOriginal();

    bool HasOriginalSize() const { return m_originalSize.isValid(); }
    // The size hint in the original style; invalid until the button is set up.
    QSize GetOriginalSize() const { return m_originalSize; }

    // The icon offers a 32 x 32 pixmap: the button is a large one.
    bool IsOriginallyLarge() const;
    // The button currently shows its icon at 32 x 32.
    bool IsCurrentlyLarge() const;

    bool IsCompact() const { return m_compact; }

    static QSize LargeIconSize() { return {32, 32}; }
    static QSize SmallIconSize() { return {16, 16}; }

private:
    void ApplyOriginal(Qt::ToolButtonStyle style, const QSize& iconSize);

    QSize m_originalSize;
    bool m_compact;
    // The style was chosen by SetupButton, not by the button's owner.
    bool m_setUp = false;
    Qt::ToolButtonStyle m_originalStyle = Qt::ToolButtonIconOnly;
    QSize m_originalIconSize;
};

} // namespace hl::ribbon
