#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace hl::gui {

class Document;

// What the file commands need of the window that shows the document: its
// own work around a change of document, the refresh after edits, and the
// questions it asks the user. The questions ask with Qt's standard dialogs
// unless a window answers them otherwise.
class DocumentWindow {
public:
    enum class SaveAnswer { Save, Discard, Cancel };

    explicit DocumentWindow(QWidget* widget);
    virtual ~DocumentWindow() = default;

    // The window; parent of every dialog and box, carrier of the title and
    // the modified mark.
    QWidget* GetWidget() const { return m_widget; }

    // Before the old document goes (store its layout, close its views) and
    // after the new one is in place (restore its layout); either may be null.
    virtual void BeforeDocumentReplaced(Document* /*old*/) {}
    virtual void AfterDocumentReplaced(Document* /*current*/) {}
    // Rebuilds every view after the document changed.
    virtual void UpdateViews() {}
    // The status bar's message; nothing for a window without one.
    virtual void SetStatusMessage(const QString& text);

    virtual SaveAnswer AskSaveChanges();
    // An empty name when the user cancels.
    virtual QString AskOpenFileName(const QString& title, const QString& folder, const QString& filter);
    virtual QString AskSaveFileName(
        const QString& title, const QString& proposed, const QString& filters, QString* selectedFilter);
    // Whether to restore an autosave copy described by the text.
    virtual bool AskRecover(const QString& text);
    // Reports a failed command: the command's text and the reason.
    virtual void ShowFailure(const QString& text, const QString& reason);
    // Reports a command that did its work with warnings, one a line.
    virtual void ShowWarnings(const QString& text, const QStringList& warnings);

private:
    QWidget* m_widget;
};

} // namespace hl::gui
