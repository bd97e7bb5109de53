/*
 * Runs the find and replace pane: each page sends its text and match flags to the active document
 * view, then stores the text in the settings and refills its lists from there. The two pages keep
 * the same find text and options, because each edit on one is pushed to the other at once through
 * UpdateOthers and TakeOver. Signals are blocked while a page is refilled or overwritten, so a
 * copied value is not sent back. The replacement field and its buttons exist in replace mode only
 * and are null otherwise.
 */
#include "gui/widgets/FindWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/Shell.h"
#include "utils/Exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace hl::gui {

namespace {

const QString FindHistoryKey = QStringLiteral("findHistory");
const QString ReplaceHistoryKey = QStringLiteral("replaceHistory");
constexpr int FindHistoryLength = 20;

QComboBox* MakeFindHistoryBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // The box adds nothing by itself on Return; its entries come from the settings list alone.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

// Refills the box with the list, keeping the text typed in it.
void FillFindHistoryBox(QComboBox* box, const QString& key)
{
    // clear and addItems change the edit text on the way. Unblocked, each change would run
    // UpdateOthers and push a passing text to the other page.
    const QSignalBlocker blocker(box);
    // Kept before clear, which empties the field; addItems would then show the newest entry in
    // place of what was typed.
    const QString text = box->currentText();
    box->clear();
    box->addItems(QSettings().value(key).toStringList());
    box->setEditText(text);
}

// Null without a main window; the callers then send no request but still record the text in the
// history.
DocumentView* GetFindTargetView()
{
    Shell* window = GetShell();
    return window ? window->GetActiveDocumentView() : nullptr;
}

} // namespace

FindWidgetImpl::FindWidgetImpl(int mode, FindWidget* owner)
    : QWidget(owner)
    , m_findWidget(owner)
{
    const bool replace = mode == Replace;
    auto* layout = new QHBoxLayout(this);
    auto* form = new QFormLayout;
    auto* buttons = new QVBoxLayout;
    layout->addLayout(form, 1);
    layout->addLayout(buttons, 0);

    m_findComboBox = MakeFindHistoryBox(this);
    form->addRow(tr("Find what:"), m_findComboBox);
    if (replace) {
        // Stays null in find mode, so the methods shared by both modes test it before use.
        m_replaceComboBox = MakeFindHistoryBox(this);
        form->addRow(tr("Replace with:"), m_replaceComboBox);
    }
    m_wholeWordCheckBox = new QCheckBox(tr("Match whole word only"), this);
    m_matchCaseCheckBox = new QCheckBox(tr("Match case"), this);
    form->addRow(m_wholeWordCheckBox);
    form->addRow(m_matchCaseCheckBox);

    m_findNextButton = new QPushButton(tr("Find next"), this);
    m_findPreviousButton = new QPushButton(tr("Find previous"), this);
    buttons->addWidget(m_findNextButton);
    buttons->addWidget(m_findPreviousButton);
    if (replace) {
        m_replaceButton = new QPushButton(tr("Replace"), this);
        m_replaceAllButton = new QPushButton(tr("Replace all"), this);
        buttons->addWidget(m_replaceButton);
        buttons->addWidget(m_replaceAllButton);
    }
    buttons->addStretch();

    connect(m_findComboBox, &QComboBox::editTextChanged, this, [this] { UpdateOthers(); });
    connect(m_wholeWordCheckBox, &QCheckBox::stateChanged, this, [this] { UpdateOthers(); });
    connect(m_matchCaseCheckBox, &QCheckBox::stateChanged, this, [this] { UpdateOthers(); });
    // lineEdit() is there because MakeFindHistoryBox makes the box editable.
    connect(m_findComboBox->lineEdit(), &QLineEdit::returnPressed, this, &FindWidgetImpl::FindNext);
    connect(m_findNextButton, &QPushButton::clicked, this, &FindWidgetImpl::FindNext);
    connect(m_findPreviousButton, &QPushButton::clicked, this, &FindWidgetImpl::FindPrevious);
    if (replace) {
        // Return in the replacement field finds the next match; it replaces nothing.
        connect(m_replaceComboBox->lineEdit(), &QLineEdit::returnPressed, this, &FindWidgetImpl::FindNext);
        connect(m_replaceButton, &QPushButton::clicked, this, &FindWidgetImpl::ReplaceNext);
        connect(m_replaceAllButton, &QPushButton::clicked, this, &FindWidgetImpl::ReplaceAll);
    }

    LoadHistory(true);
    m_findComboBox->setFocus();
    m_findComboBox->lineEdit()->selectAll();
    m_findNextButton->setDefault(true);
}

// Runs on each edit of the find text or the options, and when the tab changes. The flag marks this
// page as the source, so a page that is itself passing its state on is not overwritten in the
// middle of it.
void FindWidgetImpl::UpdateOthers() const
{
    HL_ASSERT(!m_updatingOthers);
    m_updatingOthers = true;
    const QTabWidget* tabs = m_findWidget->GetTabWidget();
    for (int index = 0; tabs && index < tabs->count(); ++index) {
        auto* page = qobject_cast<FindWidgetImpl*>(tabs->widget(index));
        if (page && page != this && !page->m_updatingOthers) {
            page->TakeOver(*this);
        }
    }
    m_updatingOthers = false;
}

