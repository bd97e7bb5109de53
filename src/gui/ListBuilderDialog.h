#pragma once

#include "gui/ListBuilderWidget.h"

#include <QDialog>

#include <vector>

namespace hl::gui {

// The modal "Select Items" dialog around a list builder, with OK and Cancel.
class ListBuilderDialog : public QDialog {
    Q_OBJECT

public:
    ListBuilderDialog(const std::vector<ListBuilderItem>& offered, const std::vector<ListBuilderItem>& chosen,
                      QWidget* parent = nullptr);

    ListBuilderWidget* GetListBuilderWidget() const { return m_widget; }

private:
    ListBuilderWidget* m_widget;
};

} // namespace hl::gui
