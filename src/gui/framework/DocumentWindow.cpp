/*
 * Asks the user the questions of the file commands and reports their results with Qt's standard
 * dialogs, each a child of the wrapped widget. The calls block until the user has answered and
 * reduce the answer to a simple value.
 */
#include "gui/framework/DocumentWindow.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

namespace hl::gui {

namespace {

QString DocumentWindowText(const char* text)
{
    // The translation context is "hl::gui::MainWindow", not this class's name; translations are
    // looked up by it, so changing it would lose them.
    return QCoreApplication::translate("hl::gui::MainWindow", text);
}

} // namespace

DocumentWindow::DocumentWindow(QWidget* widget)
    : m_widget(widget)
{
}

void DocumentWindow::SetStatusMessage(const QString& text)
{
    if (auto* window = qobject_cast<QMainWindow*>(m_widget)) {
        // QMainWindow::statusBar creates a status bar if the window has none yet.
        window->statusBar()->showMessage(text);
    }
}

DocumentWindow::SaveAnswer DocumentWindow::AskSaveChanges()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(m_widget, QCoreApplication::applicationName(),
        DocumentWindowText("Do you want to save changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    switch (answer) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    // Escape and closing the box also arrive here, so dismissing the question never discards
    // changes.
    default:
        return SaveAnswer::Cancel;
    }
}

QString DocumentWindow::AskOpenFileName(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(m_widget, title, folder, filter);
}

QString DocumentWindow::AskSaveFileName(
    const QString& title, const QString& proposed, const QString& filters, QString* selectedFilter)
{
    // The selected filter works both ways: its value on entry preselects a filter, and the user's
    // choice is written back.
    return QFileDialog::getSaveFileName(m_widget, title, proposed, filters, selectedFilter);
}

bool DocumentWindow::AskRecover(const QString& text)
{
    QMessageBox box(QMessageBox::Information, DocumentWindowText("File Recovery"), text, QMessageBox::NoButton, m_widget);
    QPushButton* recover = box.addButton(DocumentWindowText("Recover"), QMessageBox::AcceptRole);
    box.addButton(DocumentWindowText("Don't Recover"), QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    box.exec();
    // Only a click on the first button recovers; Escape or closing the box counts as a refusal.
    return box.clickedButton() == recover;
}

void DocumentWindow::ShowFailure(const QString& text, const QString& reason)
{
    QMessageBox::warning(m_widget, QCoreApplication::applicationName(), text + QStringLiteral("\n\n") + reason);
}

void DocumentWindow::ShowWarnings(const QString& text, const QStringList& warnings)
{
    // The first lines in the box, all of them behind its details button.
    constexpr int shown = 8;
    QStringList lines = warnings.mid(0, shown);
    // With 11 warnings the box shows 8 lines and a count of 3 more; with exactly 8 it shows them
    // all, without the extra line or details.
    if (warnings.size() > shown) {
        // The count is passed to translate itself, so that "%n" is filled in and the plural form
        // fits the language.
        lines.append(QCoreApplication::translate("hl::gui::MainWindow", "(%n more)", nullptr, int(warnings.size() - shown)));
    }
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
        text + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')), QMessageBox::Ok, m_widget);
    if (warnings.size() > shown) {
        box.setDetailedText(warnings.join(QLatin1Char('\n')));
    }
    box.exec();
}

} // namespace hl::gui