// Writes the widgets with their signals blocked: otherwise setEditText and setChecked would start
// UpdateOthers on this page in turn. The lists are reloaded afterwards, since the other page may
// have added entries to the settings.
void FindWidgetImpl::TakeOver(const FindWidgetImpl& other)
{
    {
        const QSignalBlocker findBlocker(m_findComboBox);
        const QSignalBlocker wholeWordBlocker(m_wholeWordCheckBox);
        const QSignalBlocker caseBlocker(m_matchCaseCheckBox);
        m_findComboBox->setEditText(other.m_findComboBox->currentText());
        m_wholeWordCheckBox->setChecked(other.m_wholeWordCheckBox->isChecked());
        m_matchCaseCheckBox->setChecked(other.m_matchCaseCheckBox->isChecked());
    }
    LoadHistory(true);
}

void FindWidgetImpl::LoadHistory(bool withReplace)
{
    FillFindHistoryBox(m_findComboBox, FindHistoryKey);
    if (withReplace && m_replaceComboBox) {
        FillFindHistoryBox(m_replaceComboBox, ReplaceHistoryKey);
    }
}

// Removing the text before putting it in front keeps entries unique: "b" added to a, b, c gives b,
// a, c. A new text added to a full list makes 21 entries, and the oldest is dropped. An empty text
// is stored like any other.
void FindWidgetImpl::AddToHistory(QLineEdit* edit, const QString& key)
{
    QSettings settings;
    QStringList history = settings.value(key).toStringList();
    const QString text = edit->text();
    history.removeAll(text);
    history.prepend(text);
    while (history.size() > FindHistoryLength) {
        history.removeLast();
    }
    settings.setValue(key, history);
}

// With both boxes ticked the result is MatchWrap | MatchFixedString | MatchCaseSensitive; with
// neither it is MatchWrap | MatchContains.
int FindWidgetImpl::GetFlags() const
{
    int flags = Qt::MatchWrap;
    flags |= m_wholeWordCheckBox->isChecked() ? Qt::MatchFixedString : Qt::MatchContains;
    if (m_matchCaseCheckBox->isChecked()) {
        flags |= Qt::MatchCaseSensitive;
    }
    return flags;
}

void FindWidgetImpl::FindNext()
{
    if (DocumentView* view = GetFindTargetView()) {
        view->FindNext(m_findComboBox->currentText(), GetFlags());
    }
    // Only the find list is recorded and refilled, also when no view took the request.
    RecordAndReload(false);
}

void FindWidgetImpl::FindPrevious()
{
    if (DocumentView* view = GetFindTargetView()) {
        view->FindPrevious(m_findComboBox->currentText(), GetFlags());
    }
    RecordAndReload(false);
}

void FindWidgetImpl::ReplaceNext()
{
    if (DocumentView* view = GetFindTargetView(); view && m_replaceComboBox) {
        view->Replace(m_findComboBox->currentText(), m_replaceComboBox->currentText(), GetFlags());
    }
    RecordAndReload(true);
}

void FindWidgetImpl::ReplaceAll()
{
    if (DocumentView* view = GetFindTargetView(); view && m_replaceComboBox) {
        view->ReplaceAll(m_findComboBox->currentText(), m_replaceComboBox->currentText(), GetFlags());
    }
    RecordAndReload(true);
}

// Writes before it reads, so the lists show the new text on top. Only this page is refilled; the
// other one reads the settings again in TakeOver.
void FindWidgetImpl::RecordAndReload(bool withReplace)
{
    AddToHistory(m_findComboBox->lineEdit(), FindHistoryKey);
    if (withReplace && m_replaceComboBox) {
        AddToHistory(m_replaceComboBox->lineEdit(), ReplaceHistoryKey);
    }
    LoadHistory(withReplace);
}

FindWidget::FindWidget(QWidget* parent)
    : QWidget(parent)
    , m_tabWidget(new QTabWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order of the tabs gives the indexes 0 and 1 that ShowPage and GetPage use, the same as
    // the values of Mode.
    m_tabWidget->addTab(new FindWidgetImpl(FindWidgetImpl::Find, this), tr("Find"));
    m_tabWidget->addTab(new FindWidgetImpl(FindWidgetImpl::Replace, this), tr("Replace"));
    layout->addWidget(m_tabWidget);
    // The page shown takes the text and options of the page left, with the
    // history lists as the other page last wrote them.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, [this](int index) {
        // With index 1 now showing, page 0 pushes its state into page 1, and the other way round.
        for (int other = 0; other < m_tabWidget->count(); ++other) {
            if (other != index) {
                GetPage(other)->UpdateOthers();
                break;
            }
        }
    });
}

void FindWidget::ShowPage(int page)
{
    if (page == 0 || page == 1) {
        // A change of page runs the currentChanged handler here, before the text is selected
        // below; the copied text would otherwise undo the selection.
        m_tabWidget->setCurrentIndex(page);
    }
    FindWidgetImpl* current = GetPage(m_tabWidget->currentIndex());
    current->GetFindComboBox()->setFocus();
    current->GetFindComboBox()->lineEdit()->selectAll();
    current->GetFindNextButton()->setDefault(true);
}

void FindWidget::FindNext()
{
    // Page 0 holds the text last typed on either page, since edits are passed on as they are made.
    GetPage(0)->FindNext();
}

void FindWidget::FindPrevious()
{
    GetPage(0)->FindPrevious();
}

int FindWidget::GetCurrentPage() const
{
    return m_tabWidget->currentIndex();
}

// Null for an index without a page: the tab widget returns null there and the cast keeps it.
FindWidgetImpl* FindWidget::GetPage(int page) const
{
    return qobject_cast<FindWidgetImpl*>(m_tabWidget->widget(page));
}

} // namespace hl::gui
