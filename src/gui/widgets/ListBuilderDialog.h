#pragma once

#include "gui/framework/DialogBase.h"
#include "gui/widgets/ListBuilderWidget.h"

#include <QDialog>

#include <vector>

namespace hl::gui {

// The modal "Select Items" dialog around a list builder with a "Selected:"
// side, with OK and Cancel; the caller reads the chosen items from the
// builder after OK.
class ListBuilderDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    ListBuilderDialog(const std::vector<ListBuilderItem>& available, const std::vector<ListBuilderItem>& selected,
                      QWidget* parent = nullptr);

    ListBuilderWidget* GetListBuilderWidget() const { return m_widget; }

private:
    ListBuilderWidget* m_widget;
};

} // namespace hl::gui
