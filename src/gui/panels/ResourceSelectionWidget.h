#pragma once

// Which resources and trucks a resource graph view shows: a list of them
// with a tick each. Its changes belong to the dialog that hosts it.

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace hl::presentation {
class ResourceGraphViewSettings;
}

namespace hl::gui {

class ResourceSelectionWidget : public QWidget {
    Q_OBJECT

public:
    ResourceSelectionWidget(presentation::ResourceGraphViewSettings& settings, QWidget* parent);

    QListWidget* GetList() const { return m_list; }
    QPushButton* GetSelectAllButton() const { return m_selectAll; }
    QPushButton* GetClearButton() const { return m_clear; }

    // Lists the project's resources and trucks, ticked when the view shows them.
    void Fill();

private:
    void OnItemChanged(QListWidgetItem* item);

    presentation::ResourceGraphViewSettings& m_settings;
    QListWidget* m_list;
    QPushButton* m_selectAll;
    QPushButton* m_clear;
};

} // namespace hl::gui
