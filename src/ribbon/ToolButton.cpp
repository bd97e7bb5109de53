/*
 * Chooses, records and restores a button's original look. SetupButton derives it from icon and
 * text, while KeepCurrentAsOriginal records what the owner has set. Either way m_originalSize
 * becomes valid, which marks that there is an original for ResetToOriginal to return to.
 */
#include "ribbon/ToolButton.h"

namespace hl::ribbon {

ToolButton::ToolButton(bool compact, QWidget* parent)
    : QToolButton(parent)
    , m_compact(compact)
{
}

void ToolButton::SetupButton()
{
    const bool hasIcon = !icon().isNull();
    const bool hasText = !text().isEmpty();
    Qt::ToolButtonStyle style = Qt::ToolButtonFollowStyle;
    // Large needs both icon and text: an icon without text stays at 16 x 16 even when it offers 32
    // x 32.
    QSize size = SmallIconSize();
    if (m_compact) {
        style = Qt::ToolButtonIconOnly;
    } else if (hasIcon && hasText) {
        const bool large = IsOriginallyLarge();
        style = large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon;
        size = large ? LargeIconSize() : SmallIconSize();
    } else if (hasIcon) {
        style = Qt::ToolButtonIconOnly;
    } else if (hasText) {
        style = Qt::ToolButtonTextOnly;
    }
    m_setUp = true;
    ApplyOriginal(style, size);
}

void ToolButton::KeepCurrentAsOriginal()
{
    // A later call may find the button shrunk; that state must not replace the original.
    if (!m_originalSize.isValid()) {
        m_originalStyle = toolButtonStyle();
        m_originalIconSize = iconSize();
        m_originalSize = sizeHint();
    }
}

void ToolButton::ResetToOriginal()
{
    if (m_setUp) {
        // Icon and text may have changed since: choose again.
        SetupButton();
    } else if (m_originalSize.isValid()) {
        ApplyOriginal(m_originalStyle, m_originalIconSize);
    }
}

void ToolButton::ApplyOriginal(Qt::ToolButtonStyle style, const QSize& iconSize)
{
    m_originalStyle = style;
    m_originalIconSize = iconSize;
    setToolButtonStyle(style);
    setIconSize(iconSize);
    // Read last, because the hint depends on the style and icon size just applied.
    m_originalSize = sizeHint();
}

bool ToolButton::IsOriginallyLarge() const
{
    return icon().availableSizes(QIcon::Normal, QIcon::Off).contains(LargeIconSize());
}

bool ToolButton::IsCurrentlyLarge() const
{
    return iconSize() == LargeIconSize();
}

} // namespace hl::ribbon
