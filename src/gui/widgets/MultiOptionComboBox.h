#pragma once

// An editable combo box that chooses any number of options with check boxes
// in its drop-down list and shows them as one text joined with "; ".

#include "gui/framework/ValueTypes.h"

#include <QComboBox>

#include <boost/uuid/uuid.hpp>

class QStandardItemModel;

namespace hl::gui {

// The options that a text of ";"-separated parts names (a part may carry a
// remark after its last ":"), with all options beside them.
MultiOptionItem ParseMultiOptions(const QString& text, const OptionMap& options);

class MultiOptionComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int ValueRole = Qt::UserRole + 1;

    // The rows in the natural order of their texts, with the class's icon
    // when the class id is not nil.
    MultiOptionComboBox(const boost::uuids::uuid& classId, const OptionMap& options, QWidget* parent = nullptr);

    // Value to text of every row.
    OptionMap GetOptions() const;
    // The options the current text names.
    MultiOptionItem GetValue() const;
    // Shows the chosen texts in natural order and ticks exactly their rows.
    void SetValue(const MultiOptionItem& chosen);

protected:
    // A click in the drop-down list ticks or unticks the row and leaves the
    // list open, so that several options are chosen in one go.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCheckStateChanged();

    QStandardItemModel* m_items = nullptr;
    boost::uuids::uuid m_classId {};
    bool m_setting = false;
    bool m_checking = false;
};

} // namespace hl::gui
