/*
 * Builds a dialog whose three command buttons and recent list all end in Choose, which stores the
 * choice and accepts. Cancel rejects without touching m_choice, which then still reads BLANK, so
 * the dialog result has to be checked before the choice is used. The selected file and the check
 * box are read from the widgets on demand, so the dialog must still exist when they are asked for.
 */
#include "gui/dialogs/StartupDialog.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace hl::gui {

StartupDialog::StartupDialog(const QStringList& recentFiles, QWidget* parent)
    : DialogBase<QDialog>(tr("Welcome to %1").arg(QStringLiteral("Quorvane Project")), parent)
{
    setObjectName(QStringLiteral("StartupDialog"));
    auto* layout = new QVBoxLayout(this);

    // The choice is captured by value because the click arrives long after this helper has
    // returned.
    const auto addChoice = [this, layout](const QString& text, Choice choice) {
        auto* button = new QCommandLinkButton(text, this);
        connect(button, &QCommandLinkButton::clicked, this, [this, choice] { Choose(choice); });
        layout->addWidget(button);
    };
    addChoice(tr("Create blank project"), BLANK);
    addChoice(tr("Create project from template"), TEMPLATE);
    addChoice(tr("Open existing project"), OPEN);

    layout->addWidget(new QLabel(tr("Recent projects:"), this));
    m_recentList = new QListWidget(this);
    const QFileIconProvider icons;
    for (const QString& file : recentFiles) {
        const QFileInfo info(file);
        // Passing the list as parent also appends the item. Only the file name is shown, so
        // equally named projects in different folders differ just by their tool tip.
        auto* item = new QListWidgetItem(icons.icon(info), info.fileName(), m_recentList);
        // The path is read back from the tool tip; a file gone since has none.
        item->setToolTip(info.canonicalFilePath());
    }
    // Only a click chooses: a keyboard activation does not close the dialog.
    connect(m_recentList, &QListWidget::itemClicked, this, [this] { Choose(RECENT); });
    layout->addWidget(m_recentList);

    auto* row = new QHBoxLayout();
    m_dontShow = new QCheckBox(tr("Don't show this dialog on startup"), this);
    row->addWidget(m_dontShow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    row->addWidget(buttons);
    layout->addLayout(row);
}

QString StartupDialog::GetSelectedFile() const
{
    const QList<QListWidgetItem*> selected = m_recentList->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->toolTip();
}

bool StartupDialog::GetDontShow() const
{
    return m_dontShow->isChecked();
}

void StartupDialog::Choose(Choice choice)
{
    // Stored before accept, so that a handler of the accepted signal already reads the new choice.
    m_choice = choice;
    accept();
}

} // namespace hl::gui
