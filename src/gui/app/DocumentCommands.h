#pragma once

#include "gui/app/FileFailureText.h"
#include "gui/framework/ImportTarget.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;

namespace hl::gui {

class Document;
class DocumentWindow;

// How the window opens, creates, saves, closes and recovers its one
// document, and how it follows the document's changes: the title, the
// modified mark, the Save, Undo and Redo states and the status message,
// refreshed once per turn of the event loop however many changes came.
class DocumentCommands : public QObject, public ImportTarget {
    Q_OBJECT

public:
    struct Options {
        // Close without asking to save.
        bool noConfirm = false;
        // Open every project read-only, without its lock.
        bool noLock = false;
        // The most recent files kept.
        int recentFileCount = 10;
    };

    DocumentCommands(DocumentWindow& window, const Options& options, QObject* parent = nullptr);
    // Drops the document without asking.
    ~DocumentCommands() override;

    Document* GetDocument() const { return m_document.get(); }

    // Asks to save a modified document and closes it; false when the user
    // cancelled (also a Save As whose name was not given) and nothing changed.
    bool CloseDocument();
    // The one place where the document is replaced (null: none).
    void SetDocument(std::unique_ptr<Document> document);
    void NewDocument() override;
    void NewFromTemplate() override;
    // An empty name asks for one.
    void Open(const QString& fileName);
    void Open() override { Open(QString()); }
    void AddRecentFile(const QString& fileName);
    // The length the recent-files list is cut to from now on.
    void SetRecentFileCount(int count) { m_options.recentFileCount = count; }
    // Saves under the document's name, or asks for one when it has none, is
    // read-only or force is set; whether the project was saved.
    bool SaveAs(bool force);
    // Saves under the name in the format of the selected filter; whether it
    // was saved (an empty name saves nothing).
    bool Save(const QString& fileName, const QString& selectedFilter);
    // Offers the first autosave copy for restoring.
    void RecoverAutoSave();
    // The welcome dialog of a start without a project, when the settings
    // ask for it; its choice runs as the matching command.
    void ShowStartupDialog();
    // Writes the plan's hauls as coloured 3D points into an ".xyz" file the
    // user names.
    void ExportHauls3D();
    bool HasDocument() const override { return m_document != nullptr; }
    void ImportFiles(const QStringList& fileNames) override;
    // The import wizard on files chosen in its file dialog.
    void Import();
    QWidget* GetDialogParent() override;
    void Undo();
    void Redo();

    const QStringList& GetRecentFiles() const { return m_recentFiles; }
    void SetRecentFiles(const QStringList& files) { m_recentFiles = files; }
    const QString& GetWorkingDirectory() const { return m_workingDirectory; }
    void SetWorkingDirectory(const QString& folder) { m_workingDirectory = folder; }

    // "<file>[*]", " [Read-Only]" for a read-only file, " - " and the
    // application name; the application name alone without a document.
    QString MakeTitle() const;
    void UpdateTitle();
    // Coalesces the document's changes into one OnDocumentModified.
    void ScheduleDocumentUpdate();
    // The status bar's text: the last change of the document.
    QString MakeStatusMessage() const;
    void OnDocumentModified();

Q_SIGNALS:
    void RecentFilesChanged();

private:
    // Runs the work; a failure is shown under the text and false returned.
    // Runs the work; a failure is logged and shown, for a file in words that
    // name the file and what is wrong with it.
    bool RunGuarded(const QString& failureText, const std::function<void()>& work, const QString& fileName = {},
        FileAction action = FileAction::Open);
    void SetActionEnabled(const QString& id, bool enabled);

    DocumentWindow& m_window;
    Options m_options;
    std::unique_ptr<Document> m_document;
    QString m_workingDirectory;
    QStringList m_recentFiles;
    QTimer* m_updateTimer = nullptr;
};

} // namespace hl::gui
