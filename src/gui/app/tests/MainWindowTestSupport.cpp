/*
 * Lets a test drive the real main window and look at what it did. Modal windows are dealt with
 * from timers, because a modal event loop keeps the test's own code waiting until the window
 * closes. The other helpers work on application-wide state: the registered actions, the open
 * document with its history, and the top-level widgets. The edit and history helpers therefore
 * need a document to be open, which building the window alone does not promise.
 */
#include "MainWindowTestSupport.h"

#include "ShellTestApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Document.h"
#include "gui/framework/Registrations.h"
#include "gui/framework/Transaction.h"

#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace hl::gui::test {

ModalBoxCloser::ModalBoxCloser()
{
    // The timer is a member, so its connection ends with this object and the captured pointer
    // cannot outlive it.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m_texts.append(box->text());
            }
            // Any modal widget is closed, but only message boxes leave a text. Each tick closes
            // one, so stacked modals go from the top down.
            modal->close();
        }
    });
    m_timer.start(10);
}

void PressInNextMessageBox(const QString& button, QString* text)
{
    // The call returns before the box shows, so the button text is captured by value and the
    // target of the text pointer must still exist when the box is answered.
    AnswerNextModal<QMessageBox>([button, text](QMessageBox* box) {
        *text = box->text();
        for (QAbstractButton* candidate : box->buttons()) {
            // Mnemonic marks are dropped before comparing: a button labelled "&Yes" matches "Yes".
            if (candidate->text().remove('&') == button) {
                candidate->click();
                return;
            }
        }
        box->reject();
    });
}

QAction* Command(const char* id)
{
    return ActionManager::GetInstance().GetAction(QString::fromLatin1(id));
}

QString SelectionSummaryText(const QWidget& window)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Count: "))) {
            return label->text();
        }
    }
    return {};
}

void Edit(const QString& description, const std::function<void()>& edit)
{
    const auto transaction = StartTransaction();
    edit();
    transaction->Commit(description);
}

std::unique_ptr<MainWindow> MakeTestMainWindow()
{
    EnsureShellTestApplication();
    RegisterClasses();
    StartupOptions options;
    options.nodialog = true;
    options.noupdate = true;
    options.noserver = true;
    return std::make_unique<MainWindow>(options);
}

void RemoveTestContexts()
{
    for (const char* name : {"Document", "DocumentView", "View", "Object", "GraphicalView", "Grid", "ProjectView",
                             "ReportView"}) {
        ContextManager::GetInstance().RemoveContext(QString::fromLatin1(name));
    }
}

std::string LastHistoryStep()
{
    return GetDocument()->GetStateManager().GetHistoryManager().GetHead().GetName();
}

int CountHistorySteps()
{
    int count = 0;
    const serialization::Snapshot* node = &GetDocument()->GetStateManager().GetHistoryManager().GetHead();
    // The root has no parent and is not counted: a root followed by two commits gives 2, a fresh
    // history 0.
    for (; node->GetParent() != nullptr; node = node->GetParent()) {
        ++count;
    }
    return count;
}

std::vector<QMessageBox*> GetShownMessageBoxes()
{
    std::vector<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

void CloseMessageBoxes()
{
    for (QMessageBox* box : GetShownMessageBoxes()) {
        box->close();
    }
    QApplication::processEvents();
}

} // namespace hl::gui::test
