/*
 * Stacks panels in one vertical layout and keeps their edits as a step named after the window
 * title. A separate function empties the screen of message boxes so that a test can compare their
 * texts.
 */
#include "PanelTestHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

namespace hl::gui::test {

PanelTestHost::PanelTestHost(const QString& title, QWidget* parent)
    : KernelDialogBase(title, parent)
    , m_layout(new QVBoxLayout(this))
{
    resize(640, 360);
}

void PanelTestHost::AddWidget(QWidget& widget)
{
    m_layout->addWidget(&widget);
}

void PanelTestHost::Accept()
{
    Apply(windowTitle());
}

std::vector<QString> TakeMessageBoxTexts()
{
    // Guarded: closing one box may take others with it.
    std::vector<QPointer<QMessageBox>> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            boxes.emplace_back(box);
        }
    }
    std::vector<QString> texts;
    for (const QPointer<QMessageBox>& box : boxes) {
        if (box) {
            texts.push_back(box->text());
            box->close();
            // The box may outlive its closing, hidden or waiting for deletion; delete ends it here
            // and clears the guards that point to it.
            delete box.data();
        }
    }
    return texts;
}

} // namespace hl::gui::test
