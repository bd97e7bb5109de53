#pragma once

#include <QWidget>

namespace hl::dock {

class DropArea;

// Keeps the place of a frame that left, under the frame's name.
class Placeholder : public QWidget {
    Q_OBJECT
public:
    explicit Placeholder(const QString& name, QWidget* parent = nullptr);
    ~Placeholder() override;

    // Takes the placeholder out of the dock manager while its window is about
    // to go, and puts it back when the window stays after all.
    void Withdraw();
    void Restore();

    // The drop area that holds `placeholder`, or null.
    static DropArea* GetDropArea(const QWidget& placeholder);

private:
    bool m_registered = false;

};

} // namespace hl::dock
