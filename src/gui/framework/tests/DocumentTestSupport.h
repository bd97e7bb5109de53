#pragma once

// What the document tests share: a user account of their own (data and
// runtime folders, so that autosave copies and sockets never touch the real
// ones), the project's stored text, and a count of background jobs.

#include "gui/framework/BackgroundProgress.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <string>

class QPointF;
class QProcess;
class QWidget;

namespace hl::gui {
class Document;
}

namespace hl::gui::test {

class DocumentTestAccount {
public:
    // Points the process's data and runtime folders into a new temporary
    // folder and makes the application object.
    DocumentTestAccount();
    ~DocumentTestAccount();

    // A path inside the account's own work folder.
    QString GetPath(const QString& name) const;
    QString GetRoot() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
    QByteArray m_oldDataHome;
    QByteArray m_oldRuntime;
};

// The full stored state of the document as plain archive text.
std::string GetArchiveText(const Document& document);

// The file's bytes.
QByteArray ReadFileBytes(const QString& fileName);
void WriteFileBytes(const QString& fileName, const QByteArray& bytes);

// The next line that a child program says, without the log lines it may
// write as well; empty when it says nothing within the time.
QString ReadChildLine(QProcess& child, int milliseconds);

// Runs the event loop until the condition holds (true) or the time is up
// (false).
bool RunEventsUntil(const std::function<bool()>& condition, int milliseconds = 5000);

// A wheel step of the mouse over the widget at the point, as the window
// system sends it.
void SendWheel(QWidget& widget, int delta, const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Runs the action while the process may write files up to that size only:
// a longer write fails half-way.
void RunWithFileSizeLimit(long long bytes, const std::function<void()>& action);

// The message of the hl::gui::Exception that the action throws; a test
// failure and an empty text when it throws none.
template <class Action>
QString GuiErrorOf(const Action& action);

// Counts started and finished background jobs while it is the listener.
class CountingProgressListener : public BackgroundProgressListener {
public:
    CountingProgressListener() { SetBackgroundProgressListener(this); }
    ~CountingProgressListener() override { SetBackgroundProgressListener(nullptr); }
    void NotifyBackgroundProgressStarted() override { ++started; }
    void NotifyBackgroundProgressFinished() override { ++finished; }

    int started = 0;
    int finished = 0;
};

} // namespace hl::gui::test

#include "gui/framework/Exception.h"

#include <gtest/gtest.h>

template <class Action>
QString hl::gui::test::GuiErrorOf(const Action& action)
{
    try {
        action();
    } catch (const hl::gui::Exception& e) {
        return e.GetMessage();
    }
    ADD_FAILURE() << "no hl::gui::Exception";
    return {};
}
