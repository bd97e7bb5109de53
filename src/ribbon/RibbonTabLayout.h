#pragma once

#include <QLayout>

#include <memory>
#include <vector>

namespace hl::ribbon {

// The row of groups and separators of a ribbon tab. When the row is wider
// than the tab, the items give way from the right: the last group shrinks and,
// if need be, collapses before the group to its left is asked.
class RibbonTabLayout : public QLayout {
public:
    explicit RibbonTabLayout(QWidget* parent = nullptr);
    ~RibbonTabLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    // Forgets the last rectangle too, so that a group whose size hint changed
    // gets its share again even when the tab keeps its size.
    void invalidate() override;

private:
    QSize Sum(QSize (QLayoutItem::*size)() const) const;

    std::vector<std::unique_ptr<QLayoutItem>> m_items;
    QRect m_geometry;
};

} // namespace hl::ribbon
