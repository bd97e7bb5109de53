#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;

namespace hl::ribbon {

// An optional 16-pixel icon, an optional text label and a widget in one row,
// as a ribbon group shows a combo box with its caption. The widget keeps to
// the right edge; the group's layout gives the labels of one column a common
// width so that their widgets line up, and may hide the labels to save room.
class LabeledWidget : public QWidget {
public:
    LabeledWidget(const QIcon& icon, const QString& text, QWidget* widget, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The size with the label at its natural width, from the parts' size hints.
    QSize GetFullSizeHint() const;

    QWidget* GetWidget() const { return m_widget; }
    QLabel* GetIconLabel() const { return m_iconLabel; }
    QLabel* GetLabel() const { return m_label; }
    const QIcon& GetIcon() const { return m_icon; }

    // Natural width of the text label; 0 without one.
    int GetLabelWidth() const { return m_labelWidth; }

    bool IsLabelShown() const { return m_showLabel; }
    void SetShowLabel(bool show);

    int GetAlignedLabelWidth() const { return m_alignedLabelWidth; }
    void SetAlignedLabelWidth(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places icon, label and widget in the current size.
    void Arrange();

    QLabel* m_iconLabel = nullptr;
    QLabel* m_label = nullptr;
    QWidget* m_widget;
    QIcon m_icon;
    int m_labelWidth = 0;
    bool m_showIcon = true;
    bool m_showLabel = true;
    int m_alignedLabelWidth = 0;
};

} // namespace hl::ribbon
