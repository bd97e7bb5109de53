#pragma once

#include <QSplitter>

namespace hl::dock {

// A splitter of a drop area's tree that reports widget children coming and going.
class Splitter : public QSplitter {
    Q_OBJECT
public:
    explicit Splitter(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void ChildAdded(QWidget* child);
    // The child may be in the middle of its destruction, with nothing but its
    // QObject part left: compare it, do not use it as a widget.
    void ChildRemoved(QObject* child);

protected:
    void childEvent(QChildEvent* event) override;
};

} // namespace hl::dock
