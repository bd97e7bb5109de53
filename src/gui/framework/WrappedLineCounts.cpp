#include "gui/framework/WrappedLineCounts.h"

#include <QHash>
#include <QTextLayout>
#include <QTextOption>

#include <boost/container_hash/hash.hpp>

namespace hl::gui {

namespace {

// A text whose width, rounded to whole pixels, is this much less than the
// line's surely fits on the line.
constexpr int TextSlack = 1;

// Counts kept at most; beyond, they are forgotten and counted anew.
constexpr std::size_t MaximumKeptCounts = 1u << 18;

} // namespace

std::size_t WrappedLineCounts::KeyHash::operator()(const Key& key) const noexcept
{
    std::size_t seed = qHash(key.text);
    boost::hash_combine(seed, key.font);
    boost::hash_combine(seed, key.lineWidth);
    return seed;
}

std::size_t WrappedLineCounts::FindFont(const QFont& font)
{
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].first == font) {
            return i;
        }
    }
    m_fonts.emplace_back(font, QFontMetrics(font));
    return m_fonts.size() - 1;
}

int WrappedLineCounts::Count(const QString& text, const QFont& font, int lineWidth)
{
    Key key {text, FindFont(font), lineWidth};
    const auto found = m_counts.find(key);
    if (found != m_counts.end()) {
        return found->second;
    }
    const int lines = Measure(text, key.font, lineWidth);
    if (m_counts.size() >= MaximumKeptCounts) {
        m_counts.clear();
    }
    m_counts.emplace(std::move(key), lines);
    return lines;
}

int WrappedLineCounts::Measure(const QString& text, std::size_t font, int lineWidth) const
{
    const auto& [textFont, metrics] = m_fonts[font];
    if (metrics.horizontalAdvance(text) + TextSlack <= lineWidth) {
        return 1;
    }
    // Broken into lines as the style does when it measures a wrapped cell.
    QTextLayout layout(text, textFont);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace hl::gui
