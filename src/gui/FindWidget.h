#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;

namespace hl::gui {

// The "Find and Replace" pane: a find page and a replace page sharing the
// search text and its options. Searching the views comes with the views; so
// far the pane keeps the texts searched for.
class FindWidget : public QWidget {
    Q_OBJECT

public:
    explicit FindWidget(QWidget* parent = nullptr);

    // 0 the find page, 1 the replace page: shown with its search text selected
    // and its button as the default one.
    void ShowPage(int page);
    void FindNext();
    void FindPrevious();

    QString GetText() const;
    const QStringList& GetHistory() const { return m_history; }
    int GetCurrentPage() const;

private:
    void Remember();

    QTabWidget* m_pages = nullptr;
    QComboBox* m_findText = nullptr;
    QComboBox* m_replaceFindText = nullptr;
    QComboBox* m_replaceText = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QPushButton* m_findButton = nullptr;
    QPushButton* m_replaceButton = nullptr;
    QStringList m_history;
};

} // namespace hl::gui
