#pragma once

#include <QWidget>

#include <optional>

namespace hl::gui {

class DocumentView;

// Edits one coordinate along an axis of a document view: a number editor on
// a number axis, a date editor on a date axis. Values convert to and from
// the view's scene coordinate through the view.
class CoordinateEdit : public QWidget {
    Q_OBJECT

public:
    CoordinateEdit(DocumentView& view, Qt::Orientation orientation, QWidget* parent = nullptr);

    // The scene coordinate of the value shown; empty while the editor holds
    // no value, without asking the view.
    std::optional<double> GetValue() const;
    void SetValue(double coordinate);

    // The inner number or date editor; null on an axis of another kind.
    QWidget* GetEditor() const { return m_editor; }

Q_SIGNALS:
    void ValueChanged();

private:
    DocumentView& m_view;
    Qt::Orientation m_orientation;
    QWidget* m_editor = nullptr;
};

} // namespace hl::gui
