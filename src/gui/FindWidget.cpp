/*
 * Builds a find page and a replace page whose search boxes mirror each other, and keeps a history
 * of the texts searched for. FindNext and FindPrevious both record the current text through
 * Remember and then log it. Remember puts the text at the head of the history and refills both
 * search boxes from it. The replacement box is filled from no history.
 */
#include "gui/FindWidget.h"

#include "utils/Logging.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace hl::gui {

namespace {

QComboBox* MakeFindTextBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Otherwise the box would add typed text to its list by itself when Enter is pressed; the
    // search lists are filled by Remember alone.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

} // namespace

FindWidget::FindWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pages = new QTabWidget(this);

    auto* findPage = new QWidget(m_pages);
    m_findText = MakeFindTextBox(findPage);
    m_findButton = new QPushButton(tr("Find next"), findPage);
    auto* findLayout = new QFormLayout(findPage);
    findLayout->addRow(tr("Find what:"), m_findText);
    findLayout->addRow(QString(), m_findButton);
    m_pages->addTab(findPage, tr("Find"));

    auto* replacePage = new QWidget(m_pages);
    m_replaceFindText = MakeFindTextBox(replacePage);
    m_replaceText = MakeFindTextBox(replacePage);
    m_replaceButton = new QPushButton(tr("Replace"), replacePage);
    auto* replaceLayout = new QFormLayout(replacePage);
    replaceLayout->addRow(tr("Find what:"), m_replaceFindText);
    replaceLayout->addRow(tr("Replace with:"), m_replaceText);
    replaceLayout->addRow(QString(), m_replaceButton);
    m_pages->addTab(replacePage, tr("Replace"));

    m_matchCase = new QCheckBox(tr("Match case"), this);
    m_wholeWord = new QCheckBox(tr("Match whole word"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_wholeWord);
    layout->addStretch();

    // Both pages search for the same text.
    connect(m_findText, &QComboBox::editTextChanged, m_replaceFindText, [this](const QString& text) {
        // The comparison ends the echo between the two boxes: typing in one sets the other, whose
        // own signal then finds equal texts and stops.
        if (m_replaceFindText->currentText() != text) {
            m_replaceFindText->setEditText(text);
        }
    });
    connect(m_replaceFindText, &QComboBox::editTextChanged, m_findText, [this](const QString& text) {
        if (m_findText->currentText() != text) {
            m_findText->setEditText(text);
        }
    });
    connect(m_findButton, &QPushButton::clicked, this, &FindWidget::FindNext);
}

// Any page number other than 1 shows the find page. The default mark is taken from the other
// page's button before this page's button gets it.
void FindWidget::ShowPage(int page)
{
    m_pages->setCurrentIndex(page == 1 ? 1 : 0);
    QComboBox* field = page == 1 ? m_replaceFindText : m_findText;
    QPushButton* button = page == 1 ? m_replaceButton : m_findButton;
    (page == 1 ? m_findButton : m_replaceButton)->setDefault(false);
    button->setDefault(true);
    field->setFocus();
    field->lineEdit()->selectAll();
}

void FindWidget::FindNext()
{
    Remember();
    HL_LOG(info) << "FindWidget: FindNext " << GetText().toStdString();
}

void FindWidget::FindPrevious()
{
    Remember();
    HL_LOG(info) << "FindWidget: FindPrevious " << GetText().toStdString();
}

QString FindWidget::GetText() const
{
    // Reading the find page's box is enough, since the replace page's box holds the same text.
    return m_findText->currentText();
}

int FindWidget::GetCurrentPage() const
{
    return m_pages->currentIndex();
}

void FindWidget::Remember()
{
    const QString text = GetText();
    // An empty search leaves the history and both lists as they are.
    if (text.isEmpty()) {
        return;
    }
    // Removing the text first keeps it from appearing twice: with b, a in the history, a search
    // for a gives a, b. The comparison is case-sensitive, so "Bolt" and "bolt" are separate
    // entries.
    m_history.removeAll(text);
    m_history.prepend(text);
    for (QComboBox* box : {m_findText, m_replaceFindText}) {
        // Clearing and refilling a box changes its edit text on the way. Unblocked, those changes
        // would be copied into the other box; setEditText then puts the searched text back.
        box->blockSignals(true);
        box->clear();
        box->addItems(m_history);
        box->setEditText(text);
        box->blockSignals(false);
    }
}

} // namespace hl::gui
