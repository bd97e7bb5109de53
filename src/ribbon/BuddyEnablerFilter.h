#pragma once

#include <QObject>

#include <vector>

class QWidget;

namespace hl::ribbon {

// Keeps the labels of a widget enabled exactly while the widget is: installed
// on the widget, it copies the widget's enabled state to the labels whenever
// it changes.
class BuddyEnablerFilter : public QObject {
public:
    BuddyEnablerFilter(std::vector<QWidget*> labels, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QWidget*> m_labels;
};

} // namespace hl::ribbon
