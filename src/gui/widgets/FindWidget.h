#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace hl::gui {

class FindWidget;

// One page of the find pane: the text to find, in replace mode also the
// replacement, the two match options and the request buttons. Requests go
// to the main window's active document view; the texts asked for are kept
// as history lists in the settings store.
class FindWidgetImpl : public QWidget {
    Q_OBJECT

public:
    enum Mode : int { Find = 0, Replace = 1 };

    FindWidgetImpl(int mode, FindWidget* owner);

    // Copies this page's find text and options to the other pages.
    void UpdateOthers() const;
    // Refills the find list from "findHistory" and, with the flag and a
    // replacement field, the replacement list from "replaceHistory"; the
    // texts typed in the fields stay.
    void LoadHistory(bool withReplace);
    // Puts the line edit's text first in the list under the key: once, at
    // most 20 entries, compared exactly.
    static void AddToHistory(QLineEdit* edit, const QString& key);

    void FindNext();
    void FindPrevious();
    void ReplaceNext();
    void ReplaceAll();
    // The match flags of the options: always wrap, contains or the whole
    // text, case-sensitive when asked.
    int GetFlags() const;

    QComboBox* GetFindComboBox() const { return m_findComboBox; }
    QComboBox* GetReplaceComboBox() const { return m_replaceComboBox; }
    QCheckBox* GetWholeWordCheckBox() const { return m_wholeWordCheckBox; }
    QCheckBox* GetMatchCaseCheckBox() const { return m_matchCaseCheckBox; }
    QPushButton* GetFindNextButton() const { return m_findNextButton; }
    QPushButton* GetFindPreviousButton() const { return m_findPreviousButton; }
    QPushButton* GetReplaceButton() const { return m_replaceButton; }
    QPushButton* GetReplaceAllButton() const { return m_replaceAllButton; }

private:
    // Copies the text and options of the page, without passing them on.
    void TakeOver(const FindWidgetImpl& other);
    void RecordAndReload(bool withReplace);

    FindWidget* m_findWidget;
    QComboBox* m_findComboBox = nullptr;
    QComboBox* m_replaceComboBox = nullptr;
    QCheckBox* m_wholeWordCheckBox = nullptr;
    QCheckBox* m_matchCaseCheckBox = nullptr;
    QPushButton* m_findNextButton = nullptr;
    QPushButton* m_findPreviousButton = nullptr;
    QPushButton* m_replaceButton = nullptr;
    QPushButton* m_replaceAllButton = nullptr;
    mutable bool m_updatingOthers = false;
};

// The find and replace pane of the main window: a "Find" and a "Replace"
// page that share the text to find and the options.
class FindWidget : public QWidget {
    Q_OBJECT

public:
    explicit FindWidget(QWidget* parent = nullptr);

    // 0 the "Find" page, 1 the "Replace" page, other values the current
    // one: its find field gets the focus with the text selected and its
    // "Find next" becomes the default button.
    void ShowPage(int page);
    // The requests of the "Find" page, whatever page shows.
    void FindNext();
    void FindPrevious();

    int GetCurrentPage() const;
    QTabWidget* GetTabWidget() const { return m_tabWidget; }
    FindWidgetImpl* GetPage(int page) const;

private:
    QTabWidget* m_tabWidget;
};

} // namespace hl::gui
