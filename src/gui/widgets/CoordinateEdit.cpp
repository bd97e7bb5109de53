/*
 * Edits a position on one axis of a view, as a number or as a date. The constructor picks the
 * editor by the axis's coordinate type, and the editor's class then decides how GetValue and
 * SetValue work. The view does the conversion between edited values and coordinates on each call,
 * so it must outlive this widget.
 */
#include "gui/widgets/CoordinateEdit.h"

#include "gui/framework/DocumentView.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/ItemEditorFactory.h"
#include "gui/widgets/NumberEdit.h"

#include <QHBoxLayout>

namespace hl::gui {

CoordinateEdit::CoordinateEdit(DocumentView& view, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_orientation(orientation)
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // The editors the program's item editor factory makes for the types.
    const ItemEditorFactory factory;
    // The type is read only here; an axis that changes its type later needs a new widget.
    switch (view.GetAxisCoordinateType(orientation)) {
    case DocumentView::CoordinateType::NUMBER:
        if (auto* edit = qobject_cast<NumberEdit*>(factory.createEditor(QMetaType::Double, this))) {
            // Both kinds of editor report through ValueChanged, so listeners need not know which
            // is in use.
            connect(edit, &NumberEdit::editingFinished, this, &CoordinateEdit::ValueChanged);
            m_editor = edit;
        }
        break;
    case DocumentView::CoordinateType::DATE:
        if (auto* edit = qobject_cast<DateTimeEdit*>(factory.createEditor(QMetaType::QDateTime, this))) {
            connect(edit, &DateTimeEdit::DateChanged, this, &CoordinateEdit::ValueChanged);
            m_editor = edit;
        }
        break;
    }
    if (m_editor) {
        layout->addWidget(m_editor);
    }
}

std::optional<double> CoordinateEdit::GetValue() const
{
    if (const auto* number = qobject_cast<const NumberEdit*>(m_editor)) {
        const std::optional<double> value = number->GetValue();
        // An empty field gives no value rather than the coordinate of 0.
        if (!value) {
            return std::nullopt;
        }
        return m_view.ToCoordinate(m_orientation, QVariant(*value));
    }
    if (const auto* date = qobject_cast<const DateTimeEdit*>(m_editor)) {
        const QDateTime value = date->GetQDateTime();
        if (!value.isValid()) {
            return std::nullopt;
        }
        return m_view.ToCoordinate(m_orientation, QVariant(value));
    }
    // Reached without an editor: the view is given an invalid QVariant and its answer is passed
    // on.
    return m_view.ToCoordinate(m_orientation, QVariant());
}

void CoordinateEdit::SetValue(double coordinate)
{
    // Without an editor the converted value is dropped and nothing changes.
    const QVariant value = m_view.FromCoordinate(m_orientation, coordinate);
    if (auto* number = qobject_cast<NumberEdit*>(m_editor)) {
        number->SetValue(value.toDouble());
    } else if (auto* date = qobject_cast<DateTimeEdit*>(m_editor)) {
        date->SetQDateTime(value.toDateTime());
    }
}

} // namespace hl::gui
