#pragma once

// A scrolling grid of symbol characters, the ones clicked last first, that
// can be filtered by the characters' Unicode names.

#include <QAbstractScrollArea>
#include <QSize>
#include <QStringList>

namespace hl::gui {

class SymbolTableWidget : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The settings key of the symbols clicked last, most recent first.
    static const QString RecentSymbolsKey;

    // No symbols stands for the default set of geometric shapes, symbols,
    // dingbats and arrows.
    SymbolTableWidget(const QStringList& symbols, int pageRows, int columns, QWidget* parent = nullptr);

    // The 928 symbols of the default set, in code-point order.
    static const QStringList& GetDefaultSymbols();

    // Shows the symbols whose Unicode name contains the filter, ignoring case.
    void SetFilter(const QString& filter);
    // The symbol of the cell at the viewport position; empty past the end.
    QString GetSymbolAt(const QPoint& position) const;

    const QStringList& GetSymbols() const { return m_symbols; }
    const QStringList& GetShownSymbols() const { return m_shown; }
    const QStringList& GetRecentSymbols() const { return m_recent; }

    QSize viewportSizeHint() const override;

Q_SIGNALS:
    void Clicked(const QString& symbol);

protected:
    // A tool tip names the symbol under the pointer.
    bool viewportEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pageRows = 5;
    int m_columns = 8;
    QSize m_cellSize {40, 40};
    QStringList m_symbols;
    QStringList m_shown;
    QStringList m_recent;
    QString m_filter;
};

} // namespace hl::gui
