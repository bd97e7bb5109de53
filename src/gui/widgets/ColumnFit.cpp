/*
 * Widens tree columns to their headers and contents, either once or through an event filter that
 * lives as long as the tree. A show event fits at once, while model signals only schedule a fit,
 * so a burst of them costs one pass. Signals to a hidden tree are dropped, as showing it fits the
 * columns anyway.
 */
#include "gui/widgets/ColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace hl::gui {

namespace {

class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QTreeView& tree)
        : QObject(&tree)
        , m_tree(tree)
    {
        tree.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_tree && event->type() == QEvent::Show) {
            FitColumns(m_tree);
        }
        // False lets the tree still handle the event.
        return false;
    }

    // Connects to the model the tree has at this moment, so the model must be set beforehand.
    void WatchModel()
    {
        if (QAbstractItemModel* model = m_tree.model()) {
            connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::Schedule);
            connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::Schedule);
            connect(model, &QAbstractItemModel::headerDataChanged, this, &ColumnFitter::Schedule);
        }
    }

private:
    void Schedule()
    {
        if (!m_scheduled && m_tree.isVisible()) {
            m_scheduled = true;
            // Runs once control is back in the event loop; with this as context, the call is
            // dropped if the fitter is destroyed first.
            QTimer::singleShot(0, this, [this] {
                m_scheduled = false;
                FitColumns(m_tree);
            });
        }
    }

    QTreeView& m_tree;
    bool m_scheduled = false;
};

} // namespace

void FitColumns(QTreeView& tree)
{
    QHeaderView* header = tree.header();
    int widestStretched = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) {
            continue;
        }
        if (header->sectionResizeMode(column) == QHeaderView::Stretch) {
            // Stretched columns cannot be sized one by one: none gets
            // narrower than the widest of their headers.
            widestStretched = std::max(widestStretched, header->sectionSizeHint(column));
            continue;
        }
        // A stretched last column takes what is left.
        if (header->sectionResizeMode(column) != QHeaderView::Interactive
            || (header->stretchLastSection() && column == header->count() - 1)) {
            continue;
        }
        // The cast is needed because QTreeView makes sizeHintForColumn protected. With a header of
        // 60 and contents of 90, a column of 75 grows to 90 and one of 120 stays.
        const int wanted = std::max(header->sectionSizeHint(column), static_cast<const QAbstractItemView&>(tree).sizeHintForColumn(column));
        if (header->sectionSize(column) < wanted) {
            header->resizeSection(column, wanted);
        }
    }
    // The minimum holds for all sections of the header, not just stretched ones, and is only ever
    // raised here.
    if (widestStretched > header->minimumSectionSize()) {
        header->setMinimumSectionSize(widestStretched);
    }
}

void FitColumnsWhenShown(QTreeView& tree)
{
    auto* fitter = new ColumnFitter(tree);
    fitter->WatchModel();
}

} // namespace hl::gui
