#include "PanelTestHost.h"

#include <QApplication>
#include <QMessageBox>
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
    std::vector<QString> texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            texts.push_back(box->text());
            box->close();
            delete box;
        }
    }
    return texts;
}

} // namespace hl::gui::test
