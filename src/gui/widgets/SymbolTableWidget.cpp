/*
 * Draws symbols in a fixed grid of cells, scrolls it by whole rows and turns a click into a
 * Clicked signal. The constructor puts the stored recent symbols ahead of the rest in m_symbols;
 * SetFilter then derives m_shown from it, which painting, tool tips and clicks index the same way,
 * starting from the scroll bar's row. A click updates the recent list in memory and in the
 * settings, but leaves the grid's order alone until another table is built.
 */
#include "gui/widgets/SymbolTableWidget.h"

#include "utils/StringConversion.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QToolTip>

#include <algorithm>

namespace hl::gui {

namespace {

// Only the first code point is looked up, so a longer string goes by the name of its first
// character.
QString SymbolName(const QString& symbol)
{
    if (symbol.isEmpty()) {
        return {};
    }
    return QString::fromStdString(utils::GetCharacterName(static_cast<int>(symbol.toUcs4().value(0))));
}

} // namespace

const QString SymbolTableWidget::RecentSymbolsKey = QStringLiteral("recentSymbols");

const QStringList& SymbolTableWidget::GetDefaultSymbols()
{
    static const QStringList symbols = [] {
        QStringList result;
        const std::pair<char32_t, char32_t> blocks[] = {
            {0x25A0, 0x25FF}, {0x2600, 0x26FF}, {0x2700, 0x27BF}, {0x2B00, 0x2BFF}, {0x1F780, 0x1F7FF}};
        for (const auto& [first, last] : blocks) {
            for (char32_t code = first; code <= last; ++code) {
                // Codes such as 0x1F780 need two UTF-16 units, so a symbol can be a string of
                // length 2.
                result << QString::fromUcs4(&code, 1);
            }
        }
        return result;
    }();
    return symbols;
}

SymbolTableWidget::SymbolTableWidget(const QStringList& symbols, int pageRows, int columns, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_pageRows(std::max(pageRows, 1))
    , m_columns(std::max(columns, 1))
    , m_symbols(symbols.isEmpty() ? GetDefaultSymbols() : symbols)
    , m_recent(QSettings().value(RecentSymbolsKey).toStringList())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setEnabled(false);
    verticalScrollBar()->setPageStep(m_pageRows);
    if (!m_recent.isEmpty()) {
        for (const QString& symbol : m_recent) {
            // Taken out here because the recent symbols are put in front below; a recent symbol
            // missing from the given list is still shown.
            const int found = m_symbols.indexOf(symbol);
            if (found >= 0) {
                m_symbols.removeAt(found);
            }
        }
        m_symbols = m_recent + m_symbols;
    }
    SetFilter(QString());
}

void SymbolTableWidget::SetFilter(const QString& filter)
{
    m_filter = filter;
    if (filter.isEmpty()) {
        m_shown = m_symbols;
    } else {
        m_shown.clear();
        for (const QString& symbol : m_symbols) {
            if (SymbolName(symbol).contains(filter, Qt::CaseInsensitive)) {
                m_shown << symbol;
            }
        }
    }
    // Rounds up so that a partly filled last row can be reached: 50 symbols in 8 columns make 7
    // rows, and with 5 rows to a page the scroll bar runs from 0 to 2.
    const int rows = (m_shown.size() + m_columns - 1) / m_columns;
    verticalScrollBar()->setRange(0, std::max(0, rows - m_pageRows));
    viewport()->update();
}

QString SymbolTableWidget::GetSymbolAt(const QPoint& position) const
{
    // Without the check on the right edge, a point beyond the last column would count as a cell of
    // the next row.
    if (position.x() < 0 || position.y() < 0 || position.x() >= m_cellSize.width() * m_columns) {
        return {};
    }
    // Scrolled by 2 rows, the point (90, 50) with 40-pixel cells and 8 columns gives (2 + 1) * 8 +
    // 2 = 26.
    const int index = (verticalScrollBar()->value() + position.y() / m_cellSize.height()) * m_columns
        + position.x() / m_cellSize.width();
    return index < m_shown.size() ? m_shown[index] : QString();
}

QSize SymbolTableWidget::viewportSizeHint() const
{
    // The extra pixel holds the closing grid line at the right and bottom.
    return {m_cellSize.width() * m_columns + 1, m_cellSize.height() * m_pageRows + 1};
}

bool SymbolTableWidget::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // An empty cell yields an empty text, which makes Qt hide the tip.
        QToolTip::showText(help->globalPos(), SymbolName(GetSymbolAt(help->pos())), viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SymbolTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QString symbol = GetSymbolAt(event->pos());
    if (symbol.isEmpty()) {
        return;
    }
    // Removing first keeps a symbol from appearing twice in the list.
    m_recent.removeAll(symbol);
    m_recent.prepend(symbol);
    QSettings().setValue(RecentSymbolsKey, m_recent);
    Q_EMIT Clicked(symbol);
}

void SymbolTableWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    painter.fillRect(area, palette().base());
    painter.setPen(palette().text().color());
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    for (int k = 1; k <= m_columns; ++k) {
        painter.drawLine(k * m_cellSize.width(), 0, k * m_cellSize.width(), area.height());
    }
    for (int k = 1; k <= m_pageRows; ++k) {
        painter.drawLine(0, k * m_cellSize.height(), area.width(), k * m_cellSize.height());
    }
    QFont font = this->font();
    font.setPixelSize(m_cellSize.height());
    painter.setFont(font);
    int index = verticalScrollBar()->value() * m_columns;
    for (int row = 0; row < m_pageRows && index < m_shown.size(); ++row) {
        for (int column = 0; column < m_columns && index < m_shown.size(); ++column, ++index) {
            const QRect cell(column * m_cellSize.width(), row * m_cellSize.height(), m_cellSize.width(),
                m_cellSize.height());
            painter.drawText(cell, Qt::AlignCenter, m_shown[index]);
        }
    }
}

} // namespace hl::gui
